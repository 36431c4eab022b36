// The result screen's sounds as made in code, and the one-shots that play them at the UI's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/ResultSoundSynth.h"
#include "assets/SoundSynth.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/gui/UISound.h"
#include "racepresentation/sound/UiOneShots.h"
#include "tests/support/EngineFixture.h"

namespace {

// Every row pairs a clip's name with the function that makes its samples, so the length announced
// for the name can be checked against the samples really made.
TEST(ResultSounds, EachClipIsAOneShotOfItsOwnLengthThatStartsAndEndsAtRest) {
    struct Case {
        const char* name;
        std::vector<float> (*make)();
        float minSeconds, maxSeconds;
    } cases[] = {
        {assets::SOUND_RESULT_SHOW, assets::SynthResultShow, 0.3f, 1.f},
        {assets::SOUND_RESULT_WIN, assets::SynthResultWin, 1.f, 2.f},
        {assets::SOUND_RESULT_LOSE, assets::SynthResultLose, 1.f, 2.f},
        {assets::SOUND_RESULT_STAR, assets::SynthResultStar, 0.2f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> s = c.make();
        // A hard stop, because front() and back() below need samples to exist and the length in
        // seconds is worked out from this count.
        ASSERT_EQ(static_cast<int>(s.size()), assets::ResultSoundFrames(c.name));
        const float seconds = static_cast<float>(s.size()) / assets::SYNTH_RATE;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        float peak = 0.f;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.3f) << "heard";
        EXPECT_LE(peak, 0.8f) << "with room under full scale for the race's mix";
        // A first or last sample far from zero would be heard as a click, so both ends must lie
        // within 0.01 of silence.
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
    EXPECT_EQ(assets::ResultSound("no such sound"), nullptr);
}

class ResultOneShots : public EngineFixture {};

// Four requests are made and two are recorded. The win sound falls while the volume is 0 and must
// not be queued for later, and the null clip is ignored without upsetting the lose sound after it.
TEST_F(ResultOneShots, TheyPlayAtTheUiVolumeAndNotAtAllWhenItIsOff) {
    auto* o = engine::GameObject::Create("Screen");
    auto* shots = o->AddComponent<ringroad::racepresentation::UiOneShots>();
    const auto star = assets::ResultSound(assets::SOUND_RESULT_STAR);
    ASSERT_NE(star, nullptr);
    // Nobody hears this engine: a silent stand-in of the same length plays in its place.
    EXPECT_EQ(star->samples(), assets::ResultSoundFrames(assets::SOUND_RESULT_STAR));
    shots->Play(star);
    engine::UISound::SetVolume(0.f);
    shots->Play(assets::ResultSound(assets::SOUND_RESULT_WIN));
    engine::UISound::SetVolume(1.f);
    shots->Play(nullptr);
    shots->Play(assets::ResultSound(assets::SOUND_RESULT_LOSE));
    EXPECT_EQ(shots->Played(), (std::vector<std::string>{"result_star", "result_lose"}));
    // The volume belongs to UISound and not to this screen, so it is reset for the tests that
    // follow.
    engine::UISound::ResetForTests();
}

}  // namespace
