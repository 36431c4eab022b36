// The root's scaling, hit testing by depth and clipping, and how touches become press, click and drag events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UISound.h"
#include "tests/engine/gui/GuiFixture.h"

using namespace engine;

namespace {

// Feeds screen sizes, touches and pointer positions to the GUI root and checks what reaches the
// widgets. Positions are given in design units around the screen centre, and Px turns them into
// the screen points that Raycast and the touch calls take. A touch only queues input: a step has
// to follow before its events arrive, and the tests then read the recorded events or the state of
// the widget. The button tests at the end go through the same path, so they also depend on hit
// testing and colliders.
TEST(ScreenRatios, FollowTheScreensShapeAgainstSixteenByNine) {
    struct Case {
        int w, h;
        // Width and height shrink only on the side where the screen departs from 16:9 and never
        // exceed 1. A 2340 x 1080 screen is wider, so height gives 1920 / 2340, about 0.82; 4:3 is
        // narrower, so width gives 0.75. The third value is the smaller of the two, and the last
        // is the plain ratio of the shapes, which may go above 1.
        float width, height, changed, full;
    } cases[] = {
        {1920, 1080, 1.f, 1.f, 1.f, 1.f},
        {1280, 720, 1.f, 1.f, 1.f, 1.f},
        {2340, 1080, 1.f, 1920.f / 2340.f, 1920.f / 2340.f, 2340.f / 1920.f},
        {1440, 1080, 0.75f, 1.f, 0.75f, 0.75f},
        {1024, 768, 0.75f, 1.f, 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        const ScreenRatios r = ScreenRatios::Compute(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(r.ratioWidth, c.width);
        EXPECT_FLOAT_EQ(r.ratioHeight, c.height);
        EXPECT_FLOAT_EQ(r.ratioChanged, c.changed);
        EXPECT_FLOAT_EQ(r.ratioFull, c.full);
    }
}

class UIRootTest : public GuiTest {};

TEST_F(UIRootTest, TheRatiosAreComputedOnceAndKeptWhenTheScreenChanges) {
    Screen::SetSize(2340, 1080);
    // The first query fixes the answer, so the size has to be set before it. At 1440 x 1080 a
    // fresh computation would give 1.
    const float first = UIRoot::screenRatios().ratioHeight;
    Screen::SetSize(1440, 1080);
    EXPECT_FLOAT_EQ(UIRoot::screenRatios().ratioHeight, first);
    EXPECT_FLOAT_EQ(first, 1920.f / 2340.f);
}

TEST_F(UIRootTest, ContentIs1080HighAndAsWideAsTheScreenAllows) {
    struct Case {
        int w, h;
        float contentWidth;
    } cases[] = {{1920, 1080, 1920}, {2340, 1080, 2340}, {1440, 1080, 1440}, {960, 540, 1920}, {1170, 540, 2340}};
    for (const Case& c : cases) {
        // The same root follows the new size at once, without a step. The width is w * 1080 / h,
        // so 1170 x 540 gives 2340.
        Screen::SetSize(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(root->contentSize().x, c.contentWidth);
        EXPECT_FLOAT_EQ(root->contentSize().y, 1080.f);
        // The design centre is the screen centre; the top edge is y = 540 at any size.
        EXPECT_EQ(root->DesignToScreen({0, 0}), Vector2(c.w / 2.f, c.h / 2.f));
        // Both systems have y pointing up: design 540 lands on the full screen height, and screen
        // (0, 0) is the bottom left corner.
        EXPECT_FLOAT_EQ(root->DesignToScreen({0, 540}).y, static_cast<float>(c.h));
        EXPECT_FLOAT_EQ(root->ScreenToDesign({0, 0}).x, -c.contentWidth / 2);
    }
}

TEST_F(UIRootTest, TheTopMostWidgetIsHitPanelDepthFirstThenWidgetDepthThenOrder) {
    UIPanel* low = Panel(rootObject, "Low", 0);
    UIPanel* high = Panel(rootObject, "High", 5);
    // Deep widget in the low panel loses to a shallow one in the high panel.
    UISprite* deep = Box(low->gameObject(), "Deep", {0, 0}, {200, 200}, 100);
    UISprite* shallow = Box(high->gameObject(), "Shallow", {50, 0}, {200, 200}, 0);
    UISprite* over = Box(high->gameObject(), "Over", {100, 0}, {200, 200}, 3);
    UISprite* later = Box(high->gameObject(), "Later", {100, 0}, {50, 50}, 3);
    // Along x the boxes span -100 to 100 (Deep), -50 to 150 (Shallow), 0 to 200 (Over) and 75 to
    // 125 (Later), so each point adds one more contender to the one before it, until the last
    // point misses them all.
    struct Case {
        Vector2 at;
        GameObject* expected;
    } cases[] = {
        {{-80, 0}, deep->gameObject()},     // only the deep one there
        {{-40, 0}, shallow->gameObject()},  // the higher panel wins over widget depth
        {{60, 0}, over->gameObject()},      // higher depth within the panel
        {{100, 0}, later->gameObject()},    // same depth: later in the tree
        {{500, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x));
        EXPECT_EQ(UIRoot::Raycast(Px(c.at)), c.expected);
    }
    // Raising the low panel flips the answer where they overlap.
    low->SetDepth(10);
    EXPECT_EQ(UIRoot::Raycast(Px({-40, 0})), deep->gameObject());
    // Within a panel, lifting a subtree's widgets lifts their hits.
    low->SetDepth(0);
    // The amount is added to the present depth: 0 becomes 500 and beats the two widgets at 3. Deep
    // ends at x = 100, so it plays no part at 110.
    UIWidget::AdjustDepth(shallow->gameObject(), 500);
    EXPECT_EQ(UIRoot::Raycast(Px({110, 0})), shallow->gameObject());
    // Taking off the same amount restores the old order, and the tie at depth 3 goes to the later
    // widget again.
    UIWidget::AdjustDepth(shallow->gameObject(), -500);
    EXPECT_EQ(UIRoot::Raycast(Px({110, 0})), later->gameObject());
}

TEST_F(UIRootTest, ClipWindowsCutHitsAndInactiveOrDisabledCollidersAreIgnored) {
    UIPanel* list = Panel(rootObject, "List", 1);
    list->clipping = true;
    list->baseClipRegion = {-100, -100, 200, 200};
    // The item spans x = 50 to 250 but the window ends at 100, so 60 hits and 200 misses although
    // the item lies there.
    UISprite* item = Box(list->gameObject(), "Item", {150, 0}, {200, 100});
    EXPECT_EQ(UIRoot::Raycast(Px({60, 0})), item->gameObject());
    EXPECT_EQ(UIRoot::Raycast(Px({200, 0})), nullptr) << "outside the clip window";
    // The window now spans 50 to 250. It stays there for the rest of the test, so the misses below
    // come from the collider and the object, not from clipping.
    list->clipOffset = {150, 0};  // the window moved right over the rest of the item
    EXPECT_EQ(UIRoot::Raycast(Px({200, 0})), item->gameObject());
    item->GetComponent<UICollider>()->SetEnabled(false);
    EXPECT_EQ(UIRoot::Raycast(Px({200, 0})), nullptr);
    // Enabled again first, so that the inactive object alone explains the next miss.
    item->GetComponent<UICollider>()->SetEnabled(true);
    item->gameObject()->SetActive(false);
    EXPECT_EQ(UIRoot::Raycast(Px({200, 0})), nullptr);
}

TEST_F(UIRootTest, HitsFollowScaleAndAnExplicitColliderSize) {
    UISprite* s = Box(rootObject, "Scaled", {0, 0}, {100, 100});
    s->transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(UIRoot::Raycast(Px({90, 90})), s->gameObject());
    // The explicit size replaces the sprite's rectangle but is still scaled: 20 becomes 40,
    // reaching 20 from the centre, so 15 hits. Unscaled it would reach only 10.
    s->GetComponent<UICollider>()->size = {20, 20};
    EXPECT_EQ(UIRoot::Raycast(Px({90, 90})), nullptr);
    EXPECT_EQ(UIRoot::Raycast(Px({15, 15})), s->gameObject());
}

// Collects events from several objects into one list, so their order across objects can be
// compared. The callbacks keep a pointer to the recorder, which must therefore stay in place for
// as long as the objects can send events.
struct Recorder {
    std::vector<std::string> events;
    void Listen(GameObject* o) {
        auto* l = UIEventListener::Get(o);
        l->onClick = [this](GameObject* g) { events.push_back("click " + g->name); };
        l->onPress = [this](GameObject* g, bool p) { events.push_back((p ? "down " : "up ") + g->name); };
        l->onDragStart = [this](GameObject* g) { events.push_back("drag-start " + g->name); };
        l->onDragEnd = [this](GameObject* g) { events.push_back("drag-end " + g->name); };
    }
};

TEST_F(UIRootTest, ATapPressesReleasesAndClicksTheObjectUnderTheFinger) {
    UISprite* a = Box(rootObject, "A", {-200, 0}, {100, 100});
    UISprite* b = Box(rootObject, "B", {200, 0}, {100, 100});
    Recorder r;
    r.Listen(a->gameObject());
    r.Listen(b->gameObject());
    Tap({-200, 0});
    // A tap on empty space must not reach the object hit last.
    Tap({0, 0});  // nothing there
    EXPECT_EQ(r.events, (std::vector<std::string>{"down A", "up A", "click A"}));
}

TEST_F(UIRootTest, ADragCapturesThePressedObjectAndIsNotAClick) {
    UISprite* a = Box(rootObject, "A", {-200, 0}, {100, 100});
    UISprite* b = Box(rootObject, "B", {200, 0}, {100, 100});
    Recorder r;
    r.Listen(a->gameObject());
    r.Listen(b->gameObject());
    Vector2 moved;
    // Uses the same listener the recorder filled in; onDrag is the callback the recorder leaves
    // free.
    UIEventListener::Get(a->gameObject())->onDrag = [&](GameObject*, Vector2 d) { moved += d; };
    DragTo({-200, 0}, {200, 0}, 4);  // ends over B
    TouchUp(0, Px({200, 0}));
    Step();
    // B hears nothing, even though the finger lifts over it: the release goes to the object that
    // was pressed. The drag ends before the release is reported, and no click follows.
    EXPECT_EQ(r.events, (std::vector<std::string>{"down A", "drag-start A", "drag-end A", "up A"}));
    // The total includes the distance covered before the touch counted as a drag.
    EXPECT_FLOAT_EQ(moved.x, 400.f) << "every bit of the movement reaches the dragged object";
}

TEST_F(UIRootTest, SmallJitterStaysAClickAndReleasingElsewhereIsNot) {
    UISprite* a = Box(rootObject, "A", {0, 0}, {100, 100});
    Recorder r;
    r.Listen(a->gameObject());
    // A move of (4, 3) is 5 units long, too short to begin a drag.
    DragTo({0, 0}, {4, 3}, 2);
    TouchUp(0, Px({4, 3}));
    Step();
    EXPECT_EQ(r.events.back(), "click A");
    r.events.clear();
    TouchDown(0, Px({0, 0}));
    Step();
    // The box reaches 50 from its centre, so the release point is just inside the corner.
    TouchUp(0, Px({45, 45}));  // still inside: a jump without intermediate moves is fine
    Step();
    EXPECT_EQ(r.events.back(), "click A");
}

TEST_F(UIRootTest, AFullScreenBlockerSwallowsTouchesBelowItsDepth) {
    UISprite* button = Box(rootObject, "Button", {0, 0}, {100, 100});
    Recorder r;
    r.Listen(button->gameObject());
    UIPanel* dialog = Panel(rootObject, "Dialog", 10);
    auto* mask = Child(dialog->gameObject(), "Mask");
    // The mask has no widget to take a size from, so the flag gives its collider the whole screen.
    // It has no listener either, and the tap at the centre leaves no trace in the events.
    mask->AddComponent<UICollider>()->fullScreen = true;
    UISprite* ok = Box(dialog->gameObject(), "Ok", {300, 0}, {100, 100});
    r.Listen(ok->gameObject());
    Tap({0, 0});
    Tap({300, 0});
    EXPECT_EQ(r.events, (std::vector<std::string>{"down Ok", "up Ok", "click Ok"}));
    // Switching off the dialog takes the mask below it along, and touches reach the button again.
    dialog->gameObject()->SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(r.events.back(), "click Button");
}

TEST_F(UIRootTest, ListenersCanBeSwitchedOffAndSurviveTheirObjectBeingDestroyed) {
    UISprite* a = Box(rootObject, "A", {0, 0}, {100, 100});
    int clicks = 0;
    UIEventListener::Get(a->gameObject())->onClick = [&](GameObject* o) {
        ++clicks;
        Destroy(o);
    };
    TouchDown(0, Px({0, 0}));
    Step();
    // Cleared between press and release: the callback is looked up when the click happens, not
    // remembered from the press.
    UIEventListener::Get(a->gameObject())->onClick = nullptr;
    TouchUp(0, Px({0, 0}));
    Step();
    EXPECT_EQ(clicks, 0);
    UIEventListener::Get(a->gameObject())->onClick = [&](GameObject* o) {
        ++clicks;
        Destroy(o);
    };
    TouchDown(0, Px({0, 0}));
    Step();
    Destroy(a->gameObject());
    // This step lets the destruction take effect while the finger is still down, so the release
    // arrives with its pressed object gone.
    Step();
    TouchUp(0, Px({0, 0}));
    Step();
    EXPECT_EQ(clicks, 0) << "a destroyed object gets no click";
}

TEST_F(UIRootTest, ButtonsColourByStateGreyWhenDisabledAndPlayTheirClickAtTheUiVolume) {
    UISprite* bg = Box(rootObject, "Btn", {0, 0}, {200, 80});
    bg->color = Color(1, 0.5f, 0, 1);
    auto* caption = Child(bg->gameObject(), "Caption")->AddComponent<UILabel>();
    caption->color = Color(1, 1, 1, 0.8f);
    // Added after both colours are set. Those are the colours the sprite and the caption must
    // return to, and neither is plain opaque white, so a reset to a default would show.
    auto* button = bg->gameObject()->AddComponent<UIButton>();
    button->clickSound = "click";
    std::vector<std::string> played;
    // Replaces the sound output, so a click is recorded instead of heard.
    UISound::SetPlayer([&](const std::string& clip, float v) { played.push_back(clip + "@" + std::to_string(v)); });
    std::vector<GameObject*> senders;
    button->onClick.push_back([&](GameObject* o) { senders.push_back(o); });

    TouchDown(0, Px({0, 0}));
    Step();
    EXPECT_EQ(bg->color, button->pressed);
    TouchUp(0, Px({0, 0}));
    Step();
    EXPECT_EQ(bg->color, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(senders, std::vector<GameObject*>{bg->gameObject()});
    EXPECT_EQ(played.size(), 1u);

    // At volume zero the player is not called at all, rather than called with a volume of 0.
    UISound::SetVolume(0);
    Tap({0, 0});
    EXPECT_EQ(played.size(), 1u) << "muted: no sound, but the click still counts";
    EXPECT_EQ(senders.size(), 2u);

    button->SetEnabled(false);
    EXPECT_EQ(bg->color, UIButtonColor::DISABLED_GREY);
    // The caption turns grey but keeps its own alpha of 0.8, so a faded label does not become
    // solid.
    EXPECT_EQ(caption->color, Color(0.6f, 0.6f, 0.6f, 0.8f));
    Tap({0, 0});
    EXPECT_EQ(senders.size(), 2u) << "a disabled button does not click";
    EXPECT_EQ(bg->color, UIButtonColor::DISABLED_GREY) << "pressing does not change the disabled look";
    // The button has to hold on to the original colours while disabled, for its child label as
    // well as for itself.
    button->SetEnabled(true);
    EXPECT_EQ(bg->color, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(caption->color, Color(1, 1, 1, 0.8f));
}

TEST_F(UIRootTest, TheDesktopPointerHoversButtonsOnlyOnceItHasMoved) {
    // The centre offset is half the button's size, which puts its lower left corner in the corner
    // of the 1920 x 1080 design area.
    UISprite* bg = Box(rootObject, "Btn", {-960 + 100, -540 + 40}, {200, 80});  // over the pointer's start
    auto* button = bg->gameObject()->AddComponent<UIButton>();
    Step(2);
    EXPECT_EQ(button->state(), UIButtonColor::State::Normal) << "a pointer that never moved hovers nothing";
    // One unit up is enough to count as movement, and the pointer is still over the button.
    Input::FeedMousePosition(Px({-960 + 100, -540 + 41}));
    Step();
    EXPECT_EQ(button->state(), UIButtonColor::State::Hover);
    EXPECT_EQ(bg->color, button->hover);
    Input::FeedMousePosition(Px({0, 0}));
    Step();
    EXPECT_EQ(button->state(), UIButtonColor::State::Normal);
    button->SetEnabled(false);
    // Back over the button, but the disabled state takes precedence over hovering.
    Input::FeedMousePosition(Px({-960 + 100, -540 + 40}));
    Step();
    EXPECT_EQ(button->state(), UIButtonColor::State::Disabled);
}

TEST_F(UIRootTest, AButtonMakesItsOwnColliderWhenItsObjectHasNone) {
    UISprite* bg = Box(rootObject, "Btn", {0, 0}, {200, 80}, 0, false);
    auto* button = bg->gameObject()->AddComponent<UIButton>();
    int clicks = 0;
    button->onClick.push_back([&](GameObject*) { ++clicks; });
    // The sprite reaches 100 to each side and 40 up and down: (90, 30) is inside, (110, 0) is 10
    // units outside.
    Tap({90, 30});
    Tap({110, 0});
    EXPECT_EQ(clicks, 1) << "the collider follows the sprite's rectangle";
}

TEST_F(UIRootTest, PressScaleGrowsWhilePressedAndReturnsToTheRestingScale) {
    UISprite* bg = Box(rootObject, "Btn", {0, 0}, {200, 80});
    auto* scale = bg->gameObject()->AddComponent<UIButtonScale>();
    // A resting scale other than 1 shows that the press multiplies it: 0.8 * 1.05 = 0.84, and the
    // release goes back to 0.8, not to 1.
    scale->SetRestingScale({0.8f, 0.8f, 1});
    TouchDown(0, Px({0, 0}));
    // Half a second gives the growth time to finish before the scale is read.
    StepSeconds(0.5f);
    EXPECT_NEAR(bg->transform().localScale().x, 0.8f * 1.05f, 1e-4);
    TouchUp(0, Px({0, 0}));
    StepSeconds(0.5f);
    EXPECT_NEAR(bg->transform().localScale().x, 0.8f, 1e-4);
}

}  // namespace
