/*
 * Forwards toasts to the toast widget and builds liveness tests that hold a Ref to the screen
 * instead of a bare pointer.
 */
#include "catalogue/StoreUI.h"

#include "engine/core/Ref.h"

namespace content {

float Toast(const std::string& msg) {
    return services::ToastWidget::Toast(msg);
}

std::function<bool()> LivenessOf(services::AbstractController* parent) {
    if (parent == nullptr) return [] { return true; };
    return [screen = engine::Ref<services::AbstractController>(parent)] { return static_cast<bool>(screen); };
}

}  // namespace content
