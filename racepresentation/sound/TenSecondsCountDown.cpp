/*
 * Animates one label in two modes that share the currentSec clock. TenCountDown sets the clock to
 * the seconds left and Update runs it down, while AddTime sets it to zero and Update runs it up
 * through the stages of the bonus. Either mode ends by hiding the object, and OnDisable then
 * pauses the tick. CountDownLink passes the race's calls on to the label and does without it when
 * there is none.
 */
#include "racepresentation/sound/TenSecondsCountDown.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "race/control/RaceManager.h"
#include "racepresentation/sound/SoundController.h"

namespace ringroad::racepresentation {

void TenSecondsCountDown::Awake() {
    if (!cacheGameObject) cacheGameObject = gameObject();
    if (!cacheTransform) cacheTransform = &transform();
    if (!labelSec) labelSec = engine::Ref<engine::UILabel>(GetComponent<engine::UILabel>());
}

SoundController* TenSecondsCountDown::Sound() const {
    // A service set on the component wins over the race controller's. The cast gives null if the
    // controller holds another kind of service, and the label then runs without a tick.
    if (SoundController* s = sound.Get()) return s;
    return RaceManager::instance ? dynamic_cast<SoundController*>(RaceManager::instance->sound) : nullptr;
}

void TenSecondsCountDown::SetText(const std::string& text) {
    if (engine::UILabel* l = labelSec.Get()) l->text = text;
}

std::string TenSecondsCountDown::Text() const {
    const engine::UILabel* l = labelSec.Get();
    return l ? l->text : std::string();
}

void TenSecondsCountDown::SetAlpha(float a) {
    if (engine::UILabel* l = labelSec.Get()) l->SetAlpha(a);
}

void TenSecondsCountDown::SetScale(const engine::Vector3& s) {
    cacheTransform->SetLocalScale(s);
}

void TenSecondsCountDown::TenCountDown(int sec) {
    // Repeated calls during a count-down or a bonus therefore cannot restart the clock or the
    // tick.
    if (cacheGameObject->activeSelf()) return;
    SetText("");
    cacheGameObject->SetActive(true);
    SetScale({2.f, 2.f, 2.f});
    cacheTransform->SetLocalPosition(moveFromPosition);
    currentSec = static_cast<float>(sec);
    showSec = 0;
    inAddTime = false;
    if (SoundController* s = Sound()) s->Play10SCountDown();
}

void TenSecondsCountDown::AddTime(float s) {
    if (!cacheGameObject->activeSelf()) cacheGameObject->SetActive(true);
    currentSec = 0.f;
    inAddTime = true;
    SetScale({0.f, 0.f, 0.f});
    cacheTransform->SetLocalPosition(moveFromPosition);
    if (SoundController* snd = Sound()) snd->Stop10SCountDown();
    char seconds[32];
    // Whole values drop the decimal: 5 reads "Time +5s" and 2.5 reads "Time +2.5s".
    if (std::floor(s) == s)
        std::snprintf(seconds, sizeof seconds, "%d", static_cast<int>(s));
    else
        std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(s));
    SetText(std::string("Time +") + seconds + "s");
    SetAlpha(1.f);
    // A y below 1 means the place has not been found yet, as in the initial zero vector. The
    // result is static, so later labels reuse it.
    if (moveToPosition.y < 1.f && targetTransform) {
        // The target's place seen from the label's parent: hang it there for a moment and read it off.
        engine::Transform* home = targetTransform->parent();
        targetTransform->SetParent(cacheTransform->parent(), true);
        moveToPosition = targetTransform->localPosition();
        targetTransform->SetParent(home, true);
    }
}

void TenSecondsCountDown::Hide() {
    cacheGameObject->SetActive(false);
}

void TenSecondsCountDown::OnDisable() {
    if (SoundController* s = Sound()) s->Pause10SCountDown();
}

void TenSecondsCountDown::Update() {
    const float dt = engine::Time::deltaTime();
    if (!inAddTime) {
        currentSec -= dt;
        if (currentSec < 0.f) {
            Hide();
            return;
        }
        // Truncation shows the full seconds left: 9.98 reads "9", and "0" stays up for the last
        // second. The frame that changes the number only sets it at double size; the settling
        // starts on the next.
        const int whole = static_cast<int>(currentSec);
        if (whole != showSec) {
            showSec = whole;
            SetText(std::to_string(whole));
            SetScale({2.f, 2.f, 2.f});
            return;
        }
        const float f = currentSec - static_cast<float>(showSec);
        // Covers the first 0.3 s of each number. At f = 0.9, x is 0.81, giving scale 1.62 and
        // alpha 0.69; near 0.7 they reach about 0.98 and 1.
        if (f > 0.7f) {
            // Each number starts at double size and settles to about normal while it fades in.
            const float x = f * f;
            showScale = {x, x, showScale.z};
            SetScale(showScale * 2.f);
            SetAlpha(1.5f - x);
        }
        return;
    }
    currentSec += dt;
    const float t = currentSec;
    if (t < 0.2f) {
        // Grows from half size to about normal, holds until 0.9 s, then shrinks as it flies to the time display.
        const float x = (t + 0.5f) * (t + 0.5f);
        showScale = {x, x, showScale.z};
        SetScale(showScale * 2.f);
    } else if (t >= 0.9f && t < 1.2f) {
        const float x = (1.4f - t) * (1.4f - t);
        showScale = {x, x, showScale.z};
        SetScale(showScale * 2.f);
        // The factor 3.5 brings k to 1 at about 1.19 s, so the label arrives just before it is
        // hidden at 1.2 s. At t = 1.0 it has covered 0.35 of the way.
        const float k = engine::Mathf::Clamp01((t - 0.9f) * 3.5f);
        cacheTransform->SetLocalPosition(moveFromPosition + (moveToPosition - moveFromPosition) * k);
    } else if (t >= 1.2f) {
        Hide();
    }
}

bool CountDownLink::IsShown() const {
    const Label* l = label.Get();
    return l && l->gameObject()->activeSelf();
}

void CountDownLink::TenCountDown(int seconds) {
    // Recorded before the label is looked up, so the value is kept even when there is no label or
    // it ignores the call.
    lastStart = seconds;
    if (Label* l = label.Get()) l->TenCountDown(seconds);
}

void CountDownLink::AddTime(float seconds) {
    lastBonus = seconds;
    if (Label* l = label.Get()) l->AddTime(seconds);
}

void CountDownLink::Hide() {
    if (Label* l = label.Get()) l->Hide();
}

}  // namespace ringroad::racepresentation
