/*
 * Eases the local scale, and optionally the position, toward a stored target. In and Out record
 * the move, Scale records the scale change, and FixedUpdate advances both. A set scale marks a
 * running pop, so the position moves only along with it.
 */
#include "ui/widgets/SwitchScaleWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "ui/base/Easing.h"

void SwitchScaleWidget::Start() {
    AbstractWidget::Start();
    // scaleAble must be cleared before this runs for the widget to keep its resting scale.
    if (playOnStart && scaleAble) {
        transform().SetLocalScale(scaleOut);
        Invoke("StartInvoke", delay, &SwitchScaleWidget::StartInvoke);
    }
}

void SwitchScaleWidget::In() {
    if (posInit) {
        posStart = *posInit;
        // The resting place is read before the jump below overwrites it: from y -200 to y 50 the
        // offset is 250.
        posEnd = transform().localPosition();
        posOffset = posEnd - posStart;
        transform().SetLocalPosition(*posInit);
    }
    transform().SetLocalScale(scaleOut);
    Scale(scaleIn);
}

void SwitchScaleWidget::Out() {
    if (posInit) {
        posStart = transform().localPosition();
        posEnd = *posInit;
        posOffset = posEnd - posStart;
    }
    Scale(scaleOut);
}

void SwitchScaleWidget::Scale(const engine::Vector3& target) {
    scaleStart = transform().localScale();
    scaleOffset = target - scaleStart;
    scale = target;
}

void SwitchScaleWidget::FixedUpdate() {
    if (!scale || !scaleAble) return;
    elapsed += engine::Time::deltaTime();
    if (elapsed < time) {
        transform().SetLocalScale(ui::EaseOutCubic(elapsed, scaleStart, scaleOffset, time));
        if (posInit) transform().SetLocalPosition(ui::EaseOutCubic(elapsed, posStart, posOffset, time));
        return;
    }
    transform().SetLocalScale(*scale);
    scale.reset();
    elapsed = 0.f;
    scaleStart = engine::Vector3::zero();
    if (posInit) transform().SetLocalPosition(posEnd);
}
