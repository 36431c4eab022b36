// SwitchScaleWidget: pops a dialog or panel in by scale when it opens and out when it closes (every dialog's
// closing animation), optionally moving it from and back to a place (PosInit) at the same time.
//
// Lifecycle: Start adapts the widget, then with playOnStart and scaleAble shows it at scaleOut and pops it in
// `delay` seconds later. Pops take `time` (0.3 s) of fixed steps, ease-out cubic, so a dialog opened while the
// game is paused stands still: callers that open dialogs at time scale 0 clear scaleAble (DisableScale) and the
// dialog shows at once at its resting scale.
#pragma once

#include <optional>

#include "engine/core/Vector3.h"
#include "ui/base/AbstractWidget.h"

class SwitchScaleWidget : public AbstractWidget {
public:
    float time = 0.3f;
    bool playOnStart = true;
    float delay = 0.f;
    // The shown scale and the popped (hidden) one.
    engine::Vector3 scaleIn = engine::Vector3::one();
    engine::Vector3 scaleOut{0.5f, 0.5f, 1.f};
    // When false the widget never animates (it keeps its target but does not move toward it).
    bool scaleAble = true;

    void Start() override;
    void FixedUpdate() override;

    void StartInvoke() { In(); }
    // Pops in from scaleOut to scaleIn (moving from PosInit to the current place when set).
    void In();
    // Pops out to scaleOut (moving back to PosInit when set).
    void Out();
    // Starts a pop from the current scale to target.
    void Scale(const engine::Vector3& target);
    // Sets or clears the place the widget comes from and returns to.
    void PosInit(std::optional<engine::Vector3> place) { posInit = place; }
    void DisableScale() { scaleAble = false; }
    bool IsAnimating() const { return scale.has_value(); }

private:
    std::optional<engine::Vector3> scale;
    float elapsed = 0.f;
    engine::Vector3 scaleStart;
    engine::Vector3 scaleOffset;
    std::optional<engine::Vector3> posInit;
    engine::Vector3 posStart, posEnd, posOffset;
};
