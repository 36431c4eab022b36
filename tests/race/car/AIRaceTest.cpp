// Opponents racing: three auto-piloted cars drive three laps of every track and of the test oval, in both
// directions, without ever being put back on the road; the stock nitro rhythm.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/AIInfo.h"
#include "engine/core/Random.h"
#include "race/car/ZorCar_AI.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

class AIRace : public CarFixture {};

struct Field {
    std::vector<ZorCar*> cars;
    bool AllFinished() const {
        for (ZorCar* c : cars)
            if (!c->RaceFinished()) return false;
        return true;
    }
};

// One test over all tracks keeps the build of the scenes and the run in one place; each track is a fresh engine
// scene (the previous track's objects are destroyed first).
TEST_F(AIRace, ThreeCarsDriveThreeLapsOfEveryTrackWithoutResets) {
    std::vector<TrackDescription> tracks(TrackCatalogue::All().begin(), TrackCatalogue::All().end());
    tracks.push_back(TestOval());
    const char* models[3] = {"V03", "V09", "V15"};
    const float speeds[3] = {210.f, 240.f, 270.f};
    // The lowest quality level's physics step (0.018 s) with two steps a frame: the race as slow phones run it,
    // and under half the steps of the 0.01 s one.
    SetSteps(0.018f, 0.036f);
    const float accels[3] = {4.f, 3.4f, 2.8f};
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const TrackDescription& desc = tracks[t];
        // Every other track is raced in reverse, so both directions are covered.
        for (bool reverse : {t % 2 == 1}) {
            SCOPED_TRACE(desc.sceneName + (reverse ? " reverse" : " normal"));
            for (engine::GameObject* o : engine::GameObject::AllObjects())
                if (!o->transform().parent()) engine::DestroyImmediate(o);
            engine::Random::InitState(7);
            way = BuildTrack(desc, reverse);
            ASSERT_NE(way, nullptr);
            Field field;
            for (int i = 0; i < 3; ++i) {
                ZorCar* car = Spawn(Vehicle(models[i], speeds[i], accels[i], false), i);
                ASSERT_NE(car, nullptr);
                field.cars.push_back(car);
            }
            const float lapSeconds = way->RoadLength() / 35.f;
            const bool done = StepUntil([&] { return field.AllFinished(); },
                                        static_cast<int>(lapSeconds * 3.5f / FrameDelta()) + 500);
            EXPECT_TRUE(done) << "road " << way->RoadLength() << " m";
            for (ZorCar* c : field.cars) {
                EXPECT_EQ(c->repositionCount, 0) << c->gameObject()->name;
                EXPECT_GE(c->wayKnow->currentLap, 3);
                // The auto-pilot drifts through the arcs: at least one drift a lap.
                EXPECT_GE(c->driftStartCount, 3);
                EXPECT_FALSE(c->IsDrift() && std::isnan(c->BodyRotationAngle()));
            }
        }
    }
}

AIInfo Record(const std::string& rhythm, int n2o) {
    return AIInfo(1, 1, 0, 0, 0, 0, 0, 1, 0, 10, n2o, rhythm, 0, 0, 0, 250, 25);
}

// The stock nitro's rhythm, against the player's pass distance: P - D is how far the player is ahead.
TEST_F(AIRace, NitroRhythm) {
    BuildOval();
    ZorCar* hero = Spawn(Vehicle("V01", 200.f, 4.f, true), 1);
    host.hero = hero;
    struct Row {
        const char* rhythm;
        float own;    // this car's pass distance, as a share of the race (3 laps)
        float ahead;  // the player's lead, metres
        bool finished;
        bool fires;
    };
    const Row rows[] = {
        {"Lead", 0.1f, -100.f, false, true},    {"Lead", 0.9f, 0.f, true, false},
        {"Stale", 0.1f, 16.f, false, true},     {"Stale", 0.9f, 15.f, false, false},
        {"Surpass", 0.2f, 100.f, false, false}, {"Surpass", 0.5f, 16.f, false, true},
        {"Surpass", 0.5f, 10.f, false, false},  {"Surpass", 0.7f, -50.f, false, true},
        {"", 0.7f, -50.f, false, true},         {"Other", 0.5f, 10.f, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.rhythm) + " " + std::to_string(r.own));
        auto info = Vehicle("V05", 230.f, 3.5f, false);
        auto ai = std::make_shared<AIInfo>(Record(r.rhythm, 3));
        info->aiInfo = ai.get();
        info->ownedAiInfo = ai;
        auto* car = dynamic_cast<ZorCar_AI*>(Spawn(info, 0));
        ASSERT_NE(car, nullptr);
        car->stockNitro->currentCoolTime = 0.f;
        const float race = way->RoadLength() * 3.f;
        car->wayKnow->passDistance = race * r.own;
        hero->wayKnow->passDistance = race * r.own + r.ahead;
        car->isRaceFinished = r.finished;
        car->AutoN2O();
        EXPECT_EQ(car->stockNitro->IsBurning(), r.fires);
        engine::DestroyImmediate(car->gameObject());
    }
}

TEST_F(AIRace, StockFollowsThePlayersUseWhenTheRecordSaysSo) {
    BuildOval();
    struct Row {
        int amount;
        int atStart;
        int afterTwoPlayerUses;
    };
    for (const Row& r : {Row{-1, 0, 2}, Row{0, 0, 0}, Row{4, 4, 4}}) {
        auto info = Vehicle("V05", 230.f, 3.5f, false);
        auto ai = std::make_shared<AIInfo>(Record("Lead", r.amount));
        info->aiInfo = ai.get();
        info->ownedAiInfo = ai;
        auto* car = dynamic_cast<ZorCar_AI*>(Spawn(info, 0));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->stockNitro->count, r.atStart) << r.amount;
        car->UpdateN2OCount();
        car->UpdateN2OCount();
        EXPECT_EQ(car->stockNitro->count, r.afterTwoPlayerUses) << r.amount;
        car->Reset();
        EXPECT_EQ(car->stockNitro->count, r.atStart) << r.amount;
        engine::DestroyImmediate(car->gameObject());
    }
}

}  // namespace
