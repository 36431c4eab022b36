// The HUD's effects on the engine's clocks: the flash and its callbacks at full cover, the nitro tint's flicker,
// the cycling sprite and the frame-rate sampler's figures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "race/presentation/FPSCounter2.h"
#include "racepresentation/hud/ScreenEffects.h"
#include "tests/support/EngineFixture.h"

namespace {

class ScreenEffects : public EngineFixture {
protected:
    // A flash over a plain cover, inactive until asked for.
    ScreenChange* MakeFlash() {
        auto* go = engine::GameObject::Create("Flash");
        auto* cover = go->AddComponent<engine::UITexture>();
        cover->drawPlainColor = true;
        auto* flash = go->AddComponent<ScreenChange>();
        go->SetActive(false);
        coverOf = cover;
        return flash;
    }
    engine::UITexture* coverOf = nullptr;
};

TEST_F(ScreenEffects, TwoFlashesAskedInOneFrameRunBothCallbacksInOrderOnceTheScreenIsCovered) {
    ScreenChange* flash = MakeFlash();
    std::vector<std::string> calls;
    flash->ShowScreenFlash([&] { calls.push_back("first"); });
    flash->ShowScreenFlash([&] { calls.push_back("second"); });
    // 0.1 -> 1 at 4 a second: 0.225 s of fade-in, so 12 frames of 0.02 s reach full cover.
    int frames = 0;
    while (calls.empty() && frames < 100) {
        Step();
        ++frames;
        if (calls.empty()) {
            EXPECT_LE(coverOf->alpha(), 1.f);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(frames, 13);  // the frame after the one that reached full cover
    // Then it fades out in a quarter of a second and switches itself off.
    StepSeconds(0.3f);
    EXPECT_FALSE(flash->gameObject()->activeSelf());
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ScreenEffects, AFlashPlaysWhileTheGameIsPaused) {
    ScreenChange* flash = MakeFlash();
    engine::Time::SetTimeScale(0.f);
    bool called = false;
    flash->ShowScreenFlash([&] { called = true; });
    StepSeconds(0.3f);
    EXPECT_TRUE(called);
    StepSeconds(0.3f);
    EXPECT_FALSE(flash->gameObject()->activeSelf());
    engine::Time::SetTimeScale(1.f);
}

TEST_F(ScreenEffects, SwitchingTheFlashOffBeforeFullCoverDropsItsCallbacks) {
    ScreenChange* flash = MakeFlash();
    bool called = false;
    flash->ShowScreenFlash([&] { called = true; });
    Step(3);
    flash->gameObject()->SetActive(false);
    flash->gameObject()->SetActive(true);
    StepSeconds(1.f);
    EXPECT_FALSE(called);
}

TEST_F(ScreenEffects, ACallbackThatAsksForAnotherFlashHasItsCallbackRunInTheNextFrame) {
    ScreenChange* flash = MakeFlash();
    std::vector<int> frameOf;
    flash->ShowScreenFlash([&] {
        frameOf.push_back(engine::Time::frameCount());
        flash->ShowScreenFlash([&] { frameOf.push_back(engine::Time::frameCount()); });
    });
    StepSeconds(0.5f);
    ASSERT_EQ(frameOf.size(), 2u);
    EXPECT_EQ(frameOf[1], frameOf[0] + 1);
}

TEST_F(ScreenEffects, TheNitroTintFlickersTwoFramesFullAndTwoAtSixTenthsAndStandsStillWhenSlowed) {
    auto* go = engine::GameObject::Create("Tint");
    auto* tex = go->AddComponent<engine::UITexture>();
    go->AddComponent<ScreenNitro>();
    tex->SetAlpha(0.3f);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Step();
        seen.push_back(tex->alpha());
    }
    // The counter's old values 0, 1, 2, 3 set nothing, full, nothing, 0.6.
    const std::vector<float> want = {0.3f, 1.f, 1.f, 0.6f, 0.6f, 1.f, 1.f, 0.6f};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-5f) << i;
    engine::Time::SetTimeScale(0.4f);
    const float frozen = tex->alpha();
    Step(4);
    EXPECT_EQ(tex->alpha(), frozen);
    engine::Time::SetTimeScale(1.f);
}

TEST_F(ScreenEffects, ACyclingSpriteShowsTheNextNameOnTheFirstFrameAfterEachInterval) {
    auto* go = engine::GameObject::Create("Cycle");
    auto* sprite = go->AddComponent<engine::UISprite>();
    auto* flash = go->AddComponent<Flash>();
    flash->spriteNames = {"a", "b", "c"};
    flash->updateTime = 0.11f;  // six frames of 0.02 s
    std::vector<std::string> changes;
    std::string last = sprite->spriteName;
    for (int i = 0; i < 30; ++i) {
        Step();
        if (sprite->spriteName != last) changes.push_back(last = sprite->spriteName);
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"b", "c", "a", "b", "c"}));
}

TEST(FrameRateSampler, ASteadyFiftyFramesASecondReadsFiftyAndHasFiguresAfterTheThirdInterval) {
    FrameRateSampler::ResetFigures();
    FrameRateSampler s;
    s.Sample(10.f);  // the frame the sampler began in
    for (int frame = 1; frame <= 160; ++frame) {
        const float now = 10.f + 0.02f * static_cast<float>(frame);
        s.Sample(now);
        // Two frames in a row may share a clock reading; the second is not counted.
        if (frame % 25 == 0) s.Sample(now);
        if (frame == 100) {
            EXPECT_FALSE(s.HasFPS());
        }
        EXPECT_TRUE(std::isfinite(FrameRateSampler::maximumFPS));
    }
    EXPECT_EQ(FrameRateSampler::totalSamples, 3);
    EXPECT_TRUE(s.HasFPS());
    EXPECT_NEAR(s.GetFPS(), 50.f, 0.1f);
    EXPECT_NEAR(FrameRateSampler::averageFPS, 50.f, 0.1f);
    EXPECT_NEAR(FrameRateSampler::minimumFPS, 50.f, 0.1f);
    EXPECT_NEAR(FrameRateSampler::maximumFPS, 50.f, 0.1f);
    // The race's loading reads the same figures.
    EXPECT_EQ(FPSCounter2::totalSamples, 3);
    EXPECT_NEAR(FPSCounter2::averageFPS, 50.f, 0.1f);
}

TEST(FrameRateSampler, AFirstFrameInTheSameInstantAsTheStartGivesNoInfiniteRate) {
    FrameRateSampler::ResetFigures();
    FrameRateSampler s;
    s.Sample(3.f);
    s.Sample(3.f);
    for (int i = 1; i <= 60; ++i) s.Sample(3.f + 0.025f * static_cast<float>(i));
    EXPECT_EQ(FrameRateSampler::totalSamples, 1);
    EXPECT_NEAR(FrameRateSampler::maximumFPS, 40.f, 0.1f);
}

TEST_F(ScreenEffects, ANewSamplerRestartsTheFigures) {
    FrameRateSampler::totalSamples = 9;
    FrameRateSampler::minimumFPS = 12.f;
    engine::GameObject::Create("Sampler")->AddComponent<FrameRateSampler>();
    EXPECT_EQ(FrameRateSampler::totalSamples, 0);
    EXPECT_EQ(FrameRateSampler::minimumFPS, 200.f);
    StepSeconds(3.1f);
    EXPECT_EQ(FrameRateSampler::totalSamples, 3);
    EXPECT_NEAR(FrameRateSampler::averageFPS, 1.f / FrameDelta(), 0.5f);
}

}  // namespace
