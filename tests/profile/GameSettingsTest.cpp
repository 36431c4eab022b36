/*
 * Exercises the player's profile: static settings that are loaded once from the preference store,
 * changed through setters, and written back under fixed keys. The tests run on a fresh store with
 * a fake platform, which supplies the phone model and records pushed names, and a fake catalogue,
 * which lets a test look at the state in the middle of a load. Results are read twice where it
 * matters, from GameSettings and from a second store, because a value may be right in memory and
 * still not be saved. GameSettings is process-wide, so it is reset around each test.
 */
#include "profile/GameSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "engine/core/Log.h"
#include "profile/Constant.h"
#include "profile/services/CatalogueServices.h"
#include "profile/services/ProfilePlatform.h"

namespace {

using services::Registered;

// Stands in for the device. A missing model and an empty one are different answers from
// Sys_GetModel, which the nickname depends on, while GetPhoneModel turns both into "unknown".
struct FakePlatform : services::ProfilePlatform {
    std::optional<std::string> model = "simulator2";
    // Not owned, and used without a null check, so SetUp points it at the fixture's list before
    // the fake is registered.
    std::vector<std::string>* pushed = nullptr;
    std::optional<std::string> Sys_GetModel() override { return model; }
    std::string GetPhoneModel() override { return model && !model->empty() ? *model : "unknown"; }
    void Push_SetUserName(const std::string& name) override { pushed->push_back(name); }
};

// Gives a test a hook that runs at the moment the load starts the managers; without a hook the
// start does nothing.
struct FakeCatalogue : services::CatalogueServices {
    std::function<void()> onStart;
    void StartManagers() override {
        if (onStart) onStart();
    }
};

// Gives each test an empty store, unloaded settings and both fakes registered. Tests call LoadData
// themselves, so they can first put values into the store or change what the fakes answer.
class GameSettingsTest : public FreshStoreTest {
protected:
    void SetUp() override {
        FreshStoreTest::SetUp();
        GameSettings::ResetForTests();
        auto platform = std::make_unique<FakePlatform>();
        platform->pushed = &pushed;
        // The plain pointer is taken before the unique_ptr is moved into the registry, which owns
        // the fake from then on. Tests use it to change the model, and it is good only while the
        // fake stays registered.
        this->platform = platform.get();
        Registered<services::ProfilePlatform>::Register(std::move(platform));
        auto catalogue = std::make_unique<FakeCatalogue>();
        this->catalogue = catalogue.get();
        Registered<services::CatalogueServices>::Register(std::move(catalogue));
    }
    void TearDown() override {
        // Settings and fakes are static state too, so they are cleared here along with the store,
        // or the next test would start with this one's values.
        GameSettings::ResetForTests();
        Registered<services::ProfilePlatform>::ResetForTests();
        Registered<services::CatalogueServices>::ResetForTests();
        FreshStoreTest::TearDown();
    }
    // A new process on the same store: the profile read again from scratch.
    void Relaunch() {
        // Clears the loaded flag first, because LoadData does nothing on a profile that is already
        // loaded. The store is then reopened on the same folder, so what the getters return
        // afterwards has come from saved data and not from memory.
        GameSettings::ResetForTests();
        engine::Prefs::ResetForTests(folder);
        GameSettings::LoadData();
    }

    std::vector<std::string> pushed;
    FakePlatform* platform = nullptr;
    FakeCatalogue* catalogue = nullptr;
};

TEST_F(GameSettingsTest, AFreshProfileHoldsEveryDefault) {
    GameSettings::LoadData();
    const struct {
        const char* what;
        int got;
        int want;
    } ints[] = {
        {"coins", GameSettings::CountCoin(), 10000},
        {"n2o", GameSettings::CountN2O(), 5},
        {"daily alert", GameSettings::DailyCheckinAutoAlert(), 1},
        {"first game", GameSettings::IsFirstGame(), 1},
        {"control way", GameSettings::ControlWay(), 1},
        {"drive view", GameSettings::DriveView(), 1},
        {"music", GameSettings::MusicSwitch(), 1},
        {"sound", GameSettings::SoundSwitch(), 1},
        {"fluency", GameSettings::FluencySwitch(), 0},
        {"sign-ins", GameSettings::CountSignIn(), 0},
        {"sign-in streak", GameSettings::CountSigninContinue(), 0},
        {"medals", GameSettings::CountMedal(), 0},
        {"any level passed", GameSettings::AnyRaceLevelPassed(), -1},
        {"furthest level", GameSettings::MaxRaceLevelPassed(), 20001},
        {"level page", GameSettings::IndexLevelPage(), 0},
        {"level item", GameSettings::IndexLevelItem(), 0},
        {"exam page", GameSettings::IndexExamPage(), 0},
        {"car", GameSettings::IndexCarItem(), 0},
        {"avatar", GameSettings::AvatarIndex(), 0},
        {"sign-in days", GameSettings::LoginDayCount(), 28},
        {"user info written", GameSettings::HasPopup(), 0},
        {"rated", GameSettings::IsRated(), 0},
        {"protocol", GameSettings::ProtocolVer(), 1002},
    };
    // Some defaults are not zero for a reason a caller must know: -1 is the stored form of "no" or
    // "not yet", and the furthest level starts at 20001, which is a level id and not a count.
    for (const auto& c : ints) EXPECT_EQ(c.got, c.want) << c.what;
    const struct {
        const char* what;
        std::string got;
        const char* want;
    } texts[] = {
        {"nickname", GameSettings::HeroName(), "simulator2"},
        {"avatar picture", GameSettings::HeroHead(), "userHead01"},
        {"phone model", GameSettings::PhoneModel(), "simulator2"},
        {"first launch", GameSettings::FirstLaunchTime(), ""},
        {"launch", GameSettings::LaunchTime(), "01/01/2000 00:00:00"},
        {"sign-in time", GameSettings::SignInDataTime(), "01/01/2000 00:00:00"},
        {"new chapter", GameSettings::ChapterNew(), ""},
        {"real name", GameSettings::RealName(), ""},
        {"phone number", GameSettings::PhoneNumber(), ""},
    };
    // The nickname and the phone model are not fixed defaults: both come from the fake platform's
    // model. The empty first launch time means that none has been recorded.
    for (const auto& c : texts) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_TRUE(GameSettings::isLoaded);
    EXPECT_FALSE(GameSettings::GravitySensorEnable());
}

TEST_F(GameSettingsTest, TheLoadStoresOnlyTheNicknameAndTellsThePushService) {
    GameSettings::LoadData();
    auto disk = OpenSecondStore();
    // The nickname is the exception because it is made from the device model during the load.
    // Every other default is only held in memory, so a key in the store means that something
    // really set it.
    EXPECT_EQ(disk->GetString("hero_name"), "simulator2");
    EXPECT_EQ(pushed, std::vector<std::string>{"simulator2"});
    for (const char* key : {"daily_checkin_auto_alert",
                            "is_first_game",
                            "control_way",
                            "drive_view",
                            "music_switch",
                            "sound_switch",
                            "fluency_switch",
                            "hero_head",
                            "count_coin",
                            "count_n2o",
                            "phone_model",
                            "first_launch_time",
                            "launch_time",
                            "signin_date_time",
                            "count_signin",
                            "count_signin_continue",
                            "count_medal",
                            "any_race_level_passed",
                            "max_race_level_passed",
                            "index_level_page",
                            "index_level_item",
                            "index_exam_item",
                            "chapter_new",
                            "index_car_item",
                            "avatar_index",
                            "login_day_count",
                            "hero_real_name",
                            "hero_phone_number",
                            "hero_has_write",
                            "is_rated"}) {
        // A load that wrote its defaults back would show up here as a key that exists, even with
        // the right value.
        EXPECT_FALSE(disk->HasKey(key)) << key;
    }
}

TEST_F(GameSettingsTest, ASecondLoadInTheSameRunDoesNothing) {
    GameSettings::LoadData();
    // Changes the store behind the back of GameSettings. If the second load read the keys again,
    // the coins would become 77 and the name Changed; a single pushed name shows that the push
    // service is not told twice either.
    engine::Prefs::SetString("count_coin", "77");
    engine::Prefs::SetString("hero_name", "Changed");
    GameSettings::LoadData();
    EXPECT_EQ(GameSettings::CountCoin(), 10000);
    EXPECT_EQ(GameSettings::HeroName(), "simulator2");
    EXPECT_EQ(pushed.size(), 1u);
}

TEST_F(GameSettingsTest, TheCatalogueStartsAfterTheKeysAreReadAndBeforeTheProfileCountsAsLoaded) {
    // Must differ from the default of 0, or the hook could not tell a key that was read from one
    // that was not.
    engine::Prefs::SetInt("index_car_item", 4);
    int calls = 0;
    // Runs inside LoadData. Managers may therefore use the settings already read, but must not
    // wait for isLoaded, which is set only after they have started.
    catalogue->onStart = [&] {
        ++calls;
        EXPECT_EQ(GameSettings::IndexCarItem(), 4);
        EXPECT_FALSE(GameSettings::isLoaded);
    };
    GameSettings::LoadData();
    GameSettings::LoadData();
    // The hook's own checks would pass unnoticed if it never ran, so the count proves that it ran,
    // and that the second load did not start the managers again.
    EXPECT_EQ(calls, 1);
}

TEST_F(GameSettingsTest, TheFirstNicknameFollowsWhatTheDeviceGives) {
    const struct {
        std::optional<std::string> model;
        const char* nickname;
        const char* phoneModel;
    } cases[] = {
        {std::nullopt, "Hero", "unknown"},  // a device that tells nothing
        {std::string(), "", "unknown"},     // an empty model is taken as given
        {std::string("Galaxy S24 Ultra 5G+"), "Galaxy S24 Ultra 5G+", "Galaxy S24 Ultra 5G+"},  // 20: as given
        // Longer: the nickname is cut to the 20 characters the server takes; the phone model stays whole.
        {std::string("Pixel 7 Pro Max Ultra"), "Pixel 7 Pro Max Ultr", "Pixel 7 Pro Max Ultra"},
        // Cut by characters, never inside one: 22 three-byte characters become 20 of them.
        {std::string("华为华为华为华为华为华为华为华为华为华为华为"), "华为华为华为华为华为华为华为华为华为华为",
         "华为华为华为华为华为华为华为华为华为华为华为"},
    };
    for (const auto& c : cases) {
        // Only the base class's store is renewed, by calling its steps directly. A nickname saved
        // by the previous case would win over the model, while the registered fakes have to stay,
        // since platform still points to one of them.
        FreshStoreTest::TearDown();
        FreshStoreTest::SetUp();
        platform->model = c.model;
        GameSettings::ResetForTests();
        GameSettings::LoadData();
        // The limit counts characters, not bytes. Twenty three-byte characters are 60 bytes and
        // all stay; a cut at 20 bytes would leave six characters and two stray bytes of the
        // seventh.
        EXPECT_EQ(GameSettings::HeroName(), c.nickname);
        EXPECT_EQ(GameSettings::PhoneModel(), c.phoneModel);
        EXPECT_EQ(OpenSecondStore()->GetString("hero_name", "?"), c.nickname);
    }
}

TEST_F(GameSettingsTest, AStoredNicknameWinsOverTheDeviceModel) {
    engine::Prefs::SetString("hero_name", "Speedy");
    GameSettings::LoadData();
    EXPECT_EQ(GameSettings::HeroName(), "Speedy");
    // The push service is told the name in use, also when it came from the store, and never sees
    // the device model here.
    EXPECT_EQ(pushed, std::vector<std::string>{"Speedy"});
}

TEST_F(GameSettingsTest, EverySetterStoresItsKeyAtOnce) {
    GameSettings::LoadData();
    // Each setter is wrapped in a function so that it runs in the loop, right before its own key
    // is checked. A setter that wrote to the wrong key would then fail on its own line.
    const struct {
        const char* key;
        std::function<void()> set;
        int value;
    } ints[] = {
        {"daily_checkin_auto_alert", [] { GameSettings::SetDailyCheckinAutoAlert(-1); }, -1},
        {"is_first_game", [] { GameSettings::SetIsFirstGame(-1); }, -1},
        {"control_way", [] { GameSettings::SetControlWay(0); }, 0},
        {"drive_view", [] { GameSettings::SetDriveView(0); }, 0},
        {"music_switch", [] { GameSettings::SetMusicSwitch(0); }, 0},
        {"sound_switch", [] { GameSettings::SetSoundSwitch(0); }, 0},
        {"fluency_switch", [] { GameSettings::SetFluencySwitch(1); }, 1},
        {"hero_has_write", [] { GameSettings::SetHasPopup(1); }, 1},
        {"avatar_index", [] { GameSettings::SetAvatarIndex(3); }, 3},
        {"login_day_count", [] { GameSettings::SetLoginDayCount(27); }, 27},
        {"count_signin", [] { GameSettings::SetCountSignIn(2); }, 2},
        {"count_signin_continue", [] { GameSettings::SetCountSigninContinue(2); }, 2},
        {"count_medal", [] { GameSettings::SetCountMedal(4); }, 4},
        {"index_level_page", [] { GameSettings::SetIndexLevelPage(6); }, 6},
        {"index_exam_item", [] { GameSettings::SetIndexExamPage(5); }, 5},
        {"index_level_item", [] { GameSettings::SetIndexLevelItem(2); }, 2},
        {"index_car_item", [] { GameSettings::SetIndexCarItem(7); }, 7},
        {"any_race_level_passed", [] { GameSettings::SetAnyRaceLevelPassed(1); }, 1},
        {"max_race_level_passed", [] { GameSettings::SetMaxRaceLevelPassed(20013); }, 20013},
        {"main_car_id", [] { GameSettings::SetMainCarId(9); }, 9},
        {"is_rated", [] { GameSettings::SetIsRated(1); }, 1},
    };
    // Both balances are stored as text although their setters take integers, so reading them needs
    // a conversion that can fail.
    const struct {
        const char* key;
        std::function<void()> set;
        const char* value;
    } texts[] = {
        {"count_coin", [] { GameSettings::SetCountCoin(1234); }, "1234"},
        {"count_n2o", [] { GameSettings::SetCountN2O(-3); }, "-3"},
        {"hero_name", [] { GameSettings::SetHeroName("Ace"); }, "Ace"},
        {"hero_real_name", [] { GameSettings::SetRealName("Li Lei"); }, "Li Lei"},
        {"hero_phone_number", [] { GameSettings::SetPhoneNumber(""); }, ""},
        {"hero_head", [] { GameSettings::SetHeroHead("userHead04"); }, "userHead04"},
        {"phone_model", [] { GameSettings::SetPhoneModel("X1"); }, "X1"},
        {"first_launch_time", [] { GameSettings::SetFirstLaunchTime("63900000000"); }, "63900000000"},
        {"launch_time", [] { GameSettings::SetLaunchTime("02/02/2020 10:00:00"); }, "02/02/2020 10:00:00"},
        {"signin_date_time", [] { GameSettings::SetSignInDataTime("03/03/2021 08:00:00"); }, "03/03/2021 08:00:00"},
        {"chapter_new", [] { GameSettings::SetChapterNew("3"); }, "3"},
    };
    // Opened once, before any setter runs, so each later read has to find a value that was saved
    // at once and not at some later flush.
    auto disk = OpenSecondStore();
    for (const auto& c : ints) {
        c.set();
        // The fallback 12345 is not an expected value in the table, so a missing key cannot pass
        // as a stored one.
        EXPECT_EQ(disk->GetInt(c.key, 12345), c.value) << c.key;
    }
    for (const auto& c : texts) {
        c.set();
        // Needed for the phone number, which is set to an empty string: the key must exist with
        // empty text, which is not the same as having no key.
        EXPECT_TRUE(disk->HasKey(c.key)) << c.key;
        EXPECT_EQ(disk->GetString(c.key, "?"), c.value) << c.key;
    }
    // Setting the nickname also tells the push service. The list already holds the name from the
    // load, so the new one is looked for at the end.
    EXPECT_EQ(pushed.back(), "Ace");

    // And a new run reads back what was set.
    Relaunch();
    EXPECT_EQ(GameSettings::CountCoin(), 1234);
    EXPECT_EQ(GameSettings::IndexCarItem(), 7);
    EXPECT_EQ(GameSettings::ChapterNew(), "3");
    EXPECT_EQ(GameSettings::MainCarId(), 0);  // never loaded
}

TEST_F(GameSettingsTest, BalancesMoveWithinTheirRules) {
    GameSettings::LoadData();
    auto disk = OpenSecondStore();

    // A subtraction succeeds when the balance covers the count, with equality allowed: 10000 from
    // 10000 leaves 0, and taking 0 from 0 also succeeds.
    EXPECT_TRUE(GameSettings::SubCountCoin(10000));  // all of it
    EXPECT_EQ(GameSettings::CountCoin(), 0);
    EXPECT_TRUE(GameSettings::SubCountCoin(0));

    GameSettings::SetCountCoin(100);
    EXPECT_FALSE(GameSettings::SubCountCoin(101));  // one short: nothing changes
    EXPECT_EQ(disk->GetString("count_coin"), "100");

    GameSettings::AddCountCoin(-150);  // a negative count lowers the balance, below zero if need be
    EXPECT_EQ(GameSettings::CountCoin(), -50);
    EXPECT_EQ(disk->GetString("count_coin"), "-50");

    // Starts from the default of 5: taking 5 leaves 0, taking 1 more is refused, and adding 2
    // gives the stored "2".
    EXPECT_TRUE(GameSettings::SubCountN2O(5));
    EXPECT_FALSE(GameSettings::SubCountN2O(1));
    GameSettings::AddCountN2O(2);
    EXPECT_EQ(disk->GetString("count_n2o"), "2");
}

TEST_F(GameSettingsTest, SumsAreHeldToTheIntRangeInsteadOfWrapping) {
    GameSettings::LoadData();
    // INT_MAX - 5 plus 10 would pass the limit by 5 and is held at INT_MAX. Subtracting -1 is an
    // addition, so it can overflow at the top as well. In the last row INT_MIN - INT_MIN is
    // exactly 0, although INT_MIN has no positive counterpart as an int, so a subtraction done by
    // negating the count and adding it would go wrong.
    const struct {
        int start;
        std::function<void()> change;
        std::function<int()> read;
        int want;
    } cases[] = {
        {INT_MAX - 5, [] { GameSettings::AddCountCoin(10); }, GameSettings::CountCoin, INT_MAX},
        {INT_MIN + 5, [] { GameSettings::AddCountCoin(-10); }, GameSettings::CountCoin, INT_MIN},
        {INT_MAX, [] { EXPECT_TRUE(GameSettings::SubCountCoin(-1)); }, GameSettings::CountCoin, INT_MAX},
        {INT_MAX - 1, [] { GameSettings::AddCountN2O(INT_MAX); }, GameSettings::CountN2O, INT_MAX},
        {INT_MIN, [] { EXPECT_TRUE(GameSettings::SubCountN2O(INT_MIN)); }, GameSettings::CountN2O, 0},
    };
    for (const auto& c : cases) {
        // Both balances get the start value, so a row may change either one without saying which.
        GameSettings::SetCountCoin(c.start);
        GameSettings::SetCountN2O(c.start);
        c.change();
        EXPECT_EQ(c.read(), c.want) << c.start;
    }
}

TEST_F(GameSettingsTest, AStoredBalanceThatIsNotANumberReadsAsZeroAndStaysInTheStore) {
    // Text after the digits spoils the whole value, so "12abc" is not read as 12. The long number
    // is all digits but does not fit an int, and counts as bad too.
    for (const char* bad : {"lots", "12abc", "99999999999", ""}) {
        engine::Prefs::SetString("count_coin", bad);
        GameSettings::ResetForTests();
        GameSettings::LoadData();
        // Opened after the load, so the single line expected below belongs to the two reads and to
        // nothing the load may have logged.
        engine::LogCapture log;
        EXPECT_EQ(GameSettings::CountCoin(), 0) << bad;
        EXPECT_EQ(GameSettings::CountCoin(), 0) << bad;
        EXPECT_EQ(log.Lines().size(), 1u) << bad;  // once, not on every read
        // Reading must not repair the store: the bad text stays until a change to the balance
        // replaces it.
        EXPECT_EQ(OpenSecondStore()->GetString("count_coin", "?"), bad);
    }
    GameSettings::AddCountCoin(30);  // the next change starts again from 0
    EXPECT_EQ(OpenSecondStore()->GetString("count_coin"), "30");
}

TEST_F(GameSettingsTest, TiltTurnsIntoButtonsUntilTheAccelerometerIsSeen) {
    // Way 0 is tilt and way 1 is buttons. The value goes straight into the store, as if an earlier
    // run had chosen tilt.
    engine::Prefs::SetInt("control_way", 0);
    GameSettings::LoadData();
    EXPECT_EQ(GameSettings::ControlWay(), 1);
    // The switch to buttons is saved as well, so the earlier choice of tilt is gone from the store
    // and has to be made again.
    EXPECT_EQ(OpenSecondStore()->GetInt("control_way", -9), 1);

    // The sensor flag starts false after a reset and is not a stored setting in these tests; once
    // it is true, way 0 is kept both in memory and in the store.
    GameSettings::SetGravitySensorEnable(true);
    GameSettings::SetControlWay(0);
    EXPECT_EQ(GameSettings::ControlWay(), 0);
    EXPECT_EQ(OpenSecondStore()->GetInt("control_way", -9), 0);
}

TEST_F(GameSettingsTest, PagesWrapAround) {
    GameSettings::LoadData();
    // Pages run from 0 to 8, so a step up from 8 lands on 0 and a step down from 0 lands on 8. The
    // step from 3 to 4 shows that the wrap happens only at the ends.
    const struct {
        const char* what;
        int start;
        std::function<void()> step;
        std::function<int()> page;
        int want;
    } cases[] = {
        {"level up from 8", 8, GameSettings::AddIndexLevelPage, GameSettings::IndexLevelPage, 0},
        {"level down from 0", 0, GameSettings::SubIndexLevelPage, GameSettings::IndexLevelPage, 8},
        {"level up from 3", 3, GameSettings::AddIndexLevelPage, GameSettings::IndexLevelPage, 4},
        {"exam up from 8", 8, GameSettings::AddIndexExamPage, GameSettings::IndexExamPage, 0},
        {"exam down from 0", 0, GameSettings::SubIndexExamPage, GameSettings::IndexExamPage, 8},
    };
    for (const auto& c : cases) {
        // Sets both page numbers, so each row starts from its own value whichever page it steps.
        GameSettings::SetIndexLevelPage(c.start);
        GameSettings::SetIndexExamPage(c.start);
        c.step();
        EXPECT_EQ(c.page(), c.want) << c.what;
    }
    // Both level page names share one key.
    GameSettings::SetIndexNormalLevelPage(5);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 5);
    EXPECT_EQ(OpenSecondStore()->GetInt("index_level_page"), 5);
}

TEST_F(GameSettingsTest, FirstTimeFlagsReadOneUntilDoneThenMinusOne) {
    GameSettings::LoadData();
    // These flags use 1 for true and -1 for false, so testing one as a C++ condition is wrong: -1
    // counts as true there.
    EXPECT_EQ(GameSettings::IsFirstGame(), Constant::TRUE);
    GameSettings::SetIsFirstGame(Constant::FALSE);
    Relaunch();
    EXPECT_EQ(GameSettings::IsFirstGame(), Constant::FALSE);

    // Nothing has been stored for level 12 yet, and a flag without a stored value reads as true.
    EXPECT_TRUE(GameSettings::GetLevelNewUnlock(12));
    GameSettings::SetLevelNewUnlock(12, Constant::FALSE);
    EXPECT_FALSE(GameSettings::GetLevelNewUnlock(12));
    GameSettings::SetLevelNewUnlock(12, 7);  // anything but TRUE stores FALSE
    EXPECT_EQ(OpenSecondStore()->GetInt(Constant::GetKeyLevelNewUnlock(12)), -1);
    GameSettings::SetLevelNewUnlock(12, Constant::TRUE);
    EXPECT_TRUE(GameSettings::GetLevelNewUnlock(12));

    // The same default holds for the other flags kept per id: a level nobody has touched is both
    // new and locked, and its chapter is locked.
    EXPECT_TRUE(GameSettings::GetLevelNew(3));
    EXPECT_TRUE(GameSettings::GetLevelLocked(3));
    EXPECT_TRUE(GameSettings::GetChapterLocked(1));
    engine::Prefs::SetInt(Constant::GetKeyChapterLocked(1), 0);  // only -1 reads as false
    EXPECT_TRUE(GameSettings::GetChapterLocked(1));

    GameSettings::UnlockCar(2);
    EXPECT_EQ(OpenSecondStore()->GetInt("CAR_LOCKED_2"), -1);
    // No value is stored for paint 40, so the answer is the fallback passed in, and the caller
    // decides whether an unknown paint is locked.
    EXPECT_FALSE(GameSettings::GetPaintLocked(40, false));
    EXPECT_TRUE(GameSettings::GetPaintLocked(40, true));

    // Works the other way round from the flags above: it returns the number itself and starts at
    // -1, so a level counts as not passed until 1 is stored.
    EXPECT_EQ(GameSettings::GetLevelFirstPass(20001), -1);
    GameSettings::SetLevelFirstPass(20001, Constant::TRUE);
    EXPECT_EQ(OpenSecondStore()->GetInt("LEVEL_FIRST_PASS_20001"), 1);
}

TEST_F(GameSettingsTest, PlayCountsAreBucketedForTheirText) {
    // The counts sit on both sides of each step: 5 and 6, 10 and 11, 30 and 31. Counts 0 and 5
    // show their own value padded to two digits, the next steps show 10 and 20, and from 31 the
    // text stays at 30.
    const struct {
        int count;
        const char* text;
    } cases[] = {{0, "00"}, {5, "05"}, {6, "10"}, {10, "10"}, {11, "20"}, {30, "20"}, {31, "30"}, {500, "30"}};
    for (const auto& c : cases) {
        GameSettings::SetLevelPlayCount(20002, c.count);
        EXPECT_EQ(GameSettings::GetLevelPlayCountFormat(20002), c.text) << c.count;
    }
    // The last row left the count at 500, so one more makes 501: the bucketed text does not affect
    // the number that is stored.
    GameSettings::AddLevelPlayCount(20002);
    EXPECT_EQ(GameSettings::GetLevelPlayCount(20002), 501);
}

TEST_F(GameSettingsTest, ANewUserIsOneWhoseFirstLaunchIsMoreThanADayAgo) {
    // First launch times are kept as text holding seconds since year one, not as a date like the
    // other launch time. Two days back is 172800 seconds, beyond the limit of 86400, and 60
    // seconds is far below it, so the time that passes while the test runs cannot change either
    // answer.
    const auto now = GameSettings::NowSecondsSinceYearOne();
    GameSettings::SetFirstLaunchTime(std::to_string(now - 2 * 86400));
    EXPECT_TRUE(GameSettings::IsNewUser());
    GameSettings::SetFirstLaunchTime(std::to_string(now - 60));
    EXPECT_FALSE(GameSettings::IsNewUser());
    // With no recorded first launch there is no age to compare, and the answer is false.
    GameSettings::SetFirstLaunchTime("");
    EXPECT_FALSE(GameSettings::IsNewUser());
}

}  // namespace
