/*
 * Eases an object between two fixed local positions and switches four object lists to match. On
 * and Off hand Slide the two ends, FixedUpdate moves the object while positionOffSetStart is set,
 * and arrival calls ApplyLists; Init skips the movement.
 */
#include "ui/widgets/SwitcherAnimationWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "ui/base/Easing.h"

void SwitcherAnimationWidget::Slide(const engine::Vector3& from, const engine::Vector3& to, bool state) {
    // An object already at the target starts nothing: enableState and the lists stay as they are.
    if (transform().localPosition() == to) return;
    positionOffSetStart = from;
    positionOffSetEnd = to;
    transform().SetLocalPosition(from);
    enableState = state;
}

void SwitcherAnimationWidget::On() {
    Slide(positionOffSetOff, positionOffSetOn, true);
}

void SwitcherAnimationWidget::Off() {
    Slide(positionOffSetOn, positionOffSetOff, false);
}

void SwitcherAnimationWidget::Init(bool state) {
    enableState = state;
    transform().SetLocalPosition(state ? positionOffSetOn : positionOffSetOff);
    ApplyLists();
}

void SwitcherAnimationWidget::ApplyLists() {
    // An object in more than one list ends up as the last of the calls below sets it.
    const auto set = [](const std::vector<engine::Ref<engine::GameObject>>& list, bool active) {
        for (const auto& o : list)
            if (o) o->SetActive(active);
    };
    set(itemsOnEnable, enableState);
    set(itemsOffDisable, enableState);
    set(itemsOffEnable, !enableState);
    set(itemsOnDisable, !enableState);
}

void SwitcherAnimationWidget::FixedUpdate() {
    if (!positionOffSetStart) return;
    elapsed += engine::Time::deltaTime();
    if (elapsed < time) {
        const engine::Vector3 start = *positionOffSetStart;
        transform().SetLocalPosition(ui::EaseOutCubic(elapsed, start, *positionOffSetEnd - start, time));
        return;
    }
    transform().SetLocalPosition(*positionOffSetEnd);
    elapsed = 0.f;
    // Cleared before ApplyLists, so IsMoving is already false when the objects are switched.
    positionOffSetStart.reset();
    positionOffSetEnd.reset();
    ApplyLists();
}
