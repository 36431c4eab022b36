// The HUD's last seconds of a time race: a large number that pops in every second over a looping tick, and a
// "Time +" fly-in toward the time display when a checkpoint adds time. The time race's rules drive it (through
// the race's count-down seam, CountDownLink below); the HUD template places the component on its label's object,
// hidden, and sets its label and target.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "race/presentation/TenSecondsCountDown.h"

namespace engine {
class UILabel;
}

namespace ringroad::racepresentation {

class SoundController;

class TenSecondsCountDown : public engine::Component {
public:
    // The label's object and transform (this object) and the label on it; set by the template.
    engine::GameObject* cacheGameObject = nullptr;
    engine::Transform* cacheTransform = nullptr;
    engine::Ref<engine::UILabel> labelSec;
    // The HUD widget the bonus flies to (the time display).
    engine::Transform* targetTransform = nullptr;
    // The race sound service; null: the race controller's.
    engine::Ref<SoundController> sound;

    // Seconds left while counting down; seconds shown while a bonus is up.
    float currentSec = 0.f;
    // The whole second on show.
    int showSec = 0;
    engine::Vector3 showScale{1.f, 1.f, 1.f};
    bool inAddTime = false;
    // Where the label starts (its local position) and where the bonus ends up, in the label's parent's space;
    // the latter is found on the first bonus and kept for the run.
    static inline engine::Vector3 moveFromPosition{0.f, 50.f, 0.f};
    static inline engine::Vector3 moveToPosition{0.f, 0.f, 0.f};

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    // Counts down from `sec` (at most 10) with the tick; ignored while the label shows.
    void TenCountDown(int sec);
    // Shows the bonus "Time +<s>s" and stops the tick.
    void AddTime(float s);
    void Hide();

    // The text the label shows now.
    std::string Text() const;

private:
    SoundController* Sound() const;
    void SetText(const std::string& text);
    void SetAlpha(float a);
    void SetScale(const engine::Vector3& s);
};

// The race's count-down seam, answered by a TenSecondsCountDown on the HUD.
class CountDownLink final : public ::TenSecondsCountDown {
public:
    using Label = ringroad::racepresentation::TenSecondsCountDown;
    explicit CountDownLink(Label* label) : label(label) {}
    bool IsShown() const override;
    void TenCountDown(int seconds) override;
    void AddTime(float seconds) override;
    void Hide() override;

private:
    engine::Ref<Label> label;
};

}  // namespace ringroad::racepresentation
