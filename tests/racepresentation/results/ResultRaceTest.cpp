// Whole headless races ending on the result screen: the replay first, then the screen with the rewards paid once;
// a retry from the screen records and replays the new run and ends on a new screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/DataFolder.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/presentation/RacePresentation.h"
#include "race/replay/GhostGameSetup.h"
#include "race/replay/Playback.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/results/NewPauseController.h"
#include "racepresentation/results/NewResultController.h"
#include "racepresentation/results/NewResultView.h"
#include "racepresentation/results/ResultHud.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

using ringroad::results::NewPauseController;
using ringroad::results::NewResultView;
using ringroad::results::ResultHud;

class ResultRace : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        DrivenCars::Install();
        RacePresentation parts;
        ringroad::results::FillParts(parts);
        RacePresentation::Register(std::move(parts));
        RaceUI_Screen::playerDrives = false;
    }
    // The recording controller, as the game races (the fixture's StartRace makes a plain one).
    static void UseGhostManager() {
        RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
            return go.AddComponent<RaceGhostManager>();
        };
        RaceGhostManager::SetNeedPlayBack(true);
    }
    void TearDown() override {
        RaceUI_Screen::playerDrives = true;
        RaceFixture::TearDown();
    }
    ResultHud* Hud() const { return mgr ? dynamic_cast<ResultHud*>(mgr->raceUI) : nullptr; }

    // Runs the race through its replay to the result screen; answers whether a replay ran on the way.
    bool RunToResult() {
        const bool replayed = StepUntil([] { return RaceGhostManager::Flow().AfterGame; }, 200000);
        EXPECT_TRUE(RunUntil(RaceStatus::Stoped));
        EXPECT_TRUE(StepUntil([this] { return Hud() && Hud()->Result() != nullptr; }, 600));
        return replayed;
    }
    static std::vector<std::uint8_t> Recording() {
        return engine::Files::ReadFile(Playback::Filepath()).value_or(std::vector<std::uint8_t>{});
    }
};

TEST_F(ResultRace, ARaceEndsOnTheResultScreenAndEachRetryIsRecordedAndReplayedAgain) {
    RaceSession::Options o;
    o.levelId = 0;
    o.circles = 1;
    o.opponents = 1;
    o.countDownSeconds = 0.2f;
    const int coins0 = GameSettings::CountCoin();
    UseGhostManager();
    ASSERT_TRUE(RaceSession::Start(o));
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 5));
    mgr = RaceManager::instance;
    ASSERT_NE(dynamic_cast<RaceGhostManager*>(mgr), nullptr);
    ASSERT_TRUE(RunToResult());
    NewResultView* screen = Hud()->Result();
    ASSERT_NE(screen, nullptr);
    int paid = screen->GetReport().coins;
    EXPECT_EQ(GameSettings::CountCoin() - coins0, paid);
    EXPECT_EQ(GameSettings::MaxRaceLevelPassed(), LevelInfoManager::GetLevelInfoByLevelId(0)->GID());
    // The screen's reveal runs on real time: stepping on brings the buttons.
    StepUntil([&] { return screen->Revealed(ringroad::results::RevealStep::Buttons); }, 600);
    EXPECT_TRUE(screen->Revealed(ringroad::results::RevealStep::Buttons));
    // The sting as the screen opens, the win or the loss, then a star at each star revealed.
    const auto* controller = screen->gameObject()->GetComponent<ringroad::results::NewResultController>();
    ASSERT_NE(controller, nullptr);
    std::vector<std::string> sounds = {"result_show", screen->GetReport().outcome.win ? "result_win" : "result_lose"};
    for (int i = 0; i < screen->GetReport().outcome.stars; ++i) sounds.push_back("result_star");
    EXPECT_EQ(controller->PlayedClips(), sounds);

    for (int retry = 0; retry < 2; ++retry) {
        SCOPED_TRACE(retry);
        const std::size_t complete = Recording().size();
        ASSERT_GT(complete, 0u);
        Hud()->Result()->Retry();
        EXPECT_EQ(Hud()->Result(), nullptr);
        ASSERT_TRUE(RunUntil(RaceStatus::Racing));
        StepSeconds(1.f);
        // A fresh recording: a new head, not yet ended, shorter than the finished one.
        EXPECT_LT(Recording().size(), complete);
        Playback reader;
        reader.PlayReset();
        RecodeHead head;
        EXPECT_EQ(head.Read(reader), Playback::READ_ERROR_NOT_COMPLETE);
        EXPECT_TRUE(RunToResult()) << "the retried run is replayed too";
        ASSERT_NE(Hud()->Result(), nullptr);
        paid += Hud()->Result()->GetReport().coins;
    }
    // Each run paid what its own screen reports, once.
    EXPECT_EQ(GameSettings::CountCoin() - coins0, paid);
}

TEST_F(ResultRace, TheRestartSceneStartsARecordedRunThatIsReplayedEachTime) {
    RaceSession::Options o;
    o.levelId = 0;
    o.circles = 1;
    o.opponents = 1;
    o.countDownSeconds = 0.2f;
    UseGhostManager();
    ASSERT_TRUE(RaceSession::Start(o));
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 5));
    mgr = RaceManager::instance;
    ASSERT_TRUE(RunToResult());
    // The restart scene takes no controller of its own: the game's default starter is the one under test.
    StartGame::startNormalLevel = nullptr;
    // The menus' loading scene, as far as a race needs it: straight on to the track.
    engine::SceneManager::Register(Constant::SCENE_NAME_LOADING,
                                   [] { engine::SceneManager::LoadScene(Constant::SceneName2Load()); });
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart);
        const std::size_t complete = Recording().size();
        ASSERT_GT(complete, 0u);
        engine::SceneManager::LoadScene(StartGame::SCENE_NAME);
        // A new controller (it may take the old one's address) that has not finished.
        ASSERT_TRUE(StepUntil(
            [] { return RaceManager::instance && RaceManager::instance->Status() != RaceStatus::Stoped; }, 600));
        mgr = RaceManager::instance;
        ASSERT_NE(dynamic_cast<RaceGhostManager*>(mgr), nullptr);
        EXPECT_TRUE(RaceGhostManager::NeedPlayBack());
        ASSERT_TRUE(RunUntil(RaceStatus::Racing));
        StepSeconds(1.f);
        EXPECT_LT(Recording().size(), complete);
        Playback reader;
        reader.PlayReset();
        RecodeHead head;
        EXPECT_EQ(head.Read(reader), Playback::READ_ERROR_NOT_COMPLETE) << "a fresh recording";
        EXPECT_TRUE(RunToResult()) << "the restarted run is replayed";
    }
}

TEST_F(ResultRace, AFirstWinOffersTheNextLevelWhichStartsRecordedWithItsOpponents) {
    RaceSession::Options o;
    o.levelId = 0;
    o.circles = 1;
    o.opponents = 0;  // alone on the track: a sure win
    o.countDownSeconds = 0.2f;
    UseGhostManager();
    ASSERT_TRUE(RaceSession::Start(o));
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 5));
    mgr = RaceManager::instance;
    ASSERT_TRUE(RunToResult());
    NewResultView* screen = Hud()->Result();
    ASSERT_TRUE(screen->GetReport().outcome.win);
    ASSERT_EQ(screen->Next().kind, ringroad::results::NextStep::Kind::Level);
    EXPECT_EQ(screen->Next().levelId, 1);
    StartGame::startNormalLevel = nullptr;  // the game's own starter
    engine::SceneManager::Register(Constant::SCENE_NAME_LOADING,
                                   [] { engine::SceneManager::LoadScene(Constant::SceneName2Load()); });
    screen->NextLevel();
    screen->NextLevel();  // a second tap starts nothing more
    ASSERT_TRUE(StepUntil(
        [] {
            return RaceManager::instance && RaceManager::instance->Level() && RaceManager::instance->Level()->Id() == 1;
        },
        600));
    mgr = RaceManager::instance;
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo()->Id(), 1);
    EXPECT_NE(dynamic_cast<RaceGhostManager*>(mgr), nullptr);
    EXPECT_TRUE(RaceGhostManager::NeedPlayBack()) << "the next level is recorded and replayed like the first";
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    EXPECT_GT(mgr->PlayerCount(), 1) << "with the level's opponents";
}

TEST_F(ResultRace, ThePauseScreenComesWithThePauseAndTheBackKeyResumes) {
    RaceSession::Options o;
    o.levelId = 0;
    o.circles = 1;
    o.opponents = 1;
    o.countDownSeconds = 0.2f;
    ASSERT_NE(StartRace(o), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    StepSeconds(0.5f);
    Hud()->PauseRace();
    ASSERT_TRUE(StepUntil([this] { return Hud()->Pause() != nullptr; }, 60));
    EXPECT_EQ(mgr->Status(), RaceStatus::Paused);
    Hud()->ShowPauseWindow();  // a second pause keeps the one screen
    NewPauseController* pause = Hud()->Pause();
    pause->Back(nullptr);
    EXPECT_EQ(Hud()->Pause(), nullptr);
    EXPECT_TRUE(StepUntil([this] { return mgr->Status() == RaceStatus::Racing; }, 2000));
}

}  // namespace
