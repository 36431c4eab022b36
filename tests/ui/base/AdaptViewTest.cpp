/*
 * Checks how adapting a widget to the screen's ratios changes its position, its scale and the
 * components beside it. Each test sets the ratios before it adapts anything, since they are
 * process-wide and are read when the adaptation runs. Most tests then call AdaptView by hand and
 * step no frame, so the adaptation that comes with the widget's start cannot add a second factor.
 * One test steps frames instead, to see that start do it. The fixture puts the ratios back to 1920
 * x 1080 afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UITweener.h"
#include "profile/Constant.h"
#include "tests/ui/UiFixture.h"
#include "ui/base/AbstractWidget.h"
#include "ui/widgets/DrawerAnimationWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"
#include "ui/widgets/SwitchWidget.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class AdaptView : public UiFixture {
protected:
    // A widget at (100, 200) with unit scale, its flags set by `flags`, not yet started.
    template <class W = AbstractWidget>
    W* Widget(void (*flags)(AbstractWidget&) = nullptr) {
        auto* o = engine::GameObject::Create("Widget");
        o->transform().SetLocalPosition({100, 200, 0});
        auto* w = o->AddComponent<W>();
        // The flags go in before any frame runs, so both a call by hand and the adaptation at
        // start see them. The parameter is a plain function pointer, so the lambdas passed here
        // cannot capture anything.
        if (flags) flags(*w);
        return w;
    }
};

// The tolerance absorbs float rounding in products such as 200 * 1920 / 2340, about 164.103.
void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// 2340 x 1080: ratioWidth 1, ratioHeight = ratioChanged = 1920/2340, ratioFull 1.21875.
// 1440 x 1080: ratioWidth = ratioChanged = ratioFull = 0.75, ratioHeight 1.
constexpr float W = 1920.f / 2340.f;

struct FlagCase {
    const char* what;
    int width, height;
    void (*flags)(AbstractWidget&);
    int times;  // adaptations applied
    // Expected local values after the last adaptation, starting from (100, 200, 0) and unit scale.
    Vector3 position, scale;
};

TEST_F(AdaptView, ScreenRatiosAndFlagsMoveAndScaleAsDesigned) {
    const FlagCase cases[] = {
        {"16:9 changes nothing",
         1920,
         1080,
         [](AbstractWidget& w) { w.needScale = true; },
         1,
         {100, 200, 0},
         {1, 1, 1}},
        {"wide: x kept, y scaled; no scale flag, no scale", 2340, 1080, nullptr, 1, {100, 200 * W, 0}, {1, 1, 1}},
        {"wide: needScale shrinks by ratioHeight",
         2340,
         1080,
         [](AbstractWidget& w) { w.needScale = true; },
         1,
         {100, 200 * W, 0},
         {W, W, 1}},
        {"narrow: needScale with needScaleByWidth gets ratioWidth twice",
         1440,
         1080,
         [](AbstractWidget& w) {
             // The two flags multiply rather than replace each other: 0.75 * 0.75 = 0.5625 on both
             // axes. The position takes the ratio once, 100 * 0.75 = 75.
             w.needScale = true;
             w.needScaleByWidth = true;
         },
         1,
         {75, 200, 0},
         {0.5625f, 0.5625f, 1}},
        {"needStretch wins over needScale",
         1440,
         1080,
         [](AbstractWidget& w) {
             // Stretching scales x alone, so y stays 1. Had needScale acted as well, y would be
             // 0.75.
             w.needStretch = true;
             w.needScale = true;
         },
         1,
         {75, 200, 0},
         {0.75f, 1, 1}},
        {"needAdapt off and needScaleFull: scaled, not moved",
         2340,
         1080,
         [](AbstractWidget& w) {
             // needAdapt governs the move only. The scale still takes ratioFull, 2340 / 1920 =
             // 1.21875, on both axes.
             w.needAdapt = false;
             w.needScaleFull = true;
         },
         1,
         {100, 200, 0},
         {1.21875f, 1.21875f, 1}},
        {"needScaleFullWidth stretches x only",
         1440,
         1080,
         [](AbstractWidget& w) { w.needScaleFullWidth = true; },
         1,
         {75, 200, 0},
         {0.75f, 1, 1}},
        {"a second adaptation applies every factor again",
         1440,
         1080,
         [](AbstractWidget& w) { w.needScale = true; },
         2,
         {56.25f, 200, 0},
         {0.5625f, 0.5625f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Constant::SetScreenRatios(c.width, c.height);
        auto* w = Widget(c.flags);
        // Adapting is not idempotent: two rounds at 0.75 take x from 100 to 75 to 56.25. Code that
        // calls it by hand must count its calls.
        for (int i = 0; i < c.times; ++i) w->AdaptView();
        ExpectNear(w->transform().localPosition(), c.position);
        ExpectNear(w->transform().localScale(), c.scale);
    }
}

TEST_F(AdaptView, RunsOnceAtTheWidgetsFirstActivation) {
    Constant::SetScreenRatios(1440, 1080);
    auto* w = Widget([](AbstractWidget& w) { w.needScale = true; });
    ExpectNear(w->transform().localPosition(), {100, 200, 0});  // not before Start
    // Three frames tell one adaptation from one per frame: repeated each frame, x would end near
    // 42.19 instead of 75.
    Step(3);
    ExpectNear(w->transform().localPosition(), {75, 200, 0});
    ExpectNear(w->transform().localScale(), {0.75f, 0.75f, 1});
}

TEST_F(AdaptView, ComponentsOnTheObjectAreAdaptedWithIt) {
    Constant::SetScreenRatios(1440, 1080);  // ratioChanged 0.75

    auto* anchored = Widget();
    auto* anchor = anchored->gameObject()->AddComponent<engine::UIAnchor>();
    anchor->pixelOffset = {40, -80};
    anchored->AdaptView();
    // An anchor's offset takes ratioChanged on both axes, so y goes from -80 to -60, although the
    // position's y is kept at this ratio. The exact comparison works because 0.75 and these
    // products have exact float values.
    EXPECT_EQ(anchor->pixelOffset, (Vector2{30, -60}));

    auto* fixed = Widget();
    auto* slide = fixed->gameObject()->AddComponent<SwitchWidget>();
    slide->isPosFix = true;
    slide->posOut = {-1000, 0, 0};
    slide->posFix = {100, 40, 0};
    fixed->AdaptView();
    ExpectNear(fixed->transform().localPosition(), {-1000, 0, 0});  // waits at posOut
    // posFix is adapted like a position: x becomes 100 * 0.75 = 75 and y keeps 40, as ratioHeight
    // is 1. posOut is used as it was set.
    ExpectNear(slide->posFix, {75, 40, 0});

    auto* popped = Widget([](AbstractWidget& w) { w.needScale = true; });
    auto* pop = popped->gameObject()->AddComponent<SwitchScaleWidget>();
    pop->scaleOut = {0.2f, 0.2f, 1};
    pop->scaleIn = {1, 1, 1};
    auto* press = popped->gameObject()->AddComponent<engine::UIButtonScale>();
    press->hover = {1.2f, 1.2f, 1};
    press->pressed = {1.1f, 1.1f, 1};
    auto* tween = popped->gameObject()->AddComponent<engine::TweenScale>();
    tween->from = {1, 1, 1};
    tween->to = {2, 2, 1};
    // A disabled tween still has both its ends adapted, as the checks on from and to show.
    tween->SetEnabled(false);
    auto* drawerObject = Child(popped->gameObject(), "Drawer");
    auto* drawer = drawerObject->AddComponent<DrawerAnimationWidget>();
    popped->AdaptView();
    ExpectNear(popped->transform().localScale(), {0.2f, 0.2f, 1});  // shown at scaleOut, to pop in
    // The adapted scale of 0.75 becomes the target of the pop, while scaleOut stays 0.2 and is
    // what the object shows first.
    ExpectNear(pop->scaleIn, {0.75f, 0.75f, 1});
    ExpectNear(press->restingScale(), {0.75f, 0.75f, 1});
    // 1.2 * 0.75 = 0.9, so hovering still enlarges the button by a fifth over its new resting
    // scale.
    ExpectNear(press->hover, {0.9f, 0.9f, 1});
    ExpectNear(press->pressed, {1.1f, 1.1f, 1});  // the pressed scale is left alone
    ExpectNear(tween->from, {0.75f, 0.75f, 1});
    ExpectNear(tween->to, {1.5f, 1.5f, 1});
    // The drawer sits on a child and gets the factor in its own local scale, apart from the 0.2
    // its parent shows.
    ExpectNear(drawer->transform().localScale(), {0.75f, 0.75f, 1});
}

TEST_F(AdaptView, ADrawerThatPlaysOnStartOpensAtOnceWithScaledOffsets) {
    Constant::SetScreenRatios(1440, 1080);
    auto* w = Widget();
    auto* anchor = w->gameObject()->AddComponent<engine::UIAnchor>();
    auto* drawer = w->gameObject()->AddComponent<DrawerAnimationWidget>();
    drawer->positionOffSetIn = {0, 0};
    drawer->positionOffSetOut = {-400, 0};
    anchor->pixelOffset = {-400, 0};
    w->AdaptView();
    EXPECT_EQ(drawer->positionOffSetOut, (Vector2{-300, 0}));
    // No frame has run yet: the adaptation itself set the drawer going. The anchor still stands at
    // the scaled out offset, -400 * 0.75 = -300, where the opening begins.
    EXPECT_TRUE(drawer->IsMoving());
    EXPECT_EQ(anchor->pixelOffset, (Vector2{-300, 0}));
}

}  // namespace
