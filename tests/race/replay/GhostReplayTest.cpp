/*
 * Checks ghost replay from a single sample up to a whole downloaded race. A recording runs through
 * UpdateRecode and WriteRecodeEnd into a file; PlayReset and RecodeHead::Read open it again, and
 * PlaybackStep then hands samples, one car at a time, to a callback that can pass them to
 * GhostSampleState::Apply. The head has to be read before the first step, because the step needs
 * its car count. RaceGhostFlow decides what a finish, a pause or a touch does in each kind of
 * race, and GhostGameSetup turns a head into a level and racers or refuses it.
 */
#include <gtest/gtest.h>

#include <bit>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ContentTable.h"
#include "catalogue/LevelInfoMatch.h"
#include "catalogue/TrackInfoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/store/DataFolder.h"
#include "profile/text/i18n.h"
#include "race/common/RaceConfig.h"
#include "race/common/VehicleInfo.h"
#include "race/replay/CompressAndDecompress.h"
#include "race/replay/GhostGameSetup.h"
#include "race/replay/GhostSampleState.h"
#include "race/replay/RaceGhostFlow.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/race/replay/RecodeFakes.h"
#include "tests/support/EngineFixture.h"

namespace {

// Compares bit patterns, not values: 0 and -0 count as different, and a rounding error in the last
// bit fails. A tolerance would hide losses on the way through the recording file.
bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

class GhostReplay : public CatalogueFixture {};

// Sets only place and rotation; the tests rely on the default of hide leaving the car visible.
PBData Shown(engine::Vector3 at) {
    PBData s;
    s.world = at;
    s.rotate = {0.f, 90.f, 0.f};
    return s;
}

}  // namespace

TEST_F(GhostReplay, ASampleMovesTheCarAndSwitchesEffectsOnlyOnChange) {
    auto* car = engine::GameObject::Create("Ghost");
    GhostSampleState state;
    PBData s = Shown({10.f, 1.f, 20.f});
    s.driftAngle = -12.5f;
    s.carSteer = 0.3f;
    s.currentSpeed = 150.f;
    s.carBrake = true;
    s.flagNitro = 2;
    s.isDrift = true;

    // The two flags say whether the sample belongs to an AI car and whether the car it is applied
    // to is one; here both are false, so the sample is taken. A new state has brake, nitro and
    // drift off, so the first sample reports all three as changes.
    auto c = state.Apply(s, false, false, car->transform(), 0.01f);
    EXPECT_TRUE(c.applied && c.brakeChanged && c.nitroChanged && c.driftStarted);
    EXPECT_TRUE(SameBits(car->transform().position(), s.world));
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(state.bodyRotationAngle, -12.5f);
    EXPECT_EQ(state.carSpeed, 150.f);
    // flagNitro is a number in the sample but only on or off in the state: 2 counts as on, 0 as
    // off.
    EXPECT_TRUE(state.carNitro);

    // The same states again: nothing to switch; the drift time grows.
    c = state.Apply(s, false, false, car->transform(), 0.01f);
    EXPECT_TRUE(c.applied);
    EXPECT_FALSE(c.brakeChanged || c.nitroChanged || c.driftStarted || c.driftStopped);
    // The first sample already counted its 0.01, so two calls give 0.02.
    EXPECT_FLOAT_EQ(state.driftTime, 0.02f);

    // A hidden sample sinks the car under its position and leaves the rest; the next shown one brings it back.
    PBData hidden;
    // No brake, nitro or drift is set here, yet the call below must report no change: while
    // hidden, the state keeps what the last visible sample left.
    hidden.hide = true;
    hidden.world = {11.f, 1.f, 21.f};
    c = state.Apply(hidden, false, false, car->transform(), 0.01f);
    EXPECT_TRUE(c.applied && !c.brakeChanged && !c.nitroChanged && !c.driftStopped);
    EXPECT_EQ(car->transform().position().y, 1.f - GhostSampleState::HIDE_DEPTH);
    EXPECT_TRUE(state.carBrakeState);
    s.isDrift = false;
    s.carBrake = false;
    s.flagNitro = 0;
    // All three switches are off in this sample and still on in the state, because the hidden
    // sample did not touch them, so each one reports a change.
    c = state.Apply(s, false, false, car->transform(), 0.01f);
    EXPECT_TRUE(c.brakeChanged && c.nitroChanged && c.driftStopped);
    EXPECT_FALSE(state.carNitro);
    EXPECT_TRUE(SameBits(car->transform().position(), s.world));

    // A sample meant for the other kind of car is ignored.
    const engine::Vector3 before = car->transform().position();
    // The sample says AI and the car is not, so applied stays false and the car must not jump to
    // the origin.
    EXPECT_FALSE(state.Apply(Shown({0.f, 0.f, 0.f}), true, false, car->transform(), 0.01f).applied);
    EXPECT_TRUE(SameBits(car->transform().position(), before));
}

TEST_F(GhostReplay, TheReplayedPlayerShowsTheRecordedLapTimes) {
    // Recorded laps keep their times, and the current lap shows the clock less their sum: 40 - 30
    // = 10 in the second lap, 95 - 30 - 31 = 34 in the third. Slots of laps not yet reached stay
    // at zero.
    struct Case {
        int currentLap;
        float clock;
        std::array<float, 3> shown;
    } cases[] = {
        {0, 12.f, {12.f, 0.f, 0.f}},
        {1, 40.f, {30.f, 10.f, 0.f}},
        {2, 95.f, {30.f, 31.f, 34.f}},
        {3, 95.f, {30.f, 31.f, 0.f}},  // past the last lap: only the recorded times (two laps recorded)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentLap);
        std::array<float, 3> records{};
        GhostLapTimes({30.f, 31.f}, c.currentLap, c.clock, records);
        EXPECT_EQ(records, c.shown);
    }
}

TEST_F(GhostReplay, ARecordedRaceIsReplayedAtItsPosesBitForBit) {
    FakeRace race(4);
    Playback playback;
    playback.Init(&race);
    std::vector<std::vector<engine::Vector3>> recorded;  // per frame, per car id
    for (int step = 1; step <= 60; ++step) {
        // Each car gains a different distance per step, 0.40 for id 0 and 0.43 for id 3, so
        // samples given to the wrong car would show up in the comparison.
        for (FakeCar& c : race.cars) {
            c.pose.position.z += 0.4f + 0.01f * static_cast<float>(c.id);
            c.pose.position.x = 0.1f * static_cast<float>(step % 7);
        }
        race.Player().gauges.totalTime = 0.01f * static_cast<float>(step);
        // Playback decides by the player's clock which steps become frames. Only a step that
        // raises the count is kept for comparison, so recorded holds the same frames as the file.
        const int before = playback.FpsCountTotal();
        playback.UpdateRecode(false);
        if (playback.FpsCountTotal() != before) {
            recorded.emplace_back();
            for (const FakeCar& c : race.cars) {
                recorded.back().push_back(c.pose.position);
            }
        }
    }
    // Closes the recording; the head and frames are read back from it below.
    playback.WriteRecodeEnd();

    // The replay: ghost objects placed by the playback step with the replayed player's clock.
    RaceGhostFlow flow;
    // The flow has to be switched to playback, and the reader reset, before the head is read and
    // the steps begin.
    flow.StartNornalLevel(true);
    flow.StartPlayback();
    playback.PlayReset();
    RecodeHead head;
    ASSERT_EQ(head.Read(playback), Playback::READ_ERROR_NONE);
    std::vector<engine::GameObject*> ghosts;
    std::vector<GhostSampleState> states(4);
    for (int k = 0; k < 4; ++k) {
        ghosts.push_back(engine::GameObject::Create("Ghost" + std::to_string(k)));
    }
    float playbackTime = 0.f;
    std::size_t frame = 0;
    // Steps of 0.01 are finer than the 0.03 between compared frames, so several steps can pass
    // before the next comparison.
    while (!playback.IsReadEnd()) {
        const int code = flow.PlaybackStep(
            playback, head.carNum, playbackTime,
            [&](int id, const PBData& s, bool isAI) {
                // Id 3, the last car, is the player, and the others are AI. If this test disagreed
                // with the sample's own isAI, Apply would ignore the sample and the ghost would
                // stay where it was.
                states[static_cast<std::size_t>(id)].Apply(s, isAI, id != 3,
                                                           ghosts[static_cast<std::size_t>(id)]->transform(), 0.01f);
            },
            nullptr);
        // Frame 0 is compared once the clock reaches 0.03, frame 1 at 0.06 and so on. The margin
        // of 1e-4 absorbs the rounding of the summed steps.
        if (code == Playback::READ_ERROR_NONE && flow.TotalTime >= 0.03f * static_cast<float>(frame + 1) - 1e-4f) {
            ASSERT_LT(frame, recorded.size());
            for (int k = 0; k < 4; ++k) {
                EXPECT_TRUE(SameBits(ghosts[static_cast<std::size_t>(k)]->transform().position(),
                                     recorded[frame][static_cast<std::size_t>(k)]))
                    << "frame " << frame << " car " << k;
            }
            ++frame;
        }
        playbackTime += 0.01f;
        // The recording lasts 60 * 0.01 = 0.6 seconds, so 5 seconds is a generous limit that turns
        // an endless loop into a failure.
        ASSERT_LT(playbackTime, 5.f) << "the replay never ended";
    }
    // The comparison above runs only when a frame is reached, so without this count a replay that
    // ended early would pass.
    EXPECT_EQ(frame, recorded.size());
}

TEST_F(GhostReplay, FinishesAndEndsFollowTheRaceKind) {
    RaceGhostFlow flow;
    // A recorded race: one finish is taken, the recording closes and the replay follows.
    flow.StartNornalLevel(true);
    flow.OnCreated();
    EXPECT_EQ(flow.FinishNormal(RaceConst::RACE_FINISHED_NOTIME, false),
              RaceGhostFlow::FinishAction::CloseRecordingAndReplay);
    EXPECT_TRUE(flow.ReplayLock);
    EXPECT_EQ(flow.FinishNormal(RaceConst::RACE_FINISHED_NOTIME, false), RaceGhostFlow::FinishAction::Ignore);
    // The pause is refused but remembered in ReplayPause; TakeReplayPause hands it out once after
    // the lock is lifted, and the second call finds nothing.
    EXPECT_FALSE(flow.Pause());  // during the finish flash: no pause screen
    EXPECT_TRUE(flow.ReplayPause);

    flow.StartPlayback();
    // The test lifts the lock by hand here, after StartPlayback, which must not drop the
    // remembered pause.
    flow.ReplayLock = false;
    EXPECT_TRUE(flow.TakeReplayPause());
    EXPECT_FALSE(flow.TakeReplayPause());
    // The first touch leaves the replay with the race's own code; the replay goes on under the results.
    ASSERT_TRUE(flow.TakeFinishTouch());
    // ExitReplay returns the code that FinishNormal was given at the start. Passing it on to
    // FinishPlayback opens the results while the replay runs on.
    const int code = flow.ExitReplay();
    EXPECT_EQ(code, RaceConst::RACE_FINISHED_NOTIME);
    EXPECT_FALSE(flow.TakeFinishTouch());
    EXPECT_EQ(flow.FinishPlayback(code, false), RaceGhostFlow::EndAction::ResultsUnderReplay);
    EXPECT_FALSE(flow.ForceFinish);
    // The replayed player reaches the line under the results: the cars go.
    EXPECT_EQ(flow.FinishPlayback(0, true), RaceGhostFlow::EndAction::HideCarsAndStop);

    // A retry after the replay is a driven race again, recorded, with a finish to take.
    flow.RestartGame();
    EXPECT_TRUE(flow.IsNormal);
    EXPECT_TRUE(flow.needPlayBack);
    EXPECT_EQ(flow.FinishNormal(0, false), RaceGhostFlow::FinishAction::CloseRecordingAndReplay);

    // A replay that reaches its end by itself hides the cars and stops.
    flow.StartPlayback();
    EXPECT_EQ(flow.FinishPlayback(0, false), RaceGhostFlow::EndAction::HideCarsAndStop);

    // In both cases no replay follows the finish, so ReplayLock stays off and Pause is granted at
    // once. The award flag keeps even a recorded race from going into its replay.
    struct Case {
        std::string name;
        bool recorded;
        bool award;
        RaceGhostFlow::FinishAction action;
    } cases[] = {
        {"online match", true, true, RaceGhostFlow::FinishAction::CloseRecordingThenBase},
        {"race not recorded", false, false, RaceGhostFlow::FinishAction::BaseFinish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceGhostFlow f;
        f.StartNornalLevel(c.recorded);
        f.OnCreated();
        EXPECT_EQ(f.FinishNormal(0, c.award), c.action);
        EXPECT_FALSE(f.ReplayLock);
        EXPECT_TRUE(f.Pause());
    }

    // A ghost game: not left by touches, ends in StopPB, and a restart is a driven race that is not recorded.
    RaceGhostFlow ghost;
    // Starting as a recorded level first shows that StartGhostsGame overrides it: after the
    // restart needPlayBack is false, while a recorded race keeps it true.
    ghost.StartNornalLevel(true);
    ghost.StartGhostsGame();
    EXPECT_FALSE(ghost.TakeFinishTouch());
    EXPECT_FALSE(ghost.Pause());
    EXPECT_EQ(ghost.FinishPlayback(0, false), RaceGhostFlow::EndAction::HideCarsAndStopPB);
    ghost.RestartGame();
    EXPECT_TRUE(ghost.IsNormal);
    EXPECT_FALSE(ghost.needPlayBack);
}

TEST_F(GhostReplay, AGhostGameTakesTheRecordedRacersAndRefusesUnknownIds) {
    const int car0 = CarInfoManager::GetCarInfoById(2)->GID();
    const int car1 = CarInfoManager::GetCarInfoById(5)->GID();
    const int track3 = TrackInfoData::GetById(3)->GID();
    // Builds a fresh valid head on each call, so a case can spoil its copy without affecting the
    // next. Cars and track are given by GID, not by catalogue id, and the last entry of each list
    // is the watched racer.
    auto head = [&] {
        RecodeHead h;
        h.carNum = 2;
        h.pbDirection = 0;
        h.pbRoadID = track3;
        h.pbCircles = 2;
        h.pbCirclesTime = {30.f, 31.f};
        h.pbBrand = {car0, car1};
        h.pbPaint = {4, 9};
        h.pbName = {"Ann", "Bo"};
        h.pbTopSpeed = {200.f, 210.f};
        return h;
    };
    GhostGameSetup::Plan plan;
    ASSERT_EQ(GhostGameSetup::Prepare(head(), 77, plan), GhostGameSetup::READY);
    EXPECT_EQ(plan.level->TrackId(), 3);
    EXPECT_FALSE(plan.level->IsReverse());
    EXPECT_EQ(plan.level->RoundAmount(), 2);
    // With carNum 2 the watched racer is entry 1, Bo with car id 5, and entry 0, Ann, becomes the
    // only AI.
    EXPECT_EQ(plan.racer->namePlayer, "Bo");
    EXPECT_EQ(plan.racer->carId, 5);
    ASSERT_NE(plan.racer->paintInfo, nullptr);
    ASSERT_EQ(plan.config->GetAICount(), 1);
    EXPECT_EQ(plan.config->AIs[0]->namePlayer, "Ann");
    EXPECT_EQ(plan.config->AIs[0]->carId, 2);
    // The config holds a plain pointer to the level owned by the plan, so the level must live as
    // long as the config is in use.
    EXPECT_EQ(plan.config->info, plan.level.get());
    EXPECT_EQ(GhostGameSetup::GetTrackIdByGid(track3), 3);

    // Each case changes one thing in a valid head, so the result can be traced to it. Index 1 is
    // the watched racer and 0 the opponent. The last case claims three cars with lists of two,
    // which must be refused before an entry 2 is read.
    struct Case {
        std::string name;
        void (*spoil)(RecodeHead&);
        GhostGameSetup::Result result;
    } cases[] = {
        {"unknown track", [](RecodeHead& h) { h.pbRoadID = 987654; }, GhostGameSetup::UNKNOWN_TRACK},
        {"unknown car of the watched racer", [](RecodeHead& h) { h.pbBrand[1] = 99999; }, GhostGameSetup::UNKNOWN_CAR},
        {"unknown car of an opponent", [](RecodeHead& h) { h.pbBrand[0] = -5; }, GhostGameSetup::UNKNOWN_CAR},
        {"unknown paint of the watched racer", [](RecodeHead& h) { h.pbPaint[1] = 99999; },
         GhostGameSetup::UNKNOWN_PAINT},
        {"unknown paint of an opponent", [](RecodeHead& h) { h.pbPaint[0] = -1; }, GhostGameSetup::UNKNOWN_PAINT},
        {"head not read", [](RecodeHead& h) { h = RecodeHead{}; }, GhostGameSetup::NO_RECORDING},
        {"lists shorter than the count", [](RecodeHead& h) { h.carNum = 3; }, GhostGameSetup::NO_RECORDING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecodeHead h = head();
        c.spoil(h);
        GhostGameSetup::Plan refused;
        EXPECT_EQ(GhostGameSetup::Prepare(h, 77, refused), c.result);
        // A refusal must leave no half-built config, even when it comes from an opponent's car or
        // paint.
        EXPECT_EQ(refused.config, nullptr);
    }
}

TEST_F(GhostReplay, AGhostGameFromADownloadedRecordingPlaysToItsEnd) {
    // Another player's race, recorded and packed for the server.
    FakeRace race(3);
    race.race.trackGid = TrackInfoData::GetById(1)->GID();
    // Prepare refuses unknown GIDs, so the fake race needs a track and cars from the catalogue.
    for (int k = 0; k < 3; ++k) {
        race.cars[static_cast<std::size_t>(k)].info.carGid = CarInfoManager::GetCarInfoById(k)->GID();
        race.cars[static_cast<std::size_t>(k)].info.carPaint = k;
    }
    Playback recorder;
    recorder.Init(&race);
    for (int step = 1; step <= 150; ++step) {
        race.Player().gauges.totalTime = 0.01f * static_cast<float>(step);
        recorder.UpdateRecode(false);
    }
    // The true flag marks the finish. The clock is still at 150 * 0.01 = 1.5, so the finish frame
    // carries that time.
    recorder.UpdateRecode(true);
    // The recording must be closed before it is packed, or the packed file could lack its end.
    recorder.WriteRecodeEnd();
    ASSERT_TRUE(CompressAndDecompress::CompressFileLZMA(Playback::Filepath(), Playback::UploadPath()));

    // The download: the packed bytes replace recode.z7, the old recording goes, the new one is unpacked.
    engine::Files::Delete(Playback::Filepath());
    ASSERT_TRUE(CompressAndDecompress::DecompressFileLZMA(Playback::UploadPath(), Playback::Filepath()));
    engine::Files::Delete(Playback::UploadPath());

    Playback playback;
    RaceGhostFlow flow;
    flow.StartGhostsGame();
    playback.PlayReset();
    RecodeHead head;
    ASSERT_EQ(head.Read(playback), Playback::READ_ERROR_NONE);
    GhostGameSetup::Plan plan;
    ASSERT_EQ(GhostGameSetup::Prepare(head, 1, plan), GhostGameSetup::READY);
    EXPECT_EQ(plan.level->TrackId(), 1);

    int applied = 0;
    float clock = 0.f;
    while (!playback.IsReadEnd()) {
        flow.PlaybackStep(
            playback, head.carNum, clock, [&](int, const PBData&, bool) { ++applied; }, nullptr);
        clock += 0.01f;
        // The race lasts 1.5 seconds, so reaching 10 means that the end was not recognised.
        ASSERT_LT(clock, 10.f) << "the ghost game never ended";
    }
    EXPECT_FLOAT_EQ(flow.TotalTime, 1.5f);  // the last frame: the finish
    // Each stored frame has to reach the callback for all three cars. This is a lower bound
    // because the replay may take more steps than there are frames.
    EXPECT_GE(applied, 3 * recorder.FpsCountTotal());
}
