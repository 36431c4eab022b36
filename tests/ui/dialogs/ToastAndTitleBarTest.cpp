/*
 * Checks the short messages shown over a screen and the bar along its top. Toasts are made by a
 * static call that returns a length, not an object, so the tests look the widgets up in the scene.
 * The title bar is built for the fixture's screen, and its back button works on the same back
 * stack as the dialogs. Frames of 0.02 s drive the delays, so the step counts are chosen to fall
 * on either side of them.
 */
#include <gtest/gtest.h>

#include "catalogue/ArchiveInfoManager.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/ToastWidget.h"

namespace {

class Toasts : public DialogFixture {};

// The height is 96 plus 20 for each line break: "one\ntwo\nthree" has two and gives 136. A break
// at the very end counts as well, giving 116.
TEST_F(Toasts, TheBackgroundGrowsTwentyUnitsForEachLineAfterTheFirst) {
    const struct {
        const char* msg;
        float extra;
    } cases[] = {{"get 300 coins ", 0}, {"one\ntwo\nthree", 40}, {"ends in a break\n", 20}};
    for (const auto& c : cases) {
        const float length = ToastWidget::Toast(c.msg);
        EXPECT_GT(length, 0.f);
        // Found by its text, because no frame is stepped between the rows and the earlier toasts
        // are still in the scene.
        ToastWidget* toast = nullptr;
        for (auto* t : engine::GameObject::FindObjectsOfType<ToastWidget>())
            if (t->label->text == c.msg) toast = t;
        ASSERT_NE(toast, nullptr) << c.msg;
        EXPECT_FLOAT_EQ(toast->background->height, 96.f + c.extra) << c.msg;
        EXPECT_EQ(toast->transform().parent(), &panelRoot->transform());  // inside the panel
    }
}

TEST_F(Toasts, TwoToastsInOneFrameBothShowAndGoByThemselvesEvenWhilePaused) {
    // Game time stands still here, so toasts that go within 2.5 s must count their life in
    // unscaled time.
    engine::Time::SetTimeScale(0.f);
    ToastWidget::Toast("first");
    ToastWidget::Toast("second");
    Step();
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<ToastWidget>().size(), 2u);
    StepSeconds(2.5f);
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<ToastWidget>().empty());
}

TEST_F(Toasts, TheSeamShowsToastsForTheLowerLayers) {
    // This is the class in services, not the widget itself; finding one real ToastWidget shows
    // that the call was passed on.
    EXPECT_GT(services::ToastWidget::Toast("Chapter 2 is open"), 0.f);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<ToastWidget>().size(), 1u);
}

class TitleBar : public DialogFixture {
protected:
    // The screen is the controller whose stack the back button pops. No frame has run yet when
    // this returns, so a test that needs the bar slid in has to step first.
    NewTitleBarInfoWidget* Bar() { return NewTitleBarInfoWidget::Create(panelRoot, screen, nullptr); }
};

TEST_F(TitleBar, BackPopsTheScreensStackATenthOfASecondLaterClosingADialogFirst) {
    auto* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform().localPosition(), (engine::Vector3{0, 300, 0}));
    auto* dialog = ComponentConstant::CreateDialog(nullptr, screen, "T", "M", nullptr, Logs("dialog cancel"));
    Step();
    log.clear();
    Click(bar->gameObject(), "BtnBack");
    // 4 frames are 0.08 s, before the delay of 0.1 s is over; 2 more make 0.12 s, and the press
    // takes effect.
    Step(4);
    EXPECT_TRUE(log.empty());
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog cancel", "map released"}));
    EXPECT_TRUE(dialog->IsClosing());
    // The first press was used up by the dialog; this one, another 0.12 s later, has reached the
    // screen at the bottom of the stack.
    Click(bar->gameObject(), "BtnBack");
    Step(6);
    EXPECT_EQ(log.back(), "screen back");
}

TEST_F(TitleBar, CountersShowTheProfileUntilTheyAreRefreshedAndEveryBarIsRefreshed) {
    // The bars read the profile when they are created, so the values are set first. A later change
    // shows only after the static refresh, which reaches both bars.
    GameSettings::SetCountCoin(1500);
    GameSettings::SetCountN2O(7);
    auto* first = Bar();
    auto* second = Bar();
    EXPECT_EQ(first->btnCoin->label->text, "1500");
    EXPECT_EQ(first->btnN2O->label->text, "7");
    EXPECT_EQ(first->btnArchivement->label->text, std::to_string(ArchiveInfoManager::SkillPoint()));
    GameSettings::SetCountCoin(2500);
    EXPECT_EQ(first->btnCoin->label->text, "1500");
    NewTitleBarInfoWidget::UpdateDataAfterGetReward();
    EXPECT_EQ(first->btnCoin->label->text, "2500");
    EXPECT_EQ(second->btnCoin->label->text, "2500");
}

TEST_F(TitleBar, OutViewMovesUpWithoutLimitAndTheRightAreaShowsOneState) {
    auto* bar = Bar();
    // 30 frames are 0.6 s; the slide has to be over, or the offset read next would still be
    // changing.
    Step(30);  // slid in
    auto* anchor = bar->GetComponent<engine::UIAnchor>();
    const float y = anchor->pixelOffset.y;
    // Each OutView adds 100 and each InView takes 100 off, with no memory of the current state:
    // two out and one in leave the bar at y + 100. Callers have to pair the calls.
    bar->OutView();
    bar->OutView();
    EXPECT_FLOAT_EQ(anchor->pixelOffset.y, y + 200);
    bar->InView();
    EXPECT_FLOAT_EQ(anchor->pixelOffset.y, y + 100);

    bar->SetStateSingleLine("Rankings", Logs("rankings"));
    EXPECT_TRUE(bar->btnSingleLine->gameObject()->activeSelf());
    EXPECT_FALSE(bar->btnDoubleLine->gameObject()->activeSelf());
    EXPECT_FALSE(bar->panelClassSelect->activeSelf());
    // The callbacks come in the order C, B, A, S. Pressing BtnA and reading "A" proves that the
    // third one went to the right button.
    bar->SetChangeClass(Logs("C"), Logs("B"), Logs("A"), Logs("S"));
    EXPECT_FALSE(bar->btnSingleLine->gameObject()->activeSelf());
    EXPECT_TRUE(bar->panelClassSelect->activeSelf());
    Click(bar->gameObject(), "Right/PanelClassSelect/BtnA");
    EXPECT_EQ(log.back(), "A");
}

TEST_F(TitleBar, TheCoinAndN2OCountersGlowWithTheItemLight) {
    auto* bar = Bar();
    Step();
    // An effect made from its template carries the "(Clone)" suffix, and the search starts at the
    // button because the light is its child.
    EXPECT_NE(bar->btnCoin->transform().Find("EffectItemLight(Clone)"), nullptr);
    EXPECT_NE(bar->btnN2O->transform().Find("EffectItemLight(Clone)"), nullptr);
}

}  // namespace

namespace {

TEST_F(Toasts, AToastIsDrawnOverTheScreenWhileItShows) {
    ToastWidget::Toast("get 300 coins ");
    // 0.4 s, enough for the toast to have faded in to more than 0.9 alpha.
    Step(20);
    auto toasts = engine::GameObject::FindObjectsOfType<ToastWidget>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_GT(toasts[0]->background->finalAlpha(), 0.9f);
    std::size_t quads = 0;
    for (const auto& batch : uiRoot->GetComponent<engine::UIRoot>()->BuildBatches()) quads += batch.quads.size();
    EXPECT_GT(quads, 0u);
}

}  // namespace
