#include "assets/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/RaceSoundSynth.h"
#include "engine/core/Application.h"

namespace {

// The clip's repeat period in samples: the first lag whose self-similarity comes near the best one, which is the
// fundamental rather than one of its multiples.
int Period(const std::vector<std::int16_t>& s, int minLag, int maxLag) {
    std::vector<double> corr(static_cast<std::size_t>(maxLag + 1), 0.0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < s.size(); ++i)
            sum += static_cast<double>(s[i]) * s[i + static_cast<std::size_t>(lag)];
        corr[static_cast<std::size_t>(lag)] = sum / static_cast<double>(s.size() - static_cast<std::size_t>(lag));
        best = std::max(best, corr[static_cast<std::size_t>(lag)]);
    }
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (corr[static_cast<std::size_t>(lag)] >= 0.9 * best) {
            // Climb to the top of this peak.
            while (lag < maxLag && corr[static_cast<std::size_t>(lag + 1)] > corr[static_cast<std::size_t>(lag)]) ++lag;
            return lag;
        }
    return maxLag;
}

TEST(SoundSynth, EveryGameSoundIsThereAndAudible) {
    const auto& sounds = assets::GameSounds::Get();
    for (const char* name : {assets::SOUND_ENGINE_IDLE, assets::SOUND_ENGINE_LOW, assets::SOUND_ENGINE_MID,
                             assets::SOUND_ENGINE_HIGH, assets::SOUND_NITRO, assets::SOUND_CRASH, assets::SOUND_SKID,
                             assets::SOUND_CLICK, assets::SOUND_BEEP, assets::SOUND_BEEP_GO, assets::SOUND_MUSIC}) {
        const auto clip = sounds.Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.f) << name;
        int peak = 0;
        for (auto s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << name << " is too quiet";
    }
    EXPECT_EQ(sounds.Find("nope"), nullptr);
    // The race's clips too: every one is there under its own name and can be heard.
    std::vector<std::string> names;
    for (const auto& clip : sounds.all()) {
        int peak = 0;
        for (auto s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << clip->name() << " is too quiet";
        EXPECT_EQ(std::count(names.begin(), names.end(), clip->name()), 0) << clip->name();
        names.push_back(clip->name());
    }
    EXPECT_GE(names.size(), 40u);
}

TEST(SoundSynth, AGameNobodyHearsGetsSilentClipsAsLongAsTheSounds) {
    // Timing that waits for a clip's end must wait as long when nothing is heard, so each stand-in has the length
    // of the synthesised clip of its name, worked out from the same recipe.
    engine::Application::SetUnseen(true);
    const auto& silent = assets::GameSounds::Get();
    engine::Application::SetUnseen(false);
    const auto& heard = assets::GameSounds::Get();
    ASSERT_NE(&silent, &heard);
    ASSERT_EQ(silent.all().size(), heard.all().size());
    for (const auto& clip : heard.all()) {
        const auto standIn = silent.Find(clip->name());
        ASSERT_NE(standIn, nullptr) << clip->name();
        EXPECT_FALSE(clip->data().empty()) << clip->name();
        EXPECT_TRUE(standIn->data().empty()) << clip->name();
        EXPECT_EQ(standIn->samples(), clip->samples()) << clip->name();
        EXPECT_EQ(standIn->frequency(), clip->frequency()) << clip->name();
    }
}

TEST(SoundSynth, LoopsEndWhereTheyBegin) {
    struct Case {
        const char* what;
        std::vector<float> samples;
    };
    const Case cases[] = {
        {"engine", assets::SynthEngine(55.f, 0.5f)},
        {"nitro", assets::SynthNitro(1.f)},
        {"skid", assets::SynthSkid(1.f)},
        {"music", assets::SynthMusic()},
        {"engine band on", assets::SynthEngineBand(4000.f, true)},
        {"engine band off", assets::SynthEngineBand(8000.f, false)},
        {"count-down rev", assets::SynthEngineRev()},
        {"exhaust", assets::SynthExhaust()},
        {"turbo", assets::SynthTurboLoop()},
        {"ten-second tick", assets::SynthTenSecondsTick()},
        {"race music", assets::SynthRaceMusic()},
        {"replay music", assets::SynthReplayMusic()},
        {"ambience", assets::SynthAmbience()},
        {"tyre squeal", assets::SynthTyreSqueal()},
    };
    for (const auto& c : cases) {
        const auto& s = c.samples;
        ASSERT_GT(s.size(), 100u) << c.what;
        // The jump across the loop point is no bigger than the usual step between neighbours.
        float usual = 0;
        for (std::size_t i = 1; i < s.size(); ++i) usual = std::max(usual, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), usual) << c.what;
        for (float v : s) ASSERT_LE(std::abs(v), 1.f) << c.what;
    }
}

TEST(SoundSynth, FasterEngineBandsSoundHigher) {
    const auto& sounds = assets::GameSounds::Get();
    // Firing rates between 20 and 200 a second.
    auto period = [&](const char* name) {
        return Period(sounds.Find(name)->data(), assets::SYNTH_RATE / 200, assets::SYNTH_RATE / 20);
    };
    EXPECT_GT(period(assets::SOUND_ENGINE_IDLE), period(assets::SOUND_ENGINE_LOW));
    EXPECT_GT(period(assets::SOUND_ENGINE_LOW), period(assets::SOUND_ENGINE_MID));
    EXPECT_GT(period(assets::SOUND_ENGINE_MID), period(assets::SOUND_ENGINE_HIGH));
    // The race's bands, each named for its engine speed, on and off the throttle (firing rates up to 270 a
    // second, so the search reaches shorter periods).
    auto band = [&](const char* name) {
        return Period(sounds.Find(name)->data(), assets::SYNTH_RATE / 400, assets::SYNTH_RATE / 20);
    };
    EXPECT_GT(band(assets::SOUND_ENGINE_ON_3000), band(assets::SOUND_ENGINE_ON_4000));
    EXPECT_GT(band(assets::SOUND_ENGINE_ON_4000), band(assets::SOUND_ENGINE_ON_5000));
    EXPECT_GT(band(assets::SOUND_ENGINE_ON_5000), band(assets::SOUND_ENGINE_ON_7000));
    EXPECT_GT(band(assets::SOUND_ENGINE_OFF_3000), band(assets::SOUND_ENGINE_OFF_5000));
    EXPECT_GT(band(assets::SOUND_ENGINE_OFF_5000), band(assets::SOUND_ENGINE_OFF_8000));
}

TEST(SoundSynth, TheSameSamplesEveryRun) {
    EXPECT_EQ(assets::SynthCrash(), assets::SynthCrash());
    EXPECT_EQ(assets::SynthSkid(0.5f), assets::SynthSkid(0.5f));
}

}  // namespace
