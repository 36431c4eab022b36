// SwitchButtonWidget: an on/off control made of two label buttons (the "on" and the "off" side) under a title,
// with a callback for each state. A click anywhere on it flips the state while it is switchable; the side that is
// on shows its background and an orange label, the other side a grey one.
//
// Adapts to the screen once, when created; its Start binds the click.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ui/base/AbstractWidget.h"

class LabelButtonWidget;
namespace engine {
class UILabel;
}

class SwitchButtonWidget : public AbstractWidget {
public:
    // Whether a click flips the state.
    bool isSwitchAble = true;
    engine::Ref<engine::UILabel> label;
    engine::Ref<LabelButtonWidget> btnOn;
    engine::Ref<LabelButtonWidget> btnOff;
    bool isOn = true;
    // Called with none when the player switches on or off (not by TurnOn / TurnOff).
    ClickDelegate delOn;
    ClickDelegate delOff;

    void Awake() override;
    void Start() override;

    void SetLabel(const std::string& txt);
    void InitLabel(const std::string& labelTitle, const std::string& labelOn, const std::string& labelOff);
    void InitDelegate(ClickDelegate on, ClickDelegate off);
    // Show a state without a callback.
    void TurnOn();
    void TurnOff();
    // The click: flips and shows the state with its callback, when switchable.
    void SwitchState(engine::GameObject* sender);
    void ShowState(bool isInit);
    // Both sides go white and half transparent (alpha 0.7) and clicks stop switching.
    void Disabled() override;
};
