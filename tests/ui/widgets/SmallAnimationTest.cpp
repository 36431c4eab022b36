/*
 * Runs the small animation components on bare objects and checks what they show after a number of
 * frames. Each test creates a component, sets its public fields, advances time with the fixture's
 * Step or StepSeconds, then reads back sprite names, angles or direction. Animation hands out its
 * component before a frame has run, so a test can still change settings, such as looping, ahead of
 * the first Step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UISprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "tests/ui/UiFixture.h"
#include "ui/anim/SmallAnimations.h"
#include "ui/anim/UISpriteAnimationDelay.h"

namespace {

class SmallAnimation : public UiFixture {
protected:
    // A sprite on an atlas of three frames "flash_a..c" and one other sprite.
    UISpriteAnimationDelay* Animation(int delay, const char* prefix = "flash_") {
        // The frames go in out of order with a foreign sprite between them, so a correct list can
        // come neither from insertion order nor from taking the whole atlas.
        auto atlas = std::make_shared<engine::SpriteAtlas>("test", nullptr);
        atlas->Add("flash_c", 0, 0, 8, 8);
        atlas->Add("other", 8, 0, 8, 8);
        atlas->Add("flash_a", 16, 0, 8, 8);
        atlas->Add("flash_b", 24, 0, 8, 8);
        auto* o = engine::GameObject::Create("Flash");
        o->AddComponent<engine::UISprite>()->atlas = atlas;
        auto* a = o->AddComponent<UISpriteAnimationDelay>();
        a->mDelay = delay;
        a->mPrefix = prefix;
        return a;
    }
};

TEST_F(SmallAnimation, FramesAreSortedWithTheBlankPauseFirst) {
    auto* a = Animation(2);
    Step();
    // A delay of 2 gives two " " entries ahead of the three sorted frames; "other" lacks the
    // prefix and is dropped.
    EXPECT_EQ(a->SpriteNames(), (std::vector<std::string>{" ", " ", "flash_a", "flash_b", "flash_c"}));
    // Delay adds to the blanks already there: 5 entries + 1 = 6, where replacing them would give
    // 4.
    a->Delay(1);
    EXPECT_EQ(a->frames(), 6);
}

TEST_F(SmallAnimation, TenBlankFramesAtThirtyAFrameRestAThirdOfASecond) {
    SetFrameDelta(1.f / 60.f);
    auto* a = Animation(10);
    auto* sprite = a->GetComponent<engine::UISprite>();
    Step();
    // Two rendered frames per animation frame; 10 blanks then the first real frame.
    int framesBlank = 0;
    // The cap ends the loop if the frame never appears; 100 / 60 is about 1.67 s, which then fails
    // the check below.
    while (sprite->spriteName != "flash_a" && framesBlank < 100) {
        Step();
        ++framesBlank;
    }
    // 10 blanks x 2 rendered frames = 20, and 20 / 60 = 1/3 s. The tolerance allows two rendered
    // frames either way.
    EXPECT_NEAR(framesBlank / 60.f, 1.f / 3.f, 2.f / 60.f);
}

TEST_F(SmallAnimation, ASingleFrameNeverAnimatesAndANonLoopingOneStopsOnItsLast) {
    auto* single = Animation(0, "other");
    Step(10);
    EXPECT_EQ(single->FrameIndex(), 0);
    EXPECT_TRUE(single->isPlaying());

    auto* once = Animation(0);
    once->SetLoop(false);
    Step(30);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->GetComponent<engine::UISprite>()->spriteName, "flash_c");
    // No Step follows, so Reset itself has to restart playback and put the first frame on the
    // sprite.
    once->Reset();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_EQ(once->GetComponent<engine::UISprite>()->spriteName, "flash_a");
}

TEST_F(SmallAnimation, ABadgeSwingsBetweenItsLimitsAndStandsWithoutAcceleration) {
    auto* badge = engine::GameObject::Create("Badge")->AddComponent<ArchiveAnimation>();
    badge->minAng = -12;
    badge->maxAng = 12;
    badge->accele = 200;
    // Both start inside the limits, so the swing has to move them out to -12 and 12.
    float lowest = 0, highest = 0;
    for (int i = 0; i < 200; ++i) {
        Step();
        lowest = std::min(lowest, badge->CurrentAng());
        highest = std::max(highest, badge->CurrentAng());
        ASSERT_GE(badge->CurrentAng(), -12.f);
        ASSERT_LE(badge->CurrentAng(), 12.f);
    }
    EXPECT_FLOAT_EQ(lowest, -12.f);  // it reaches both ends
    EXPECT_FLOAT_EQ(highest, 12.f);

    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and could not share one list.
    for (auto setup : {+[](ArchiveAnimation& a) { a.accele = 0; }, +[](ArchiveAnimation& a) { a.minAng = a.maxAng; }}) {
        auto* still = engine::GameObject::Create("Still")->AddComponent<ArchiveAnimation>();
        setup(*still);
        Step(20);
        EXPECT_EQ(still->transform().localEulerAngles(), engine::Vector3::zero());
    }
}

TEST_F(SmallAnimation, APhoneRocksAndReversesEverySecond) {
    auto* phone = engine::GameObject::Create("Phone")->AddComponent<PhoneShake>();
    Step();
    EXPECT_EQ(phone->Direction(), 1);
    // 1.1 s passes one reversal and stops well before a second one, which would bring the
    // direction back to 1.
    StepSeconds(1.1f);
    EXPECT_EQ(phone->Direction(), -1);
}

}  // namespace
