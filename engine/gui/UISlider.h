// UISlider: a value 0..1 shown by a foreground widget (a filled sprite's fill amount, else the foreground's width
// as a part of its full width) and optionally a thumb riding at the value's end. Touching or dragging the slider's
// collider sets the value from the finger's position. Disabling the component switches the input off.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/UIEvents.h"

namespace engine {

class Transform;
class UIWidget;

class UISlider : public Component, public UIEventHandler {
public:
    Ref<UIWidget> foreground;
    // Placed at the value's end of the foreground (local x of the foreground's space).
    Ref<Transform> thumb;
    // 0: any value; otherwise the value snaps to this many evenly spaced steps.
    int numberOfSteps = 0;
    // Called with the new value whenever it changes.
    std::function<void(float)> onChange;

    float value() const { return current; }
    void SetValue(float v);
    // The foreground's width at value 1 (taken when the slider starts), in its local units.
    float foregroundFullWidth();

    void Start() override;
    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;

private:
    void FromTouch();
    void Show();
    float current = 1.f;
    float fullWidth = -1.f;
};

}  // namespace engine
