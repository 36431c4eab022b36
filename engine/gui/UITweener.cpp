/*
 * Advances a factor between 0 and 1 each frame, shapes it by a curve and hands the result to
 * OnUpdate, which each tween type uses to write its own value. Update picks the clock, Advance
 * handles delay, wrapping and finishing, and Sample does the shaping. The typed Begin functions
 * restart the base tween first, then read the current value as `from` and set the target.
 */
#include "engine/gui/UITweener.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIWidget.h"

namespace engine {

float UITweener::Evaluate(Method m, float t) {
    t = Mathf::Clamp01(t);
    switch (m) {
        case Method::Linear:
            return t;
        case Method::EaseIn:
            return 1.f - std::sin(0.5f * Mathf::PI * (1.f - t));
        case Method::EaseOut:
            return std::sin(0.5f * Mathf::PI * t);
        case Method::EaseInOut:
            return t - std::sin(2.f * Mathf::PI * t) / (2.f * Mathf::PI);
        case Method::EaseOutCubic: {
            const float u = t - 1.f;
            return u * u * u + 1.f;
        }
    }
    return t;
}

void UITweener::Play(bool forward) {
    direction = forward ? 1.f : -1.f;
    // The delay is loaded only for a tween that isn't under way, so reversing one in mid-run turns
    // it at once from its present factor.
    if (!started) {
        started = true;
        delayLeft = delay;
    }
    SetEnabled(true);
}

// Doesn't enable the tween: a stopped one shows its start value and stays there until Play.
void UITweener::ResetToBeginning() {
    started = true;
    delayLeft = delay;
    factor = direction > 0 ? 0.f : 1.f;
    Sample(factor);
}

void UITweener::Sample(float t) {
    const float c = Mathf::Clamp01(t);
    OnUpdate(curve ? curve(c) : Evaluate(method, c));
}

void UITweener::Update() {
    Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void UITweener::Advance(float dt) {
    if (!started) {
        started = true;
        delayLeft = delay;
    }
    if (delayLeft > 0.f) {
        delayLeft -= dt;
        if (delayLeft > 0.f) return;
        // The time left over after the delay goes into the tween: with 0.1 s of delay left and a
        // 0.15 s frame, it moves on by 0.05 s.
        dt = -delayLeft;
        delayLeft = 0.f;
    }
    // A zero duration takes a step far past the end, so a Once tween finishes on its first advance
    // after the delay.
    const float step = duration > 0.f ? dt / duration : 1000.f;
    factor += step * direction;
    bool finished = false;
    switch (style) {
        case Style::Loop:
            // Keeps the fraction, so the surplus carries over: 1.3 becomes 0.3, and -0.3 becomes
            // 0.7 when running backward.
            if (factor > 1.f) factor -= std::floor(factor);
            if (factor < 0.f) factor += std::ceil(-factor);
            break;
        case Style::PingPong:
            while (factor > 1.f || factor < 0.f) {
                // Folds back at the ends: 1.2 becomes 0.8 and the tween then runs backward.
                if (factor > 1.f) factor = 2.f - factor;
                if (factor < 0.f) factor = -factor;
                direction = -direction;
            }
            break;
        case Style::Once:
            if (factor >= 1.f || factor <= 0.f) {
                factor = Mathf::Clamp01(factor);
                // The direction counts too: a forward tween still at 0 after a frame of no time
                // has not finished.
                finished = (direction > 0 && factor >= 1.f) || (direction < 0 && factor <= 0.f);
            }
            break;
    }
    Sample(factor);
    if (finished) {
        // State is settled and the list copied before the calls, so a callback may replay this
        // tween or change its callbacks without upsetting the loop. Clearing `started` makes the
        // next Play count the delay again.
        started = false;
        SetEnabled(false);
        const auto calls = onFinished;
        for (const auto& call : calls)
            if (call) call();
    }
}

TweenPosition* TweenPosition::Begin(GameObject* object, float seconds, const Vector3& localPosition) {
    auto* t = UITweener::Begin<TweenPosition>(object, seconds);
    if (!t) return nullptr;
    t->from = object->transform().localPosition();
    t->to = localPosition;
    // Zero seconds shows the end value now. The tween stays enabled, so callbacks added after
    // Begin still run on its next update.
    if (seconds <= 0.f) t->Sample(1.f);
    return t;
}
void TweenPosition::OnUpdate(float v) {
    transform().SetLocalPosition(Vector3::LerpUnclamped(from, to, v));
}

TweenScale* TweenScale::Begin(GameObject* object, float seconds, const Vector3& localScale) {
    auto* t = UITweener::Begin<TweenScale>(object, seconds);
    if (!t) return nullptr;
    t->from = object->transform().localScale();
    t->to = localScale;
    if (seconds <= 0.f) t->Sample(1.f);
    return t;
}
void TweenScale::OnUpdate(float v) {
    transform().SetLocalScale(Vector3::LerpUnclamped(from, to, v));
}

TweenRotation* TweenRotation::Begin(GameObject* object, float seconds, const Vector3& eulerDegrees) {
    auto* t = UITweener::Begin<TweenRotation>(object, seconds);
    if (!t) return nullptr;
    // Angles aren't taken the short way round: from 350 to 10 passes through 180.
    t->from = object->transform().localEulerAngles();
    t->to = eulerDegrees;
    if (seconds <= 0.f) t->Sample(1.f);
    return t;
}
void TweenRotation::OnUpdate(float v) {
    transform().SetLocalEulerAngles(Vector3::LerpUnclamped(from, to, v));
}

// Looks for the widget first and then the panel, as OnUpdate does, so the start value comes from
// the same place that is written.
float TweenAlpha::CurrentAlpha(GameObject* object) {
    if (auto* w = object->GetComponent<UIWidget>()) return w->color.a;
    if (auto* p = object->GetComponent<UIPanel>()) return p->alpha;
    return 1.f;
}
TweenAlpha* TweenAlpha::Begin(GameObject* object, float seconds, float alpha) {
    auto* t = UITweener::Begin<TweenAlpha>(object, seconds);
    if (!t) return nullptr;
    t->from = CurrentAlpha(object);
    t->to = alpha;
    if (seconds <= 0.f) t->Sample(1.f);
    return t;
}
void TweenAlpha::OnUpdate(float v) {
    const float a = from + (to - from) * v;
    if (auto* w = GetComponent<UIWidget>())
        w->color.a = a;
    else if (auto* p = GetComponent<UIPanel>())
        p->alpha = a;
}

TweenColor* TweenColor::Begin(GameObject* object, float seconds, const Color& color) {
    auto* t = UITweener::Begin<TweenColor>(object, seconds);
    if (!t) return nullptr;
    // Without a widget `from` keeps its earlier value, and OnUpdate then writes nothing.
    if (auto* w = object->GetComponent<UIWidget>()) t->from = w->color;
    t->to = color;
    if (seconds <= 0.f) t->Sample(1.f);
    return t;
}
void TweenColor::OnUpdate(float v) {
    if (auto* w = GetComponent<UIWidget>()) w->color = from + (to - from) * v;
}

}  // namespace engine
