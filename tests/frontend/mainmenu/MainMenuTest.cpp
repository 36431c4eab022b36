/*
 * Drives the main menu the way a player would, with taps and back-key releases, and checks what
 * ends up in the stored preferences, the coin and N2O counts, the sound objects and the log. The
 * fixture starts the game, and its `today` decides whether the sign-in dialog covers the menu.
 * Tests of the bare menu therefore store today's date before starting, while most sign-in tests
 * start without it and let the dialog open. After an action the tests run frames, often half a
 * second or more, before they look at the result. Views are found by tag and their buttons by path
 * below it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "assets/MenuSoundSynth.h"
#include "assets/SoundSynth.h"
#include "catalogue/DailyInfoData.h"
#include "catalogue/WealthManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/gui/UILabel.h"
#include "engine/store/Prefs.h"
#include "frontend/mainmenu/SettingDialog.h"
#include "frontend/mainmenu/SignIn.h"
#include "profile/AudioUtil.h"
#include "profile/text/i18n.h"
#include "tests/frontend/FrontendFixture.h"
#include "ui/widgets/DrawerAnimationWidget.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {

using frontend::MainController;
using frontend::NewSettingController;
using frontend::SignInController;

// Shared by the menu and sign-in tests; the lookups below go through tags on each call, so no
// pointer is kept to a view that may have been destroyed.
class MainMenu : public FrontendFixture {
protected:
    // The menu of a player who already signed in today, so no dialog covers it.
    MainController* MenuWithoutSignIn() {
        // Must be written before StartGame, because the menu decides on the sign-in dialog while
        // it starts. Written later, the dialog would already be open over the buttons the tests
        // tap.
        engine::Prefs::SetString(Constant::KEY_SIGNIN_DATE_TIME, frontend::FormatSignInDate(today));
        MainController* menu = StartGame();
        EXPECT_FALSE(MainController::isShowed);
        return menu;
    }
    static engine::GameObject* MenuButton(const std::string& path) {
        return TaggedChild(Constant::TAG_PANEL_ROOT, "PanelMain/" + path);
    }
    static engine::GameObject* SettingButton(const std::string& path) {
        return TaggedChild(Constant::TAG_VIEW_SETTING, "PanMain/" + path);
    }
    static engine::AudioSource* Music() {
        // Gives null when there is no background sound object, so callers assert on the result
        // before asking whether it plays.
        auto* o = engine::GameObject::FindWithTag(Constant::TAG_SOUND_BACKGROUND);
        return o ? o->GetComponent<engine::AudioSource>() : nullptr;
    }
    // A stored value; a key never written reads as its profile default.
    static int Stored(const char* key, int def = 1) { return engine::Prefs::GetInt(key, def); }
};

TEST_F(MainMenu, FedTouchesOpenTheDrawerAndSettingsSwitchMusicOffAndTwoBacksCloseTheDrawerAndQuit) {
    MainController* menu = MenuWithoutSignIn();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->isPlaying());

    Tap(MenuButton("TopBar/BtnUserInfo"));
    // The drawer and the dialogs move, so half a second of frames is run before their state is
    // read or the next tap is aimed.
    StepSeconds(0.5f);
    EXPECT_TRUE(menu->IsDrawerOpen());

    Tap(MenuButton("TopBar/BtnSetting"));
    StepSeconds(0.5f);
    ASSERT_NE(engine::GameObject::FindWithTag(Constant::TAG_VIEW_SETTING), nullptr);
    Tap(SettingButton("WidgetMusic/On"));
    // Both effects are checked before BtnConfirm is tapped, so they have to come from the press on
    // the switch itself; confirming only closes the dialog.
    EXPECT_EQ(Stored(Constant::KEY_MUSIC_SWITCH), 0);
    EXPECT_FALSE(Music()->isPlaying());
    Tap(SettingButton("BtnConfirm"));
    StepSeconds(0.5f);
    EXPECT_EQ(engine::GameObject::FindWithTag(Constant::TAG_VIEW_SETTING), nullptr);

    // The drawer takes the first back key, and with nothing left open the second one quits. The
    // quitting flag is read after each so that a single press doing both would fail.
    ReleaseBack();
    StepSeconds(0.5f);
    EXPECT_FALSE(menu->IsDrawerOpen());
    EXPECT_FALSE(engine::Application::isQuitting());
    ReleaseBack();
    EXPECT_TRUE(engine::Application::isQuitting());

    // Only the music switch may have changed. The other three read as 1 whether they were written
    // as 1 or never written, since Stored falls back to 1.
    EXPECT_EQ(Stored(Constant::KEY_MUSIC_SWITCH), 0);
    EXPECT_EQ(Stored(Constant::KEY_SOUND_SWITCH), 1);
    EXPECT_EQ(Stored(Constant::KEY_CONTROL_WAY), 1);
    EXPECT_EQ(Stored(Constant::KEY_DRIVE_VIEW), 1);
}

TEST_F(MainMenu, EachSettingsSwitchStoresItsValueAtOnceAndFlipsBack) {
    MainController* menu = MenuWithoutSignIn();
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* row;
        const char* key;
        // The side in force at first is the one visible button of the row; a press on it flips the row.
        const char* shown;
        // The stored number does not say which side is lit: 1 shows as On for music and sound but
        // as Off for the control and sight rows. That is why the visible side is given per row.
        int before, after;
    } rows[] = {
        {"WidgetMusic", Constant::KEY_MUSIC_SWITCH, "On", 1, 0},     // music on -> off
        {"WidgetSound", Constant::KEY_SOUND_SWITCH, "On", 1, 0},     // sound on -> off
        {"WidgetControll", Constant::KEY_CONTROL_WAY, "Off", 1, 0},  // on-screen keys -> tilt
        {"WidgetSight", Constant::KEY_DRIVE_VIEW, "Off", 1, 0},      // far view -> near view
    };
    menu->ShowSetting(nullptr);
    StepSeconds(0.5f);
    std::printf("%-16s %-14s %s\n", "switch", "key", "stored: start -> first press -> second press");
    // Each row is pressed twice and ends at its starting value. The taps after the loop rely on
    // this, as they press the starting sides of the sound and control rows again.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Stored(r.key), r.before);
        // The side in force is the visible button; a press on it flips the row.
        const std::string first = std::string(r.row) + "/" + r.shown;
        Tap(SettingButton(first));
        const int afterFirst = Stored(r.key);
        EXPECT_EQ(afterFirst, r.after);
        // The first press hides the button pressed and shows its opposite, so the second tap needs
        // the other name: WidgetMusic/On is followed by WidgetMusic/Off, WidgetSight/Off by
        // WidgetSight/On.
        const std::string second = std::string(r.row) + "/" + (first.ends_with("On") ? "Off" : "On");
        Tap(SettingButton(second));
        const int afterSecond = Stored(r.key);
        EXPECT_EQ(afterSecond, r.before);
        std::printf("%-16s %-14s %d -> %d -> %d\n", r.row, r.key, r.before, afterFirst, afterSecond);
    }
    // Sound off silences the clicks at once.
    Tap(SettingButton("WidgetSound/On"));
    EXPECT_EQ(engine::UISound::volume(), 0.f);
    // With no accelerometer reading in this run a stored tilt choice reads back as the keys.
    Tap(SettingButton("WidgetControll/Off"));
    EXPECT_EQ(Stored(Constant::KEY_CONTROL_WAY), 0);
    EXPECT_EQ(GameSettings::ControlWay(), 1);
}

TEST_F(MainMenu, AClickOnEitherWordOfAPillSetsTheRowToThatWord) {
    MainController* menu = MenuWithoutSignIn();
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* row;
        const char* key;
        // The unlit word at first (a plain label, no button over it) and the value it stands for.
        const char* unlit;
        int set;
    } rows[] = {
        {"WidgetMusic", Constant::KEY_MUSIC_SWITCH, "LabelOff", 0},
        {"WidgetSound", Constant::KEY_SOUND_SWITCH, "LabelOff", 0},
        {"WidgetControll", Constant::KEY_CONTROL_WAY, "LabelOn", 0},
        {"WidgetSight", Constant::KEY_DRIVE_VIEW, "LabelOn", 0},
    };
    menu->ShowSetting(nullptr);
    StepSeconds(0.5f);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const int before = Stored(r.key);
        // Without this a row that already held the target value would pass even if the tap did
        // nothing.
        ASSERT_NE(before, r.set);
        Tap(SettingButton(std::string(r.row) + "/" + r.unlit));
        EXPECT_EQ(Stored(r.key), r.set);
        // The word clicked is the lit one now: its button covers it.
        const std::string lit = std::string(r.row) + "/" + (std::string(r.unlit) == "LabelOn" ? "On" : "Off");
        // The button's name follows the word tapped: LabelOff lights Off, LabelOn lights On. For
        // the control and sight rows On therefore goes with a stored 0.
        EXPECT_TRUE(SettingButton(lit)->activeInHierarchy());
    }
}

TEST_F(MainMenu, TheBackKeyRemovesTheSettingsAtOnceWithoutTheClosingCallback) {
    MainController* menu = MenuWithoutSignIn();
    ASSERT_NE(menu, nullptr);
    int closed = 0;
    auto* settings = NewSettingController::Create([&](engine::GameObject*) { ++closed; });
    ASSERT_NE(settings, nullptr);
    menu->PushView(settings);
    StepSeconds(0.5f);
    ReleaseBack();
    // One frame is enough here, unlike the half second after BtnConfirm: the back key skips the
    // closing animation, and the callback with it.
    Step();
    EXPECT_EQ(engine::GameObject::FindWithTag(Constant::TAG_VIEW_SETTING), nullptr);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(engine::Application::isQuitting());
    // The buttons pop out first, then run the callback once.
    settings = NewSettingController::Create([&](engine::GameObject*) { ++closed; });
    menu->PushView(settings);
    StepSeconds(0.5f);
    Tap(SettingButton("BtnConfirm"));
    // Tapped again with no wait in between, while the first tap is still closing the dialog. The
    // count is still 0 from the back-key part, so a final 1 proves both that the back key never
    // called back and that the double tap did so once.
    Tap(SettingButton("BtnConfirm"));
    StepSeconds(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine::GameObject::FindWithTag(Constant::TAG_VIEW_SETTING), nullptr);
}

TEST_F(MainMenu, ButtonsIntoTheCommonSceneSayInTheLogWhenThisBuildHasNone) {
    MainController* menu = MenuWithoutSignIn();
    ASSERT_NE(menu, nullptr);
    // The capture has to exist before the tap, or the message would be gone by the time it is
    // searched for.
    engine::LogCapture log;
    Tap(MenuButton("BtnOffline"));
    EXPECT_TRUE(log.Contains("screen 0 of the common scene"));
    // The request is only logged; the player stays on the main menu rather than landing in an
    // empty scene.
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), Constant::SCENE_NAME_MAIN);
}

TEST_F(MainMenu, ThePrizeRacesAreOnTheMenuInEitherLanguageAndTheServiceOnlyInChinese) {
    const struct {
        int language;
        bool service;
    } cases[] = {{0, true}, {1, false}};
    // The language is global to the process, so it is put back at the end for the tests that run
    // after this one.
    const int language = i18n::CurrentLanguage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the menu is started, so that its labels and the service button are built for
        // this language.
        i18n::SetCurrentLanguage(c.language);
        ASSERT_NE(MenuWithoutSignIn(), nullptr);
        auto* prize = MenuButton("BtnAwardRank");
        ASSERT_NE(prize, nullptr);
        EXPECT_TRUE(prize->activeInHierarchy());
        // GetString is asked under the same language as the menu, so the expected text changes
        // with the case.
        EXPECT_EQ(prize->GetComponent<LabelButtonWidget>()->label->text, i18n::GetString(231));
        EXPECT_EQ(MenuButton("BtnService")->activeInHierarchy(), c.service);
        engine::LogCapture log;
        Tap(prize);
        EXPECT_TRUE(log.Contains("screen 3 of the common scene"));
    }
    i18n::SetCurrentLanguage(language);
}

TEST_F(MainMenu, EveryWayIntoTheGameAndTheDrawerPlaysItsOwnSound) {
    MainController* menu = MenuWithoutSignIn();
    ASSERT_NE(menu, nullptr);
    auto* effect = engine::GameObject::FindWithTag(Constant::TAG_SOUND_EFFECT);
    ASSERT_NE(effect, nullptr);
    auto* source = effect->GetComponent<engine::AudioSource>();
    // Reads the clip last given to the effect source, not whether it is sounding. A clip stays
    // there after it has ended, which allows the half-second wait before each check.
    auto lastSound = [&] { return source->clip ? source->clip->name() : std::string("(none)"); };
    // Nothing has taken the click's place yet (the preload screen's sound comes before any sound object).
    EXPECT_EQ(lastSound(), assets::SOUND_CLICK);

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* sound;
    };
    // The order matters: no sound equals the one before it, since a repeat would pass even if
    // nothing had played. The plain click separates career from exams, and reopening the drawer
    // separates exams from the prize races. The drawer is also closed again before the menu
    // buttons are tapped.
    const Case cases[] = {
        {"the drawer opens", [&] { Tap(MenuButton("TopBar/BtnUserInfo")); }, assets::SOUND_DRAWER_IN},
        {"the drawer closes", [&] { Tap(MenuButton("TopBar/BtnUserInfo")); }, assets::SOUND_DRAWER_OUT},
        {"career", [&] { Tap(MenuButton("BtnOffline")); }, assets::SOUND_MENU_CONTINUE},
        {"a button without a sound of its own", [&] { AudioUtil::PlaySoundEffect(nullptr); }, assets::SOUND_CLICK},
        {"exams", [&] { Tap(MenuButton("BtnExam")); }, assets::SOUND_MENU_CONTINUE},
        {"the drawer opens again", [&] { Tap(MenuButton("TopBar/BtnUserInfo")); }, assets::SOUND_DRAWER_IN},
        // The prize races' button shows only in the Chinese menu; its handler is the same in every language.
        {"prize races", [&] { menu->ShowAwardRank(nullptr); }, assets::SOUND_MENU_CONTINUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        StepSeconds(0.5f);
        EXPECT_EQ(lastSound(), c.sound);
    }
}

// ---- sign-in -----------------------------------------------------------------------------------------------

class SignIn : public MainMenu {
protected:
    static engine::GameObject* SignInButton(const std::string& path) {
        return TaggedChild(Constant::TAG_VIEW_SIGN_IN, "PanMain/" + path);
    }
    // The dialog counts as open while an object with its tag exists, so a dialog that is closing
    // still counts until it is removed.
    static bool DialogOpen() { return engine::GameObject::FindWithTag(Constant::TAG_VIEW_SIGN_IN) != nullptr; }
};

TEST_F(SignIn, EightConsecutiveDaysWalkTheCycleWithTheWealthMultipleAndTheStreak) {
    MainController* menu = StartGame();
    ASSERT_NE(menu, nullptr);
    const int tier = 7;  // 4.5 times every reward
    WealthManager::SetWealth(3000000);
    std::printf("%-4s %-10s %-4s %-7s %-9s %-8s %-6s %s\n", "day", "date", "row", "streak", "coins", "n2o", "left",
                "reward");
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE("day " + std::to_string(d + 1));
        if (d > 0) {
            // Stepping through the day number instead of adding 1 to the day keeps the date valid
            // across the end of a month.
            today = frontend::DateFromDayNumber(frontend::DayNumber(today) + 1);
            WealthManager::SetWealth(3000000);
            // Regaining focus runs the daily check again. Day one needs no such call because
            // StartGame has already opened the dialog.
            menu->OnApplicationFocus(true);
            Step(3);
        }
        ASSERT_TRUE(DialogOpen());
        EXPECT_EQ(WealthManager::GetWealthLevel(), tier);
        const int coins = GameSettings::CountCoin();
        const int n2o = GameSettings::CountN2O();
        // Seven rows make the cycle, while the streak runs on: on day eight d is 7, so the row is
        // 0 again, the streak is 8 and 20 of the 28 sign-ins are left.
        const int row = d % 7;
        // Read before the tap, at the wealth in force then, so the expected amount does not depend
        // on anything the payment itself changes.
        const int amount = DailyInfoData::datas()[static_cast<std::size_t>(row)].ScaledAmount();
        Tap(SignInButton("BtnSignIn"));
        // Long enough for the reward message to run out, as the dialog closes only after it.
        StepSeconds(4.f);
        EXPECT_FALSE(DialogOpen());
        // Rows 1, 3 and 5 pay N2O and the others coins. Checking both counts each day also catches
        // a reward paid in the wrong kind.
        const bool isN2O = row % 2 == 1;
        EXPECT_EQ(GameSettings::CountCoin() - coins, isN2O ? 0 : amount);
        EXPECT_EQ(GameSettings::CountN2O() - n2o, isN2O ? amount : 0);
        EXPECT_EQ(GameSettings::CountSignIn(), row);
        EXPECT_EQ(GameSettings::CountSigninContinue(), d + 1);
        EXPECT_EQ(GameSettings::LoginDayCount(), 27 - d);
        EXPECT_EQ(GameSettings::SignInDataTime(), frontend::FormatSignInDate(today));
        std::printf("%-4d %02d-%02d      %-4d %-7d %-9d %-8d %-6d %s %d\n", d + 1, today.month, today.day, row,
                    GameSettings::CountSigninContinue(), GameSettings::CountCoin(), GameSettings::CountN2O(),
                    GameSettings::LoginDayCount(), isN2O ? "n2o" : "coins", amount);
        // The same day again: nothing opens.
        menu->OnApplicationFocus(false);
        Step();
        EXPECT_FALSE(DialogOpen());
    }
    // The first row's base of 1000 times 4.5.
    EXPECT_EQ(DailyInfoData::datas()[0].ScaledAmount(), 4500);
}

TEST_F(SignIn, AGapOfTwoDaysStartsTheCycleAgainWithAStreakOfOne) {
    engine::Prefs::SetString(Constant::KEY_SIGNIN_DATE_TIME, frontend::FormatSignInDate({2026, 12, 16}));
    // Had the streak held, this sign-in would have moved to row 5 with a streak of 6. The gap must
    // bring both back, to row 0 and a streak of 1. All three values are stored before StartGame,
    // which reads them to build the dialog.
    engine::Prefs::SetInt(Constant::KEY_COUNT_SIGNIN, 4);
    engine::Prefs::SetInt(Constant::KEY_COUNT_SIGNIN_CONTINUE, 5);
    ASSERT_NE(StartGame(), nullptr);
    ASSERT_TRUE(DialogOpen());
    Tap(SignInButton("BtnSignIn"));
    // Taking the reward rings.
    auto* effect = engine::GameObject::FindWithTag(Constant::TAG_SOUND_EFFECT);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetComponent<engine::AudioSource>()->clip, nullptr);
    // Checked straight after the tap, before the wait, so that no later sound can replace the
    // clip.
    EXPECT_EQ(effect->GetComponent<engine::AudioSource>()->clip->name(), assets::SOUND_MENU_OBTAIN);
    StepSeconds(4.f);
    EXPECT_EQ(GameSettings::CountSignIn(), 0);
    EXPECT_EQ(GameSettings::CountSigninContinue(), 1);
}

TEST_F(SignIn, TheBackKeyClosesWithoutARewardAndTheDialogComesBackAtTheNextCheck) {
    MainController* menu = StartGame();
    ASSERT_TRUE(DialogOpen());
    const int coins = GameSettings::CountCoin();
    ReleaseBack();
    StepSeconds(0.5f);
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(engine::Application::isQuitting());
    EXPECT_EQ(GameSettings::CountCoin(), coins);
    // Closing must leave the count, the date and the row as they were on a fresh profile, hence
    // the defaults 28, ZERO_TIME and 0. A date written here would cost the player the day's
    // reward, as the next check would take the day as signed.
    EXPECT_EQ(Stored(Constant::LOGIN_DAY_COUNT, 28), 28);
    EXPECT_EQ(engine::Prefs::GetString(Constant::KEY_SIGNIN_DATE_TIME, GameSettings::ZERO_TIME),
              GameSettings::ZERO_TIME);
    EXPECT_EQ(Stored(Constant::KEY_COUNT_SIGNIN, 0), 0);
    EXPECT_FALSE(MainController::isShowed);
    menu->OnApplicationFocus(true);
    Step(2);
    EXPECT_TRUE(DialogOpen());
}

TEST_F(SignIn, TapsAndTheBackKeyDuringTheClosingDelayPayOnceAndCloseOnce) {
    MainController* menu = StartGame();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(DialogOpen());
    const int coins = GameSettings::CountCoin();
    int closed = 0;
    // A second dialog of our own, to count its closing callback.
    engine::Destroy(engine::GameObject::FindWithTag(Constant::TAG_VIEW_SIGN_IN));
    // Gives the removal a frame to happen. SignInButton finds the dialog by tag, so the old one
    // must be gone or the taps could reach it instead of the new one.
    Step();
    // Opened on row 0 and not yet taken, so the payment expected below is that of the first row.
    auto* dialog = SignInController::Create(
        menu, [&](engine::GameObject*) { ++closed; }, 0, 1, false);
    ASSERT_NE(dialog, nullptr);
    StepSeconds(0.5f);
    Tap(SignInButton("BtnSignIn"));
    Tap(SignInButton("BtnSignIn"));
    // The close button is tapped during the reward delay too, which makes four inputs after the
    // one that counts, back key included, competing to pay or close again.
    Tap(SignInButton("BtnClose"));
    // The back key during the reward message closes the dialog, once.
    ReleaseBack();
    StepSeconds(4.f);
    EXPECT_EQ(GameSettings::CountCoin() - coins, DailyInfoData::datas()[0].ScaledAmount());
    // One sign-in is taken off the 28, which shows that the repeated taps did not use up further
    // days either.
    EXPECT_EQ(GameSettings::LoginDayCount(), 27);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(engine::Application::isQuitting());
}

TEST_F(SignIn, ADialogForADayAlreadyTakenClosesWithoutPaying) {
    MainController* menu = MenuWithoutSignIn();
    ASSERT_NE(menu, nullptr);
    const int coins = GameSettings::CountCoin();
    ASSERT_NE(SignInController::Create(menu, nullptr, 2, 0, true), nullptr);
    StepSeconds(0.5f);
    // The last argument marks the day as taken, which hides the sign-in button and leaves closing
    // as the way out.
    EXPECT_FALSE(SignInButton("BtnSignIn")->activeSelf());
    Tap(SignInButton("BtnClose"));
    StepSeconds(1.f);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(GameSettings::CountCoin(), coins);
    EXPECT_EQ(GameSettings::LoginDayCount(), 28);
}

TEST_F(SignIn, TheLastOfTheTwentyEightSignInsEndsTheProgramme) {
    // One sign-in left, stored before the start so that the dialog still opens for it.
    engine::Prefs::SetInt(Constant::LOGIN_DAY_COUNT, 1);
    MainController* menu = StartGame();
    ASSERT_TRUE(DialogOpen());
    Tap(SignInButton("BtnSignIn"));
    StepSeconds(4.f);
    EXPECT_EQ(GameSettings::LoginDayCount(), 0);
    // A new day would normally open the dialog at the next check; with the count at 0 it must stay
    // shut, so the date has to move on for this to prove anything.
    today = {2026, 12, 19};
    menu->OnApplicationFocus(true);
    Step(2);
    EXPECT_FALSE(DialogOpen());
}

TEST_F(SignIn, TheTopWealthTierShowsNoNextTierLine) {
    MainController* menu = MenuWithoutSignIn();
    // Set before the dialog is created, because its wealth lines are expected to show this tier.
    WealthManager::SetWealth(9000000);
    ASSERT_NE(SignInController::Create(menu, nullptr, 0, 1, false), nullptr);
    Step(2);
    auto* next = SignInButton("LabWealthNext");
    auto* line = SignInButton("LabWealth");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->activeSelf());
    // With the next-tier line hidden, the current-tier line takes over its place. Both sit under
    // PanMain, so their local positions can be compared directly.
    EXPECT_EQ(line->transform().localPosition(), next->transform().localPosition());
}

TEST_F(SignIn, TheReminderSwitchFlipsBetweenOnAndOff) {
    MainController* menu = MenuWithoutSignIn();
    ASSERT_NE(SignInController::Create(menu, nullptr, 0, 1, false), nullptr);
    StepSeconds(0.5f);
    EXPECT_EQ(GameSettings::DailyCheckinAutoAlert(), 1);
    Tap(SignInButton("BtnAutoAlert"));
    // Off is stored as -1, not 0, unlike the settings switches. Code that tests this value for
    // non-zero would read it as on.
    EXPECT_EQ(Stored(Constant::KEY_DAILY_CHECKIN_AUTO_ALERT), -1);
    EXPECT_FALSE(SignInButton("BtnAutoAlert/Tick")->activeSelf());
    Tap(SignInButton("BtnAutoAlert"));
    EXPECT_EQ(Stored(Constant::KEY_DAILY_CHECKIN_AUTO_ALERT), 1);
}

TEST(SignInLabel, IsTheStreakInThreeDigitsAndThePushFlag) {
    EXPECT_EQ(SignInController::CheckInLabel(4, false), "004_0");
    EXPECT_EQ(SignInController::CheckInLabel(27, true), "027_1");
    // The streak is capped at 999 so that the label keeps its three digits; smaller numbers are
    // padded with zeros, as 4 becomes 004.
    EXPECT_EQ(SignInController::CheckInLabel(1500, false), "999_0");
}

}  // namespace
