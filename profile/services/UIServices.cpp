/*
 * Controllers are removed by destroying their whole game object, and widgets hand start-up and
 * click binding to the registered UIServices, or to its do-nothing default when none is
 * registered.
 */
#include "profile/services/UIServices.h"

#include "engine/core/Resources.h"

namespace services {

void AbstractController::Remove(bool isClean) {
    if (isClean) {
        engine::DestroyImmediate(gameObject());
        engine::Resources::UnloadUnusedAssets();
    } else {
        engine::Destroy(gameObject());
    }
}

void AbstractController::PushView(AbstractController*) {}

void AbstractWidget::Start() {
    Registered<UIServices>::Get().StartWidget(*this);
}

void AbstractWidget::SetDelegate(ClickDelegate click) {
    // Stored first, because BindClick is given only the widget and has to reach the click through
    // it.
    clickDelegate = std::move(click);
    Registered<UIServices>::Get().BindClick(*this);
}

float UIServices::Toast(engine::GameObject*, const std::string&) {
    return 0.f;
}

AbstractController* UIServices::CreateBuyDialog(CommonController*, engine::GameObject*, AbstractController*,
                                                const std::string&, int, ClickDelegate) {
    return nullptr;
}

}  // namespace services
