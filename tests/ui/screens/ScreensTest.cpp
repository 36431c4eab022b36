/*
 * Drives the avatar drawer and the help, service, about and hint screens much as a player would
 * and checks what they show, store and log. A test builds its screen, usually lets a frame pass
 * with Step so that it can set itself up, then calls its handlers, clicks its buttons or feeds
 * text and wheel turns. Results are read from widget fields, from GameSettings and from the
 * fixture's log, where the closing callbacks leave their names, so order and number of calls can
 * be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/HelpInfoData.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIInput.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITextFeed.h"
#include "platform/PlatformUtil.h"
#include "profile/Constant.h"
#include "profile/text/InvalidNames.h"
#include "profile/text/i18n.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/screens/DrawerAvatar.h"
#include "ui/screens/InfoScreens.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/ToastWidget.h"

namespace {

// Adds nothing to DialogFixture; it gives the drawer tests a suite name of their own.
class ProfileDrawer : public DialogFixture {};

TEST_F(ProfileDrawer, AvatarsStandInTwoRowsOfFiveAndAChoiceIsStoredAtOnce) {
    auto* drawer = DrawerAvatar::Build(panelRoot);
    Step();
    const auto items = drawer->container->GetComponentsInChildren<ItemAvatarWidget>();
    ASSERT_EQ(items.size(), 10u);
    // Items 0 to 4 run from -320 to 320, a spacing of 160, and item 5 starts the second row at the
    // same x, 150 lower.
    EXPECT_EQ(items[0]->transform().localPosition(), (engine::Vector3{-320, 70, 0}));
    EXPECT_EQ(items[4]->transform().localPosition(), (engine::Vector3{320, 70, 0}));
    EXPECT_EQ(items[5]->transform().localPosition(), (engine::Vector3{-320, -80, 0}));
    EXPECT_EQ(items[9]->avatar->spriteName, "Avatar_9");
    // The handler is called directly, and the new index is expected in the settings with no submit
    // or closing step after it.
    engine::UIEventListener::Get(items[7]->gameObject())->onClick(items[7]->gameObject());
    EXPECT_EQ(GameSettings::AvatarIndex(), 7);
    EXPECT_EQ(drawer->avatar->spriteName, "Avatar_7");
}

TEST_F(ProfileDrawer, ANicknameEmptyWithoutMarkUpOrWithABannedWordGivesWayToTheStoredOne) {
    // Set before Build, so the drawer opens on a known name that rejected input can fall back to.
    GameSettings::SetHeroName("Ace");
    auto* drawer = DrawerAvatar::Build(panelRoot);
    Step();
    const struct {
        // The order matters: the first two inputs are rejected and must bring back "Ace", the
        // third stores "Bolt", and the banned name below then has to fall back to "Bolt".
        std::string typed, stored;
    } cases[] = {{"[FF0000][-]", "Ace"}, {"", "Ace"}, {"[00FF00]Bolt[-]", "Bolt"}};
    for (const auto& c : cases) {
        drawer->input->SetValue(c.typed);
        drawer->OnSubmit();
        EXPECT_EQ(GameSettings::HeroName(), c.stored) << c.typed;
        EXPECT_EQ(drawer->input->value(), c.stored) << c.typed;
    }
    // front() needs at least one banned name in the list. The letters around it make sure the word
    // is found inside a longer nickname, not just when it is the whole of it.
    const std::string banned = InvalidNames::names().front();
    drawer->input->SetValue("x" + banned + "y");
    drawer->OnSubmit();
    EXPECT_EQ(GameSettings::HeroName(), "Bolt");
}

TEST_F(ProfileDrawer, TheNicknameFieldTakesWhatTheServerAcceptsAndSaysHowMuchIsUsed) {
    GameSettings::SetHeroName("Ace");
    auto* drawer = DrawerAvatar::Build(panelRoot);
    Step();
    EXPECT_EQ(drawer->labelLimit->text, "3/" + std::to_string(Constant::NICKNAME_LIMIT));
    const struct {
        // The table spells out a limit of 20, so it has to change together with NICKNAME_LIMIT.
        // The 25 letters are cut after "t", and the last case shows that characters are counted,
        // not bytes: its twenty stored characters take 60 bytes in UTF-8.
        std::string typed, stored, shown;
    } cases[] = {
        {"Bolt", "Bolt", "4/20"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", "20/20"},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst", "20/20"},
        {"赛车赛车赛车赛车赛车赛车赛车赛车赛车赛车赛车", "赛车赛车赛车赛车赛车赛车赛车赛车赛车赛车", "20/20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied first so that the fed text makes up the whole value instead of adding to the
        // name left by the previous case.
        drawer->input->SetValue("");
        drawer->input->Select();
        // Typed text is picked up in the next frame. The counter is read before Submit, so the cut
        // must already happen while typing.
        engine::UITextFeed::Feed(c.typed);
        Step();
        EXPECT_EQ(drawer->labelLimit->text, c.shown);
        drawer->input->Submit();
        EXPECT_EQ(GameSettings::HeroName(), c.stored);
    }
}

class InfoScreens : public DialogFixture {};

TEST_F(InfoScreens, TheHelpTextHoldsTheTenPagesInOrder) {
    auto* help = HelpController::Create(nullptr);
    ASSERT_NE(help, nullptr);
    Step();
    // Each page adds its question and its answer, both followed by a line break, so the text also
    // ends in one.
    std::string expected;
    for (const HelpInfo& page : HelpInfoData::datas())
        expected += i18n::GetString(page.TxtQuestionId()) + "\n" + i18n::GetString(page.TxtAnswerId()) + "\n";
    EXPECT_EQ(help->GetComponent<HelpView>()->labelHint->text, expected);
    // The loop above would agree with a list of any length, so the number of pages is pinned
    // separately.
    EXPECT_EQ(HelpInfoData::datas().size(), 10u);
}

TEST_F(InfoScreens, TheMouseWheelScrollsTheHelpPagesWithinTheirEnds) {
    auto* help = HelpController::Create(nullptr);
    ASSERT_NE(help, nullptr);
    Step();
    auto* view = help->GetComponent<HelpView>();
    ASSERT_NE(view->pages.Get(), nullptr);
    auto& pages = view->pages->transform();
    // Text as tall as the ten pages are on screen (a run without fonts lays no text out).
    ui::build::Sprite(pages.gameObject(), "Tall", ui::style::SPRITE_WHITE, {100, 3000}, {0, -1100, 0}, 1);
    // Zero at first, so the first turn returns the raw position, which then becomes the origin for
    // the later ones; the lambda sees the change because it captures by reference.
    float top = 0.f;
    const auto turn = [&](float notches) {
        engine::Input::FeedMouseWheel(notches);
        Step();
        return pages.localPosition().y - top;
    };
    // The top, then how far the text can go: to its end, then back to the top.
    top = turn(1000.f);
    // A thousand notches overshoot by far, so this is the full distance from the top to the end,
    // and the next turn must undo all of it.
    const float room = turn(-1000.f);
    ASSERT_GT(room, 1000.f) << "the pages are longer than their window";
    EXPECT_NEAR(turn(1000.f), 0.f, 0.5f);
    // Towards the player the text moves up a notch at a time, away from the player down, never past an end.
    float notches = 0.f;
    for (const float n : {-1.f, -2.f, 1.f, -40.f, 50.f}) {
        SCOPED_TRACE(n);
        // Clamping at each turn means that overshoot is not remembered. From 0 the turns lead to
        // 1, 3 and 2 notches, then to 42 or the end if that comes first, and the last 50 lead back
        // to 0.
        notches = std::clamp(notches - n, 0.f, room / HelpView::WHEEL_STEP);
        EXPECT_NEAR(turn(n), notches * HelpView::WHEEL_STEP, 0.5f);
    }
    // Frames without a turn leave it where it is.
    Step(3);
    EXPECT_NEAR(pages.localPosition().y - top, notches * HelpView::WHEEL_STEP, 0.5f);
}

TEST_F(InfoScreens, TheServiceScreenClosesAtOnceOnTheBackKeyAndWithItsCallbackOnItsButtons) {
    auto* service = NewHelpController::Create(Logs("service closed"));
    screen->PushView(service);
    // The reference turns false once the object is destroyed, so it can be tested after the screen
    // is gone, when the plain pointer can't be used.
    engine::Ref<engine::GameObject> byKey(service->gameObject());
    EXPECT_EQ(service->gameObject()->name, "NewViewHelp");
    Step();
    ReleaseBack();
    EXPECT_FALSE(byKey);
    EXPECT_EQ(std::count(log.begin(), log.end(), "service closed"), 0);

    auto* again = NewHelpController::Create(Logs("service closed"));
    engine::Ref<engine::GameObject> byButton(again->gameObject());
    Step();
    Click(again->gameObject(), "PanMain/BtnConfirm");
    // The second click lands while the first is still closing the screen; the callback must still
    // run once in total.
    Click(again->gameObject(), "PanMain/BtnBack");
    // Unlike the back key, the buttons close over time: the screen is still there after 5 frames
    // and gone after 13.
    Step(5);
    EXPECT_TRUE(byButton);
    Step(8);
    EXPECT_FALSE(byButton);
    EXPECT_EQ(std::count(log.begin(), log.end(), "service closed"), 1);
}

TEST_F(InfoScreens, CopyingANumberToastsItsConfirmation) {
    auto* service = NewHelpController::Create(nullptr);
    Step();
    service->CopyQQ(nullptr);
    const auto toasts = engine::GameObject::FindObjectsOfType<ToastWidget>();
    // Stops the test here if there is no toast, since the next line indexes the list.
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->label->text, i18n::GetString(252));
}

TEST_F(InfoScreens, TheAboutScreenNamesTheVersionAndTheOwnPublisherOnOtherChannels) {
    auto* about = NewAboutController::Create(Logs("about closed"));
    Step();
    auto* v = about->GetComponent<NewAboutView>();
    EXPECT_EQ(v->labelVer->text, i18n::GetString(241) + PlatformUtil::GetVersionName());
    EXPECT_NE(v->labelAnoncement->text.find(i18n::GetString(245)), std::string::npos);
    EXPECT_FALSE(v->btnCopyQQ->gameObject()->activeSelf());  // contact buttons are for the Chinese texts
    // Two calls with no frame between them, as on a double tap, must give one callback.
    about->Back(nullptr);
    about->Back(nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "about closed"), 1);
}

TEST_F(InfoScreens, TheHintShowsItsMessageAndItsCloseRunsTheCallbackOnce) {
    auto* hint = NewDialogHintController::Create(nullptr, "Tilt to steer", Logs("hint closed"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<NewDialogHintView>()->content->text, "Tilt to steer");
    Step();
    Click(hint->gameObject(), "PanMain/BtnClose");
    Click(hint->gameObject(), "PanMain/BtnClose");
    EXPECT_EQ(std::count(log.begin(), log.end(), "hint closed"), 1);
    // The release is the last entry, so it comes after the callback.
    EXPECT_EQ(log.back(), "map released");
}

}  // namespace
