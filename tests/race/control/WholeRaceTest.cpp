// Whole races on the track scenes, headless, with every racer a stand-in and the player's car on the auto-pilot.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "catalogue/LevelInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/car/ZorCar.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"
#include "race/control/StandInRacer.h"
#include "race/presentation/RaceUI.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

class WholeRace : public RaceFixture {};

// Counts each car's forward crossings of the start line from its positions, apart from the tracker.
class LineWatch {
public:
    // The side of each car is taken at construction, so the watch must be made while the cars
    // still stand on the grid; the first Watch then compares against that place.
    explicit LineWatch(RaceManager& mgr) : mgr(mgr) {
        for (IRaceCar* c : mgr.cars) side[c] = Side(*c);
    }
    // A crossing is a change of side from negative to zero or more, such as -0.4 m to 0.3 m,
    // between two calls. Watch has to run at every step, or a car could pass the line and come
    // round again unseen. Rolling back over the line takes nothing off the count.
    void Watch() {
        for (IRaceCar* c : mgr.cars) {
            const float now = Side(*c);
            const engine::Transform& line = *mgr.raceway->startPoint;
            const engine::Vector3 offset = c->CarObject()->transform().position() - line.position();
            const float across = engine::Vector3::Dot(offset, line.rotation() * engine::Vector3(1.f, 0.f, 0.f));
            // The plane of the line reaches across the whole track, so a car passing it on another
            // stretch would count too. The sideways distance, limited to one road width, rules
            // that out.
            if (side[c] < 0.f && now >= 0.f && std::fabs(across) < mgr.raceway->RoadWidth()) ++count[c];
            side[c] = now;
        }
    }
    int Crossings(IRaceCar* c) { return count[c]; }

private:
    // Signed distance along the start point's local z axis: negative before the line, positive
    // beyond it in the direction of the race.
    float Side(IRaceCar& c) const {
        const engine::Transform& line = *mgr.raceway->startPoint;
        const engine::Vector3 offset = c.CarObject()->transform().position() - line.position();
        return engine::Vector3::Dot(offset, line.rotation() * engine::Vector3(0.f, 0.f, 1.f));
    }
    RaceManager& mgr;
    std::map<IRaceCar*, float> side;
    std::map<IRaceCar*, int> count;
};

// Registers in final order: finished racers by time, then the others by distance covered.
void ExpectStandingsConsistent(const RaceManager& mgr) {
    const auto& regs = mgr.registers;
    // Neighbouring pairs are enough to prove the order. A pair of one finished and one unfinished
    // racer is not compared, nor are finished racers without a positive time.
    for (size_t i = 1; i < regs.size(); ++i) {
        const RaceRegister& a = *regs[i - 1];
        const RaceRegister& b = *regs[i];
        SCOPED_TRACE(i);
        if (a.isFinishedLaps && b.isFinishedLaps && a.totalTime > 0.f && b.totalTime > 0.f) {
            EXPECT_LE(a.totalTime, b.totalTime);
        } else if (!a.isFinishedLaps && !b.isFinishedLaps) {
            EXPECT_GE(a.passDistance, b.passDistance);
        }
    }
}

TEST_F(WholeRace, RankRaceOnEveryTrackRunsPreviewCountDownRaceStop) {
    DrivenCars::Install();
    for (int track = 0; track < 7; ++track) {
        const int level = LevelOf(0, track);
        ASSERT_GE(level, 0) << track;
        SCOPED_TRACE("level " + std::to_string(level));
        RaceSession::Options o;
        o.levelId = level;
        o.circles = 1;
        o.countDownSeconds = 0.2f;
        // A quick player ends the race sooner.
        o.adjust = [](RaceConfig&, VehicleInfo& hero) { hero.engineData = ZorCar_EngineData(420.f, 2.5f); };
        ASSERT_TRUE(StartRace(o));
        ASSERT_EQ(mgr->cars.size(), 8u);
        LineWatch line(*mgr);
        // Set-up went Invalid -> Idle -> Ready at once, with the time stopped for the count-down camera.
        ASSERT_EQ(mgr->Status(), RaceStatus::Ready);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        // Cleared by the first step that shows the wrong clock: the time scale must be 0
        // throughout Ready and 1 throughout Racing, not merely at the moments of switching.
        bool scaleHeld = true;
        // The stop condition doubles as the observer: it runs at each step, so the line watch and
        // the clock check miss none of the race. The step limit turns a race that does not end
        // into a failure instead of a hang.
        ASSERT_TRUE(StepUntil(
            [&] {
                const RaceStatus s = mgr->Status();
                if (s == RaceStatus::Ready && engine::Time::timeScale() != 0.f) scaleHeld = false;
                if (s == RaceStatus::Racing && engine::Time::timeScale() != 1.f) scaleHeld = false;
                line.Watch();
                return s == RaceStatus::Stoped;
            },
            200000));
        EXPECT_TRUE(scaleHeld);
        const std::vector<std::pair<RaceStatus, RaceStatus>> expected = {{RaceStatus::Invalid, RaceStatus::Idle},
                                                                         {RaceStatus::Idle, RaceStatus::Ready},
                                                                         {RaceStatus::Ready, RaceStatus::Racing},
                                                                         {RaceStatus::Racing, RaceStatus::Stoped}};
        // The whole log is compared, so a repeated or additional status switch fails as surely as
        // a missing one.
        EXPECT_EQ(statusLog, expected);
        EXPECT_EQ(mgr->finishedStatus, 0);
        EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the finish leaves the clock running";
        ASSERT_EQ(mgr->registers.size(), 8u);
        ExpectStandingsConsistent(*mgr);
        for (IRaceCar* car : mgr->cars) {
            EXPECT_EQ(car->RepositionCount(), 0) << car->Id();
            // The manager knows its cars through the race interface; the link leads to the driven
            // car, whose own lap tracker is checked against the watch.
            auto* link = dynamic_cast<DrivenCarLink*>(car);
            ASSERT_TRUE(link);
            // The grid's crossing only balances the line.
            EXPECT_EQ(link->car->WayAwareness()->currentLap, std::max(line.Crossings(car) - 1, 0)) << car->Id();
        }
        EXPECT_TRUE(mgr->raceUI->finishedWindowShown);
        EXPECT_TRUE(mgr->GetWatchCar()->RaceFinished());
    }
    DrivenCars::Uninstall();
}

}  // namespace

namespace {

class MissingCar : public RaceFixture {
protected:
    // Uninstalling here rather than in the test body makes it happen even when an ASSERT leaves
    // the test early, so later tests do not inherit the installed cars.
    void TearDown() override {
        DrivenCars::Uninstall();
        RaceFixture::TearDown();
    }
};

TEST_F(MissingCar, AnOpponentWithoutACarModelIsLeftOutAndThePlayerWithoutOneEndsTheStart) {
    DrivenCars::Install();
    RaceSession::Options o;
    o.levelId = LevelOf(0, 0);
    o.circles = 1;
    o.countDownSeconds = 0.1f;
    // The name is changed after the configuration is built and before the cars are made, so one
    // opponent fails to load while the other racers stay valid: 8 cars become 7, and the player
    // count must follow.
    o.adjust = [](RaceConfig& config, VehicleInfo&) { config.AIs[2]->nameVehicle = "NoSuchModel"; };
    ASSERT_TRUE(StartRace(o));
    EXPECT_EQ(mgr->cars.size(), 7u);
    EXPECT_EQ(mgr->PlayerCount(), 7);
    EXPECT_EQ(mgr->Status(), RaceStatus::Ready);

    o.adjust = [](RaceConfig&, VehicleInfo& hero) { hero.nameVehicle = "NoSuchModel"; };
    // StartRace still answers with a manager here; the failed start shows in the missing watched
    // car and in the status that stays Invalid.
    ASSERT_TRUE(StartRace(o));
    EXPECT_EQ(mgr->GetWatchCar(), nullptr);
    EXPECT_EQ(mgr->Status(), RaceStatus::Invalid) << "no race starts";
    // A few more steps show that the manager can be updated without a player's car.
    Step(5);
}

}  // namespace
