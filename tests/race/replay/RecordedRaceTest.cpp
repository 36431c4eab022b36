// Whole races recorded by the race controller, headless, on stand-in racers.
#include <gtest/gtest.h>

#include <bit>

#include "catalogue/LevelInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/store/DataFolder.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/replay/GhostGameSetup.h"
#include "race/replay/RaceGhostManager.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

// Whole races run headless with RaceGhostManager as their controller, and the recording each
// leaves behind is then checked. StartRecorded sets the session going and waits for the manager,
// the test runs the race until it stops, and Recording loads the bytes. One test decodes the
// frames and compares them with the finished race still held in mgr; the other runs the same race
// twice from one random seed and compares the two files.
class RecordedRace : public RaceFixture {
protected:
    RaceManager* StartRecorded(RaceSession::Options options) {
        // The flag and the controller factory are both in place before Start, because the manager
        // comes into being during the steps that follow it.
        RaceGhostManager::SetNeedPlayBack(true);
        RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
            return go.AddComponent<RaceGhostManager>();
        };
        EXPECT_TRUE(RaceSession::Start(options));
        StepUntil([] { return RaceManager::instance != nullptr; }, 5);
        mgr = RaceManager::instance;
        // A wait that ran out fails here too, since the cast of a null manager is null.
        EXPECT_NE(dynamic_cast<RaceGhostManager*>(mgr), nullptr);
        return mgr;
    }
    // A file that cannot be read comes back as an empty vector, so callers check the size before
    // trusting a comparison.
    std::vector<std::uint8_t> Recording() {
        return engine::Files::ReadFile(Playback::Filepath()).value_or(std::vector<std::uint8_t>{});
    }
};

}  // namespace

TEST_F(RecordedRace, ADrivenRaceLeavesACompleteRecordingOfItsCars) {
    RaceSession::Options options;
    options.levelId = LevelOf(0, 0);
    options.circles = 1;
    options.opponents = 3;
    ASSERT_NE(StartRecorded(options), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));

    const std::vector<std::uint8_t> file = Recording();
    ASSERT_GE(file.size(), 10u);
    Playback reader;
    reader.PlayReset();
    RecodeHead head;
    ASSERT_EQ(head.Read(reader), Playback::READ_ERROR_NONE);
    EXPECT_EQ(head.carNum, mgr->PlayerCount());
    EXPECT_EQ(head.pbRoadID, mgr->Level()->TrackInfo().GID());
    EXPECT_EQ(head.pbCircles, 1);

    // Frame by frame to the end: the clock never goes back, and the last frame is the player's finish.
    std::vector<PBData> frame;
    std::vector<int> bottles;
    float clock = 0.f, last = 0.f;
    int frames = 0;
    // The clock asked for advances 0.03 s a read, and any result other than READ_ERROR_NONE ends
    // the loop.
    while (reader.ReadRecodeBody(head.carNum, clock, &frame, &bottles, true) == Playback::READ_ERROR_NONE) {
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(head.carNum));
        EXPECT_GE(frame.back().currentTime, last);
        EXPECT_FALSE(frame.back().hide);
        last = frame.back().currentTime;
        ++frames;
        clock += 0.03f;
        // Stops a reader that never reports an end.
        ASSERT_LT(frames, 1000000);
    }
    // Compared bit by bit: the finish time must come through the file without any rounding.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(last), std::bit_cast<std::uint32_t>(mgr->GetWatchCar()->TotalTime()));
    // Half the reads the clock step would give is enough: a last frame at 60 s needs more than
    // 1000.
    EXPECT_GT(frames, static_cast<int>(last / 0.03f) / 2);
}

TEST_F(RecordedRace, TheSameRaceGivesTheSameRecordingByteForByte) {
    RaceSession::Options options;
    options.levelId = LevelOf(0, 1);
    options.circles = 1;
    options.opponents = 2;
    engine::Random::InitState(1);
    ASSERT_NE(StartRecorded(options), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    const std::vector<std::uint8_t> first = Recording();
    // Two empty recordings would otherwise count as equal.
    ASSERT_FALSE(first.empty());

    // The track scene goes first, as when a race is started again from the menus.
    engine::SceneManager::Register("RecordedRaceEmpty", [] {});
    engine::SceneManager::LoadScene("RecordedRaceEmpty");
    // StartRecorded waits only for a manager that is not null, so one left over from the first
    // race would satisfy it at once.
    Step();
    engine::Random::InitState(1);
    ASSERT_NE(StartRecorded(options), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    const std::vector<std::uint8_t> second = Recording();
    // Equal sizes must be settled first, because the loop below checks its index against the first
    // recording alone.
    ASSERT_EQ(second.size(), first.size());
    std::size_t at = 0;
    while (at < first.size() && first[at] == second[at]) {
        ++at;
    }
    EXPECT_EQ(at, first.size()) << "the recordings part at byte " << at;
}
