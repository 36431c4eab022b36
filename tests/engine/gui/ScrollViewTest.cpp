// Draggable lists: the clip window stays put, momentum, spring-back, centring on a child, scroll bars.
#include <gtest/gtest.h>

#include "engine/gui/UIGrid.h"
#include "engine/gui/UIScrollBar.h"
#include "engine/gui/UIScrollView.h"
#include "tests/engine/gui/GuiFixture.h"

using namespace engine;

namespace {

// A horizontal list: a 300 x 100 window at the centre over five 300-wide items at x = 0, 300, ... 1200.
class ScrollViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        panel = Panel(rootObject, "List", 1);
        panel->clipping = true;
        panel->baseClipRegion = {-150, -50, 300, 100};
        view = panel->gameObject()->AddComponent<UIScrollView>();
        grid = Child(panel->gameObject(), "Grid")->AddComponent<UIGrid>();
        grid->cellWidth = 300;
        for (int i = 0; i < 5; ++i) {
            UISprite* item = Box(grid->gameObject(), "Item" + std::to_string(i), {}, {280, 80});
            item->gameObject()->AddComponent<UIDragScrollView>();
        }
        grid->Reposition();
    }
    // Where the clip window is on screen: the panel's position plus the clip centre stay together.
    float WindowX() const { return panel->transform().localPosition().x + panel->finalClipRegion().center().x; }
    float ContentX() const { return panel->transform().localPosition().x; }
    void Release(Vector2 at) {
        TouchUp(0, Px(at));
        Step();
    }

    UIPanel* panel = nullptr;
    UIScrollView* view = nullptr;
    UIGrid* grid = nullptr;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentButNotTheClipWindow) {
    DragTo({0, 0}, {-200, 0}, 5);
    EXPECT_FLOAT_EQ(ContentX(), -200.f);
    EXPECT_FLOAT_EQ(WindowX(), 0.f);
    EXPECT_TRUE(view->isDragging());
    // The window now shows item 1's left part: a touch there hits item 1, not item 0 under the clip edge.
    EXPECT_EQ(UIRoot::Raycast(Px({100, 0})), grid->transform().GetChild(1)->gameObject());
    EXPECT_EQ(UIRoot::Raycast(Px({-170, 0})), nullptr) << "outside the window";
}

TEST_F(ScrollViewTest, AReleasedFlingCoastsOnAndSlowsDown) {
    DragTo({0, 0}, {-200, 0}, 4);
    Release({-200, 0});
    const float atRelease = ContentX();
    Step(5);
    const float early = ContentX();
    Step(5);
    const float later = ContentX();
    EXPECT_LT(early, atRelease) << "keeps moving the way it was flung";
    EXPECT_LT(later, early);
    EXPECT_LT(early - later, atRelease - early) << "and slows down";
    EXPECT_FLOAT_EQ(WindowX(), 0.f);
}

TEST_F(ScrollViewTest, PullingPastTheStartSpringsBackInside) {
    bool finished = false, stopped = false;
    view->onDragFinished = [&] { finished = true; };
    view->onStoppedMoving = [&] { stopped = true; };
    DragTo({0, 0}, {200, 0}, 4);
    EXPECT_GT(ContentX(), 0.f);
    EXPECT_LT(ContentX(), 200.f) << "past the end the content follows at half speed";
    Release({200, 0});
    EXPECT_TRUE(finished);
    StepSeconds(2.f);
    // Item 0's left edge (x = -140) is back at the window's left edge (-150).
    EXPECT_NEAR(ContentX(), -10.f, 0.01f);
    EXPECT_NEAR(view->ConstrainOffset().x, 0.f, 0.01f);
    EXPECT_TRUE(stopped);
    EXPECT_FLOAT_EQ(WindowX(), 0.f);
}

TEST_F(ScrollViewTest, PullingPastTheEndSpringsBackToTheLastItem) {
    view->MoveRelative({-1300, 0, 0});
    view->Press(true);
    view->Press(false);
    StepSeconds(2.f);
    // The content's right edge (1200 + 140) sits at the window's right edge (150).
    EXPECT_NEAR(ContentX(), 150.f - 1340.f, 0.01f);
}

TEST_F(ScrollViewTest, AnItemDestroyedUnderTheFingerLetsTheListSpringBack) {
    view->MoveRelative({-300, 0, 0});  // item 1 in the window
    DragTo({0, 0}, {400, 0}, 8);       // and pulled past the start
    EXPECT_GT(view->ConstrainOffset().x * -1.f, 0.f);
    Destroy(grid->transform().GetChild(1)->gameObject());
    Step();
    EXPECT_FALSE(view->isDragging());
    StepSeconds(2.f);
    EXPECT_NEAR(ContentX(), -10.f, 0.01f) << "not left hanging past the end";
    TouchUp(0, Px({400, 0}));
    Step();
}

TEST_F(ScrollViewTest, CentreOnChildSpringsTheChildToTheWindowCentreAndReportsOnce) {
    auto* centre = grid->gameObject()->AddComponent<UICenterOnChild>();
    int finished = 0;
    centre->onFinished = [&] { ++finished; };
    Transform* third = grid->transform().GetChild(3);
    EXPECT_EQ(centre->TargetPositionFor(third), Vector3(-900, 0, 0));
    centre->CenterOn(third);
    EXPECT_EQ(centre->centeredObject(), third->gameObject());
    StepSeconds(3.f);
    EXPECT_FLOAT_EQ(ContentX(), -900.f);
    EXPECT_FLOAT_EQ(panel->clipOffset.x, 900.f);
    EXPECT_NEAR(third->position().x, Px({0, 0}).x, 1e-3) << "the child is at the screen spot of the window centre";
    EXPECT_EQ(finished, 1);
}

TEST_F(ScrollViewTest, AfterADragTheNearestChildIsCentred) {
    auto* centre = grid->gameObject()->AddComponent<UICenterOnChild>();
    GameObject* chosen = nullptr;
    centre->onCenter = [&](GameObject* o) { chosen = o; };
    DragTo({0, 0}, {-380, 0}, 20);  // slow, so little momentum; item 1 is nearest
    Release({-380, 0});
    EXPECT_EQ(chosen, grid->transform().GetChild(1)->gameObject());
    StepSeconds(3.f);
    EXPECT_NEAR(ContentX(), -300.f, 0.01f);
}

TEST_F(ScrollViewTest, ScrollBarsFollowTheContentAndScrollIt) {
    auto* barObject = Child(rootObject, "Bar", {0, -200});
    auto* bar = barObject->AddComponent<UIScrollBar>();
    bar->background = Box(barObject, "Bg", {}, {300, 20}, 0, false);
    bar->foreground = Box(barObject, "Fg", {}, {300, 20}, 1, false);
    view->horizontalScrollBar = bar;
    Step();
    // 1480 units of content behind a 300 window.
    EXPECT_NEAR(bar->barSize, 300.f / 1480.f, 1e-4);
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
    view->MoveRelative({-600, 0, 0});
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
    bar->SetValue(1.f);
    EXPECT_NEAR(ContentX(), 150.f - 1340.f, 0.01f);
    view->ResetPosition();
    EXPECT_NEAR(ContentX(), -10.f, 0.01f);
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
}

}  // namespace

namespace {

// A vertical list: a 300 x 300 window over five 80-high rows every 100 units from y = 0 down.
class VerticalListTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        panel = Panel(rootObject, "List", 1);
        panel->clipping = true;
        panel->baseClipRegion = {-150, -150, 300, 300};
        view = panel->gameObject()->AddComponent<UIScrollView>();
        view->movement = UIScrollView::Movement::Vertical;
        auto* grid = Child(panel->gameObject(), "Grid")->AddComponent<UIGrid>();
        grid->arrangement = UIGrid::Arrangement::Vertical;
        grid->cellHeight = 100;
        for (int i = 0; i < 5; ++i)
            Box(grid->gameObject(), "Row" + std::to_string(i), {}, {280, 80})
                ->gameObject()
                ->AddComponent<UIDragScrollView>();
        grid->Reposition();
    }
    float ContentY() const { return panel->transform().localPosition().y; }
    UIPanel* panel = nullptr;
    UIScrollView* view = nullptr;
};

TEST_F(VerticalListTest, RestsWithTheFirstRowAtTheTopAndSpringsBackFromEitherEnd) {
    view->ResetPosition();
    // The first row's top (40) at the window's top (150).
    EXPECT_NEAR(ContentY(), 110.f, 0.01f);
    struct Case {
        float pull;
        float restsAt;
    } cases[] = {
        {-200, 110},  // pulled down past the top
        {1000, 290},  // pushed up past the bottom: the last row's bottom (-440) at the window's bottom (-150)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pull);
        DragTo({0, 0}, {0, c.pull}, 10);
        TouchUp(0, Px({0, c.pull}));
        Step();
        StepSeconds(3.f);
        EXPECT_NEAR(ContentY(), c.restsAt, 0.01f);
        EXPECT_EQ(panel->transform().localPosition().x, 0.f) << "a vertical list never moves sideways";
        EXPECT_FLOAT_EQ(ContentY() + panel->finalClipRegion().center().y, 0.f) << "the window stays put";
    }
}

}  // namespace
