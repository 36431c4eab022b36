/*
 * Screens are taken down through their game object, while widgets forward set-up and clicks to the
 * registered UiServices, whose own toast and dialog show nothing.
 */
#include "profile/services/UiServices.h"

#include "engine/core/Resources.h"

namespace services {

void AbstractController::Remove(bool isClean) {
    if (isClean) {
        // Destroyed at once rather than at frame end, so the unload that follows no longer finds
        // this object's assets in use.
        engine::DestroyImmediate(gameObject());
        engine::Resources::UnloadUnusedAssets();
    } else {
        engine::Destroy(gameObject());
    }
}

void AbstractController::PushView(AbstractController*) {}

void AbstractWidget::Start() {
    Registered<UiServices>::Get().StartWidget(*this);
}

void AbstractWidget::SetDelegate(ClickDelegate click) {
    clickDelegate = std::move(click);
    Registered<UiServices>::Get().BindClick(*this);
}

float UiServices::Toast(engine::GameObject*, const std::string&) {
    return 0.f;
}

AbstractController* UiServices::CreateBuyDialog(CommonController*, engine::GameObject*, AbstractController*,
                                                const std::string&, int, ClickDelegate) {
    return nullptr;
}

}  // namespace services
