#include "catalogue/CatalogueEvents.h"

namespace content {

namespace {
CatalogueEventHooks& Hooks() {
    static CatalogueEventHooks hooks;
    return hooks;
}
}  // namespace

void CheckFirstCarUpView() {
    if (Hooks().firstCarUpView) Hooks().firstCarUpView();
}

void CheckFirstCarPaintView() {
    if (Hooks().firstCarPaintView) Hooks().firstCarPaintView();
}

void SetCatalogueEventHooks(CatalogueEventHooks hooks) { Hooks() = std::move(hooks); }

}  // namespace content
