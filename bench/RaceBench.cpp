// A whole race without a window: eight cars, three laps, on the longest track of the rank levels, with the
// player's car on the auto-pilot. The race runs at the lowest quality (physics steps
// of 0.018 s) with frames of two steps, from the level request to the stop, and is timed from the start of racing.
// Prints simulated race seconds per wall second, where a physics step's time goes (the game and the engine around
// it, our own part of the physics world's step, Bullet's collision pass, its solver, the rest of Bullet's step), the
// cost per car and step with 1, 4 and 8 cars (a grid holds eight) and the process's peak memory.
//
//   bench_race [runs] [--stand-in]      (default 3 runs of the driven cars)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/HeadlessRace.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceSession.h"
#include "race/track/ZorRaceWay.h"

namespace {

using Clock = std::chrono::steady_clock;

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const bool standIns = argc > 2 && std::string(argv[2]) == "--stand-in";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ringroad-bench-race";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("RINGROAD_DATA_DIR", folder.c_str(), 1);

    bench::HeadlessRace race;
    engine::Engine& eng = race.Engine();
    if (!standIns) DrivenCars::Install();
    const int level = bench::LongestTrackLevel();
    if (level < 0) {
        std::printf("no rank level found\n");
        return 1;
    }

    double best = 0.0;
    double firstPeak = 0.0;
    // The timed runs with the level's eight cars, then one run each with fewer cars for the cost per car.
    const int fewer[] = {1, 4};
    double costPerCar[3] = {};
    for (int run = 0; run < runs + 2; ++run) {
        const bool timed = run < runs;
        const int opponents = timed ? -1 : fewer[run - runs] - 1;
        if (RaceManager::instance) {
            engine::SceneManager::Register("BenchEmpty", [] {});
            engine::SceneManager::LoadScene("BenchEmpty");
            eng.Step();
        }
        RaceSession::Options o;
        o.levelId = level;
        o.circles = 3;
        o.countDownSeconds = 0.1f;
        o.opponents = opponents;
        if (!RaceSession::Start(o)) return 1;
        race.StepUntil(RaceStatus::Racing, 1000);
        RaceManager* mgr = RaceManager::instance;
        if (!mgr) return 1;
        const float simStart = engine::Time::time();
        engine::PhysicsSystem* physics = engine::PhysicsSystem::Current();
        if (!physics) return 1;
        const engine::physics::StepSplit splitStart = physics->world().Split();
        const auto wallStart = Clock::now();
        long frames = 0;
        while (mgr->Status() != RaceStatus::Stoped && frames < 2000000) {
            eng.Step();
            ++frames;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        const double sim = engine::Time::time() - simStart;
        const double rate = sim / wall;
        const int cars = static_cast<int>(mgr->cars.size());
        const engine::physics::StepSplit& done = physics->world().Split();
        if (done.steps <= splitStart.steps) {
            std::printf("no physics steps ran\n");
            return 1;
        }
        const double perCar = 1e6 * wall / static_cast<double>(done.steps - splitStart.steps) / cars;
        if (!timed) {
            costPerCar[run - runs] = perCar;
            continue;
        }
        costPerCar[2] = run == 0 ? perCar : std::min(costPerCar[2], perCar);
        best = std::max(best, rate);
        std::printf(
            "run %d: level %d (%s, lap %.0f m, %d cars, %d laps): %.1f s simulated in %.3f s wall, "
            "%ld frames -> %.0f simulated s per wall s\n",
            run + 1, level, mgr->Level()->TrackInfo().ModelName().c_str(),
            mgr->raceway ? mgr->raceway->RoadLength() : 0.f, static_cast<int>(mgr->cars.size()), mgr->Circles(), sim,
            wall, frames, rate);
        const engine::physics::StepSplit& split = physics->world().Split();
        const long steps = split.steps - splitStart.steps;
        if (steps <= 0) {
            std::printf("no physics steps ran\n");
            return 1;
        }
        const double us = 1e6 / static_cast<double>(steps);
        const double world = split.Total() - splitStart.Total();
        std::printf(
            "  per physics step (%ld steps of %.3f s): %.1f us game and engine, %.1f us physics world: %.1f us ours, "
            "%.1f us Bullet's collision, %.1f us its solver, %.1f us the rest of its step\n",
            steps, sim / static_cast<double>(steps), (wall - world) * us, world * us,
            (split.ours - splitStart.ours) * us, (split.collision - splitStart.collision) * us,
            (split.solver - splitStart.solver) * us, (split.bulletOther - splitStart.bulletOther) * us);
        if (run == 0) {
            std::printf("%s", RaceSession::ResultTable(*mgr).c_str());
            firstPeak = PeakMiB();
        }
    }
    std::printf("cars: %s\n", standIns ? "stand-in racers" : "driven cars, the player's on the auto-pilot");
    std::printf("cost per car and physics step (whole frame): 1 car %.1f us, 4 cars %.1f us, 8 cars %.1f us\n",
                costPerCar[0], costPerCar[1], costPerCar[2]);
    std::printf("best: %.0f simulated race seconds per wall second (target 500)\n", best);
    std::printf("peak memory: %.1f MiB after the first race (target under 20), %.1f MiB after %d\n", firstPeak,
                PeakMiB(), runs);
    std::filesystem::remove_all(folder);
    return 0;
}
