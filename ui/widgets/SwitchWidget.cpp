/*
 * Moves a panel in fixed steps between posOut, its in place and requested places. A delayed call
 * sets isReady, Update then calls In, Pos records the move and FixedUpdate carries it out while
 * pos is set.
 */
#include "ui/widgets/SwitchWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "ui/base/Easing.h"
#include "ui/widgets/BorderWidget.h"

void SwitchWidget::Start() {
    AbstractWidget::Start();
    if (playOnStart)
        Invoke("StartInvoke", delay, &SwitchWidget::StartInvoke);
    else
        Init();
}

void SwitchWidget::StartInvoke() {
    if (GetComponent<BorderWidget>() != nullptr) return;
    isReady = true;
}

void SwitchWidget::Update() {
    // In fills posIn, so this fires once; a posIn set beforehand also prevents the automatic
    // slide.
    if (!posIn && isReady) In();
}

void SwitchWidget::Init() {
    posIn = isPosFix ? posFix : transform().localPosition();
}

void SwitchWidget::In() {
    // The in place must be known before the jump, because Init may read the current position.
    if (!posIn) Init();
    transform().SetLocalPosition(posOut);
    Pos(*posIn);
}

void SwitchWidget::Out() {
    Pos(posOut);
}

void SwitchWidget::Pos(const engine::Vector3& target) {
    posStart = transform().localPosition();
    posOffset = target - posStart;
    pos = target;
}

void SwitchWidget::FixedUpdate() {
    if (!pos) return;
    elapsed += engine::Time::deltaTime();
    if (elapsed < time) {
        transform().SetLocalPosition(ui::EaseOutCubic(elapsed, posStart, posOffset, time));
        return;
    }
    transform().SetLocalPosition(*pos);
    pos.reset();
    elapsed = 0.f;
    posStart = engine::Vector3::zero();
}
