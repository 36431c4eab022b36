// A race nobody sees or hears (engine::Application::isUnseen, as `ringroad --race <id> --headless` runs it) skips
// the painting, meshing, layout, posing and sound of the presentation; the race itself must not notice. The same
// race is run seen and unseen, each on a fresh engine, through its after-race replay to the results.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/store/DataFolder.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/presentation/RacePresentation.h"
#include "race/replay/Playback.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/RacePresentation.h"
#include "racepresentation/hud/RaceHud.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

class UnseenRace : public RaceFixture {
protected:
    struct Outcome {
        std::vector<std::uint8_t> recording;
        std::string results;
        float gameTime = 0.f;
        int frames = 0;
        float nextRandom = 0.f;  // the game's next random number once the replay is over
    };

    engine::Engine::Options MakeOptions() override {
        engine::Engine::Options o = RaceFixture::MakeOptions();
        o.unseen = unseen;
        return o;
    }
    void SetUp() override {
        RaceFixture::SetUp();
        DrivenCars::Install();
        ringroad::racepresentation::RegisterAll();
        RaceUI_Screen::playerDrives = false;
    }
    void TearDown() override {
        RaceUI_Screen::playerDrives = true;
        RaceFixture::TearDown();
        RacePresentation::ResetForTests();
        RaceGhostManager::ResetForTests();
    }

    // One lap with two opponents, recorded, replayed, and its results taken when the replay ends.
    Outcome Run() {
        Outcome out;
        RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
            return go.AddComponent<RaceGhostManager>();
        };
        RaceGhostManager::SetNeedPlayBack(true);
        RaceSession::Options o;
        o.levelId = LevelOf(0, 1);
        o.circles = 1;
        o.opponents = 2;
        o.countDownSeconds = 0.2f;
        EXPECT_TRUE(RaceSession::Start(o));
        const bool replayed = StepUntil(
            [&] {
                ++out.frames;
                return RaceGhostManager::Flow().AfterGame;
            },
            200000);
        EXPECT_TRUE(replayed);
        mgr = RaceManager::instance;
        EXPECT_TRUE(StepUntil(
            [&] {
                ++out.frames;
                return mgr && mgr->Status() == RaceStatus::Stoped;
            },
            200000));
        if (mgr) out.results = RaceSession::ResultTable(*mgr);
        out.gameTime = engine::Time::time();
        out.nextRandom = engine::Random::value();
        out.recording = engine::Files::ReadFile(Playback::Filepath()).value_or(std::vector<std::uint8_t>{});
        return out;
    }

    bool unseen = false;
};

TEST_F(UnseenRace, GivesTheSameResultsRecordingAndReplayAsTheSeenRace) {
    ASSERT_FALSE(engine::Application::isUnseen());
    const Outcome seen = Run();
    TearDown();
    unseen = true;
    SetUp();
    ASSERT_TRUE(engine::Application::isUnseen());
    const Outcome hidden = Run();

    ASSERT_FALSE(seen.recording.empty());
    EXPECT_FALSE(seen.results.empty());
    EXPECT_TRUE(hidden.recording == seen.recording) << "the recordings differ";
    EXPECT_EQ(hidden.results, seen.results);
    // The replay ends on the same frame: its length rests on the recording, not on what is shown.
    EXPECT_EQ(hidden.frames, seen.frames);
    EXPECT_EQ(hidden.gameTime, seen.gameTime);
    // The replay's ghosts drew the same random numbers (their skid smoke's), so whatever comes after it does too.
    EXPECT_EQ(hidden.nextRandom, seen.nextRandom);
}

}  // namespace
