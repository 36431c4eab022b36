// A prize race from the list to the prize, against the test server, by taps on the game's own buttons: a paid
// match is entered (the fee taken once the server accepted the start), raced from the car screen through the
// loading briefing with the auto-pilot driving the player's car, its new best and recording uploaded; the match's
// ranking then shows the player's row, the prize is claimed once when the organiser gives the prizes, and another
// player's recording is downloaded and raced as ghosts that drive as it says. The only help is that the opponents
// are held back; the list itself is opened as the main menu's button opens it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "catalogue/CatalogueStartup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/store/DataFolder.h"
#include "frontend/common/CarScreen.h"
#include "online/client/OnlineSettings.h"
#include "online/prize/ItemAwardRankWidget.h"
#include "online/prize/MatchDataProvider.h"
#include "online/prize/TabMatch.h"
#include "platform/PlatformUtil.h"
#include "profile/text/i18n.h"
#include "race/common/VehicleInfo.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/replay/CompressAndDecompress.h"
#include "race/replay/Playback.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/RacePresentation.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/results/ResultHud.h"
#include "racepresentation/results/ResultScreen.h"
#include "tests/online/PrizeFixture.h"
#include "tests/race/replay/RecodeFakes.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/TableWidget.h"

namespace {

using online::AwardRankController;
using online::AwardRankManager;

constexpr int MATCH = 1300;
constexpr int FEE = 800;

constexpr int RUN_FRAMES = 60;

// Where each car of a recording is, frame by frame: poses[frame][car id].
using Poses = std::vector<std::vector<engine::Vector3>>;

// A short recording of another player's race on a track the game has: three cars, the player's last, set off side
// by side and drive along the z axis, each at its own pace and weaving its own way, a frame every 0.05 s.
// `poses` gets where the recording puts every car in every frame.
std::vector<std::uint8_t> OtherPlayersRun(Poses& poses) {
    FakeRace race(3);
    race.race.trackGid = 21002;
    race.race.circles = 1;
    for (std::size_t k = 0; k < race.cars.size(); ++k) {
        race.cars[k].info.carGid = 30001 + static_cast<int>(k);
        race.cars[k].info.carPaint = 0;
    }
    race.Player().gauges.lapTimes = {40.5f, 0.f, 0.f};
    Playback playback;
    playback.Init(&race);
    for (int frame = 1; frame <= RUN_FRAMES; ++frame) {
        poses.emplace_back();
        for (FakeCar& c : race.cars) {
            const float k = static_cast<float>(c.id);
            c.pose.position.z += 0.6f + 0.2f * k;
            c.pose.position.x = 3.f * k + 0.25f * static_cast<float>((frame + c.id) % 5);
            c.pose.passDistance += 0.6f;
            poses.back().push_back(c.pose.position);
        }
        race.Player().gauges.totalTime = 0.05f * static_cast<float>(frame);
        playback.UpdateRecode(true);
    }
    playback.WriteRecodeEnd();
    const auto packed = engine::DataFolder::Path() / "other.z7";
    EXPECT_TRUE(CompressAndDecompress::CompressFileLZMA(Playback::Filepath(), packed));
    auto bytes = engine::Files::ReadFile(packed);
    engine::Files::Delete(packed);
    engine::Files::Delete(Playback::Filepath());
    return bytes.value_or(std::vector<std::uint8_t>{});
}

class PrizeRaceEndToEnd : public PrizeFixture {
protected:
    void SetUp() override {
        PrizeFixture::SetUp();
        PlatformUtil::RegisterWithProfile();
        CatalogueStartup::Register();
        ringroad::racepresentation::RegisterAll();
        RaceUI_Screen::playerDrives = false;  // the auto-pilot drives the player's car
        engine::SceneManager::Register(Constant::SCENE_NAME_MAIN, [] {});
    }
    void TearDown() override {
        RaceUI_Screen::playerDrives = true;
        RaceGhostManager::ResetForTests();
        PrizeFixture::TearDown();
    }

    static engine::GameObject* Find(engine::Component* owner, const std::string& path) {
        if (!owner) return nullptr;
        auto* t = owner->gameObject()->transform().Find(path);
        return t ? t->gameObject() : nullptr;
    }
    static online::ItemAwardRankWidget* CurrentPage() {
        auto* v = View();
        const int i = AwardRankManager::Instance().CurrentItem();
        if (!v || i < 0 || i >= v->PageCount()) return nullptr;
        return v->itemAwardRankList[static_cast<std::size_t>(i)].Get();
    }
    static ringroad::results::ResultHud* Hud() {
        return RaceManager::instance ? dynamic_cast<ringroad::results::ResultHud*>(RaceManager::instance->raceUI)
                                     : nullptr;
    }
    // The list's title bar: its back button and the button on its right, which opens the detailed ranking.
    static NewTitleBarInfoWidget* ListTitleBar() {
        auto* v = View();
        return v ? v->titleBar.Get() : nullptr;
    }
    // The detailed ranking of the match shown, opened by a tap on the title bar's button.
    online::TabMatch* OpenRanking() {
        AwardRankController* c = AwardRankController::instance.Get();
        NewTitleBarInfoWidget* bar = ListTitleBar();
        if (!c || !bar || !bar->btnSingleLine.Get()) return nullptr;
        Tap(bar->btnSingleLine.Get()->gameObject());
        Step(2);
        Settle();
        Step(2);
        auto* view = c->awardRankView.Get();
        return view ? view->tblAwarkRank.Get() : nullptr;
    }
};

TEST_F(PrizeRaceEndToEnd, FromTheListThroughAPaidRaceToTheRankingAGhostRaceAndThePrize) {
    ringroad::server::SeedOptions seed;
    seed.players = 12;
    seed.matchesPerKind = 1;
    Poses recorded;
    seed.replay = OtherPlayersRun(recorded);
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(RUN_FRAMES));
    server->Seed(seed);
    AddMatch(MATCH, 1, 1, FEE, 10,
             R"(,"trackId":21002,"trackLap":1,"awardList":[{"userName":"Ace","matchNo":1,"matchTime":4000,)"
             R"("awardType":4,"award":"500 coins","awardGid":40001,"awardNum":500}])");
    online::OnlineController::Create()->UpdateAll();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(online::OnlineSettings::UserID());
    GameSettings::SetCountCoin(FEE + 50);

    // The list opens on the first open match; the left arrow wraps to the last one, the paid match.
    AwardRankController* list = OpenList();
    ASSERT_NE(list, nullptr);
    Tap(View()->imgPrev.Get()->gameObject());
    ASSERT_TRUE(SettleCarousel());
    ASSERT_NE(CurrentPage(), nullptr);
    ASSERT_EQ(CurrentPage()->AwardRankInfo()->matchId, MATCH);

    // Start: the server's opponents come, the fee goes, the car screen opens.
    Tap(CurrentPage()->btnStart.Get()->gameObject());
    ASSERT_TRUE(WaitFor([] { return ui::IsAlive(frontend::CarController::instance.Get()); }));
    EXPECT_EQ(GameSettings::CountCoin(), 50);
    EXPECT_EQ(frontend::CarController::entry, frontend::CarController::awardrank);
    Step(3);
    StepSeconds(0.4f);  // the car screen's columns slide in as it opens

    // The race: through the loading scene, the opponents held back, to the finish and the results.
    Tap(frontend::CarController::instance.Get()->carView.Get()->btnMain.Get()->gameObject());
    bool sawLoading = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            sawLoading |= engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_LOADING;
            return RaceManager::instance != nullptr;
        },
        1200));
    EXPECT_TRUE(sawLoading);
    ASSERT_EQ(RaceManager::instance->cars.size(), 8u);  // the player and the server's seven opponents
    ASSERT_TRUE(
        StepUntil([] { return RaceManager::instance && RaceManager::instance->Status() == RaceStatus::Racing; }, 3000));
    ASSERT_TRUE(StepUntil(
        [&] {
            if (RaceManager* m = RaceManager::instance)
                for (IRaceCar* car : m->cars)
                    if (car && !car->IsHero()) car->SetVelocityRatio(0.45f);
            // A prize race goes from its finish straight to the results, without the replay.
            return Hud() && Hud()->Result() != nullptr;
        },
        200000));

    // The new best goes up with its recording.
    ASSERT_TRUE(WaitFor(
        [&] {
            return !server->CallsTo("/Vq-replay_fo/replay").empty() &&
                   !online::OnlineController::HasUnfinishedRequest();
        },
        20.0));
    EXPECT_EQ(CallsTo("matchFinish"), 1u);
    EXPECT_GT(online::EntityAwardRank::GetUserRecode(MATCH), 20.f) << "a whole lap was driven";

    // The result screen's continue button leads back to the list, where the match's ranking shows the player's row.
    ringroad::results::ResultScreen* results = Hud()->Result();
    ASSERT_TRUE(StepUntil([&] { return results->Revealed(ringroad::results::RevealStep::Buttons); }, 1200));
    Step(5);
    engine::Transform* carryOn = results->gameObject()->transform().Find("PanelButtons/BtnContinue");
    ASSERT_NE(carryOn, nullptr);
    Tap(carryOn->gameObject());
    ASSERT_TRUE(StepUntil([] { return ui::IsAlive(AwardRankController::instance.Get()) && View() != nullptr; }, 600));
    Step(3);
    ASSERT_TRUE(Settle());
    Step(2);
    online::TabMatch* tab = OpenRanking();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->MyPosition(), 0);
    EXPECT_TRUE(tab->ownRowAnchor.Get()->activeInHierarchy());
    EXPECT_TRUE(tab->btnStart.Get()->gameObject()->activeInHierarchy());
    Tap(AwardRankController::instance.Get()->awardRankView.Get()->btnBack.Get()->gameObject());
    Step(2);
    ASSERT_FALSE(AwardRankController::instance.Get()->awardRankView.Get());

    // The organiser gives the prizes; the title bar's back button leaves the list, and a fresh visit opens on the
    // prize waiting to be claimed. The player gave the delivery details before, so the claim goes without the form.
    server->SetMatchState(MATCH, 3);
    GameSettings::SetRealName("Li Lei");
    GameSettings::SetPhoneNumber("13800138000");
    ASSERT_NE(ListTitleBar(), nullptr);
    Tap(ListTitleBar()->btnBack.Get()->gameObject());
    StepSeconds(0.3f);
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), Constant::SCENE_NAME_MAIN);
    ASSERT_NE(OpenList(), nullptr);
    ASSERT_EQ(CurrentPage()->AwardRankInfo()->matchId, MATCH);
    const int coins = GameSettings::CountCoin();
    Tap(CurrentPage()->btnStart.Get()->gameObject());
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_EQ(GameSettings::CountCoin(), coins + 500);
    Tap(CurrentPage()->btnStart.Get()->gameObject());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsTo("getAward"), 1u);
    EXPECT_EQ(GameSettings::CountCoin(), coins + 500);

    // Another player's run in another match, downloaded and raced as ghosts.
    tab = OpenRanking();
    ASSERT_NE(tab, nullptr);
    Tap(tab->btnRight.Get()->gameObject());  // wraps to the first match, with the seeded players' recordings
    ASSERT_TRUE(Settle());
    Step(2);
    ASSERT_TRUE(tab->NeedClick(0));
    // The replay button of the first row.
    TableRow* first = tab->tableWidget.Get()->mRows[0].Get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->mCells.size(), 8u);
    engine::GameObject* replay = first->mCells[7]->obj.Get();
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(replay->activeSelf());
    Tap(replay);
    ASSERT_TRUE(WaitFor([] { return !RaceGhostManager::Flow().IsNormal; }));
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 600));
    EXPECT_TRUE(dialogs->shown.empty());

    // The recording's three racers are the race's cars, each a ghost under its recorded name, the recorded player
    // last and watched.
    auto* ghostRace = dynamic_cast<RaceGhostManager*>(RaceManager::instance);
    ASSERT_NE(ghostRace, nullptr);
    const std::vector<IRaceCar*> ghosts = ghostRace->GhostCars();
    ASSERT_EQ(ghosts.size(), 3u);
    EXPECT_EQ(ghostRace->cars.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        IRaceCar* car = ghosts[static_cast<std::size_t>(k)];
        ASSERT_NE(car, nullptr);
        ASSERT_NE(RaceGhostManager::GhostOf(car), nullptr);
        EXPECT_EQ(car->Racer().namePlayer, "Car" + std::to_string(k));
    }
    EXPECT_EQ(ghostRace->GetWatchCar(), ghosts[2]);

    // Every playback step puts each car where the same frame of the recording has it, frame after frame, until the
    // recording runs out and the ghost game ends.
    std::vector<int> framesShown;  // the recording's frame each playback step showed
    int strayed = 0;
    ghostRace->playbackListener = [&](const std::vector<PBData>&) {
        int shown = -1;
        for (int f = framesShown.empty() ? 0 : framesShown.back(); f < RUN_FRAMES && shown < 0; ++f) {
            bool all = true;
            for (std::size_t k = 0; k < 3 && all; ++k)
                all = ghosts[k]->CarObject()->transform().position() == recorded[static_cast<std::size_t>(f)][k];
            if (all) shown = f;
        }
        if (shown < 0) {
            ++strayed;
            return;
        }
        framesShown.push_back(shown);
    };
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance == nullptr; }, 3000)) << "the ghost game never ended";
    EXPECT_EQ(strayed, 0) << "a playback step put the cars where no later frame of the recording has them";
    ASSERT_FALSE(framesShown.empty()) << "the ghosts never moved";
    EXPECT_EQ(framesShown.front(), 0) << "the ghosts set off where the recording starts";
    EXPECT_EQ(framesShown.back(), RUN_FRAMES - 1) << "the ghosts drove to the recording's end";
    int distinct = 1;
    for (std::size_t i = 1; i < framesShown.size(); ++i) distinct += framesShown[i] != framesShown[i - 1];
    EXPECT_GE(distinct, RUN_FRAMES / 2) << "the ghosts moved through the recording, not to its end at once";
    EXPECT_TRUE(dialogs->shown.empty());
}

// The game server program itself, started for one test on ports the system picks (it prints them), with a
// database in the test's data folder; stopped (its own process only) when the test ends.
class ServerProgram {
public:
    ~ServerProgram() { Stop(); }
    // Starts it with the arguments and waits for its line with the ports; false when it did not come up.
    bool Start(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all{RINGROAD_SERVER_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid, RINGROAD_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            pid = -1;
            close(out[0]);
            return false;
        }
        // "ringroad-server on 127.0.0.1: requests P, uploads U, downloads D"; seeding comes first and takes a while.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&p, 1, 60000) > 0) {
            char buf[256];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        close(out[0]);
        return std::sscanf(line.c_str(), "ringroad-server on 127.0.0.1: requests %d, uploads %d, downloads %d", &port,
                           &uploadPort, &downloadPort) == 3;
    }
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
    int port = 0, uploadPort = 0, downloadPort = 0;

private:
    pid_t pid = -1;
};

TEST_F(PrizeRaceEndToEnd, APausedPrizeRaceShowsItsAlertWhoseButtonLeadsBackToThePrizeRaceList) {
    // The seeded game server as a player would start it.
    ServerProgram program;
    ASSERT_TRUE(program.Start({"--port", "0", "--upload-port", "0", "--download-port", "0", "--db",
                               (engine::DataFolder::Path() / "server.db").string(), "--seed", "300"}));
    online::ServerAddress address;
    address.host = "127.0.0.1";
    address.port = program.port;
    address.uploadPort = program.uploadPort;
    address.downloadPort = program.downloadPort;
    online::OnlineController::Create()->SetAddress(address);
    online::OnlineController::Create()->UpdateAll();
    ASSERT_TRUE(Settle(20.0));
    ASSERT_TRUE(online::OnlineSettings::UserID());
    GameSettings::SetCountCoin(1000000);

    // The list, then the first open match's start, its car screen and the race.
    ASSERT_NE(OpenList(), nullptr);
    ASSERT_TRUE(WaitFor([] { return CurrentPage() != nullptr; }, 20.0));
    Tap(CurrentPage()->btnStart.Get()->gameObject());
    ASSERT_TRUE(WaitFor([] { return ui::IsAlive(frontend::CarController::instance.Get()); }, 20.0));
    Step(3);
    StepSeconds(0.4f);  // the car screen's columns slide in as it opens
    Tap(frontend::CarController::instance.Get()->carView.Get()->btnMain.Get()->gameObject());
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 1200));
    ASSERT_TRUE(
        StepUntil([] { return RaceManager::instance && RaceManager::instance->Status() == RaceStatus::Racing; }, 3000));
    StepSeconds(1.f);
    ringroad::results::ResultHud* hud = Hud();
    ASSERT_NE(hud, nullptr);
    // A prize match has no pause button, only the exit.
    EXPECT_FALSE(hud->btnPause->activeInHierarchy());
    EXPECT_TRUE(hud->btnExit->activeInHierarchy());

    // P asks for a pause: the match is suspended behind its alert, not frozen.
    PressKey(engine::KeyCode::P);
    Step(3);
    EXPECT_EQ(RaceManager::instance->Status(), RaceStatus::ARPaused);
    auto* alert = dynamic_cast<DialogCommonController*>(hud->MatchSuspendAlert());
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->gameObject()->activeInHierarchy());
    EXPECT_EQ(alert->View()->content->text, i18n::GetString(214));
    EXPECT_EQ(hud->Pause(), nullptr) << "no pause screen in a prize match";

    // Its button leaves the race for the prize-race list.
    Tap(alert->View()->btnConfirm->gameObject());
    ASSERT_TRUE(WaitFor(
        [] {
            return RaceManager::instance == nullptr &&
                   engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_COMMON && View() != nullptr &&
                   View()->gameObject()->activeInHierarchy();
        },
        20.0));
    EXPECT_TRUE(SceneConstant::isAwardRank);
    EXPECT_TRUE(Settle(20.0));
    EXPECT_NE(CurrentPage(), nullptr) << "the list shows its matches again";
    EXPECT_TRUE(dialogs->shown.empty());
}

}  // namespace
