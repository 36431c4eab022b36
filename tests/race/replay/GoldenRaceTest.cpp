// One fixed race, recorded: its recording's hash is pinned, so any change that moves a car by a bit shows here at
// once. When a change is meant to move the cars (a physics or driving change), run this test, check the race
// still looks right, and pin the new hash and length it prints in the same commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/Random.h"
#include "engine/store/DataFolder.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/replay/Playback.h"
#include "race/replay/RaceGhostManager.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

constexpr std::uint64_t GOLDEN_HASH = 0xc4fb4ab66be83457ull;
constexpr std::size_t GOLDEN_LENGTH = 172769;

// 64-bit FNV-1a: enough to tell two recordings apart, and simple to compute anywhere.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

class GoldenRace : public RaceFixture {};

TEST_F(GoldenRace, TheFixedRaceRecordsTheSameBytesAsPinned) {
    // Driven cars on the second track, one lap, two opponents, a fixed seed: the race every physics, driving and
    // recording change passes through.
    DrivenCars::Install();
    RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
        return go.AddComponent<RaceGhostManager>();
    };
    RaceGhostManager::SetNeedPlayBack(true);
    engine::Random::InitState(20261218);
    RaceSession::Options options;
    options.levelId = LevelOf(0, 1);
    options.circles = 1;
    options.opponents = 2;
    options.countDownSeconds = 0.1f;
    ASSERT_TRUE(RaceSession::Start(options));
    StepUntil([] { return RaceManager::instance != nullptr; }, 5);
    mgr = RaceManager::instance;
    ASSERT_NE(dynamic_cast<RaceGhostManager*>(mgr), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));

    const std::vector<std::uint8_t> file =
        engine::Files::ReadFile(Playback::Filepath()).value_or(std::vector<std::uint8_t>{});
    ASSERT_FALSE(file.empty());
    const std::uint64_t hash = Fnv1a(file);
    char pinned[160];
    std::snprintf(pinned, sizeof pinned, "GOLDEN_HASH = 0x%016llxull, GOLDEN_LENGTH = %zu",
                  static_cast<unsigned long long>(hash), file.size());
    EXPECT_EQ(file.size(), GOLDEN_LENGTH) << pinned;
    EXPECT_EQ(hash, GOLDEN_HASH) << pinned;
}

}  // namespace
