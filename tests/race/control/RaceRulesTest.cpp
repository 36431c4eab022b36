// The race kinds' rules in whole races: elimination events, the time bank with its checkpoints, restarts.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/LevelInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/NitroPoint_Manager.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"
#include "race/control/StandInRacer.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

class RaceRules : public RaceFixture {};

// Engine numbers far enough apart that the rubber band and the wobble cannot change who is ahead of whom.
void SetSpeeds(RaceConfig& config, VehicleInfo& hero, float heroTop, float firstTop, float secondTop, float restTop) {
    // All cars share the same second value, so the engines differ in top speed alone.
    hero.engineData = ZorCar_EngineData(heroTop, 3.f);
    for (size_t i = 0; i < config.AIs.size(); ++i) {
        const float top = i == 0 ? firstTop : i == 1 ? secondTop : restTop;
        config.AIs[i]->engineData = ZorCar_EngineData(top, 3.f);
    }
}

struct EliminationCase {
    const char* name;
    int opponents;
    float heroTop;   // km/h
    float aiTop[3];  // the first, the second and every other opponent
    // Two cars leave at each event, so eight racers go down to 6, 4 and 2 over three events.
    int events;      // elimination events before the race ends
    int lapsOfHero;  // laps the player completed
    int code;
};

TEST_F(RaceRules, EliminationTakesTwoCarsOutAtEachEventAndThePlayerOutEndsWithCode2) {
    const int level = LevelOf(2, 0);
    ASSERT_GE(level, 0);
    const EliminationCase cases[] = {
        // Third fastest: survives laps 1 and 2, goes out when the second car finishes.
        {"third of eight", 7, 300.f, {430, 380, 160}, 3, 2, RaceConst::RACE_FINISHED_OUT},
        // Slowest: goes out when the sixth car completes lap 1, before completing a lap.
        {"last of eight", 7, 120.f, {430, 380, 160}, 1, 0, RaceConst::RACE_FINISHED_OUT},
        // Places count from eight racers: of six, the last car completing lap 1 takes itself and the fifth out.
        {"first of six", 5, 400.f, {330, 330, 330}, 2, 3, RaceConst::RACE_FINISHED_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaceSession::Options o;
        o.levelId = level;
        o.opponents = c.opponents;
        o.countDownSeconds = 0.1f;
        o.adjust = [&](RaceConfig& config, VehicleInfo& hero) {
            SetSpeeds(config, hero, c.heroTop, c.aiTop[0], c.aiTop[1], c.aiTop[2]);
        };
        ASSERT_TRUE(StartRace(o));
        // The laps and events in the table are worked out for three laps; another lap count would
        // make them wrong.
        ASSERT_EQ(mgr->Circles(), 3);
        const int racers = c.opponents + 1;
        ASSERT_EQ(static_cast<int>(mgr->cars.size()), racers);
        ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
        EXPECT_EQ(mgr->finishedStatus, c.code);
        const auto& lines = mgr->raceUI->kickoutLines;
        EXPECT_EQ(static_cast<int>(lines.size()), 2 * c.events) << "two names at each event";
        // PlayerCount is the number of cars still in the race, not of those that started.
        EXPECT_EQ(mgr->PlayerCount(), racers - 2 * c.events);
        EXPECT_EQ(mgr->GetWatchCar()->IsKickedOut(), c.code == RaceConst::RACE_FINISHED_OUT);
        EXPECT_EQ(dynamic_cast<StandInRacer*>(mgr->GetWatchCar())->CompletedLaps(), c.lapsOfHero);
        // The cars out are the last of the array; the rest are still racing.
        int out = 0;
        for (size_t i = 0; i < mgr->cars.size(); ++i) out += mgr->cars[i]->IsKickedOut() ? 1 : 0;
        EXPECT_EQ(out, 2 * c.events);
        for (int i = 0; i < mgr->PlayerCount(); ++i) EXPECT_FALSE(mgr->cars[i]->IsKickedOut()) << i;
        // The registers also keep the cars that went out.
        ASSERT_EQ(static_cast<int>(mgr->registers.size()), racers);
        if (c.code == RaceConst::RACE_FINISHED_OUT) {
            // Each new pair goes in right behind the cars still racing, so the latest pair stands
            // at PlayerCount and PlayerCount + 1. For the third of eight that is 2 and 3, while 4
            // to 7 went out before.
            EXPECT_TRUE(mgr->registers[mgr->PlayerCount()]->vehicle->isHero ||
                        mgr->registers[mgr->PlayerCount() + 1]->vehicle->isHero)
                << "the player went out in the last pair";
        }
    }
}

TEST_F(RaceRules, RestartOfAnEliminationRaceBringsEveryCarAndBottleBack) {
    RaceSession::Options o;
    o.levelId = LevelOf(2, 0);
    o.countDownSeconds = 0.1f;
    o.adjust = [](RaceConfig& config, VehicleInfo& hero) { SetSpeeds(config, hero, 120, 430, 380, 160); };
    ASSERT_TRUE(StartRace(o));
    // One frame for the bottles to be placed; without it there is none to eat.
    Step();
    ASSERT_GT(mgr->npm->totalCount, 0);
    mgr->npm->Eat(mgr->npm->nitroList[0]);
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    // Makes sure that the restart has cars to bring back.
    ASSERT_LT(mgr->PlayerCount(), 8);
    mgr->RestartGame();
    EXPECT_EQ(mgr->PlayerCount(), 8);
    for (IRaceCar* car : mgr->cars) {
        EXPECT_TRUE(car->CarObject()->activeSelf());
        EXPECT_FALSE(car->IsKickedOut());
        // A car on the grid stands behind the line, which gives a negative distance.
        EXPECT_LT(car->PassDistance(), 0.f) << "back on the grid";
    }
    for (int i = 0; i < mgr->npm->totalCount; ++i) EXPECT_TRUE(mgr->npm->IsNitroPointExists(i));
    EXPECT_TRUE(mgr->npm->nitroList[0]->activeSelf());
    EXPECT_EQ(mgr->Status(), RaceStatus::Ready);
    // The new run may end again.
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    // The end is accepted once per run, so a restart has to open it again for this second result.
    EXPECT_EQ(mgr->finishedStatus, RaceConst::RACE_FINISHED_OUT);
}

TEST_F(RaceRules, TimeRaceBankRunsOnSegmentsAndEndsOnceWithCode1) {
    const int level = LevelOf(1, 0);
    ASSERT_GE(level, 0);
    RaceSession::Options o;
    o.levelId = level;
    o.countDownSeconds = 0.1f;
    // Slow enough to lose on the clock.
    o.adjust = [](RaceConfig& config, VehicleInfo& hero) { SetSpeeds(config, hero, 150, 200, 200, 200); };
    ASSERT_TRUE(StartRace(o));
    Step();
    CheckPoint_Manager* cpm = mgr->cpm;
    ASSERT_NE(cpm, nullptr);
    auto* mode = dynamic_cast<RaceMode_Time*>(mgr->raceUI->Mode());
    ASSERT_NE(mode, nullptr);
    LevelInfo* info = mgr->Level();
    // Starts at 1 for the gate that is not in the table.
    int gates = 1;
    for (int d : info->TrackInfo().TimeCheckPoints()) gates += d > 0 ? 1 : 0;
    ASSERT_EQ(cpm->checkPointCount, gates);
    const float limit = info->TimeLimitPassStandard()[2];
    // With a limit of 90 s, two laps and four gates a segment is 90 / (2 x 4 + 1) = 10 s. The bank
    // opens with two of them, and the seven gates before the last one add 70 s, so the whole limit
    // is handed out by the end.
    const float segment = limit / static_cast<float>(mgr->Circles() * gates + 1);
    EXPECT_FLOAT_EQ(cpm->SegmentTime(), segment);
    EXPECT_FLOAT_EQ(cpm->leftTime, 2.f * segment);
    EXPECT_EQ(cpm->ActiveIndex(), 1);

    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    // Each gate passed adds one segment; the shown seconds wait for the bonus display to end.
    const int bonusesBefore = mgr->sound->played[SoundController::AUDIO_ADDTIME];
    // The bonus sound marks the passing of a gate; the test waits for the count to rise above its
    // earlier value and not for a fixed total.
    ASSERT_TRUE(StepUntil([&] { return mgr->sound->played[SoundController::AUDIO_ADDTIME] > bonusesBefore; }, 20000));
    // savedLeftTime holds the bank as it was before the bonus, and LeftTime returns it while the
    // bonus is shown; leftTime has the segment already.
    EXPECT_GT(cpm->savedLeftTime, 0.f);
    // The bank may already have run for the rest of that frame.
    EXPECT_NEAR(cpm->leftTime - cpm->savedLeftTime, segment, FrameDelta() + 1e-3f);
    EXPECT_FLOAT_EQ(cpm->LeftTime(), cpm->savedLeftTime) << "the bank shown stays at its old value";
    EXPECT_FLOAT_EQ(mgr->raceUI->label10sCountDown->lastBonus, segment);
    EXPECT_EQ(cpm->ActiveIndex(), 2);

    // No stop so far, so the single one counted at the end is the one the test waits for next.
    int stops = 0;
    for (auto& [from, to] : statusLog) stops += to == RaceStatus::Stoped ? 1 : 0;
    ASSERT_EQ(stops, 0);
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    EXPECT_EQ(mgr->finishedStatus, RaceConst::RACE_FINISHED_NOTIME);
    EXPECT_FALSE(mgr->GetWatchCar()->RaceFinished() && mgr->registers.empty());
    // Whatever calls come after the end, the race ended once.
    mgr->Finished(RaceConst::RACE_FINISHED_SUCCESS);
    cpm->TimeExpired();
    Step(10);
    stops = 0;
    for (auto& [from, to] : statusLog) stops += to == RaceStatus::Stoped ? 1 : 0;
    EXPECT_EQ(stops, 1);
    // The first result stands; the later success does not replace it.
    EXPECT_EQ(mgr->finishedStatus, RaceConst::RACE_FINISHED_NOTIME);
}

struct BankCase {
    float left;
    const char* shown;
};

TEST_F(RaceRules, TimeBankDisplayTakesWholeSecondsTowardZeroAndExpiresBelowMinusTwo) {
    RaceSession::Options o;
    o.levelId = LevelOf(1, 0);
    o.countDownSeconds = 0.1f;
    ASSERT_TRUE(StartRace(o));
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    CheckPoint_Manager* cpm = mgr->cpm;
    auto* mode = dynamic_cast<RaceMode_Time*>(mgr->raceUI->Mode());
    ASSERT_TRUE(cpm && mode);
    // The shown number is left + 1 with the fraction cut off: 12.5 gives 13, 0 gives 1. Cutting
    // toward zero matters below -1, where -1.9 gives -0.9 and so 0, while rounding down would give
    // -1.
    const BankCase cases[] = {{12.5f, "13"}, {8.2f, "9"}, {0.4f, "1"}, {0.f, "1"}, {-0.5f, "0"}, {-1.9f, "0"}};
    for (const auto& c : cases) {
        cpm->leftTime = c.left;
        // With -1 there is no saved value to show, so the display follows leftTime.
        cpm->savedLeftTime = -1.f;
        // No time passes in this call, so the row's value is shown as it is.
        mode->Update(0.f);
        EXPECT_EQ(mgr->raceUI->labelPosition, c.shown) << c.left;
    }
    EXPECT_TRUE(mgr->raceUI->label10sCountDown->IsShown()) << "9 s or less starts the count-down";
    EXPECT_EQ(mgr->raceUI->label10sCountDown->lastStart, 10);
    EXPECT_EQ(mgr->Status(), RaceStatus::Racing);
    // Just above -2; one frame takes it past, where left + 1 cut toward zero becomes -1 and the
    // race ends.
    cpm->leftTime = -1.99f;
    Step();
    EXPECT_EQ(mgr->Status(), RaceStatus::Stoped);
    EXPECT_EQ(mgr->finishedStatus, RaceConst::RACE_FINISHED_NOTIME);
}

TEST_F(RaceRules, TimeRaceEndsWhenThePlayersTimePassesTheOneStarLimitWhateverTheBank) {
    RaceSession::Options o;
    o.levelId = LevelOf(1, 0);
    o.countDownSeconds = 0.1f;
    ASSERT_TRUE(StartRace(o));
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    auto* mode = dynamic_cast<RaceMode_Time*>(mgr->raceUI->Mode());
    ASSERT_NE(mode, nullptr);
    // Two clocks can end this race. The bank is filled so that it cannot run out, which leaves the
    // player's own time against a limit of 1 s.
    mgr->cpm->leftTime = 1000.f;
    mode->timeLimitation = 1.f;
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped, 5.f));
    EXPECT_EQ(mgr->finishedStatus, RaceConst::RACE_FINISHED_NOTIME);
    // Only about 5 s can have gone from the 1000, so the bank was not what ended the race.
    EXPECT_GT(mgr->cpm->leftTime, 900.f);
}

}  // namespace
