#include "catalogue/CatalogueEvents.h"

#include "platform/UMengConstant.h"

namespace content {

namespace {
CatalogueEventHooks& Hooks() {
    static CatalogueEventHooks hooks;
    return hooks;
}
}  // namespace

void CheckFirstCarUpView() {
    if (Hooks().firstCarUpView) {
        Hooks().firstCarUpView();
    } else {
        UMengConstant::CheckFirstCarUpView();
    }
}

void CheckFirstCarPaintView() {
    if (Hooks().firstCarPaintView) {
        Hooks().firstCarPaintView();
    } else {
        UMengConstant::CheckFirstCarPaintView();
    }
}

void SetCatalogueEventHooks(CatalogueEventHooks hooks) {
    Hooks() = std::move(hooks);
}

}  // namespace content
