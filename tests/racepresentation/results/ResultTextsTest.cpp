// What the result screen writes for the kinds of race, and the order and timing of its reveal.
#include "racepresentation/results/ResultTexts.h"

#include <gtest/gtest.h>

#include "profile/text/i18n.h"
#include "racepresentation/results/ResultScreen.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace ringroad::results;

class ResultTextsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        i18n::ResetForTests();
    }
};

Report Won(float total, float priorRecord, int stars = 3) {
    Report r;
    r.outcome = {true, stars, false};
    r.total = total;
    r.priorRecord = priorRecord;
    return r;
}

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
    EXPECT_EQ(t.totalRow, 1);
    EXPECT_EQ(t.laps[0].name, "Lap 1");
    EXPECT_EQ(t.laps[0].time, "01:01.25");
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
    EXPECT_EQ(t.totalRecord, "To the record(01:32.50)Faster[00FF00]2.50[-]");
}

TEST_F(ResultTextsTest, AnEliminationLostAfterTheFirstLapShowsOutForTheRest) {
    ScreenData d;
    d.modeId = kModeElimination;
    d.circles = 3;
    d.laps[0] = {40.f};
    d.racers = {
        {false, "Ann", "Car A", 120.f, true}, {false, "Bo", "Car B", 121.f, true}, {true, "Me", "Car C", -1.f, false}};
    const ScreenTexts t = BuildTexts(d, Lost(-1.f), 3);
    EXPECT_EQ(t.laps[0].time, "00:40.00");
    EXPECT_EQ(t.laps[1].time, "OUT");
    EXPECT_EQ(t.laps[2].time, "OUT");
    EXPECT_EQ(t.totalTime, "OUT");
    EXPECT_FALSE(t.recordShown);
    EXPECT_EQ(t.racers[1].time, "02:01.00");
    EXPECT_EQ(t.racers[2].time, "[FFFF00]OUT[-]");
    EXPECT_EQ(t.racers[2].name, "[FFFF00]Me[-]");
    EXPECT_EQ(t.racers[0].name, "Ann");
    EXPECT_FALSE(t.racers[3].shown);
}

TEST_F(ResultTextsTest, ATimeRaceShowsEachStarLimitAheadInGreenOrBehindInRed) {
    ScreenData d;
    d.modeId = kModeTime;
    d.circles = 2;
    d.laps = {LapData{40.f}, LapData{40.5f}};
    d.timeLimits = {79.08f, 81.58f, 84.88f};
    const ScreenTexts t = BuildTexts(d, Won(80.5f, -1.f, 2), 1);
    ASSERT_TRUE(t.limitsShown);
    EXPECT_EQ(t.limits[0], "3Star(s) Result        01:19.08      [FF0000]-00:01.42[-]");
    EXPECT_EQ(t.limits[1], "2Star(s) Result        01:21.58      [00FF00]+00:01.08[-]");
    EXPECT_EQ(t.limits[2], "1Star(s) Result        01:24.88      [00FF00]+00:04.38[-]");

    ScreenData out = d;
    out.laps[1] = {0.f};
    const ScreenTexts timedOut = BuildTexts(out, Lost(-1.f), 4);
    EXPECT_EQ(timedOut.laps[1].time, "Timeout ");
    EXPECT_EQ(timedOut.totalTime, "Timeout ");
    EXPECT_EQ(timedOut.limits[0], "3Star(s) Result        01:19.08      Timeout ");
}

TEST_F(ResultTextsTest, ALossSuggestsAnUpgradeThenABetterCarThenNitro) {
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
    EXPECT_EQ(BuildTexts(d, Won(70.f, -1.f), 1).action, SuggestionAction::None);
}

TEST_F(ResultTextsTest, ColourTagsAreStrippedOnlyWhereThereAreSome) {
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
        ASSERT_EQ(s.size(), c.expected.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_FLOAT_EQ(s[i].at, c.expected[i].first);
            EXPECT_EQ(s[i].step, c.expected[i].second);
        }
    }
}

}  // namespace
