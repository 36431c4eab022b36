/*
 * In and Out only choose the offsets and the sound. Begin records them and puts the anchor at the
 * start, and FixedUpdate then moves it step by step to the end. The optional start offset doubles
 * as the flag of a running move, so FixedUpdate does nothing until Begin sets it.
 */
#include "ui/widgets/DrawerAnimationWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/gui/UIAnchor.h"
#include "profile/AudioUtil.h"
#include "ui/base/Easing.h"

engine::UIAnchor* DrawerAnimationWidget::Anchor() const {
    return GetComponent<engine::UIAnchor>();
}

void DrawerAnimationWidget::Start() {
    if (playOnStart) Invoke("In", delay, &DrawerAnimationWidget::In);
}

void DrawerAnimationWidget::Begin(const engine::Vector2& from, const engine::Vector2& to,
                                  const std::shared_ptr<engine::AudioClip>& sound) {
    engine::UIAnchor* anchor = Anchor();
    if (anchor == nullptr) {
        // Every drawer's template carries an anchor; one without has nothing to slide.
        engine::Log("DrawerAnimationWidget: no anchor on " + name());
        return;
    }
    // Already in place: no jump back to the start offset and no sound.
    if (anchor->pixelOffset == to) return;
    positionOffSetStart = from;
    positionOffSetEnd = to;
    anchor->pixelOffset = from;
    if (sound) AudioUtil::PlaySoundEffect(sound);
}

void DrawerAnimationWidget::In() {
    Begin(positionOffSetOut, positionOffSetIn, soundIn);
}

void DrawerAnimationWidget::Out() {
    Begin(positionOffSetIn, positionOffSetOut, soundOut);
}

void DrawerAnimationWidget::FixedUpdate() {
    if (!positionOffSetStart || !moveable) return;
    engine::UIAnchor* anchor = Anchor();
    elapsed += engine::Time::deltaTime();
    // Halfway through, at 0.15 of 0.3 s, the ease has covered 1 - 0.5^3 = 0.875 of the distance.
    if (elapsed < time) {
        if (anchor)
            anchor->pixelOffset =
                ui::EaseOutCubic(elapsed, *positionOffSetStart, *positionOffSetEnd - *positionOffSetStart, time);
        return;
    }
    // The last step lands exactly on the end offset however far the time overshot, and zeroing the
    // count gives the next move its full length.
    if (anchor) anchor->pixelOffset = *positionOffSetEnd;
    elapsed = 0.f;
    positionOffSetStart.reset();
    positionOffSetEnd.reset();
}
