/*
 * Runs the sliding, scaling and two-state panel widgets, the border bar and the on/off switch
 * through counted frames and compares places, scales and states with worked-out values. A test
 * sets a widget's places and flags before the first Step, because the widget reads them when it
 * starts, and then turns frames into seconds at 0.02 s each. Drawers move the pixel offset of
 * their anchor, while the other panels move or scale their own transform.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/Constant.h"
#include "tests/ui/UiFixture.h"
#include "ui/UiBuild.h"
#include "ui/widgets/BorderWidget.h"
#include "ui/widgets/DrawerAnimationWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchButtonWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"
#include "ui/widgets/SwitchWidget.h"
#include "ui/widgets/SwitcherAnimationWidget.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Frames and fixed steps are both 0.02 s, so one step a frame.
class PanelAnimation : public UiFixture {
protected:
    // Returns the drawer and, through anchorOut, the anchor whose offset it moves. Play on start
    // is off and the offset begins at the out place, so the drawer stays shut at -400 until a test
    // calls In.
    DrawerAnimationWidget* Drawer(engine::UIAnchor** anchorOut) {
        auto* o = engine::GameObject::Create("Drawer");
        auto* anchor = o->AddComponent<engine::UIAnchor>();
        auto* d = o->AddComponent<DrawerAnimationWidget>();
        d->playOnStart = false;
        d->positionOffSetOut = {-400, 0};
        d->positionOffSetIn = {0, 0};
        anchor->pixelOffset = d->positionOffSetOut;
        *anchorOut = anchor;
        return d;
    }
};

TEST_F(PanelAnimation, ADrawerEasesOutOverThreeTenthsOfASecond) {
    engine::UIAnchor* anchor = nullptr;
    auto* d = Drawer(&anchor);
    Step();
    d->In();
    // ease-out cubic: -400 + 400 * ((t / 0.3 - 1)^3 + 1)
    const struct {
        // The steps add up: 5 frames are 0.1 s, where (1/3 - 1)^3 + 1 is 0.7037 and x is -400 +
        // 281.48. After 10 frames, at 0.2 s, the factor is 0.963 and x is -14.81.
        int steps;
        float x;
    } samples[] = {{5, -118.5185f}, {5, -14.8148f}};
    for (const auto& s : samples) {
        Step(s.steps);
        EXPECT_NEAR(anchor->pixelOffset.x, s.x, 0.05f);
    }
    // 16 frames in all are 0.32 s, just past the end, where the offset must be exactly the in
    // place.
    Step(6);
    EXPECT_FALSE(d->IsMoving());
    EXPECT_EQ(anchor->pixelOffset, (Vector2{0, 0}));
}

TEST_F(PanelAnimation, ADrawerTurnedBackMidwayJumpsAndFinishesInTheTimeLeft) {
    engine::UIAnchor* anchor = nullptr;
    auto* d = Drawer(&anchor);
    Step();
    d->In();
    Step(5);
    // The time already spent, 0.1 s, carries over to the closing move; it does not start again
    // from zero.
    d->Out();
    EXPECT_EQ(anchor->pixelOffset, (Vector2{0, 0}));  // jumped to its own start
    Step();
    EXPECT_NEAR(anchor->pixelOffset.x, -313.6f, 0.05f);  // 0.12 s along the closing curve
    // Nine frames after turning back the clock is at 0.28 s, still short of 0.3. Two more bring it
    // to 0.32 and end the move.
    Step(8);
    EXPECT_TRUE(d->IsMoving());
    Step(2);
    EXPECT_FALSE(d->IsMoving());
    EXPECT_EQ(anchor->pixelOffset, (Vector2{-400, 0}));
}

TEST_F(PanelAnimation, ADrawerStandsStillWhileNotMoveableAndIgnoresInWhenOpen) {
    engine::UIAnchor* anchor = nullptr;
    auto* d = Drawer(&anchor);
    Step();
    d->In();
    // The move is held, not dropped: 20 frames would be enough to finish it, yet it completes only
    // after moveable is set again, with no second call to In.
    d->moveable = false;
    Step(20);
    EXPECT_EQ(anchor->pixelOffset, (Vector2{-400, 0}));
    d->moveable = true;
    Step(20);
    EXPECT_EQ(anchor->pixelOffset, (Vector2{0, 0}));
    d->In();
    EXPECT_FALSE(d->IsMoving());
}

TEST_F(PanelAnimation, APanelSlidesInAfterItsDelayFromItsOutPlace) {
    auto* o = engine::GameObject::Create("Panel");
    // The place where the panel stands before it starts is the one it slides back to.
    o->transform().SetLocalPosition({100, 0, 0});
    auto* s = o->AddComponent<SwitchWidget>();
    s->delay = 0.5f;
    s->posOut = {-1000, 0, 0};
    // 20 frames are 0.4 s of the 0.5 s delay. Until it is over the panel stays in its in place and
    // does not wait outside.
    Step(20);
    EXPECT_EQ(o->transform().localPosition(), (Vector3{100, 0, 0}));
    // Waits up to 10 frames for the slide to begin, so the test does not hang on the exact frame;
    // the jump to posOut must have happened by then.
    ASSERT_TRUE(StepUntil([&] { return s->IsMoving(); }, 10));
    EXPECT_EQ(o->transform().localPosition(), (Vector3{-1000, 0, 0}));
    Step(11);
    EXPECT_FALSE(s->IsMoving());
    EXPECT_EQ(o->transform().localPosition(), (Vector3{100, 0, 0}));
}

TEST_F(PanelAnimation, APanelWithAFixedPlaceWaitsOutsideAndSlidesToIt) {
    auto* o = engine::GameObject::Create("Panel");
    o->transform().SetLocalPosition({100, 0, 0});
    auto* s = o->AddComponent<SwitchWidget>();
    s->posOut = {0, -800, 0};
    // posFix replaces the panel's own place as the target, so the 100 set above plays no part in
    // where it ends.
    s->isPosFix = true;
    s->posFix = {0, 50, 0};
    Step();
    EXPECT_EQ(o->transform().localPosition(), (Vector3{0, -800, 0}));
    Step(15);
    EXPECT_EQ(o->transform().localPosition(), (Vector3{0, 50, 0}));
}

TEST_F(PanelAnimation, APanelThatDoesNotPlayOnStartNeverSlidesByItself) {
    auto* o = engine::GameObject::Create("Panel");
    o->transform().SetLocalPosition({100, 0, 0});
    auto* s = o->AddComponent<SwitchWidget>();
    s->playOnStart = false;
    s->posOut = {-1000, 0, 0};
    Step(30);
    EXPECT_EQ(o->transform().localPosition(), (Vector3{100, 0, 0}));
    // The in place is still recorded at start, though no slide was played.
    EXPECT_EQ(s->PosIn(), (Vector3{100, 0, 0}));
}

TEST_F(PanelAnimation, APopScalesInAndAPausedOneStandsStill) {
    auto* o = engine::GameObject::Create("Dialog");
    auto* pop = o->AddComponent<SwitchScaleWidget>();
    // Set before the first frame, which must already show the small scale and not a flash of the
    // full-sized dialog.
    pop->scaleOut = {0.5f, 0.5f, 1};
    Step();
    EXPECT_EQ(o->transform().localScale(), (Vector3{0.5f, 0.5f, 1}));
    Step(17);
    EXPECT_EQ(o->transform().localScale(), Vector3::one());

    auto* frozen = engine::GameObject::Create("Frozen")->AddComponent<SwitchScaleWidget>();
    // Holds back both the pop at the start and a later Out, so the scale stays at one throughout.
    frozen->scaleAble = false;
    Step(20);
    EXPECT_EQ(frozen->transform().localScale(), Vector3::one());
    frozen->Out();
    Step(20);
    EXPECT_EQ(frozen->transform().localScale(), Vector3::one());
}

TEST_F(PanelAnimation, ATwoStateSlideAppliesItsListsAtTheEndOnly) {
    auto* o = engine::GameObject::Create("Switcher");
    auto* sw = o->AddComponent<SwitcherAnimationWidget>();
    auto* paint = engine::GameObject::Create("Paint");
    auto* upgrade = engine::GameObject::Create("Upgrade");
    sw->positionOffSetOn = {0, 0, 0};
    sw->positionOffSetOff = {0, -300, 0};
    sw->itemsOnEnable = {paint};
    sw->itemsOnDisable = {upgrade};
    // Init applies the lists at once, without a slide: off hides the enable items and shows the
    // disable items.
    sw->Init(false);
    EXPECT_FALSE(paint->activeSelf());
    EXPECT_TRUE(upgrade->activeSelf());
    sw->On();
    // The state flips as soon as On is called, while the lists wait for the slide to end, so the
    // two disagree during the move.
    EXPECT_TRUE(sw->enableState);
    Step(3);
    EXPECT_FALSE(paint->activeSelf());  // not yet
    Step(15);
    EXPECT_TRUE(paint->activeSelf());
    EXPECT_FALSE(upgrade->activeSelf());
    sw->On();  // already on: no slide, no change
    EXPECT_FALSE(sw->IsMoving());
}

TEST_F(PanelAnimation, ABorderBarShrinksWithTheRatioAndKeepsItsOuterEdge) {
    // The bar shrinks from 100 to 75, and its centre moves up by half of the lost 25, from 490 to
    // 502.5. The top edge stays at 540: 490 + 50 before, 502.5 + 37.5 after.
    Constant::ratioChanged = 0.75f;
    auto* o = engine::GameObject::Create("TopBorder");
    o->transform().SetLocalPosition({0, 490, 0});
    auto* border = o->AddComponent<BorderWidget>();
    border->isTop = true;
    border->background = ui::build::Sprite(o, "Bar", "ui_white", {1920, 100}, {}, 0);
    Step();
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 502.5f);
    EXPECT_FLOAT_EQ(border->background->height, 75.f);

    auto* plain = engine::GameObject::Create("Plain");
    auto* slide = plain->AddComponent<SwitchWidget>();
    slide->playOnStart = false;
    // No background is set here. The border must cope with that, and the slide beside it must
    // still become ready though it does not play on start.
    plain->AddComponent<BorderWidget>();
    Step();
    EXPECT_TRUE(slide->IsReady());
}

// Builds on PanelAnimation and adds a helper for the two halves of a switch.
class Switches : public PanelAnimation {
protected:
    // The widget does not look for its parts here, so background and label are connected by hand
    // from the child objects.
    LabelButtonWidget* Side(engine::GameObject* parent, const char* name) {
        auto* o = ui::build::Button(parent, name, "ui_btn_primary", "x", {}, 0, {120, 60});
        auto* b = o->AddComponent<LabelButtonWidget>();
        b->imgBG = o->transform().Find("Background")->gameObject()->GetComponent<engine::UISprite>();
        b->label = o->transform().Find("Label")->gameObject()->GetComponent<engine::UILabel>();
        return b;
    }
};

TEST_F(Switches, TurningOffShowsTheOffLookWithoutACallbackAndAClickSwitchesOn) {
    auto* o = engine::GameObject::Create("Switch");
    // The collider and the click listener sit on the switch itself, not on its two halves.
    o->AddComponent<engine::UICollider>()->size = {300, 60};
    auto* sw = o->AddComponent<SwitchButtonWidget>();
    sw->btnOn = Side(o, "On");
    sw->btnOff = Side(o, "Off");
    std::vector<std::string> calls;
    sw->InitDelegate([&](engine::GameObject*) { calls.push_back("on"); },
                     [&](engine::GameObject*) { calls.push_back("off"); });
    Step();
    sw->TurnOff();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(sw->btnOn->GetObjBG()->activeSelf());
    EXPECT_TRUE(sw->btnOff->GetObjBG()->activeSelf());
    EXPECT_EQ(sw->btnOff->label->color, (engine::Color{179 / 255.f, 55 / 255.f, 0, 1}));
    // The side that is not chosen loses its background and has its label shifted: the on label to
    // -10 here, the off label to 10 after the click.
    EXPECT_FLOAT_EQ(sw->btnOn->label->transform().localPosition().x, -10.f);

    // Calls the handler without testing for one, so a disabled switch still has to have a handler
    // bound, one that changes nothing.
    auto click = [&] { engine::UIEventListener::Get(o)->onClick(o); };
    click();
    EXPECT_EQ(calls, (std::vector<std::string>{"on"}));
    EXPECT_TRUE(sw->btnOn->GetObjBG()->activeSelf());
    EXPECT_FLOAT_EQ(sw->btnOff->label->transform().localPosition().x, 10.f);

    sw->Disabled();
    click();
    EXPECT_EQ(calls, (std::vector<std::string>{"on"}));
    // Disabling fades both sides to 0.7 but leaves the state as it was.
    EXPECT_TRUE(sw->isOn);
    EXPECT_FLOAT_EQ(sw->btnOn->imgBG->color.a, 0.7f);
    EXPECT_FLOAT_EQ(sw->btnOff->label->color.a, 0.7f);
}

}  // namespace
