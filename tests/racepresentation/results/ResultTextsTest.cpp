// What the result screen writes for the kinds of race, and the order and timing of its reveal.
#include "racepresentation/results/ResultTexts.h"

#include <gtest/gtest.h>

#include "profile/text/i18n.h"
#include "racepresentation/results/NewResultView.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace ringroad::results;

// The expected strings are English and no test here picks a language, so they rest on the one
// ResetForTests leaves. Resetting before each test also keeps a language chosen by another test
// from leaking in.
class ResultTextsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        i18n::ResetForTests();
    }
};

// Times are in seconds. A negative priorRecord means there is no earlier record to compare with.
// firstPass is left false, and tests that need it set it afterwards.
Report Won(float total, float priorRecord, int stars = 3) {
    Report r;
    r.outcome = {true, stars, false};
    r.total = total;
    r.priorRecord = priorRecord;
    return r;
}

// The outcome and the prior record keep the defaults of Report. A total of -1 stands for a race
// that was not finished.
Report Lost(float total) {
    Report r;
    r.total = total;
    return r;
}

TEST_F(ResultTextsTest, AOneLapRaceHidesTheOtherLapsAndMovesTheTotalUpAThreeLapRaceKeepsItInPlace) {
    ScreenData one;
    one.circles = 1;
    one.laps[0] = {61.25f, 2, 1};
    ScreenTexts t = BuildTexts(one, Won(61.25f, -1.f), 1);
    EXPECT_TRUE(t.laps[0].shown);
    EXPECT_FALSE(t.laps[1].shown);
    EXPECT_FALSE(t.laps[2].shown);
    // Rows count from zero, so the total sits directly under the single lap in row 0.
    EXPECT_EQ(t.totalRow, 1);
    EXPECT_EQ(t.laps[0].name, "Lap 1");
    // 61.25 seconds is one minute and 1.25 seconds; minutes and seconds are padded to two digits.
    EXPECT_EQ(t.laps[0].time, "01:01.25");
    // The two numbers are the second and third values of the LapData above, in that order.
    EXPECT_EQ(t.laps[0].detail, "Super N2O userd 2, Crash 1");
    EXPECT_EQ(t.totalTime, "01:01.25");
    EXPECT_FALSE(t.recordShown);  // no record to compare with
    EXPECT_EQ(t.title, "[FFFF00]No.1 01:01.25[-]");

    ScreenData three;
    three.circles = 3;
    three.laps = {LapData{30.f}, LapData{30.f}, LapData{30.f}};
    t = BuildTexts(three, Won(90.f, 92.5f), 2);
    EXPECT_EQ(t.totalRow, 3);
    EXPECT_TRUE(t.recordShown);
    // The record of 92.5 s is written as 01:32.50, and 92.5 - 90 = 2.50 s is the gain, in green.
    EXPECT_EQ(t.totalRecord, "To the record(01:32.50)Faster[00FF00]2.50[-]");
}

TEST_F(ResultTextsTest, AnEliminationLostAfterTheFirstLapShowsOutForTheRest) {
    ScreenData d;
    d.modeId = kModeElimination;
    d.circles = 3;
    // Laps 2 and 3 keep their default data; together with the unfinished total this is what turns
    // them into OUT.
    d.laps[0] = {40.f};
    d.racers = {{false, "Ann", "Car A", 120.f, true, ""},
                {false, "Bo", "Car B", 121.f, true, ""},
                {true, "Me", "Car C", -1.f, false, ""}};
    const ScreenTexts t = BuildTexts(d, Lost(-1.f), 3);
    EXPECT_EQ(t.laps[0].time, "00:40.00");
    EXPECT_EQ(t.laps[1].time, "OUT");
    EXPECT_EQ(t.laps[2].time, "OUT");
    EXPECT_EQ(t.totalTime, "OUT");
    EXPECT_FALSE(t.recordShown);
    EXPECT_EQ(t.racers[1].time, "02:01.00");
    // Opponents' rows stay plain, while the player's name and time are each wrapped in the yellow
    // tag, even when the time is OUT.
    EXPECT_EQ(t.racers[2].time, "[FFFF00]OUT[-]");
    EXPECT_EQ(t.racers[2].name, "[FFFF00]Me[-]");
    EXPECT_EQ(t.racers[0].name, "Ann");
    // The table has more slots than racers here; the unused ones must be hidden.
    EXPECT_FALSE(t.racers[3].shown);
}

TEST_F(ResultTextsTest, ATimeRaceShowsEachStarLimitAheadInGreenOrBehindInRed) {
    ScreenData d;
    d.modeId = kModeTime;
    d.circles = 2;
    // The laps add up to the 80.5 s total passed to Won below.
    d.laps = {LapData{40.f}, LapData{40.5f}};
    d.timeLimits = {79.08f, 81.58f, 84.88f};
    const ScreenTexts t = BuildTexts(d, Won(80.5f, -1.f, 2), 1);
    ASSERT_TRUE(t.limitsShown);
    // The difference is the limit minus the total: 79.08 - 80.5 = -1.42 is missed and red, while
    // 81.58 - 80.5 = +1.08 and 84.88 - 80.5 = +4.38 are met and green.
    EXPECT_EQ(t.limits[0], "3Star(s) Result        01:19.08      [FF0000]-00:01.42[-]");
    EXPECT_EQ(t.limits[1], "2Star(s) Result        01:21.58      [00FF00]+00:01.08[-]");
    EXPECT_EQ(t.limits[2], "1Star(s) Result        01:24.88      [00FF00]+00:04.38[-]");

    ScreenData out = d;
    // A lap time of zero marks a lap that was not completed. In a time race it reads as Timeout,
    // where the elimination above writes OUT.
    out.laps[1] = {0.f};
    const ScreenTexts timedOut = BuildTexts(out, Lost(-1.f), 4);
    EXPECT_EQ(timedOut.laps[1].time, "Timeout ");
    EXPECT_EQ(timedOut.totalTime, "Timeout ");
    // Without a finished total there is no difference to show, so the word takes its place after
    // the limit. The trailing space is part of the text.
    EXPECT_EQ(timedOut.limits[0], "3Star(s) Result        01:19.08      Timeout ");
}

TEST_F(ResultTextsTest, ALossSuggestsAnUpgradeThenABetterCarThenNitro) {
    // The first row offers both an upgrade and a better car, which proves that the upgrade comes
    // first. Only when neither is offered does the line fall back to nitro, whose action is Retry.
    struct Case {
        CarAdvice advice;
        std::string line;
        SuggestionAction action;
    } cases[] = {
        {{true, "Falcon", true, "Hawk", 3}, "[FFFF00]Upgrade [-][FF0000]Falcon[-]", SuggestionAction::Upgrade},
        {{false, "Falcon", true, "Hawk", 3}, "[FFFF00]Drive [-][FF0000]Hawk[-]", SuggestionAction::BetterCar},
        {{false, "Falcon", false, "", -1}, "[FFFF00]Use N2O[-]", SuggestionAction::Retry},
    };
    for (const auto& c : cases) {
        ScreenData d;
        d.laps[0] = {70.f};
        d.advice = c.advice;
        const ScreenTexts t = BuildTexts(d, Lost(70.f), 5);
        EXPECT_EQ(t.suggestion, c.line);
        EXPECT_EQ(t.action, c.action);
    }
    ScreenData d;
    d.laps[0] = {70.f};
    d.advice = cases[0].advice;
    // The same advice that gave Upgrade after a loss must give no action after a win.
    EXPECT_EQ(BuildTexts(d, Won(70.f, -1.f), 1).action, SuggestionAction::None);
}

TEST_F(ResultTextsTest, ColourTagsAreStrippedOnlyWhereThereAreSome) {
    // A tag is exactly six hex digits in brackets, in either letter case, or the closing [-]. Five
    // digits or ordinary words in brackets stay as text, and a lone bracket at the very end must
    // be kept without reading past the string.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"[FFFF00]Use N2O[-]", "Use N2O"},
        {"plain [text] stays", "plain [text] stays"},
        {"[12345]short", "[12345]short"},
        {"a[00ff00]b[-]c[", "abc["},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StripColourTags(c.in), c.out) << c.in;
}

TEST_F(ResultTextsTest, TheRevealShowsEachStarHalfASecondApartThenTheTablesAndButtonsASecondApart) {
    // The tables start half a second after the last star, or after the panel if there is none:
    // three stars give 4 x 0.5 = 2 s for the left table, no stars give 0.5 s. The right table and
    // the buttons follow at one-second steps.
    struct Case {
        int stars;
        std::vector<std::pair<float, RevealStep>> expected;
    } cases[] = {
        {3,
         {{0.f, RevealStep::Panel},
          {0.5f, RevealStep::Star1},
          {1.f, RevealStep::Star2},
          {1.5f, RevealStep::Star3},
          {2.f, RevealStep::Left},
          {3.f, RevealStep::Right},
          {4.f, RevealStep::Buttons}}},
        {0,
         {{0.f, RevealStep::Panel}, {0.5f, RevealStep::Left}, {1.5f, RevealStep::Right}, {2.5f, RevealStep::Buttons}}},
    };
    for (const auto& c : cases) {
        const auto s = RevealSchedule(c.stars);
        // The loop below indexes the expected list by the schedule's length, so a mismatch has to
        // stop the test here.
        ASSERT_EQ(s.size(), c.expected.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_FLOAT_EQ(s[i].at, c.expected[i].first);
            EXPECT_EQ(s[i].step, c.expected[i].second);
        }
    }
}

}  // namespace

namespace {

// Three grades and chapters, the second chapter still locked before the race paid.
GradeData Grades(int skillPoints) {
    // Ten grades, numbered 0 to 9: grade i starts at i * 100 skill points and carries a nitro
    // bonus of 10 + i, so the numbers in the expected lines can be worked out from the index.
    GradeData g;
    for (int i = 0; i < 10; ++i)
        g.grades.push_back({"Grade" + std::to_string(i), i * 100, 10 + i, "medal_0" + std::to_string(i + 1),
                            "large" + std::to_string(i), "fore" + std::to_string(i)});
    // Nine chapters, 0 to 8, of which 0 and 1 are already open. A grade-up line therefore names a
    // chapter only from Chapter2 on.
    for (int i = 0; i < 9; ++i) g.chapters.push_back({"Chapter" + std::to_string(i), i >= 2});
    g.skillPoints = skillPoints;
    return g;
}

// The grades before and after are indices into the table built by Grades. An ordinary race leaves
// the exam arguments at their defaults.
Report Graded(int before, int after, bool exam = false, int examNumber = 0) {
    Report r = Won(60.f, -1.f);
    r.gradeBefore = before;
    r.gradeAfter = after;
    r.exam = exam;
    r.examNumber = examNumber;
    return r;
}

}  // namespace

TEST_F(ResultTextsTest, TheRewardPanelsGradeLinesFollowTheGradeBeforeAndAfterTheRace) {
    // An ordinary race that keeps its grade looks ahead to the next one: at grade 1 with 160
    // points the line gives Chapter2 and +12, and the hint the 200 - 160 = 40 points missing. A
    // raised grade describes the one just reached. An exam goes by its own number instead, so exam
    // 3 shows badge large3 even to a player holding grade 5.
    struct Case {
        const char* name;
        Report report;
        int skillPoints;
        std::vector<std::string> levelUp;  // fragments, in order; empty: no line at all
        std::vector<std::string> hint;     // of the badge hint, or of the exam line
        bool shown;
        std::string badge;
    };
    const Case cases[] = {
        {"a win that keeps the grade names the next one and what is missing",
         Graded(1, 1),
         160,
         {"Chapter2", "unlocked", "+12"},
         {"Grade2", "40"},
         false,
         "large1"},
        {"a win that raises the grade says so and shows the new badge",
         Graded(1, 2),
         230,
         {"Chapter2", "unlocked", "+12"},
         {"230", "Grade2"},
         true,
         "large2"},
        {"an open chapter leaves only the nitro bonus", Graded(0, 0), 50, {"+11"}, {"Grade1", "50"}, false, "large0"},
        {"past the eighth grade there is no grade-up line", Graded(8, 8), 850, {}, {"Grade9", "50"}, false, "large8"},
        {"at the top grade the hint gives the skill points", Graded(9, 9), 990, {}, {"990"}, false, "large9"},
        {"an exam that raises the grade gives its threshold and name",
         Graded(0, 3, true, 3),
         300,
         {"Chapter3", "unlocked", "+13"},
         {"300", "Grade3"},
         true,
         "large3"},
        {"an exam below the grade held pays no prize",
         Graded(5, 5, true, 3),
         520,
         {"Chapter3", "+13"},
         {i18n::GetString(113)},
         false,
         "large3"},
    };
    for (const Case& c : cases) {
        ScreenData d;
        d.grades = Grades(c.skillPoints);
        const ScreenTexts t = BuildTexts(d, c.report, 1);
        // With no fragments the search below would check nothing, so the absence of the line needs
        // its own test.
        if (c.levelUp.empty()) {
            EXPECT_EQ(t.levelUp, "") << c.name;
        }
        std::size_t at = 0;
        for (const std::string& part : c.levelUp) {
            // The search goes on from the previous match, so the fragments must appear in the
            // listed order; the wording between them is free.
            at = t.levelUp.find(part, at);
            EXPECT_NE(at, std::string::npos) << c.name << ": " << part << " in " << t.levelUp;
            if (at == std::string::npos) break;
        }
        // An exam writes its message into a different field from the badge hint.
        const std::string& hint = c.report.exam ? t.examArchive : t.gradeHint;
        at = 0;
        for (const std::string& part : c.hint) {
            at = hint.find(part, at);
            EXPECT_NE(at, std::string::npos) << c.name << ": " << part << " in " << hint;
            if (at == std::string::npos) break;
        }
        // True only in the rows where the grade rises; a line that merely announces the next grade
        // does not set it.
        EXPECT_EQ(t.needShowLevelUp, c.shown) << c.name;
        // Stops the test before the optional is dereferenced.
        ASSERT_TRUE(t.badge.has_value()) << c.name;
        EXPECT_EQ(t.badge->iconLarge, c.badge) << c.name;
    }
}

TEST_F(ResultTextsTest, WithoutAFirstPassTheLaterRewardRowsMoveUpAndAStarRowAloneSitsInTheMiddle) {
    struct Case {
        bool firstPass, record;
        std::array<bool, 3> shown;
        std::array<int, 3> slots;  // of the shown rows
    };
    // Slots are places on the panel, counted from zero. With no first pass the star and record
    // rows move up to 0 and 1, but a star row left alone takes the middle slot 1 rather than the
    // top.
    const Case cases[] = {
        {true, true, {true, true, true}, {0, 1, 2}},
        {true, false, {true, true, false}, {0, 1, 2}},
        {false, true, {false, true, true}, {0, 0, 1}},
        {false, false, {false, true, false}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        Report r = Won(60.f, -1.f, 2);
        r.outcome.firstPass = c.firstPass;
        // The order is first pass, stars, record. The star row is paid in each case, while the
        // other two follow the flags.
        r.rows = {Report::Row{c.firstPass, 100, 5}, Report::Row{true, 50, 2}, Report::Row{c.record, 30, 1}};
        const ScreenTexts t = BuildTexts(ScreenData{}, r, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.rewards[i].shown, c.shown[i]) << c.firstPass << c.record << " row " << i;
            // A hidden row's slot carries no meaning, so the values listed for hidden rows are
            // placeholders.
            if (c.shown[i]) {
                EXPECT_EQ(t.rewardSlot[i], c.slots[i]) << c.firstPass << c.record << " row " << i;
            }
        }
    }
}

TEST_F(ResultTextsTest, TheRewardPanelRevealsItsRowsOneAfterAnotherThenTheBadgeTheGradeLineAndTheButtons) {
    using S = RevealStep;
    // The first shown item comes at 0.5 s and each later one a second after it. Hidden rows and a
    // missing grade line take up no time: with only the second row and no grade line, the badge
    // comes at 1.5 s and the buttons at 2.5 s.
    struct Case {
        std::array<bool, 3> rows;
        bool levelUp;
        std::vector<RevealItem> expected;
    };
    const Case cases[] = {
        {{true, true, true},
         true,
         {{0.5f, S::Benefit1},
          {1.5f, S::Benefit2},
          {2.5f, S::Benefit3},
          {3.5f, S::Badge},
          {4.5f, S::LevelUp},
          {5.5f, S::BenefitButtons}}},
        {{false, true, false}, false, {{0.5f, S::Benefit2}, {1.5f, S::Badge}, {2.5f, S::BenefitButtons}}},
        {{false, true, true},
         true,
         {{0.5f, S::Benefit2}, {1.5f, S::Benefit3}, {2.5f, S::Badge}, {3.5f, S::LevelUp}, {4.5f, S::BenefitButtons}}},
    };
    for (const Case& c : cases) {
        const auto s = BenefitSchedule(c.rows, c.levelUp);
        ASSERT_EQ(s.size(), c.expected.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].step, c.expected[i].step) << i;
            EXPECT_FLOAT_EQ(s[i].at, c.expected[i].at) << i;
        }
    }
    // An exam has no reward rows or badge to reveal, only the grade line and the buttons. Without
    // the grade line the buttons move forward from 1.5 s to 0.5 s.
    const auto exam = ExamBenefitSchedule(true);
    ASSERT_EQ(exam.size(), 2u);
    EXPECT_EQ(exam[0].step, S::LevelUp);
    EXPECT_FLOAT_EQ(exam[1].at, 1.5f);
    const auto examFlat = ExamBenefitSchedule(false);
    ASSERT_EQ(examFlat.size(), 1u);
    EXPECT_EQ(examFlat[0].step, S::BenefitButtons);
    EXPECT_FLOAT_EQ(examFlat[0].at, 0.5f);
}
