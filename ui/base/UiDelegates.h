// The callback types of the UI: every button handler and every confirm, cancel, close, back and update callback of
// the game is one of them. A callback field that holds none is skipped by whoever would call it.
//
// Callbacks that outlive the frame (dialog buttons, server answers, advert listeners) must not call into a screen
// that is gone: bind them with Weak(), which holds an engine::Ref and drops the call once its component is
// destroyed (or is being destroyed this frame).
//
//   view->delConfirm = Weak(this, &ResultController::OnRateConfirmed);
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "profile/services/UIServices.h"

// The clicked object (the button), or none for the back key and for callbacks raised by code.
using ClickDelegate = services::ClickDelegate;
// Press-and-hold buttons: the object, true on press and false on release.
using PressDelegate = std::function<void(engine::GameObject* sender, bool pressed)>;
// Value events (tab buttons pass a page index).
using FloatValueDelegate = std::function<void(engine::GameObject* sender, float value)>;
// The user-info input dialog: none, the request type the caller gave, and whether the player confirmed.
using InputConfirmDelegate = std::function<void(engine::GameObject* sender, int type, bool confirmed)>;

namespace ui {

// True while the component exists and has not been handed to Destroy.
inline bool IsAlive(const engine::Component* c) {
    return c != nullptr && !c->gameObject()->IsDestroying();
}

// A ClickDelegate that calls owner->method(sender) only while the owner lives.
template <class C>
ClickDelegate Weak(C* owner, void (C::*method)(engine::GameObject*)) {
    engine::Ref<C> ref(owner);
    return [ref, method](engine::GameObject* sender) {
        C* target = ref.Get();
        if (IsAlive(target)) (target->*method)(sender);
    };
}

// Wraps any callable so it runs only while `owner` lives; the arguments are passed through.
template <class C, class F>
auto WeakCall(C* owner, F call) {
    engine::Ref<C> ref(owner);
    return [ref, call = std::move(call)](auto&&... args) {
        if (IsAlive(ref.Get())) call(std::forward<decltype(args)>(args)...);
    };
}

// Calls a callback field when it holds one.
template <class F, class... A>
void Call(const F& callback, A&&... args) {
    if (callback) callback(std::forward<A>(args)...);
}

}  // namespace ui
