// Tweens: a component that moves one value of its object from `from` to `to` over `duration` seconds after
// `delay`, shaped by a curve, once, looping or ping-ponging, on game time (stands still at time scale 0) or on
// real time (ignoreTimeScale). A tween plays while it is enabled; Once tweens switch themselves off at the end
// and then call their finished callbacks.
//
//   auto* t = TweenAlpha::Begin(dialog, 0.2f, 0.f);   // from the current alpha to 0 in 0.2 s
//   t->method = UITweener::Method::EaseOut;
//   t->AddOnFinished([] { ... });
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

namespace engine {

class UITweener : public Component {
public:
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut, EaseOutCubic };
    enum class Style { Once, Loop, PingPong };

    Method method = Method::Linear;
    // When set, replaces `method`: maps 0..1 to the amount (may overshoot).
    std::function<float(float)> curve;
    Style style = Style::Once;
    float duration = 1.f;
    float delay = 0.f;
    bool ignoreTimeScale = false;

    // The curve value at t (0..1) for a method: EaseIn/EaseOut/EaseInOut are sine shaped; EaseOutCubic is
    // (t - 1)^3 + 1.
    static float Evaluate(Method m, float t);

    // 0..1 along the tween (before the curve).
    float tweenFactor() const { return factor; }
    bool isForward() const { return direction > 0; }
    void AddOnFinished(std::function<void()> call) { onFinished.push_back(std::move(call)); }
    void SetOnFinished(std::function<void()> call) {
        onFinished.clear();
        AddOnFinished(std::move(call));
    }
    void ClearOnFinished() { onFinished.clear(); }

    // Play from where it is, forward or backward, and enable.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle() { Play(!isForward()); }
    // Back to the start of the current direction, the delay counted again; shows the start value.
    void ResetToBeginning();
    // Shows the value at a point of the tween (0..1, curve applied).
    void Sample(float t);

    void Update() override;

    // Finds or adds a T on the object, from its current value, and plays it from the start.
    template <class T>
    static T* Begin(GameObject* object, float seconds) {
        if (!object) return nullptr;
        T* t = object->GetComponent<T>();
        if (!t) t = object->AddComponent<T>();
        t->style = Style::Once;
        t->duration = seconds;
        t->delay = 0.f;
        t->factor = 0.f;
        t->direction = 1.f;
        t->delayLeft = 0.f;
        t->started = true;
        t->method = Method::Linear;
        t->curve = nullptr;
        t->onFinished.clear();
        t->SetEnabled(true);
        return t;
    }

protected:
    virtual void OnUpdate(float value) = 0;

private:
    void Advance(float dt);
    std::vector<std::function<void()>> onFinished;
    float factor = 0.f;
    float direction = 1.f;
    float delayLeft = 0.f;
    bool started = false;
};

class TweenPosition : public UITweener {
public:
    Vector3 from, to;
    static TweenPosition* Begin(GameObject* object, float seconds, const Vector3& localPosition);

protected:
    void OnUpdate(float v) override;
};

class TweenScale : public UITweener {
public:
    Vector3 from = Vector3::one(), to = Vector3::one();
    static TweenScale* Begin(GameObject* object, float seconds, const Vector3& localScale);

protected:
    void OnUpdate(float v) override;
};

// Euler angles in degrees, each interpolated on its own (so 0 -> 360 is a full turn).
class TweenRotation : public UITweener {
public:
    Vector3 from, to;
    static TweenRotation* Begin(GameObject* object, float seconds, const Vector3& eulerDegrees);

protected:
    void OnUpdate(float v) override;
};

// The alpha of the widget on the object, or of its panel when it has no widget.
class TweenAlpha : public UITweener {
public:
    float from = 1.f, to = 1.f;
    static TweenAlpha* Begin(GameObject* object, float seconds, float alpha);
    static float CurrentAlpha(GameObject* object);

protected:
    void OnUpdate(float v) override;
};

// The colour of the widget on the object.
class TweenColor : public UITweener {
public:
    Color from = Color::white(), to = Color::white();
    static TweenColor* Begin(GameObject* object, float seconds, const Color& color);

protected:
    void OnUpdate(float v) override;
};

}  // namespace engine
