/*
 * Steps a last-seconds label through frames of a small scene and reads back its text, scale,
 * position and the tick sound that goes with it. The fixture puts the label and a time display
 * side by side under one HUD object, gives the label its target and its sound controller, and
 * leaves it hidden, so that a test's first call is what brings it up. A count-down then changes
 * the number frame by frame, while a bonus replaces it with a message that flies towards the
 * display. The position to fly to is static and outlives a test, so the fixture sets it back to
 * zero.
 */
#include "racepresentation/sound/TenSecondsCountDown.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "profile/GameSettings.h"
#include "race/car/ZorCar.h"
#include "racepresentation/sound/SoundController.h"
#include "tests/support/EngineFixture.h"

namespace {

using ringroad::racepresentation::SoundController;
using ringroad::racepresentation::TenSecondsCountDown;

class CountDown : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::AudioSystem::ResetForTests();
        Engine().SetAudio(std::make_unique<engine::AudioStage>());
        GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::ON);
        auto* car = engine::GameObject::Create("Car")->AddComponent<ZorCar>();
        sound = engine::GameObject::Create("RaceSound")->AddComponent<SoundController>();
        sound->Setup(nullptr, car);

        auto* hud = engine::GameObject::Create("Hud");
        auto* labelObject = engine::GameObject::Create("Label10s");
        labelObject->transform().SetParent(&hud->transform(), false);
        labelObject->AddComponent<engine::UILabel>();
        auto* timeDisplay = engine::GameObject::Create("TimeDisplay");
        timeDisplay->transform().SetParent(&hud->transform(), false);
        // Away from the origin, so that a target read from this display cannot be taken for the
        // zero that moveToPosition is reset to below.
        timeDisplay->transform().SetLocalPosition({300.f, 400.f, 0.f});
        label = labelObject->AddComponent<TenSecondsCountDown>();
        label->targetTransform = &timeDisplay->transform();
        label->sound = engine::Ref<SoundController>(sound);
        labelObject->SetActive(false);
        TenSecondsCountDown::moveToPosition = {0.f, 0.f, 0.f};
    }
    bool Shown() const { return label->gameObject()->activeSelf(); }

    SoundController* sound = nullptr;
    TenSecondsCountDown* label = nullptr;
};

TEST_F(CountDown, CountsNineToZeroWithTheTickThenHides) {
    label->TenCountDown(10);
    ASSERT_NE(sound->audio10Sec, nullptr);
    EXPECT_TRUE(sound->audio10Sec->isPlaying());
    EXPECT_TRUE(sound->audio10Sec->loop);
    Step();
    EXPECT_EQ(label->Text(), "9") << "within the first frame";
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 2.f);
    std::vector<std::string> shown{label->Text()};
    // Repeats of a text are dropped, so the list holds changes rather than frames. The cap of 20
    // ends the loop if the label goes on changing and never hides.
    while (Shown() && shown.size() < 20) {
        Step();
        if (Shown() && label->Text() != shown.back()) shown.push_back(label->Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(sound->audio10Sec->isPlaying()) << "hiding pauses the tick";
}

TEST_F(CountDown, EachNumberPopsFromDoubleSizeAndFadesIn) {
    label->TenCountDown(5);
    Step();  // "4" appears at double size
    Step();  // then shrinks with the square of the second's fraction
    // With 4.9 seconds left, the fraction f is 0.9 and the expected scale is 2 * 0.81 = 1.62.
    const float f = label->currentSec - 4.f;
    EXPECT_NEAR(label->transform().localScale().x, 2.f * f * f, 1e-4f);
    StepSeconds(0.5f);
    const float settled = label->transform().localScale().x;
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(label->transform().localScale().x, settled) << "held for the rest of the second";
}

TEST_F(CountDown, ABonusStopsTheTickShowsTheTimeAndOnlyThenMayCountAgain) {
    label->TenCountDown(8);
    StepSeconds(1.f);
    label->AddTime(12.f);
    // A bonus lets go of the tick's source altogether, whereas the end of a full count leaves the
    // source in place and merely not playing.
    EXPECT_EQ(sound->audio10Sec, nullptr);
    EXPECT_EQ(label->Text(), "Time +12s");
    EXPECT_FLOAT_EQ(TenSecondsCountDown::moveToPosition.x, 300.f);
    EXPECT_FLOAT_EQ(TenSecondsCountDown::moveToPosition.y, 400.f);
    EXPECT_EQ(label->targetTransform->parent()->gameObject()->name, "Hud") << "the target went home";

    label->TenCountDown(9);  // the rules ask while the bonus shows: ignored
    EXPECT_EQ(sound->audio10Sec, nullptr);
    // One second lies within the bonus's 1.2; the 0.3 that follows makes 1.3, past its end.
    StepSeconds(1.f);
    EXPECT_TRUE(Shown());
    EXPECT_GT(label->transform().localPosition().y, TenSecondsCountDown::moveFromPosition.y) << "flying off";
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown()) << "gone after 1.2 s";
    label->TenCountDown(9);
    EXPECT_TRUE(Shown());
    EXPECT_NE(sound->audio10Sec, nullptr);
}

}  // namespace
