// SwitchWidget: slides a panel from an off-screen place (posOut) to its place when the screen opens, and to any
// place on request (Pos). The main panels of the level map, exam list, prize-race list and garage use it.
//
// Lifecycle: Start adapts the widget (AbstractWidget::Start), then with playOnStart arms the slide-in `delay`
// seconds later ("StartInvoke"; a BorderWidget on the same object arms it itself), otherwise takes the current
// place as the in place. On the first frame after arming the panel jumps to posOut and slides in.
// Slides take `time` (0.2 s) of fixed steps, ease-out cubic; a new move during a running one starts from where the
// panel is with the time already counted, so it ends when the first would have.
#pragma once

#include <optional>

#include "engine/core/Vector3.h"
#include "ui/base/AbstractWidget.h"

class SwitchWidget : public AbstractWidget {
public:
    float time = 0.2f;
    bool playOnStart = true;
    // Seconds after the first activation before the slide-in is armed.
    float delay = 0.f;
    // The out place (local position).
    engine::Vector3 posOut;
    // When set, the in place is posFix rather than the place in the template (the adaptation scales posFix).
    bool isPosFix = false;
    engine::Vector3 posFix;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Arms the slide-in (the delayed call); skipped when a BorderWidget shares the object.
    void StartInvoke();
    // The in place becomes posFix (isPosFix) or the current place.
    void Init();
    // Jumps to posOut and slides to the in place.
    void In();
    // Slides to posOut.
    void Out();
    // Slides from the current place to target.
    void Pos(const engine::Vector3& target);

    bool HasPosIn() const { return posIn.has_value(); }
    engine::Vector3 PosIn() const { return posIn.value_or(engine::Vector3::zero()); }
    void SetPosIn(const engine::Vector3& p) { posIn = p; }
    engine::Vector3 PosOffset() const { return posOffset; }
    void SetIsReady(bool ready) { isReady = ready; }
    bool IsReady() const { return isReady; }
    bool IsMoving() const { return pos.has_value(); }
    float Duration() const { return time; }

private:
    std::optional<engine::Vector3> pos;
    std::optional<engine::Vector3> posIn;
    bool isReady = false;
    float elapsed = 0.f;
    engine::Vector3 posStart;
    engine::Vector3 posOffset;
};
