/*
 * Turns press, hover and click events into colours, scales and callbacks. Colour changes go
 * through the virtual SetState, so on a button they also pass the override that greys or restores
 * its labels. Scaling is separate: events only set the start and goal of an ease, and Update moves
 * the target along it. Awake has to come before those events, because it reads the resting scale
 * that the goals are built from.
 */
#include "engine/gui/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISound.h"
#include "engine/gui/UIWidget.h"

namespace engine {

UIWidget* UIButtonColor::targetWidget() const {
    GameObject* o = tweenTarget.Get() ? tweenTarget.Get() : gameObject();
    return o->GetComponent<UIWidget>();
}

void UIButtonColor::Awake() {
    if (!GetComponent<UICollider>()) gameObject()->AddComponent<UICollider>();
    // A colour given through SetDefaultColor before Awake wins over the widget's own.
    if (!colourTaken)
        if (UIWidget* w = targetWidget()) defaultColor = w->color;
    colourTaken = true;
}

void UIButtonColor::SetState(State s) {
    current = s;
    UIWidget* w = targetWidget();
    if (!w) return;
    switch (s) {
        case State::Normal:
            w->color = defaultColor;
            break;
        case State::Hover:
            w->color = hover;
            break;
        case State::Pressed:
            w->color = pressed;
            break;
        case State::Disabled:
            w->color = disabledColor;
            break;
    }
}

void UIButtonColor::SetDefaultColor(const Color& c) {
    defaultColor = c;
    colourTaken = true;
    // In the other states the colour is only stored; it shows on the next return to Normal.
    if (current == State::Normal) SetState(State::Normal);
}

void UIButtonColor::OnPress(bool isPressed) {
    if (current == State::Disabled) return;
    SetState(isPressed ? State::Pressed : State::Normal);
}

void UIButtonColor::OnHover(bool over) {
    // Hover must not replace the pressed colour while the press lasts.
    if (current == State::Disabled || current == State::Pressed) return;
    SetState(over ? State::Hover : State::Normal);
}

void UIButtonColor::OnDisable() {
    // Disabled is left alone, so a disabled button is still disabled when its object becomes
    // active again.
    if (current == State::Pressed || current == State::Hover) SetState(State::Normal);
}

void UIButton::SetEnabled(bool enabled) {
    // Without this, enabling an enabled button would reset a pressed or hovered look to Normal.
    if (enabled == isEnabled()) return;
    SetState(enabled ? State::Normal : State::Disabled);
}

void UIButton::SetState(State s) {
    // Read before the base call, which overwrites current.
    const bool wasDisabled = current == State::Disabled;
    UIButtonColor::SetState(s);
    // Only on entry: a repeated Disabled would record the grey as the labels' own colour.
    if (s == State::Disabled && !wasDisabled) {
        greyed.clear();
        for (UILabel* l : GetComponentsInChildren<UILabel>(true)) {
            greyed.push_back({l, l->color});
            l->color = Color(DISABLED_LABEL_GREY, DISABLED_LABEL_GREY, DISABLED_LABEL_GREY, l->color.a);
        }
    } else if (s != State::Disabled && wasDisabled) {
        for (const LabelColour& g : greyed)
            if (UILabel* l = g.label.Get()) l->color = g.color;
        greyed.clear();
    }
}

void UIButton::OnPress(bool isPressed) {
    UIButtonColor::OnPress(isPressed);
}

void UIButton::OnClick() {
    if (!isEnabled()) return;
    UISound::Play(clickSound);
    // Iterates over a copy, so a callback may change onClick; self stops the remaining calls once
    // the object is gone.
    const auto calls = onClick;
    Ref<GameObject> self(gameObject());
    for (const auto& call : calls)
        if (call && self.Get()) call(self.Get());
}

GameObject* UIButtonScale::Target() const {
    return tweenTarget.Get() ? tweenTarget.Get() : gameObject();
}

void UIButtonScale::Awake() {
    resting = goal = from = Target()->transform().localScale();
    t = 1.f;
}

void UIButtonScale::SetRestingScale(const Vector3& s) {
    resting = goal = from = s;
    t = 1.f;
    Target()->transform().SetLocalScale(s);
}

void UIButtonScale::EaseTo(const Vector3& scale) {
    // Starting from the present scale avoids a jump when an ease is reversed halfway.
    from = Target()->transform().localScale();
    goal = scale;
    // A zero duration finishes here, so Update returns before dividing by it.
    t = duration > 0.f ? 0.f : 1.f;
    if (t >= 1.f) Target()->transform().SetLocalScale(goal);
}

void UIButtonScale::OnPress(bool isPressed) {
    // The factors multiply the resting scale: resting 2 with pressed 1.05 gives 2.1.
    EaseTo(isPressed ? Vector3::Scale(resting, pressed) : resting);
}

void UIButtonScale::OnHover(bool over) {
    EaseTo(over ? Vector3::Scale(resting, hover) : resting);
}

void UIButtonScale::Update() {
    if (t >= 1.f) return;
    // With duration 0.2, a frame of 0.05 s adds 0.25, so the ease takes four such frames.
    t = std::min(1.f, t + Time::unscaledDeltaTime() / duration);
    Target()->transform().SetLocalScale(Vector3::Lerp(from, goal, t));
}

void UIButtonScale::OnDisable() {
    t = 1.f;
    goal = resting;
    if (GameObject* o = Target(); o && !o->IsDestroying()) o->transform().SetLocalScale(resting);
}

}  // namespace engine
