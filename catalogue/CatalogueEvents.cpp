/*
 * Routes three analytics events. Each sender calls its installed hook if there is one and
 * UMengConstant otherwise, so a hook can be set for one event without touching the other two. The
 * hooks live in one static object behind Hooks().
 */
#include "catalogue/CatalogueEvents.h"

#include "platform/UMengConstant.h"
#include "profile/Format.h"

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

void PaintBought(int carGid, int paintGid) {
    if (Hooks().paintBought) {
        Hooks().paintBought(carGid, paintGid);
    } else {
        // Only this branch joins the ids into a label; a hook receives the two raw numbers.
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_CAR_PAINT,
                               Format(UMengConstant::VAL_CAR_PAINT_BUY, carGid, paintGid));
    }
}

void SetCatalogueEventHooks(CatalogueEventHooks hooks) {
    Hooks() = std::move(hooks);
}

}  // namespace content
