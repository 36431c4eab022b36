// Tween curves, styles and finished callbacks on both clocks, and named animation clips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/gui/UIAnimation.h"
#include "engine/gui/UITweener.h"
#include "tests/engine/gui/GuiFixture.h"

using namespace engine;

namespace {

// Checks tweens from the bare curve up to running components. Evaluate is called directly with a
// fraction of the way; the other tests begin a tween on a fresh object, adjust its fields before
// time advances, then step the clock and read the result from the transform, sprite or panel.
// Finished callbacks are counted to show when a tween ends and that it reports once. Named clips
// are played through UIAnimation and checked the same way.
TEST(UITweenerCurves, StartAtZeroEndAtOneAndBendTheWayTheirNameSays) {
    using M = UITweener::Method;
    // At half way EaseIn gives about 0.293 and EaseOut about 0.707, mirror images around 0.5, so
    // swapping the two fails. The cubic gives (-0.5)^3 + 1 = 0.875.
    struct Case {
        M method;
        float atHalf;
    } cases[] = {
        {M::Linear, 0.5f},
        {M::EaseIn, 1.f - std::sin(0.25f * Mathf::PI)},
        {M::EaseOut, std::sin(0.25f * Mathf::PI)},
        {M::EaseInOut, 0.5f},
        {M::EaseOutCubic, 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        EXPECT_NEAR(UITweener::Evaluate(c.method, 0.f), 0.f, 1e-6);
        EXPECT_NEAR(UITweener::Evaluate(c.method, 1.f), 1.f, 1e-6);
        EXPECT_NEAR(UITweener::Evaluate(c.method, 0.5f), c.atHalf, 1e-5);
    }
    // Ease-out cubic: (t - 1)^3 + 1.
    EXPECT_NEAR(UITweener::Evaluate(M::EaseOutCubic, 0.2f), 1.f - 0.512f, 1e-6);
}

class TweenTest : public GuiTest {
protected:
    GameObject* Thing() { return Child(rootObject, "Thing"); }
};

TEST_F(TweenTest, AtTimeScaleZeroRealTimeTweensMoveAndGameTimeTweensWait) {
    GameObject* real = Thing();
    GameObject* game = Thing();
    auto* a = TweenPosition::Begin(real, 0.5f, {100, 0, 0});
    // Only this flag separates the two tweens; duration and target are the same.
    a->ignoreTimeScale = true;
    auto* b = TweenPosition::Begin(game, 0.5f, {100, 0, 0});
    int realDone = 0, gameDone = 0;
    a->AddOnFinished([&] { ++realDone; });
    b->AddOnFinished([&] { ++gameDone; });
    Time::SetTimeScale(0);
    // Twice the duration in real time, so the first tween has ended while game time has not
    // advanced at all.
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(real->transform().localPosition().x, 100.f);
    EXPECT_EQ(realDone, 1);
    EXPECT_FLOAT_EQ(game->transform().localPosition().x, 0.f);
    EXPECT_EQ(gameDone, 0);
    EXPECT_TRUE(b->enabled()) << "still waiting to play";
    Time::SetTimeScale(1);
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(game->transform().localPosition().x, 100.f);
    EXPECT_EQ(gameDone, 1);
    // The first tween went through another full second after finishing and did not report again.
    EXPECT_EQ(realDone, 1) << "finished callbacks run once";
    EXPECT_FALSE(a->enabled());
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheCurveShapesTheWay) {
    GameObject* o = Thing();
    auto* t = TweenPosition::Begin(o, 1.f, {100, 0, 0});
    t->delay = 0.5f;
    // The delay is set after Begin, so the tween is put back to its start before any time passes.
    t->ResetToBeginning();
    t->method = UITweener::Method::EaseOutCubic;
    StepSeconds(0.5f);
    EXPECT_NEAR(o->transform().localPosition().x, 0.f, 1e-3);
    StepSeconds(0.5f);
    // One second in, the delay has used half and the tween is half way: 0.875 of 100 is 87.5,
    // where a linear curve would give 50. The value moves about 75 units per second here, so the
    // tolerance of 2 allows roughly 27 ms of frame timing.
    EXPECT_NEAR(o->transform().localPosition().x, 87.5f, 2.f);
}

TEST_F(TweenTest, LoopAndPingPongKeepGoingWhileOnceStops) {
    struct Case {
        UITweener::Style style;
        // Progress along the tween, not alpha. The tween runs from 1 to 0, so the expected alpha
        // is one minus this: Once stays at the end (0), Loop is a quarter into its second run
        // (0.75), PingPong is a quarter of the way back (0.25).
        float after1_25;  // value after 1.25 durations
        bool stillOn;
    } cases[] = {
        {UITweener::Style::Once, 1.f, false},
        {UITweener::Style::Loop, 0.25f, true},
        {UITweener::Style::PingPong, 0.75f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        GameObject* o = Thing();
        auto* t = TweenAlpha::Begin(o->AddComponent<UISprite>()->gameObject(), 1.f, 0.f);
        t->from = 1.f;
        t->to = 0.f;
        t->style = c.style;
        int finished = 0;
        t->AddOnFinished([&] { ++finished; });
        StepSeconds(1.25f);
        EXPECT_NEAR(o->GetComponent<UISprite>()->alpha(), 1.f - c.after1_25, 0.03f);
        EXPECT_EQ(t->enabled(), c.stillOn);
        // A repeating tween passes its end without calling the finished callback.
        EXPECT_EQ(finished, c.stillOn ? 0 : 1);
    }
}

TEST_F(TweenTest, EachKindMovesItsOwnValue) {
    GameObject* o = Thing();
    auto* sprite = o->AddComponent<UISprite>();
    // Three tweens of different kinds run on one object at the same time without disturbing each
    // other.
    TweenScale::Begin(o, 0.2f, {2, 2, 1});
    TweenRotation::Begin(o, 0.2f, {0, 0, 90});
    TweenColor::Begin(o, 0.2f, Color(1, 0, 0, 1));
    StepSeconds(0.3f);
    // Exact equality holds because the final step lands on the target itself, although 0.3 s
    // overshoots the 0.2 s duration. The angle gets a tolerance, as it is read back as Euler
    // angles.
    EXPECT_EQ(o->transform().localScale(), Vector3(2, 2, 1));
    EXPECT_NEAR(o->transform().localEulerAngles().z, 90.f, 1e-3);
    EXPECT_EQ(sprite->color, Color(1, 0, 0, 1));
    // A panel's alpha when there is no widget.
    auto* panel = Panel(rootObject, "Dialog", 1);
    TweenAlpha::Begin(panel->gameObject(), 0.2f, 0.f)->method = UITweener::Method::EaseOut;
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(panel->alpha, 0.f);
}

TEST_F(TweenTest, PlayReverseGoesBackAndResetRestarts) {
    GameObject* o = Thing();
    auto* t = TweenPosition::Begin(o, 0.2f, {100, 0, 0});
    StepSeconds(0.3f);
    // The tween has already finished, so this must set it running again, from the end towards the
    // start.
    t->PlayReverse();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.f);
    t->from = {0, 50, 0};
    t->to = {0, 60, 0};
    t->PlayForward();
    // The last play was backwards, so the direction is turned first and the reset then returns to
    // the forward start. It writes the value at once: y is 50 before any step.
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 50.f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 60.f);
}

TEST_F(TweenTest, AnimationClipsReportTheirLengthAndHideTheObjectAtTheEnd) {
    GameObject* toast = Thing();
    auto* sprite = toast->AddComponent<UISprite>();
    auto* anim = toast->AddComponent<UIAnimation>();
    UIAnimationClip clip;
    clip.name = "AniItemToast";
    // Pairs of time and alpha: fade in over 0.2 s, hold until 1.8 s, fade out by 2 s. The last
    // key's time is the clip length.
    clip.alpha = {{0.f, 0.f}, {0.2f, 1.f}, {1.8f, 1.f}, {2.f, 0.f}};
    clip.atEnd = UIAnimationClip::AtEnd::Deactivate;
    anim->AddClip(clip);
    EXPECT_FLOAT_EQ(anim->GetClipLength("AniItemToast"), 2.f);
    EXPECT_FLOAT_EQ(anim->GetClipLength("Missing"), 0.f);
    std::vector<std::string> ended;
    anim->onFinished = [&](const std::string& n) { ended.push_back(n); };
    ASSERT_TRUE(anim->Play("AniItemToast"));
    StepSeconds(0.1f);
    // Half way through the fade-in. The checks that follow fall at 1.1 s, inside the hold, and at
    // 2.1 s, just past the end.
    EXPECT_NEAR(sprite->alpha(), 0.5f, 0.06f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.f);
    EXPECT_TRUE(toast->activeSelf());
    StepSeconds(1.0f);
    EXPECT_FALSE(toast->activeSelf());
    EXPECT_EQ(ended, std::vector<std::string>{"AniItemToast"});
    EXPECT_FALSE(anim->Play("Missing"));
}

}  // namespace
