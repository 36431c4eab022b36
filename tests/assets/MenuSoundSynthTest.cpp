/*
 * Checks the menu's synthesised sounds, both as GameSounds hands them out and as the synth
 * functions return them. One table pairs each clip name with the length it should have. The first
 * test takes those clips through length, loudness, quiet ends and uniqueness, and the second calls
 * some of the synths twice to show that nothing random gets into the samples.
 */
#include "assets/MenuSoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/SoundSynth.h"

namespace {

struct MenuClip {
    const char* name;
    float seconds;
};

const MenuClip MENU_CLIPS[] = {
    {assets::SOUND_MENU_CONTINUE, assets::MENU_CONTINUE_SECONDS},
    {assets::SOUND_MENU_LOADING, assets::MENU_LOADING_SECONDS},
    {assets::SOUND_MENU_OBTAIN, assets::MENU_OBTAIN_SECONDS},
    {assets::SOUND_DRAWER_IN, assets::DRAWER_SECONDS},
    {assets::SOUND_DRAWER_OUT, assets::DRAWER_SECONDS},
    {assets::SOUND_BUY_SUCCESS, assets::BUY_SUCCESS_SECONDS},
    {assets::SOUND_MENU_UPGRADE, assets::MENU_UPGRADE_SECONDS},
    {assets::SOUND_CHANGE_PAINT, assets::CHANGE_PAINT_SECONDS},
    {assets::SOUND_MENU_SWITCH, assets::MENU_SWITCH_SECONDS},
    {assets::SOUND_SPLASH, assets::SPLASH_SECONDS},
};

TEST(MenuSoundSynth, EveryMenuSoundIsARealClipThatStartsAndEndsAtRest) {
    const auto& sounds = assets::GameSounds::Get();
    std::vector<std::vector<std::int16_t>> seen;
    for (const MenuClip& c : MENU_CLIPS) {
        const auto clip = sounds.Find(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        const auto& data = clip->data();
        ASSERT_FALSE(data.empty()) << c.name;
        // The length may be off by one sample at most, which leaves room for rounding seconds to
        // whole samples.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0 / assets::SYNTH_RATE) << c.name;
        int peak = 0;
        double energy = 0;
        for (auto s : data) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            // Summed as double because two full-scale squares, 2 x 32768 x 32768, already pass the
            // top of a 32-bit int.
            energy += static_cast<double>(s) * s;
        }
        EXPECT_GT(peak, 8000) << c.name << " is too quiet";
        // Not a lone spike: sound over a good part of the clip.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(data.size())), 800.0) << c.name << " is almost silent";
        // A one-shot cut in or out mid-wave clicks.
        EXPECT_LT(std::abs(static_cast<int>(data.front())), 300) << c.name;
        EXPECT_LT(std::abs(static_cast<int>(data.back())), 300) << c.name;
        // The two drawer sounds share one length, so only their samples can tell them apart.
        for (const auto& other : seen) EXPECT_NE(other, data) << c.name << " repeats another menu sound";
        seen.push_back(data);
    }
}

TEST(MenuSoundSynth, TheSameSamplesEveryRun) {
    EXPECT_EQ(assets::SynthMenuContinue(), assets::SynthMenuContinue());
    EXPECT_EQ(assets::SynthDrawer(true), assets::SynthDrawer(true));
    EXPECT_NE(assets::SynthDrawer(true), assets::SynthDrawer(false));
    EXPECT_EQ(assets::SynthBuySuccess(), assets::SynthBuySuccess());
}

}  // namespace
