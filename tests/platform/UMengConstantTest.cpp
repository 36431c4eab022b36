/*
 * Checks which analytics events UMengConstant sends, and how often, using a recording
 * FakePlatform, a clock moved by hand and a temporary data folder. Calls travel through
 * PlatformUtil to the fake, and Take() empties its list so that each check sees only what is new.
 * An event that was sent is remembered in the store, usually as -1 under a key of its own, which
 * is why StartRun can imitate a restart: it renews the static state and keeps the folder. Load
 * times are measured from a start mark held in memory, so they do not survive such a restart.
 */
#include "platform/UMengConstant.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/store/Prefs.h"
#include "platform/PlatformUtil.h"
#include "profile/GameSettings.h"
#include "tests/platform/FakePlatform.h"
#include "tests/platform/TempDataDir.h"

namespace {

using Events = std::vector<std::string>;

class UMengConstantTest : public ::testing::Test {
protected:
    void SetUp() override { StartRun(); }
    void TearDown() override {
        // PlatformUtil owns the fake, so the raw pointer is not to be used after this. The clock
        // set in StartRun captures the fixture and must be dropped before the fixture is
        // destroyed.
        PlatformUtil::ResetForTests();
        UMengConstant::ResetForTests();
    }

    // A fresh run of the game on the same data folder: the store reopened, every static state new.
    void StartRun() {
        data.Reopen();
        UMengConstant::ResetForTests();
        UMengConstant::SetClockForTests([this] { return now; });
        // The raw pointer is taken before ownership moves away. Every StartRun installs a new
        // fake, so events recorded in the previous run no longer show up in Take().
        auto owned = std::make_unique<FakePlatform>();
        fake = owned.get();
        PlatformUtil::SetInstanceForTests(std::move(owned));
    }

    Events Take() { return std::exchange(fake->events, {}); }

    // Built before SetUp and destroyed after TearDown, so the folder is there for as long as a
    // test uses the store.
    TempDataDir data;
    FakePlatform* fake = nullptr;
    // The clock lambda reads this member at each call, so a change to it counts at once.
    double now = 1.7e9;  // seconds on the wall clock
};

TEST_F(UMengConstantTest, EachOnceOnlyEventIsSentTheFirstTimeOnlyUnderItsOwnFlag) {
    struct Case {
        std::function<void()> call;
        const char* key;
        Events events;
    };
    // The keys are spelled out because they do not always follow the function names:
    // CheckFirstCarPaintView uses is_first_color, and CheckFirstClickLoading uses
    // is_first_click_load. They are stored on the player's device, so renaming one would send its
    // event a second time.
    const Case cases[] = {
        {UMengConstant::CheckFirstLaunch, "is_first_launch", {"Step|10-Start", "Visit|Start"}},
        {UMengConstant::CheckFirstMainView, "is_first_main_view", {"Step|20-Idle"}},
        {UMengConstant::CheckFirstVisitMainView, "is_first_visit_main_view", {"Visit|Idle"}},
        {UMengConstant::CheckFirstSettingView, "is_first_setting_view", {"Visit|Setup"}},
        {UMengConstant::CheckFirstPersonalView, "is_first_personal_view", {"Visit|Person"}},
        {UMengConstant::CheckFirstServiceView, "is_first_service_view", {"Visit|Service"}},
        {UMengConstant::CheckFirstHelpView, "is_first_help_view", {"Visit|Help"}},
        {UMengConstant::CheckFirstAboutView, "is_first_about_view", {"Visit|About"}},
        {UMengConstant::CheckFirstRankView, "is_first_rank_view", {"Visit|Rank"}},
        {UMengConstant::CheckFirstFeedbackView, "is_first_feedback_view", {"Visit|Feedback"}},
        {UMengConstant::CheckFirstClickLevel, "is_first_click_level", {"Step|31-Level_Start"}},
        {UMengConstant::CheckFirstClickCar, "is_first_click_car", {"Step|41-Car_Start"}},
        {UMengConstant::CheckFirstClickLoading, "is_first_click_load", {"Step|51-Load_Start"}},
        {UMengConstant::CheckFirstGarageView, "is_first_garage_view", {"Visit|Garage"}},
        {UMengConstant::CheckFirstExamView, "is_first_exam_view", {"Visit|Exam"}},
        {UMengConstant::CheckFirstLevelView, "is_first_level_view", {"Visit|Level"}},
        {UMengConstant::CheckFirstCarUpView, "is_first_car_up_view", {"Visit|CarUp"}},
        {UMengConstant::CheckFirstCarPaintView, "is_first_color", {"Visit|CarColor"}},
        {UMengConstant::CheckFirstSwitch, "is_first_switch", {"Visit|Switch"}},
        {UMengConstant::CheckFirstClickStart, "is_first_click_start", {"Step|60-Race_Start"}},
        {UMengConstant::CheckFirstUseN2O, "is_first_use_n2o", {"Visit|N2OUse"}},
        {UMengConstant::CheckFirstSwitchControl, "is_first_switch_control", {"Visit|Control"}},
        {UMengConstant::CheckFirstSwitchView, "is_first_switch_view", {"Visit|View"}},
        {UMengConstant::CheckFirstPause, "is_first_pause", {"Visit|Pause"}},
        {UMengConstant::CheckFirstCheckin, "is_first_checkin", {"Visit|Checkin"}},
        {[] { UMengConstant::CheckFirstEndRace(20001); }, "is_first_end_race", {"Step|64-Run_End"}},
        {[] { UMengConstant::CheckPassEventFirstPlay(20063); }, "LEVEL_FIRST_INTO20063", {"Pass|20063_Play"}},
        {UMengConstant::CheckFirstDrift, "is_first_drift", {"Visit|Drift"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Earlier rows have already run in the same store, so a 0 here also shows that none of
        // them touched this row's flag.
        EXPECT_EQ(engine::Prefs::GetInt(c.key, 0), 0);
        c.call();
        EXPECT_EQ(Take(), c.events);
        EXPECT_EQ(engine::Prefs::GetInt(c.key, 0), -1);
        c.call();
        EXPECT_EQ(Take(), Events{});
    }
}

TEST_F(UMengConstantTest, FirstRunEventsStaySentAfterTheGameRestarts) {
    auto firstRun = [this] {
        UMengConstant::CheckFirstLaunch();
        UMengConstant::CheckFirstMainView();
        UMengConstant::CheckFirstDrift();
        UMengConstant::CheckPassEventFirstPass(20001, "03");
    };
    const Events expected = {"Step|10-Start", "Visit|Start",     "Step|20-Idle",
                             "Visit|Drift",   "Pass|20001_Pass", "Pass|20001_PASS_03"};
    // The first run happens in a process of its own, which ends; only the data folder outlives it.
    EXPECT_EXIT(
        {
            firstRun();
            std::exit(Take() == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The parent has sent none of these events itself. After the store is reopened, silence can
    // only come from the flags that the child process left in the folder.
    StartRun();
    firstRun();
    EXPECT_EQ(Take(), Events{});
}

TEST_F(UMengConstantTest, OpeningTheLevelMapTwiceSendsItsStepsOnceWithTheLoadTime) {
    UMengConstant::CheckFirstClickLevel();
    // 2.5 seconds after the mark set by CheckFirstClickLevel rounds to 02, the ending of the third
    // event.
    now += 2.5;
    UMengConstant::CheckFirstIntoLevel();
    UMengConstant::CheckFirstIntoLevel();
    EXPECT_EQ(Take(), (Events{"Step|31-Level_Start", "Step|32-Level_End", "Step|33-Level_02"}));
}

TEST_F(UMengConstantTest, LoadTimeIsWholeSecondsSinceTheLatestStartMark) {
    struct Case {
        double elapsed;
        const char* text;
    };
    // A tie goes to the even neighbour: 2.5 gives 02 but 3.5 gives 04. Other fractions go to the
    // nearest second, so 98.7 gives 99, and 100 is held at 99. A clock that moved back is not
    // raised to zero: -3 gives -03. The ties come before 7.2 in the list, while the running clock
    // value is still exact in a double.
    for (const Case& c : {Case{0, "00"}, Case{2.5, "02"}, Case{3.5, "04"}, Case{7.2, "07"}, Case{42, "42"},
                          Case{98.7, "99"}, Case{100, "99"}, Case{-3, "-03"}}) {
        SCOPED_TRACE(c.elapsed);
        // Moves the mark in every round although its event goes out only in the first, so the
        // elapsed times do not add up.
        UMengConstant::CheckFirstClickCar();
        now += c.elapsed;
        EXPECT_EQ(UMengConstant::GetLoadTime(), std::string(c.text));
    }
}

TEST_F(UMengConstantTest, WithNoStartMarkInThisRunTheLoadTimeIs99) {
    UMengConstant::CheckFirstIntoCar();
    EXPECT_EQ(Take(), (Events{"Step|42-Car_End", "Step|43-Car_99"}));
}

TEST_F(UMengConstantTest, AStartMarkMovesEvenWhenItsOwnEventWasSentBefore) {
    // Makes the Car_Start event count as sent, so the 06 below can only come from the time mark
    // having moved.
    engine::Prefs::SetInt("is_first_click_car", -1);
    UMengConstant::CheckFirstClickCar();
    now += 6;
    UMengConstant::CheckFirstIntoCar();
    EXPECT_EQ(Take(), (Events{"Step|42-Car_End", "Step|43-Car_06"}));

    UMengConstant::CheckFirstClickLoading();
    now += 11;
    UMengConstant::CheckFirstIntoLoading();
    // Sets a new mark, so the race time below is 1 second and not the 12 since loading began.
    UMengConstant::CheckFirstClickStart();
    now += 1;
    UMengConstant::CheckFirstClickStartRace();
    EXPECT_EQ(Take(), (Events{"Step|51-Load_Start", "Step|52-Load_End", "Step|53-Load_11", "Step|60-Race_Start",
                              "Step|61-Race_Into", "Step|62-Race_Into_01"}));
}

TEST_F(UMengConstantTest, TheTwoRaceStartFlagsAreIndependent) {
    // With -1 stored, Run_Start counts as sent and only the Play event remains. That one has a
    // single flag for all levels: 20001 uses it up and 20002 sends nothing.
    engine::Prefs::SetInt("is_first_into_race_after_animation", -1);
    UMengConstant::CheckFirstIntoRaceAfterAnim(20001);
    UMengConstant::CheckFirstIntoRaceAfterAnim(20002);
    EXPECT_EQ(Take(), Events{"Step|71-Play_20001"});

    // A stored 1 does not count as sent, so Run_Start goes out, while the Play event stays silent
    // because its own flag is already used.
    engine::Prefs::SetInt("is_first_into_race_after_animation", 1);
    UMengConstant::CheckFirstIntoRaceAfterAnim(20003);
    EXPECT_EQ(Take(), Events{"Step|63-Run_Start"});
}

TEST_F(UMengConstantTest, FirstPassOfALevelIsSentOncePerLevel) {
    UMengConstant::CheckPassEventFirstPass(20001, "03");
    // The flag depends on the level alone, so a different count for the same level adds nothing
    // and only 03 is reported.
    UMengConstant::CheckPassEventFirstPass(20001, "04");
    UMengConstant::CheckPassEventFirstPass(20002, "01");
    EXPECT_EQ(Take(), (Events{"Pass|20001_Pass", "Pass|20001_PASS_03", "Pass|20002_Pass", "Pass|20002_PASS_01"}));
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_FIRST_PASS_20001", 0), -1);
}

TEST_F(UMengConstantTest, ProfileChangesAreReportedOnlyWhenTheValueChanged) {
    GameSettings::SetAvatarIndex(0);
    // The argument is the old value, compared with the one now in the profile. Equal values send
    // nothing and leave the flag unset, so a later real change is still reported.
    UMengConstant::CheckFirstPersonalHeadChange(0);
    EXPECT_EQ(Take(), Events{});
    EXPECT_FALSE(engine::Prefs::HasKey("is_first_change_head"));
    GameSettings::SetAvatarIndex(3);
    UMengConstant::CheckFirstPersonalHeadChange(0);
    UMengConstant::CheckFirstPersonalHeadChange(0);
    EXPECT_EQ(Take(), Events{"Visit|Head"});

    GameSettings::SetHeroName("Racer");
    UMengConstant::CheckFirstPersonalNameChange("Racer");
    EXPECT_EQ(Take(), Events{});
    UMengConstant::CheckFirstPersonalNameChange("simulator2");
    EXPECT_EQ(Take(), Events{"Visit|Name"});

    // This one has no once-only flag: each call sends the index it is given.
    UMengConstant::CheckHeadChange(5);
    UMengConstant::CheckHeadChange(5);
    EXPECT_EQ(Take(), (Events{"Head|5", "Head|5"}));
}

TEST_F(UMengConstantTest, TheDriftFlagIsReadOnceWhenTheCatalogueIsFirstUsed) {
    engine::Prefs::SetInt("is_first_drift", -1);
    StartRun();
    UMengConstant::CheckFirstLaunch();  // first use: the drift flag is read now
    Take();
    // If the flag were read again at each call, the -1 would be gone by now; the silence below
    // comes from the value read at first use.
    engine::Prefs::SetInt("is_first_drift", 1);
    UMengConstant::CheckFirstDrift();
    EXPECT_EQ(Take(), Events{});
}

TEST_F(UMengConstantTest, FirstPassOfARaceUsesTheProfilesOwnFlag) {
    // The profile's flag reads -1 while absent; once stored 1 the events are not sent again.
    UMengConstant::CheckFirstPassRace(4, 3);
    UMengConstant::CheckFirstPassRace(4, 3);
    const auto events = Take();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(events.size(), 3u);
    // The level is padded to two digits, so 4 becomes 04, and the 3 stars end up in Star3.
    EXPECT_EQ(events[0], "Pass|04_Pass");
    EXPECT_EQ(events[1], "Pass|04_PASS_" + GameSettings::GetLevelPlayCountFormat(4));
    EXPECT_EQ(events[2], "Pass|04_Star3");
    EXPECT_EQ(GameSettings::GetLevelFirstPass(4), 1);
}

TEST(UMengConstantFps, FrameRatesFallIntoBuckets) {
    struct Case {
        float fps;
        int bucket;
    };
    // Bucket 3 starts at 16, since 15.9 still gives 2, and results stay within 2 to 8. Converting
    // 1e12, -1e12 or NaN straight to int is undefined in C++, so these rows fix their answers at
    // 8, 2 and 2.
    for (const Case& c : {Case{15.9f, 2}, Case{16.f, 3}, Case{11.f, 2}, Case{20.5f, 3}, Case{45.9f, 8}, Case{46.f, 8},
                          Case{60.f, 8}, Case{1e12f, 8}, Case{0.f, 2}, Case{-30.f, 2}, Case{-1e12f, 2},
                          Case{std::numeric_limits<float>::quiet_NaN(), 2}}) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(UMengConstant::ConvertFPS(c.fps), c.bucket);
    }
    // Each rate gets its own bucket, 15.9 giving 2 and 31 giving 6, joined by an underscore.
    EXPECT_EQ(UMengConstant::FormatFPS(15.9f, 31.f), "2_6");
}

}  // namespace
