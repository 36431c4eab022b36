// Whole races with driven cars, headless: the finish, the after-race replay of the recording with ghost cars, its
// end paths, a retry after it, and ghost games started from a saved recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "catalogue/CarInfo.h"
#include "catalogue/PaintInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/store/DataFolder.h"
#include "race/car/ZorCar.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/DrivenCar.h"
#include "race/control/NitroPoint_Manager.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/presentation/RacePresentation.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"
#include "race/replay/RaceGhostManager.h"
#include "race/replay/ZorCar_Ghost.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

// Compares bit patterns, which is stricter than ==: 0.0 and -0.0 differ, while a NaN equals
// another with the same bits. A replay that recomputed a position instead of copying it would show
// in the last bit.
bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Counts the replay music's resumes.
class ReplaySound : public SoundController {
public:
    // Static, so a test can read it without finding the component. It survives from one test to
    // the next and is set back in SetUp.
    static inline int resumed = 0;
    void ResumePlayBackMusic() override { ++resumed; }
};

// Two frames match when they have the same number of cars, the same hidden flags and bit-equal
// positions. The time is compared on the last car's entry alone, so both frames must hold at least
// one car.
bool SameFrame(const std::vector<PBData>& a, const std::vector<PBData>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].hide != b[i].hide || !SameBits(a[i].world, b[i].world)) return false;
    }
    return std::bit_cast<std::uint32_t>(a.back().currentTime) == std::bit_cast<std::uint32_t>(b.back().currentTime);
}

// Recordings that run out before the replayed finish, as a cut download, a damaged file or a shorter race's give.
struct SpoiledRecording {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
};
std::vector<SpoiledRecording> SpoiledRecordings(int carNum) {
    // The frames begin after the fixed head and one table record per car. The spoilers that use
    // this offset leave the head whole, so the file still opens and the trouble comes while frames
    // are being read.
    const std::size_t head = Playback::FPS_BUFFER_HEAD_LENGTH + Playback::FPS_BUFFER_EACH_HEAD_LENGTH * carNum;
    return {
        {"twenty bytes of 0xFF after the head",
         [head](std::vector<std::uint8_t>& f) { f.insert(f.begin() + static_cast<std::ptrdiff_t>(head), 20, 0xFF); }},
        {"a third of the frames, the end marker kept",
         [head](std::vector<std::uint8_t>& f) {
             // The end marker is copied first because the resize cuts it off. With a head of 100
             // bytes and a file of 1000, 100 + 900 / 3 = 400 bytes remain, and the marker is put
             // back behind them.
             const std::vector<std::uint8_t> end(f.end() - Playback::FPS_BUFFER_END_LENGTH, f.end());
             f.resize(head + (f.size() - head) / 3);
             f.insert(f.end(), end.begin(), end.end());
         }},
        {"a flipped bit in the middle of the frames", [](std::vector<std::uint8_t>& f) { f[f.size() / 2] ^= 0x40; }},
    };
}

// Counts lines rather than testing for one, so that a message repeated at every step can be told
// from a message given once.
int LinesWith(const engine::LogCapture& log, std::string_view text) {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

class AfterRaceReplay : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        DrivenCars::Install();
        // The count is shared by the tests of this process, so it starts from zero here.
        ReplaySound::resumed = 0;
        RacePresentation parts;
        parts.soundController = [](engine::GameObject& go) -> SoundController* {
            return go.AddComponent<ReplaySound>();
        };
        RacePresentation::Register(std::move(parts));
    }
    // Every race of these tests gets the recording controller, its status switches logged.
    void UseGhostManager() {
        RaceParts::Current().controller = [this](engine::GameObject& go) -> RaceManager* {
            auto* m = go.AddComponent<RaceGhostManager>();
            // The listener is attached as the controller is made, so the log also holds the
            // switches of the race's set-up.
            m->statusListener = [this](RaceStatus from, RaceStatus to) { statusLog.emplace_back(from, to); };
            return m;
        };
    }
    // A recorded 1-lap race with one opponent on the first track, run until its replay has started.
    RaceGhostManager* RaceToReplay(const std::function<void(RaceGhostManager&)>& duringFlash = {}, int mode = 0,
                                   int circles = 1, int opponents = 1) {
        // The start of a replay uses this request up, as the pose test checks, so it is set again
        // for each recorded race.
        RaceGhostManager::SetNeedPlayBack(true);
        RaceSession::Options o;
        o.levelId = LevelOf(mode, 0);
        o.circles = circles;
        o.opponents = opponents;
        o.countDownSeconds = 0.2f;
        o.adjust = [](RaceConfig&, VehicleInfo& hero) { hero.engineData = ZorCar_EngineData(420.f, 2.5f); };
        // Some tests run several races, and the log should describe the latest one.
        statusLog.clear();
        UseGhostManager();
        EXPECT_TRUE(RaceSession::Start(o));
        // The scene comes up over the following steps, so the manager is waited for before it is
        // used.
        StepUntil([] { return RaceManager::instance != nullptr; }, 5);
        mgr = RaceManager::instance;
        auto* ghostMgr = dynamic_cast<RaceGhostManager*>(mgr);
        EXPECT_NE(ghostMgr, nullptr);
        if (!ghostMgr) return nullptr;
        if (duringFlash) {
            // ReplayLock marks the time between the finish and the start of the replay. The
            // callback runs there because the recording is complete but not yet being played, so a
            // test can still change the file or the road.
            EXPECT_TRUE(StepUntil([&] { return ghostMgr->ReplayLock(); }, 200000));
            duringFlash(*ghostMgr);
        }
        const bool replaying = StepUntil([] { return RaceGhostManager::Flow().AfterGame; }, 200000);
        EXPECT_TRUE(replaying) << "the finish flash never started the replay";
        // A null answer means that no replay began, and the tests check for it before they use the
        // manager.
        return replaying ? ghostMgr : nullptr;
    }
    // A finished race's complete recording, with the player back in the menus.
    std::vector<std::uint8_t> SavedRecording() {
        EXPECT_NE(RaceToReplay(), nullptr);
        EXPECT_TRUE(RunUntil(RaceStatus::Stoped));
        engine::SceneManager::Register("GhostGameMenu", [] {});
        // Loading an empty scene takes the race down, which the check on the instance confirms; a
        // ghost game can then be started as if from the menus.
        engine::SceneManager::LoadScene("GhostGameMenu");
        Step();
        EXPECT_EQ(RaceManager::instance, nullptr);
        return Recording();
    }
    static std::vector<std::uint8_t> Recording() {
        // A file that cannot be read gives an empty vector, so callers check the size before they
        // rely on the content.
        return engine::Files::ReadFile(Playback::Filepath()).value_or(std::vector<std::uint8_t>{});
    }
    // The file's frames and their bottle states, in order, as an independent reader gives them.
    struct FileFrame {
        std::vector<PBData> cars;
        std::vector<int> bottles;
    };
    static std::vector<FileFrame> FramesOfFile(int carNum) {
        Playback reader;
        // The reader is reset and the head read before the first frame, because the frames follow
        // the head in the file.
        reader.PlayReset();
        RecodeHead head;
        EXPECT_EQ(head.Read(reader), Playback::READ_ERROR_NONE);
        std::vector<FileFrame> frames;
        FileFrame f;
        while (reader.ReadRecodeBody(carNum, 1e9f, &f.cars, &f.bottles, false) == Playback::READ_ERROR_NONE) {
            // The same frame object is filled by each read, so a copy is stored. The loop ends at
            // the first answer other than a successful read.
            frames.push_back(f);
        }
        return frames;
    }
};

// The same races where nobody sees or hears the game (as `ringroad --race <id> --headless` runs them).
class UnseenAfterRaceReplay : public AfterRaceReplay {
protected:
    engine::Engine::Options MakeOptions() override {
        engine::Engine::Options o = AfterRaceReplay::MakeOptions();
        // The rest of the options stay as the base fixture makes them, so the two fixtures differ
        // in this one setting.
        o.unseen = true;
        return o;
    }
};

// Steps of the physics world taken so far.
long WorldSteps() {
    // The count runs on over the whole life of the world, so tests compare two readings instead of
    // expecting a particular value.
    return engine::PhysicsSystem::Current()->world().Split().steps;
}

// Takes the road's bottles away before the replay, so no trigger is left for the ghosts to enter.
void ClearBottles(RaceGhostManager& g) {
    // A road without a bottle manager needs no clearing. The total is set to zero after the loop,
    // since the loop still needs it to reach the bottles.
    if (!g.npm) return;
    for (int b = 0; b < g.npm->totalCount; ++b) {
        if (engine::GameObject* bottle = g.npm->nitroList[static_cast<std::size_t>(b)]) bottle->SetActive(false);
    }
    g.npm->totalCount = 0;
}

// Runs the replay that has just started to its end; answers whether every frame placed the shown ghosts at their
// recorded positions, bit for bit, and how many world steps the replay took.
struct ReplayRun {
    // Starts true and can only turn false, so it also holds when no frame was placed; the number
    // placed tells the two apart.
    bool posesHeld = true;
    int placed = 0;
    long worldSteps = 0;
};
// The caller's function steps the game until the replay is over, while the listener checks the
// ghosts frame by frame. The world steps are the difference between readings before and after.
ReplayRun RunReplay(RaceGhostManager& g, const std::function<bool()>& ended) {
    ReplayRun run;
    const long before = WorldSteps();
    g.playbackListener = [&](const std::vector<PBData>& frame) {
        ++run.placed;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            // A hidden ghost is passed over, as its position is not part of what the replay has to
            // show. The index of the entry is also the index of the ghost.
            if (frame[i].hide) continue;
            if (!SameBits(g.GhostCars()[i]->CarObject()->transform().position(), frame[i].world)) run.posesHeld = false;
        }
    };
    EXPECT_TRUE(ended());
    // The listener refers to this function's local run, so it must be taken off before returning.
    g.playbackListener = nullptr;
    run.worldSteps = WorldSteps() - before;
    return run;
}

}  // namespace

TEST_F(UnseenAfterRaceReplay, PosesTheGhostsWithoutSteppingTheWorldWhileNothingCanMeetThem) {
    // The bottles go during the finish flash, before the replay starts. With the game unseen as
    // well, neither triggers nor visible contacts give a reason to step the world.
    RaceGhostManager* g = RaceToReplay([](RaceGhostManager& m) { ClearBottles(m); });
    ASSERT_NE(g, nullptr);
    const std::vector<std::shared_ptr<RaceRegister>> results = g->GhostRegister();
    const ReplayRun run = RunReplay(*g, [&] { return RunUntil(RaceStatus::Stoped); });
    EXPECT_TRUE(run.posesHeld);
    EXPECT_GT(run.placed, 10);
    EXPECT_EQ(run.worldSteps, 0) << "the world was stepped with nothing in it to meet the ghosts";
    EXPECT_EQ(g->finishedStatus, RaceConst::RACE_FINISHED_SUCCESS);
    // Shared pointers compare by address, so this asks for the very register objects of the race,
    // not for equal copies.
    EXPECT_EQ(g->registers, results);
    // A driven race after it steps the world again.
    g->RestartGame();
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    // The reading is taken once the new race is running, so steps made during the count-down
    // cannot satisfy the check.
    const long atStart = WorldSteps();
    StepSeconds(0.5f);
    EXPECT_GT(WorldSteps(), atStart);
}

// The counterpart of the test above: the game is just as unseen, but the bottles stay, and these
// alone must be enough to keep the world stepping.
TEST_F(UnseenAfterRaceReplay, StepsTheWorldWhileTheGhostsCanEnterTheBottles) {
    RaceGhostManager* g = RaceToReplay();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->npm, nullptr);
    // Without a bottle on this track the test would have nothing to enter, and a step count above
    // zero would prove nothing about them.
    ASSERT_GT(g->npm->totalCount, 0);
    const ReplayRun run = RunReplay(*g, [&] { return RunUntil(RaceStatus::Stoped); });
    EXPECT_TRUE(run.posesHeld);
    EXPECT_GT(run.worldSteps, 0);
}

// With the bottles gone and the seen fixture in use, the contacts of the player's car remain as
// the reason to step.
TEST_F(AfterRaceReplay, StepsTheWorldForTheContactsOfTheReplayedPlayersCar) {
    // Seen, the replayed player's car reports its contacts (sparks, sounds): the world is stepped with no bottles.
    RaceGhostManager* g = RaceToReplay([](RaceGhostManager& m) { ClearBottles(m); });
    ASSERT_NE(g, nullptr);
    const ReplayRun run = RunReplay(*g, [&] { return RunUntil(RaceStatus::Stoped); });
    EXPECT_TRUE(run.posesHeld);
    EXPECT_GT(run.worldSteps, 0);
}

TEST_F(AfterRaceReplay, TheReplayPlacesTheGhostsAtTheRecordedPosesAndEndsWithThePlayersFinish) {
    RaceGhostManager* g = RaceToReplay();
    ASSERT_NE(g, nullptr);
    // The race's own results, kept over the replay.
    const std::vector<std::shared_ptr<RaceRegister>> results = g->GhostRegister();
    // One opponent and the player; their registers are held here to be compared again after the
    // replay.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(RaceManager::IsNormal());
    // The request to record was spent when the replay began, so the replay is not itself recorded.
    EXPECT_FALSE(RaceGhostManager::NeedPlayBack());

    // Every racer is a ghost now, in car-id order, the watched one the replayed player.
    ASSERT_EQ(g->GhostCars().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_NE(RaceGhostManager::GhostOf(g->GhostCars()[i]), nullptr) << i;
        EXPECT_EQ(g->GhostCars()[i]->Id(), static_cast<int>(i));
    }
    // With one opponent, id 0 is the opponent and id 1 the player, so the watched ghost is the
    // last one.
    EXPECT_EQ(g->GetWatchCar(), g->GhostCars()[1]);

    // The file is decoded a second time by a separate reader, so the replay is measured against
    // the recording and not against its own buffers.
    const std::vector<FileFrame> file = FramesOfFile(2);
    ASSERT_GT(file.size(), 10u);
    ASSERT_NE(g->npm, nullptr);
    ASSERT_GT(g->npm->totalCount, 0);
    std::size_t at = 0;  // the file frame the replay stands on
    bool posesHeld = true, skipped = false, bottlesHeld = true;
    int placed = 0;
    // Follows the replay through the file: finds the placed frame, notes whether frames were
    // passed over, then compares ghosts and bottles with that frame. Results are gathered in flags
    // and judged once after the run, which keeps one fault from being reported at every step.
    g->playbackListener = [&](const std::vector<PBData>& frame) {
        ++placed;
        // The frames come in the file's order, at most one forward per step (the first step passes the grid's).
        std::size_t j = at;
        while (j < file.size() && !SameFrame(file[j].cars, frame)) ++j;
        // The search starts at the current frame and goes forward, so reaching the end means that
        // the frame is not in the rest of the file. A replay stepping backwards is caught here
        // too, unless the older frame also occurs later.
        if (j == file.size()) {
            posesHeld = false;
            return;
        }
        // A match at 8 after frame 5 means that 6 and 7 were passed over. The search stops at the
        // first match, so they differ from frame 8 and skipped is set. The first placed frame is
        // exempt.
        if (placed > 1 && j > at + 1) {
            for (std::size_t k = at + 1; k < j; ++k) skipped = skipped || !SameFrame(file[k].cars, file[j].cars);
        }
        at = j;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            if (frame[i].hide) continue;
            const engine::Vector3 pos = g->GhostCars()[i]->CarObject()->transform().position();
            if (!SameBits(pos, frame[i].world)) posesHeld = false;
        }
        // The road's bottles stand as the frame has them.
        const std::vector<int>& bottles = RaceGhostManager::Flow().nitroList;
        // The bottle states are checked in two places: first the flow's list against the file,
        // then the objects on the road against that list.
        if (bottles != file[at].bottles) bottlesHeld = false;
        // A road may have more bottles than a frame records, so the smaller of the two numbers
        // keeps the index inside the recorded list.
        for (int b = 0; b < std::min(g->npm->totalCount, NitroPoint_Manager::RECORDED_MAX); ++b) {
            if (engine::GameObject* bottle = g->npm->nitroList[static_cast<std::size_t>(b)]) {
                // A recorded 1 means that the bottle stands on the road; another value means that
                // its object must be inactive.
                if (bottle->activeSelf() != (bottles[static_cast<std::size_t>(b)] == 1)) bottlesHeld = false;
            }
        }
    };
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    EXPECT_TRUE(posesHeld);
    EXPECT_TRUE(bottlesHeld);
    EXPECT_FALSE(skipped);
    EXPECT_GT(placed, 10);
    // The replay must have reached one of the last three frames: with 100 frames, index 97 or
    // later.
    EXPECT_GE(at + 3, file.size()) << "the replay ended before the file's last frames";
    EXPECT_EQ(g->finishedStatus, RaceConst::RACE_FINISHED_SUCCESS);
    EXPECT_EQ(g->registers, results) << "the result screen reads the race's own registers";
    for (IRaceCar* car : g->GhostCars()) EXPECT_FALSE(car->CarObject()->activeSelf());

    // A retry: new driven cars, the recording started again with a new head.
    const std::size_t completeSize = Recording().size();
    // The listener compares with the ghosts and the old file, neither of which fits the retried
    // race.
    g->playbackListener = nullptr;
    g->RestartGame();
    EXPECT_TRUE(RaceManager::IsNormal());
    EXPECT_TRUE(RaceGhostManager::NeedPlayBack());
    ASSERT_EQ(g->cars.size(), 2u);
    for (IRaceCar* car : g->cars) {
        auto* link = dynamic_cast<DrivenCarLink*>(car);
        ASSERT_NE(link, nullptr);
        // The link type alone does not tell a driven car from a ghost, so the car behind it is
        // examined.
        EXPECT_EQ(dynamic_cast<ZorCar_Ghost*>(link->car), nullptr) << "a driven car, not a ghost";
        EXPECT_TRUE(car->CarObject()->activeSelf());
    }
    // The recorder reads the new cars, never a view of a ghost that was destroyed.
    const std::vector<const RecodeCarSource*> sources = g->RecodeCars();
    ASSERT_EQ(sources.size(), g->cars.size());
    // The recorder's sources must stand in the same order as the cars, since a recorded entry is
    // matched to its racer by position.
    for (std::size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(sources[i]->RecodeCarId(), g->cars[i]->Id());
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    StepSeconds(1.f);
    const std::vector<std::uint8_t> again = Recording();
    // One second of racing is shorter than the finished race, so a file that had been appended to,
    // or not started anew, would not be smaller.
    EXPECT_LT(again.size(), completeSize);
    Playback reader;
    reader.PlayReset();
    RecodeHead head;
    EXPECT_EQ(head.Read(reader), Playback::READ_ERROR_NOT_COMPLETE) << "a new recording, not yet ended";
}

TEST_F(AfterRaceReplay, TheFirstTouchBringsTheResultsAndTheReplayGoesOnUnderThem) {
    // A pause asked during the finish flash opens no pause screen; the replay starts as usual.
    RaceGhostManager* g = RaceToReplay([](RaceGhostManager& m) {
        // The pause comes between the finish and the replay. Status and pause window must both
        // stay as they are, and the replay must still begin afterwards.
        m.Pause();
        EXPECT_EQ(m.Status(), RaceStatus::Racing);
        EXPECT_FALSE(m.raceUI->pauseWindowShown);
    });
    ASSERT_NE(g, nullptr);
    const std::vector<std::shared_ptr<RaceRegister>> results = g->GhostRegister();
    // The replay goes through its own start before the race status is Racing again, so the touches
    // below wait for it.
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    // A pause asked during the replay does not open the pause screen; the next playback step resumes the music.
    const int resumed = ReplaySound::resumed;
    g->Pause();
    EXPECT_EQ(g->Status(), RaceStatus::Racing);
    EXPECT_FALSE(g->raceUI->pauseWindowShown);
    StepSeconds(0.5f);
    EXPECT_EQ(ReplaySound::resumed, resumed + 1);
    // Kept for the check after the first touch, which must find the replay's clock still
    // advancing.
    const float clock = RaceGhostManager::TotalTime;
    EXPECT_GT(clock, 0.f);

    // A real finger on the screen, as the player would skip the replay.
    TouchDown(0, {640.f, 360.f});
    Step();
    EXPECT_EQ(g->Status(), RaceStatus::StopAfterGamePB);
    EXPECT_EQ(g->registers, results);
    // Cleared after the first touch has done its work, so the log shows whether a later one causes
    // a switch.
    statusLog.clear();
    TouchUp(0, {640.f, 360.f});
    Step();
    TouchDown(0, {100.f, 100.f});
    // A second finger touch, the Escape key and direct calls of the touch and exit handlers cover
    // the different ways in; none may switch the status again.
    PressKey(engine::KeyCode::Escape);
    Step();
    g->OnTouchBegan();
    g->ExitReplay();
    EXPECT_TRUE(statusLog.empty()) << "touches after the first are not taken";
    StepSeconds(0.5f);
    EXPECT_GT(RaceGhostManager::TotalTime, clock) << "the replay goes on under the results";

    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    const std::vector<std::pair<RaceStatus, RaceStatus>> expected = {{RaceStatus::StopAfterGamePB, RaceStatus::Stoped}};
    // The single switch is the replay reaching its end under the results, so the first touch
    // neither ended it nor caused a second stop.
    EXPECT_EQ(statusLog, expected);
    EXPECT_EQ(g->finishedStatus, RaceConst::RACE_FINISHED_SUCCESS);
    EXPECT_EQ(g->registers, results);
    for (IRaceCar* car : g->GhostCars()) EXPECT_FALSE(car->CarObject()->activeSelf());
}

TEST_F(AfterRaceReplay, AGhostGameFromASavedFileRunsToItsEndAndUnknownIdsAreRefused) {
    const std::vector<std::uint8_t> saved = SavedRecording();
    ASSERT_GT(saved.size(), 200u);
    RecodeHead head;
    {
        // The reader lives in its own block, so it is gone before the file is overwritten below,
        // while the head is kept for comparing names, cars and paints.
        Playback reader;
        reader.PlayReset();
        ASSERT_EQ(head.Read(reader), Playback::READ_ERROR_NONE);
    }

    // Files naming a track, a car or a paint we do not have start nothing.
    constexpr int carTable = Playback::FPS_BUFFER_HEAD_LENGTH;
    constexpr int carRecord = Playback::FPS_BUFFER_EACH_HEAD_LENGTH;
    const struct {
        const char* what;
        // Byte position of a four-byte id. A car's record begins with its car id and has the paint
        // id four bytes later. Record 0 belongs to the opponent and record 1 to the watched racer,
        // hence the added carRecord for the watched car.
        int offset;
        GhostGameSetup::Result expected;
    } refused[] = {
        {"track", 1, GhostGameSetup::UNKNOWN_TRACK},
        {"watched racer's car", carTable + carRecord, GhostGameSetup::UNKNOWN_CAR},
        {"opponent's paint", carTable + 4, GhostGameSetup::UNKNOWN_PAINT},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // A fresh copy per row, so that one wrong id at a time reaches the check and the answer
        // can be tied to it.
        std::vector<std::uint8_t> bad = saved;
        const std::int32_t unknown = 987654;
        // Copied bytewise because the position need not suit a 32-bit access: the track id, for
        // one, begins at byte 1.
        std::memcpy(bad.data() + c.offset, &unknown, sizeof unknown);
        ASSERT_TRUE(engine::Files::WriteFileAtomic(Playback::Filepath(), bad));
        // A refused start must leave the race mode as it was, so the flag is remembered and
        // compared after a few steps.
        const bool normal = RaceManager::IsNormal();
        EXPECT_EQ(RaceGhostManager::StartGhostsGame(), c.expected);
        Step(2);
        EXPECT_EQ(RaceManager::instance, nullptr) << "no race was started";
        EXPECT_EQ(RaceManager::IsNormal(), normal);
    }

    // The last refused row left a spoiled file behind, so the good recording is written back
    // before the real start.
    ASSERT_TRUE(engine::Files::WriteFileAtomic(Playback::Filepath(), saved));
    ASSERT_EQ(RaceGhostManager::StartGhostsGame(), GhostGameSetup::READY);
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 50));
    mgr = RaceManager::instance;
    auto* g = dynamic_cast<RaceGhostManager*>(mgr);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(RaceManager::IsNormal());
    // This separates a ghost game from the replay after a race: both run in the mode that is not
    // normal, but AfterGame holds for the replay alone.
    EXPECT_FALSE(RaceManager::AfterGame());
    ASSERT_EQ(g->GhostCars().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        IRaceCar* car = g->GhostCars()[i];
        ASSERT_NE(RaceGhostManager::GhostOf(car), nullptr);
        // The head lists the racers in the order of the ghosts, so index i names the same racer in
        // both.
        EXPECT_EQ(car->Racer().namePlayer, head.pbName[i]);
        ASSERT_NE(car->Racer().carInfo, nullptr);
        EXPECT_EQ(car->Racer().carInfo->GID(), head.pbBrand[i]);
        EXPECT_EQ(car->Racer().paintInfo->Id(), head.pbPaint[i]);
    }
    EXPECT_EQ(g->GetWatchCar(), g->GhostCars()[1]);
    // A ghost game is not left by touching the screen.
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    g->OnTouchBegan();
    EXPECT_EQ(g->Status(), RaceStatus::Racing);
    // A ghost game ends in StopPB, where the replay after a race ends in Stoped; code that waits
    // for an end has to know which of the two it is watching.
    ASSERT_TRUE(RunUntil(RaceStatus::StopPB));
    EXPECT_EQ(g->finishedStatus, RaceConst::RACE_FINISHED_SUCCESS);
    EXPECT_FALSE(RaceGhostManager::NeedPlayBack()) << "a ghost game is not recorded";
}

TEST_F(AfterRaceReplay, AGhostGameIsLeftThroughTheHudsExitNotByATouch) {
    ASSERT_FALSE(SavedRecording().empty());
    ASSERT_EQ(RaceGhostManager::StartGhostsGame(), GhostGameSetup::READY);
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 50));
    mgr = RaceManager::instance;
    auto* g = dynamic_cast<RaceGhostManager*>(mgr);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    StepSeconds(1.f);
    g->OnTouchBegan();
    EXPECT_EQ(g->Status(), RaceStatus::Racing);
    // The same manager that ignores the touch just before accepts the HUD's exit, which ends the
    // game at once and hides the ghosts.
    g->ExitReplay();
    EXPECT_EQ(g->Status(), RaceStatus::StopPB);
    for (IRaceCar* car : g->GhostCars()) EXPECT_FALSE(car->CarObject()->activeSelf());
}

TEST_F(AfterRaceReplay, ARestartDuringAGhostGameDrivesTheRecordedRacersUnrecorded) {
    const std::vector<std::uint8_t> saved = SavedRecording();
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(RaceGhostManager::StartGhostsGame(), GhostGameSetup::READY);
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 50));
    mgr = RaceManager::instance;
    auto* g = dynamic_cast<RaceGhostManager*>(mgr);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    StepSeconds(1.f);
    std::vector<std::string> names;
    // Gathered before the restart, because the ghosts are replaced by it. The position in this
    // list is the racer's id, which is how the new cars look their names up.
    for (IRaceCar* car : g->GhostCars()) names.push_back(car->Racer().namePlayer);

    g->RestartGame();
    EXPECT_TRUE(RaceManager::IsNormal());
    // The restart makes normal driving of a ghost game, yet it must not ask for a recording, or
    // the file being replayed would be overwritten.
    EXPECT_FALSE(RaceGhostManager::NeedPlayBack());
    ASSERT_EQ(g->cars.size(), names.size());
    for (IRaceCar* car : g->cars) {
        auto* link = dynamic_cast<DrivenCarLink*>(car);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(dynamic_cast<ZorCar_Ghost*>(link->car), nullptr);
        EXPECT_EQ(car->Racer().namePlayer, names[static_cast<std::size_t>(car->Id())]);
    }
    EXPECT_TRUE(g->GetWatchCar()->IsHero());
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    // The race has been driven to its finish by now, so equal bytes show that neither its start
    // nor its end wrote to the file.
    EXPECT_EQ(Recording(), saved) << "the restarted race is not recorded";
}

TEST_F(AfterRaceReplay, TheReplayOfAnEliminationRaceEndsAtItsFirstElimination) {
    // Elimination mode with two laps and seven opponents, which makes eight racers with the
    // player.
    RaceGhostManager* g = RaceToReplay({}, 2, 2, 7);
    ASSERT_NE(g, nullptr);
    const std::vector<std::shared_ptr<RaceRegister>> results = g->GhostRegister();
    ASSERT_EQ(g->GhostCars().size(), 8u);
    EXPECT_EQ(g->PlayerCount(), 8) << "every racer of the grid is replayed";
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    // The replay takes the result of the first elimination, so it ends as OUT even though the race
    // it was made from went further.
    EXPECT_EQ(g->finishedStatus, RaceConst::RACE_FINISHED_OUT);
    EXPECT_EQ(g->registers, results);
    EXPECT_FALSE(g->GetWatchCar()->RaceFinished()) << "the replay ended before the player's finish";
}

TEST_F(AfterRaceReplay, AReplayWhoseRecordingRunsOutEndsWithTheRaceResultsWithinTheRaceTime) {
    for (const SpoiledRecording& c : SpoiledRecordings(2)) {
        SCOPED_TRACE(c.what);
        float raceSeconds = 0.f;
        // The file is spoiled during the finish flash, after the recording is complete and before
        // the replay reads it. The player's time is taken at the same moment, while the driven car
        // is still there to ask.
        RaceGhostManager* g = RaceToReplay([&](RaceGhostManager& m) {
            raceSeconds = m.GetWatchCar()->TotalTime();
            std::vector<std::uint8_t> file = Recording();
            ASSERT_GT(file.size(), 400u);
            c.spoil(file);
            ASSERT_TRUE(engine::Files::WriteFileAtomic(Playback::Filepath(), file));
        });
        ASSERT_NE(g, nullptr);
        ASSERT_GT(raceSeconds, 1.f);
        const std::vector<std::shared_ptr<RaceRegister>> results = g->GhostRegister();
        // The capture begins after the race, so the lines counted below come from the replay.
        engine::LogCapture log;
        // The limit follows the race just driven: after a race of 40 s, the replay has to stop
        // within 45 s even though the recorded finish can no longer be reached.
        ASSERT_TRUE(RunUntil(RaceStatus::Stoped, raceSeconds + 5.f)) << "the replay never ended";
        EXPECT_EQ(g->finishedStatus, RaceConst::RACE_FINISHED_SUCCESS) << "the race's own finish";
        EXPECT_EQ(g->registers, results);
        // At most one line, since a recording that has run out could otherwise be reported at
        // every remaining step. None is allowed too, because a spoiled file may still play
        // through.
        EXPECT_LE(LinesWith(log, "ran out"), 1);
        for (IRaceCar* car : g->GhostCars()) EXPECT_FALSE(car->CarObject()->activeSelf());
        engine::SceneManager::Register("AfterSpoiledReplay", [] {});
        // The empty scene removes this race, so the next row starts its own from a clean state.
        engine::SceneManager::LoadScene("AfterSpoiledReplay");
        Step();
    }
}

TEST_F(AfterRaceReplay, AGhostGameWhoseRecordingRunsOutEndsWithinTheRaceTime) {
    const std::vector<std::uint8_t> saved = SavedRecording();
    ASSERT_GT(saved.size(), 400u);
    for (const SpoiledRecording& c : SpoiledRecordings(2)) {
        SCOPED_TRACE(c.what);
        // The saved recording stays whole and serves as the source for each row, so the damage
        // does not add up.
        std::vector<std::uint8_t> file = saved;
        c.spoil(file);
        ASSERT_TRUE(engine::Files::WriteFileAtomic(Playback::Filepath(), file));
        ASSERT_EQ(RaceGhostManager::StartGhostsGame(), GhostGameSetup::READY);
        ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 50));
        mgr = RaceManager::instance;
        engine::LogCapture log;
        // Here no race was driven just before to give a time limit, so a fixed 60 s stands for an
        // end that never comes.
        ASSERT_TRUE(RunUntil(RaceStatus::StopPB, 60.f)) << "the ghost game never ended";
        // A flipped bit may land on a value that still reads as valid; then the ghosts simply play to the end.
        EXPECT_LE(LinesWith(log, "ran out"), 1);
        engine::SceneManager::Register("GhostGameMenu", [] {});
        engine::SceneManager::LoadScene("GhostGameMenu");
        Step();
        EXPECT_EQ(RaceManager::instance, nullptr);
    }
}
