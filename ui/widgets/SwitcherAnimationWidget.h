// SwitcherAnimationWidget: a two-state slide between an "on" and an "off" local position (the garage's
// paint/upgrade switch). The state changes when a slide starts; the four object lists are shown and hidden when
// it ends (or at once in Init). 0.3 s of fixed steps, ease-out cubic.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class SwitcherAnimationWidget : public engine::Component {
public:
    float time = 0.3f;
    engine::Vector3 positionOffSetOn;
    engine::Vector3 positionOffSetOff;
    // Active while on: itemsOnEnable and itemsOffDisable; active while off: itemsOffEnable and itemsOnDisable.
    std::vector<engine::Ref<engine::GameObject>> itemsOnEnable, itemsOnDisable, itemsOffEnable, itemsOffDisable;
    bool enableState = false;

    void On();
    void Off();
    // Places the object at the state's position and applies the lists at once.
    void Init(bool state);
    bool IsMoving() const { return positionOffSetStart.has_value(); }

    void FixedUpdate() override;

private:
    void Slide(const engine::Vector3& from, const engine::Vector3& to, bool state);
    void ApplyLists();
    float elapsed = 0.f;
    std::optional<engine::Vector3> positionOffSetStart, positionOffSetEnd;
};
