/*
 * Answers toasts and liveness tests through two replaceable hooks, with built-in defaults while
 * none is set.
 */
#include "catalogue/StoreUi.h"

#include "engine/core/Log.h"

namespace content {

namespace {
ToastHook& Toasts() {
    static ToastHook hook;
    return hook;
}
LivenessHook& Liveness() {
    static LivenessHook hook;
    return hook;
}
}  // namespace

float Toast(const std::string& msg) {
    if (Toasts()) return Toasts()(msg);
    engine::Log("Toast : " + msg);
    return 0.f;
}

std::function<bool()> LivenessOf(AbstractController* parent) {
    // The hook is consulted when the test is made, so installing another later leaves existing
    // tests unchanged.
    if (parent != nullptr && Liveness()) return Liveness()(parent);
    return [] { return true; };
}

void SetToastHook(ToastHook hook) { Toasts() = std::move(hook); }

void SetLivenessHook(LivenessHook hook) { Liveness() = std::move(hook); }

}  // namespace content
