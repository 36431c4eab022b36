// Buttons. UIButtonColor tints a target widget by state (normal, hover, pressed, disabled); UIButton adds click
// callbacks that receive the sending object, the click sound at the global UI volume, and the disabled look:
// the target grey 128/255 and the labels below the button grey 0.6. Both need a UICollider on their object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/UIEvents.h"

namespace engine {

class GameObject;
class UILabel;
class UIWidget;

class UIButtonColor : public Component, public UIEventHandler {
public:
    enum class State { Normal, Hover, Pressed, Disabled };
    static constexpr Color DISABLED_GREY{128 / 255.f, 128 / 255.f, 128 / 255.f, 1.f};

    // The object whose widget is tinted; null: this object.
    Ref<GameObject> tweenTarget;
    // Taken from the target widget at Awake unless set before.
    Color defaultColor = Color::white();
    Color hover{225 / 255.f, 200 / 255.f, 150 / 255.f, 1.f};
    Color pressed{183 / 255.f, 163 / 255.f, 123 / 255.f, 1.f};
    Color disabledColor = DISABLED_GREY;

    State state() const { return current; }
    // Sets the state and the target's colour at once.
    virtual void SetState(State s);
    // Sets the normal colour (and shows it when in the normal state).
    void SetDefaultColor(const Color& c);

    void Awake() override;
    void OnPress(bool isPressed) override;
    void OnHover(bool over) override;
    void OnDisable() override;

protected:
    UIWidget* targetWidget() const;
    State current = State::Normal;
    bool colourTaken = false;
};

class UIButton : public UIButtonColor {
public:
    static constexpr float DISABLED_LABEL_GREY = 0.6f;

    // Called in order on each click while enabled; each gets the button's object.
    std::vector<std::function<void(GameObject*)>> onClick;
    // Played through UISound on each click; empty plays nothing.
    std::string clickSound;

    bool isEnabled() const { return current != State::Disabled; }
    // Disabled: no clicks, the disabled colours; enabled again: the colours come back.
    void SetEnabled(bool enabled);
    void SetState(State s) override;

    void OnPress(bool isPressed) override;
    void OnClick() override;

private:
    struct LabelColour {
        Ref<UILabel> label;
        Color color;
    };
    std::vector<LabelColour> greyed;
};

// Scales a target while hovered or pressed and back to its resting scale on release, easing over `duration`
// real seconds (so it works while the game is paused).
class UIButtonScale : public Component, public UIEventHandler {
public:
    Ref<GameObject> tweenTarget;
    Vector3 hover{1.1f, 1.1f, 1.1f};
    Vector3 pressed{1.05f, 1.05f, 1.05f};
    float duration = 0.2f;

    // Taken from the target at Awake; the screen adaptation may set it.
    Vector3 restingScale() const { return resting; }
    void SetRestingScale(const Vector3& s);

    void Awake() override;
    void Update() override;
    void OnPress(bool isPressed) override;
    void OnHover(bool over) override;
    void OnDisable() override;

private:
    GameObject* Target() const;
    void EaseTo(const Vector3& scale);
    Vector3 resting = Vector3::one();
    Vector3 goal = Vector3::one();
    Vector3 from = Vector3::one();
    float t = 1.f;
};

}  // namespace engine
