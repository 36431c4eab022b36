/*
 * Builds a tab bar from real titles and counting bodies, switches it by click or by SetSelected,
 * and checks the whole bar after each switch. MakeBar has to run first: it fills bar, titles and
 * bodies, which Click and ExpectOn then index by tab number. ExpectOn looks at the tabs that
 * should be off as well as the one that should be on, so something left over from the previous
 * selection fails too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/text/i18n.h"
#include "tests/ui/UiFixture.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/TabWidget.h"

namespace {

// A body that counts what the bar asks of it.
class CountingBody : public TabBody {
public:
    // shown and hidden count calls of Turn, not changes of state, so a repeated Turn(true) counts
    // again.
    int shown = 0, hidden = 0, bottomClicks = 0, invalidated = 0;
    void Turn(bool show) override {
        TabBody::Turn(show);
        // Both branches are int lvalues, so the increment lands in the chosen counter itself.
        ++(show ? shown : hidden);
    }
    void OnBottomBarClicked() override { ++bottomClicks; }
    void InvalidateData() override { ++invalidated; }
};

class Tabs : public UiFixture {
protected:
    // Four tabs, titles 300 x 90; bodies other than the start tab start hidden, as the screens build them.
    TabWidget* MakeBar(int start, int count = 4) {
        auto* root = engine::GameObject::Create("Screen");
        ui::build::Panel(root, 0);
        auto* barObject = ui::build::Child(root, "Tabs");
        bar = barObject->AddComponent<TabWidget>();
        // The start tab and the pages are set before the Step at the end, so the bar has them when
        // its first frame runs.
        bar->startTab = start;
        for (int i = 0; i < count; ++i) {
            auto* pageObject = ui::build::Child(barObject, "Page" + std::to_string(i));
            auto* page = pageObject->AddComponent<TabPage>();
            // The empty text makes Button skip its own label, so one is added below and handed to
            // the title; the "Background" child looked up next is the sprite Button creates.
            engine::GameObject* button =
                ui::build::Button(pageObject, "Title", ui::style::SPRITE_BUTTON_MUTED, "", {0, 0, 0}, 2, {300, 90});
            auto* title = button->AddComponent<TabButton>();
            title->spriteBackground =
                button->transform().Find("Background")->gameObject()->GetComponent<engine::UISprite>();
            title->label = ui::build::Label(button, "Label", "", 30, {}, 3);
            auto* bodyObject = ui::build::Child(pageObject, "Body");
            auto* body = bodyObject->AddComponent<CountingBody>();
            body->tabButtom = ui::build::Child(pageObject, "BottomBar");
            bodyObject->SetActive(i == start);
            // The bottom bars start in the same state as their bodies, matching the start tab.
            body->tabButtom->SetActive(i == start);
            page->tabTitle = title;
            page->tabContent = body;
            // Page, title and body i are appended in the same pass, so one index addresses the
            // three lists.
            bar->pages.emplace_back(page);
            titles.push_back(title);
            bodies.push_back(body);
        }
        Step();
        return bar;
    }
    // Calls the title's click handler directly, without going through touch or hit testing.
    void Click(int tab) {
        engine::GameObject* o = titles[static_cast<std::size_t>(tab)]->gameObject();
        engine::UIEventListener::Get(o)->onClick(o);
    }
    void ExpectOn(int tab) {
        for (std::size_t i = 0; i < titles.size(); ++i) {
            SCOPED_TRACE("tab " + std::to_string(i));
            const bool on = static_cast<int>(i) == tab;
            TabButton* t = titles[i];
            EXPECT_EQ(t->isOn, on);
            EXPECT_EQ(t->label->color, on ? TabButton::LABEL_ON : ui::style::TEXT);
            // The title that is on is 24 narrower and 8 lower than the built 300 x 90. Expecting
            // exactly 300 x 90 on the others shows that a title regains its size when it is
            // switched off.
            EXPECT_FLOAT_EQ(t->spriteBackground->width, on ? 276.f : 300.f);
            EXPECT_FLOAT_EQ(t->spriteBackground->height, on ? 82.f : 90.f);
            EXPECT_EQ(t->spriteBackground->spriteName, on ? TabButton::SPRITE_ON : TabButton::SPRITE_OFF);
            EXPECT_EQ(bodies[i]->gameObject()->activeSelf(), on);
            EXPECT_EQ(bodies[i]->tabButtom->activeSelf(), on);
        }
        EXPECT_EQ(bar->pageIndex, tab);
    }
    // The framework makes a fresh fixture for each test, so these start empty. A second MakeBar in
    // one test would append to the lists and break the indexing.
    TabWidget* bar = nullptr;
    std::vector<TabButton*> titles;
    std::vector<CountingBody*> bodies;
};

TEST_F(Tabs, TheStartTabIsOnAndTitlesAreTheTextsFromTheFirstTitleOn) {
    MakeBar(0, 5);
    ExpectOn(0);
    // Text ids run on from 291, so tab 4 must show text 295.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(titles[static_cast<std::size_t>(i)]->label->text, i18n::GetString(291 + i));
}

TEST_F(Tabs, SwitchingFromTheFirstToTheThirdTabShowsOnlyTheThirdBody) {
    MakeBar(0);
    Click(2);
    ExpectOn(2);
    // Goes backwards after the jump from 0 to 2, then on to 3 by code, so the order of the tabs
    // and the way of selecting must not matter.
    Click(1);
    ExpectOn(1);
    bar->SetSelected(3);
    ExpectOn(3);
}

TEST_F(Tabs, ClickingTheTabThatIsOnChangesNothing) {
    MakeBar(2);
    // Taken after MakeBar, because starting the bar may already have called Turn.
    const int shown = bodies[2]->shown, hidden = bodies[2]->hidden;
    Click(2);
    ExpectOn(2);
    EXPECT_EQ(bodies[2]->shown, shown);
    EXPECT_EQ(bodies[2]->hidden, hidden);
}

TEST_F(Tabs, SelectingTheCurrentTabByCodeKeepsItOn) {
    MakeBar(1);
    bar->SetSelected(1);
    ExpectOn(1);
}

TEST_F(Tabs, TheBottomBarGoesToTheSelectedBodyAndInvalidateReachesEveryBody) {
    MakeBar(0);
    Click(3);
    bar->OnBottomBarClicked();
    // Body 0 was on at the start and must get nothing now that tab 3 is selected.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bodies[static_cast<std::size_t>(i)]->bottomClicks, i == 3 ? 1 : 0);
    bar->Invalidate();
    // Three of these bodies are hidden, so the call must not depend on a body being shown, and it
    // arrives exactly once.
    for (auto* b : bodies) EXPECT_EQ(b->invalidated, 1);
}

}  // namespace
