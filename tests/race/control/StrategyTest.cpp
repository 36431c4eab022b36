// The AI rubber band: each group's speed mode against scripted gaps, the heartbeat's timing, and the groups
// following the cars a race makes anew.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/RaceManager.h"
#include "race/control/StrategyManager.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/RaceUI.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/ZorRaceWay.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

// A car whose place in the race the test sets.
class ScriptedCar : public IRaceCar {
public:
    // The type decides the car's role for the whole test: NONE answers as the player's car,
    // another type as an AI car of that group.
    ScriptedCar(int id, CarType type) : id(id), type(type) {}
    engine::GameObject* CarObject() const override { return nullptr; }
    int Id() const override { return id; }
    bool IsHero() const override { return type == CarType::NONE; }
    bool IsAI() const override { return type != CarType::NONE; }
    const VehicleInfo& Racer() const override { return racer; }
    CarType GetCarType() const override { return type; }
    // Both distances give the same field and the lap stays 0, so setting pass alone moves a car;
    // the code under test sees no separate lap progress.
    float PassDistance() const override { return pass; }
    float LapDistance() const override { return pass; }
    int CurrentLap() const override { return 0; }
    bool RaceFinished() const override { return finished; }
    float TotalTime() const override { return 0.f; }
    int Standing() const override { return standing; }
    void UpdateStanding(int s) override { standing = s; }
    float VelocityRatio() const override { return ratio; }
    void SetVelocityRatio(float r) override { ratio = r; }
    // The nitro calls are counted instead of acted on, so a test can tell one call from none or
    // two.
    void AutoN2O() override { ++autoN2O; }
    void UpdateN2OCount() override { ++n2o; }
    // The target is kept so that a test can compare its address; nullptr means that no nudge was
    // asked of this car.
    void HitCar(IRaceCar& target) override { hitTarget = &target; }
    void OnKickout() override {}
    bool IsKickedOut() const override { return false; }
    void OnRaceStoped() override {}
    std::shared_ptr<RaceRegister> Register() const override { return nullptr; }
    void Restart(const ZorSpawnPointInfo&) override {}
    void OnPauseGame() override {}
    void OnResumeGame() override {}

    int id;
    CarType type;
    VehicleInfo racer;
    float pass = 0.f;
    bool finished = false;
    int standing = 0;
    float ratio = 1.f;
    int autoN2O = 0;
    int n2o = 0;
    IRaceCar* hitTarget = nullptr;
};

using T = IRaceCar::CarType;
using M = StrategyGroup::SpeedMode;

// A controller with no scene: an oval of known length, three laps of a rank or elimination level, scripted cars.
class Strategy : public RaceFixture {
protected:
    // Makes a new track, manager and four cars, so a table-driven test can call it once per row
    // without carrying distances or ratios over. The manager's fields are filled by hand in place
    // of a real race start, which lets the tests set the state that the strategy reads.
    void Build(int modeId, T type) {
        TrackArt* art = TrackBuilder::Build(TrackCatalogue::Oval(400.f, 80.f));
        ASSERT_TRUE(art);
        art->raceWay->Initialize(false);
        auto config = std::make_shared<RaceConfig>();
        config->circles = 3;
        config->info = LevelInfoManager::GetLevelInfoByLevelId(LevelOf(modeId, 0));
        RaceManager::levelConfig = config;
        mgr = engine::GameObject::Create("Race")->AddComponent<RaceManager>();
        mgr->raceway = art->raceWay;
        // Must agree with the three circles set above, because Place turns a share into metres
        // with it: a share of 0.5 is one and a half laps.
        raceDistance = art->raceWay->RoadLength() * 3.f;
        hero = std::make_unique<ScriptedCar>(0, T::NONE);
        first = std::make_unique<ScriptedCar>(1, type);
        last = std::make_unique<ScriptedCar>(2, type);
        // The odd one out gets a type that differs from the group under test: AI_HARD beside
        // AI_LOW, AI_LOW beside AI_MID or AI_HARD. It serves as the control car that a group must
        // not touch.
        other = std::make_unique<ScriptedCar>(3, type == T::AI_LOW ? T::AI_HARD : T::AI_LOW);
        // The manager holds plain pointers while the fixture owns the cars, so a car must stay
        // alive as long as the manager is asked to work with it.
        mgr->cars = {hero.get(), first.get(), last.get(), other.get()};
        mgr->playerCount = 4;
        mgr->racer = hero.get();
        // These standings make first the better placed car of the tested pair and last the worse
        // one, which is the order the two gaps of Place rely on.
        first->standing = 1;
        last->standing = 3;
    }
    // The player at `share` of the race distance; the group's best car `gapFirst` metres behind the player and its
    // worst `gapLast` metres behind (negative: ahead).
    void Place(float share, float gapFirst, float gapLast) {
        // The gaps are subtracted from the player's distance: with the player at 500 m, a gap of
        // 31 puts a car at 469 m and a gap of -60 puts it at 560 m.
        hero->pass = share * raceDistance;
        first->pass = hero->pass - gapFirst;
        last->pass = hero->pass - gapLast;
    }
    float raceDistance = 0.f;
    std::unique_ptr<ScriptedCar> hero, first, last, other;
};

// One row sets the group's mode, arranges the distances and names the mode that a single Update
// must leave behind.
struct GapCase {
    const char* name;
    int modeId;  // 0 rank, 2 elimination
    T type;
    float share, gapFirst, gapLast;
    M from, to;
};

// The rows sit close on both sides of the limits. For elimination, shares 0.5 and 0.6 enclose five
// ninths (about 0.556); for the end of a catch-up, gaps of -9 and -11 enclose 10 m. The same gap
// with a different starting mode shows that beginning and ending a mode follow different
// conditions.
TEST_F(Strategy, GroupSpeedModesFollowTheGapsToThePlayer) {
    const GapCase cases[] = {
        {"middle group catches up early", 0, T::AI_MID, 0.4f, 31.f, 31.f, M::NORMAL, M::UP},
        {"middle group stops catching up after two thirds", 0, T::AI_MID, 0.7f, 31.f, 31.f, M::NORMAL, M::NORMAL},
        {"middle group's catch-up ends after two thirds", 0, T::AI_MID, 0.7f, 31.f, 31.f, M::UP, M::NORMAL},
        {"middle group in elimination stops at five ninths", 2, T::AI_MID, 0.6f, 31.f, 31.f, M::NORMAL, M::NORMAL},
        {"middle group in elimination before five ninths", 2, T::AI_MID, 0.5f, 31.f, 31.f, M::NORMAL, M::UP},
        {"catch-up holds until the player is 10 m behind", 0, T::AI_MID, 0.4f, -9.f, 31.f, M::UP, M::UP},
        {"catch-up ends with the player 10 m behind", 0, T::AI_MID, 0.4f, -11.f, 31.f, M::UP, M::NORMAL},
        {"low group waits for the player", 0, T::AI_LOW, 0.5f, -60.f, -51.f, M::NORMAL, M::DOWN1},
        {"low group never speeds up", 0, T::AI_LOW, 0.3f, 200.f, 200.f, M::NORMAL, M::NORMAL},
        {"low group stops waiting 10 m behind the player", 0, T::AI_LOW, 0.5f, 11.f, 11.f, M::DOWN1, M::NORMAL},
        {"hard group catches up", 0, T::AI_HARD, 0.5f, 31.f, 31.f, M::NORMAL, M::UP},
        {"hard group's leader near the end stops catching up", 0, T::AI_HARD, 0.99f, 31.f, 31.f, M::UP, M::NORMAL},
        {"hard group waits early", 0, T::AI_HARD, 0.4f, -60.f, -60.f, M::NORMAL, M::DOWN1},
        {"hard group stops waiting after two thirds", 0, T::AI_HARD, 0.7f, -60.f, -60.f, M::DOWN1, M::NORMAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.modeId, c.type);
        StrategyGroup group(c.type, *mgr);
        // Two members are first and last; a third would mean that the control car had been taken
        // into the group.
        ASSERT_EQ(group.carCount, 2);
        group.speedMode = c.from;
        // The mode is assigned directly above, without SetSpeedMode, so the cars' ratios are
        // brought into line here. Otherwise a row that expects no change would compare against the
        // cars' initial ratio of 1.
        first->ratio = last->ratio = StrategyGroup::speedRatios[c.from];
        Place(c.share, c.gapFirst, c.gapLast);
        group.Update();
        EXPECT_EQ(group.speedMode, c.to);
        // Ratios are checked besides the mode because the cars run on the ratio: a switch that
        // changed the mode alone would leave their speed as it was.
        EXPECT_FLOAT_EQ(first->ratio, StrategyGroup::speedRatios[c.to]);
        EXPECT_FLOAT_EQ(last->ratio, StrategyGroup::speedRatios[c.to]);
        EXPECT_FLOAT_EQ(other->ratio, 1.f) << "other groups are left alone";
    }
}

// The four cars in standing order, the player at `heroPlace`; the cars around it at the given gaps (metres of
// pass distance from the player's).
struct NudgeCase {
    // A gap is ignored where no such car exists: the leader has nobody ahead and the last car
    // nobody behind, so those rows carry 0 there.
    const char* name;
    int heroPlace;
    float gapBehind, gapAhead;
    int hit;  // the place of the car told to hit the player, -1 none
};

// The limit is exclusive: 2.9 m behind brings a nudge and 3 m does not. The car ahead is used when
// the player is last, not as a second choice when the car behind is too far away.
TEST_F(Strategy, HitHeroTestNudgesTheCarRightBehindThePlayerOrWhenLastTheOneAhead) {
    const NudgeCase cases[] = {
        {"the car behind within 3 m", 1, 2.9f, 1.f, 2},
        {"the car behind 3 m back: nothing, even with one close ahead", 1, 3.f, 1.f, -1},
        {"first: the car behind", 0, 1.f, 0.f, 1},
        {"last: the car ahead within 3 m", 3, 0.f, 2.f, 2},
        {"last: the car ahead too far", 3, 0.f, 4.f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(0, T::AI_MID);
        StrategyManager* strategy = mgr->gameObject()->AddComponent<StrategyManager>();
        // The component is wired by hand rather than through Init, because this test calls
        // HitHeroTest directly and needs no groups or heartbeat.
        strategy->raceMgr = mgr;
        strategy->hero = hero.get();
        std::vector<ScriptedCar*> order = {first.get(), last.get(), other.get()};
        // Inserting the player shifts the rest back. With heroPlace 1 the order is first, hero,
        // last, other, so an expected hit of 2 means the car named last.
        order.insert(order.begin() + c.heroPlace, hero.get());
        mgr->cars.assign(order.begin(), order.end());
        hero->pass = 500.f;
        for (int i = 0; i < 4; ++i) {
            ScriptedCar* car = order[static_cast<std::size_t>(i)];
            car->standing = i;
            car->hitTarget = nullptr;
            // The neighbours take the row's gaps, for example 500 - 2.9 = 497.1 m for the car
            // behind. The remaining cars go 50 m away, so that none of them can be within reach by
            // accident.
            if (i == c.heroPlace + 1) car->pass = hero->pass - c.gapBehind;
            if (i == c.heroPlace - 1) car->pass = hero->pass + c.gapAhead;
            if (i > c.heroPlace + 1) car->pass = hero->pass - 50.f;
            if (i < c.heroPlace - 1) car->pass = hero->pass + 50.f;
        }
        strategy->HitHeroTest();
        // The whole order is compared, the player included, so a nudge given to the wrong car or
        // to a second one fails as well.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(order[static_cast<std::size_t>(i)]->hitTarget, i == c.hit ? hero.get() : nullptr) << i;
    }
}

TEST_F(Strategy, AGroupWhoseCarsFinishedKeepsItsModeAndFiresNoNitroOutsideNormal) {
    Build(0, T::AI_LOW);
    StrategyGroup group(T::AI_LOW, *mgr);
    group.SetSpeedMode(M::DOWN1);
    // With both members finished, firstAiIndex becomes -1 and Update must leave the mode alone.
    // The 200 m gap matters: for cars still racing, the low group would stop waiting once it was
    // 10 m behind the player.
    first->finished = last->finished = true;
    Place(0.5f, 200.f, 200.f);
    group.Update();
    EXPECT_EQ(group.firstAiIndex, -1);
    EXPECT_EQ(group.speedMode, M::DOWN1);
    // The two calls differ in the mode alone, as first is finished in both; so it is DOWN1 that
    // holds the nitro back, and NORMAL that lets it through.
    group.AutoN2OTest();
    EXPECT_EQ(first->autoN2O, 0);
    group.SetSpeedMode(M::NORMAL);
    group.AutoN2OTest();
    EXPECT_EQ(first->autoN2O, 1);
}

TEST_F(Strategy, HeartbeatStartsTenSecondsAfterSetUpOrResetAndRestsDuringReplays) {
    Build(0, T::AI_MID);
    StrategyManager* sm = StrategyManager::Init(*mgr);
    // The order of the groups is fixed as hard, middle, low, and the checks below rely on it when
    // they read groups[1] as the middle group.
    ASSERT_EQ(sm->groups.size(), 3u);
    EXPECT_EQ(sm->groups[0].groupType, T::AI_HARD);
    EXPECT_EQ(sm->groups[1].groupType, T::AI_MID);
    EXPECT_EQ(sm->groups[2].groupType, T::AI_LOW);
    // A 100 m gap at 0.3 of the race is well inside the middle group's catch-up range, so the mode
    // switches as soon as a heartbeat acts and the checks measure time alone.
    Place(0.3f, 100.f, 100.f);
    StepSeconds(9.9f);
    EXPECT_EQ(sm->groups[1].speedMode, M::NORMAL);
    // 9.9 s and 0.2 s make 10.1 s, just past the first beat.
    StepSeconds(0.2f);
    EXPECT_EQ(sm->groups[1].speedMode, M::UP);
    sm->Reset();
    EXPECT_EQ(sm->groups[1].speedMode, M::NORMAL);
    StepSeconds(9.9f);
    EXPECT_EQ(sm->groups[1].speedMode, M::NORMAL);
    // 9.9 s and 3 s go well past the ten seconds, so an unguarded heartbeat would have acted by
    // now. Once the flag is back, 1.1 s is enough for the next beat.
    RaceManager::isNormal = false;
    StepSeconds(3.f);
    EXPECT_EQ(sm->groups[1].speedMode, M::NORMAL) << "no heartbeat acts while a replay plays";
    RaceManager::isNormal = true;
    StepSeconds(1.1f);
    EXPECT_EQ(sm->groups[1].speedMode, M::UP);
}

TEST_F(Strategy, ThePlayersStockNitroReachesOnlyTheComputerCars) {
    Build(0, T::AI_LOW);
    // A car that is neither the player's nor an opponent (a ghost of a replayed race).
    ScriptedCar ghost(4, T::NONE);
    mgr->cars.push_back(&ghost);
    // The count is a separate field from the list of cars, so it is raised together with it to
    // bring the added car into range.
    mgr->playerCount = 5;
    mgr->UpdateAIN2OCount();
    EXPECT_EQ(hero->n2o, 0);
    EXPECT_EQ(first->n2o, 1);
    EXPECT_EQ(other->n2o, 1);
    EXPECT_EQ(ghost.n2o, 0);
}

class StrategyInRace : public RaceFixture {};

TEST_F(StrategyInRace, GroupsHudAndCameraFollowTheCarsMadeAnew) {
    RaceSession::Options o;
    o.levelId = LevelOf(0, 0);
    o.countDownSeconds = 0.1f;
    ASSERT_TRUE(StartRace(o));
    // A copy, because the manager's own list changes when the racers are made again, and these old
    // cars are the ones to destroy.
    const std::vector<IRaceCar*> before = mgr->cars;
    // As a replay's end does when the race is run again: every car made again.
    for (IRaceCar* c : before) engine::Destroy(c->CarObject());
    mgr->CreateRacers();
    Step();
    // Membership is tested by address against the new list, so a group that still held an old car
    // would be caught before its pointer was used in the race.
    const std::set<IRaceCar*> now(mgr->cars.begin(), mgr->cars.end());
    int members = 0;
    for (const StrategyGroup& g : mgr->strategyMgr->groups) {
        EXPECT_EQ(g.hero, mgr->GetWatchCar());
        for (int i = 0; i < g.carCount; ++i) {
            EXPECT_TRUE(now.count(g.cars[i])) << "a group kept a car that is gone";
            ++members;
        }
    }
    // Seven opponents and no player. An opponent left out of its group, or listed twice, would
    // change the sum.
    EXPECT_EQ(members, 7);
    EXPECT_EQ(mgr->raceUI->watchCar, mgr->GetWatchCar());
    EXPECT_EQ(mgr->carCamera->watchCar, mgr->GetWatchCar());
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 5.f));
    // Eleven seconds take the race past the heartbeat's ten-second start, so the strategy has to
    // work with the new cars and not merely hold them.
    StepSeconds(11.f);
    EXPECT_EQ(mgr->Status(), RaceStatus::Racing);
}

}  // namespace
