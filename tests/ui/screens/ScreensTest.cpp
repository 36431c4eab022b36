#include <gtest/gtest.h>

#include "catalogue/HelpInfoData.h"
#include "engine/gui/UIInput.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "platform/PlatformUtil.h"
#include "profile/text/InvalidNames.h"
#include "profile/text/i18n.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/screens/DrawerAvatar.h"
#include "ui/screens/InfoScreens.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/ToastWidget.h"

namespace {

class ProfileDrawer : public DialogFixture {};

TEST_F(ProfileDrawer, AvatarsStandInTwoRowsOfFiveAndAChoiceIsStoredAtOnce) {
    auto* drawer = DrawerAvatar::Build(panelRoot);
    Step();
    const auto items = drawer->container->GetComponentsInChildren<ItemAvatarWidget>();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0]->transform().localPosition(), (engine::Vector3{-320, 70, 0}));
    EXPECT_EQ(items[4]->transform().localPosition(), (engine::Vector3{320, 70, 0}));
    EXPECT_EQ(items[5]->transform().localPosition(), (engine::Vector3{-320, -80, 0}));
    EXPECT_EQ(items[9]->avatar->spriteName, "Avatar_9");
    engine::UIEventListener::Get(items[7]->gameObject())->onClick(items[7]->gameObject());
    EXPECT_EQ(GameSettings::AvatarIndex(), 7);
    EXPECT_EQ(drawer->avatar->spriteName, "Avatar_7");
}

TEST_F(ProfileDrawer, ANicknameEmptyWithoutMarkUpOrWithABannedWordGivesWayToTheStoredOne) {
    GameSettings::SetHeroName("Ace");
    auto* drawer = DrawerAvatar::Build(panelRoot);
    Step();
    const struct {
        std::string typed, stored;
    } cases[] = {{"[FF0000][-]", "Ace"}, {"", "Ace"}, {"[00FF00]Bolt[-]", "Bolt"}};
    for (const auto& c : cases) {
        drawer->input->SetValue(c.typed);
        drawer->OnSubmit();
        EXPECT_EQ(GameSettings::HeroName(), c.stored) << c.typed;
        EXPECT_EQ(drawer->input->value(), c.stored) << c.typed;
    }
    const std::string banned = InvalidNames::names().front();
    drawer->input->SetValue("x" + banned + "y");
    drawer->OnSubmit();
    EXPECT_EQ(GameSettings::HeroName(), "Bolt");
}

class InfoScreens : public DialogFixture {};

TEST_F(InfoScreens, TheHelpTextHoldsTheTenPagesInOrder) {
    auto* help = HelpController::Create(nullptr);
    ASSERT_NE(help, nullptr);
    Step();
    std::string expected;
    for (const HelpInfo& page : HelpInfoData::datas())
        expected += i18n::GetString(page.TxtQuestionId()) + "\n" + i18n::GetString(page.TxtAnswerId()) + "\n";
    EXPECT_EQ(help->GetComponent<HelpView>()->labelHint->text, expected);
    EXPECT_EQ(HelpInfoData::datas().size(), 10u);
}

TEST_F(InfoScreens, TheServiceScreenClosesAtOnceOnTheBackKeyAndWithItsCallbackOnItsButtons) {
    auto* service = NewHelpController::Create(Logs("service closed"));
    screen->PushView(service);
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
    Click(again->gameObject(), "PanMain/BtnBack");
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
    EXPECT_EQ(log.back(), "map released");
}

}  // namespace
