// What a recorded race shows and tells beyond the cars: the lap banners over the start line in the race and in its
// replay, the platform's pause, the car's calls to the platform (vibration, the bought nitro's use, the
// first drift) through the race's host, and the chase camera's radial blur written into every car's flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/TextMesh.h"
#include "platform/PlatformEditor.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "race/common/RaceConfig.h"
#include "race/common/VehicleInfo.h"
#include "race/common/ZorEngineData.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceParts.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/LapFont.h"
#include "race/replay/GhostGameSetup.h"
#include "race/replay/Playback.h"
#include "race/replay/RaceGhostManager.h"
#include "race/replay/RecodeSource.h"
#include "race/track/ZorRaceWay.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

// The desktop platform, counting the calls the race makes of it.
class CountingPlatform : public PlatformEditor {
public:
    static inline int pauses = 0;
    static inline std::vector<int> vibrations;
    static inline std::vector<std::string> uses;
    void Pay_OnGamePause() override {
        ++pauses;
        PlatformEditor::Pay_OnGamePause();
    }
    void Sys_Vibrate(int ms) override {
        vibrations.push_back(ms);
        PlatformEditor::Sys_Vibrate(ms);
    }
    void UMeng_Use(const PlatformText& item, int number, double price) override {
        uses.push_back(item.value_or("") + " " + std::to_string(number) + " " + std::to_string(price));
    }
};

class RaceSignals : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        DrivenCars::Install();
        CountingPlatform::pauses = 0;
        CountingPlatform::vibrations.clear();
        CountingPlatform::uses.clear();
        PlatformUtil::SetInstanceForTests(std::make_unique<CountingPlatform>());
        UMengConstant::ResetForTests();
    }
    void TearDown() override {
        PlatformUtil::ResetForTests();
        UMengConstant::ResetForTests();
        RaceFixture::TearDown();
    }
    RaceGhostManager* StartRecorded(int circles) {
        RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
            return go.AddComponent<RaceGhostManager>();
        };
        RaceGhostManager::SetNeedPlayBack(true);
        RaceSession::Options o;
        o.levelId = LevelOf(0, 0);
        o.circles = circles;
        o.opponents = 1;
        o.countDownSeconds = 0.2f;
        o.adjust = [](RaceConfig&, VehicleInfo& hero) { hero.engineData = ZorCar_EngineData(420.f, 2.5f); };
        EXPECT_TRUE(RaceSession::Start(o));
        StepUntil([] { return RaceManager::instance != nullptr; }, 5);
        mgr = RaceManager::instance;
        return dynamic_cast<RaceGhostManager*>(mgr);
    }
};

TEST_F(RaceSignals, LapBannersStandOverTheStartLineInTheRaceAndInItsReplay) {
    LapFont::RegisterBanners();
    RaceGhostManager* ghost = StartRecorded(2);
    ASSERT_NE(ghost, nullptr);
    struct Shown {
        int lap;
        bool replay;
        float lapDistance;
        std::string words;
    };
    std::vector<Shown> seen;
    int last = -1;
    bool posed = true;
    auto watch = [&] {
        if (!mgr->lapFont) return;
        const int lap = mgr->lapFont->ShownLap();
        engine::GameObject* banner = mgr->lapFont->Banner();
        if (lap != last && lap >= 0 && banner) {
            IRaceCar* me = mgr->GetWatchCar();
            std::string words;
            if (auto* face = banner->transform().Find("Words/Face"))
                if (auto* text = face->gameObject()->GetComponent<engine::TextMesh>()) words = text->text;
            seen.push_back({lap, RaceGhostManager::Flow().AfterGame, me ? me->LapDistance() : -1.f, words});
            // Under the start point, 2.5 m up, turned half round to face the cars coming to the line.
            const engine::Transform& t = banner->transform();
            posed = posed && t.parent() == mgr->raceway->startPoint &&
                    (t.localPosition() - LapFont::BANNER_POSITION).magnitude() < 1e-4f &&
                    std::abs(std::abs(t.localEulerAngles().y) - 180.f) < 0.01f;
        }
        last = lap;
    };
    ASSERT_TRUE(StepUntil(
        [&] {
            watch();
            return RaceGhostManager::Flow().AfterGame && mgr->Status() == RaceStatus::Stoped;
        },
        400000));
    EXPECT_TRUE(posed);
    // The replay starts with the banner reset (its GO is taken down as the replay begins), then shows the
    // replayed player's laps as the race did.
    const std::vector<std::pair<int, bool>> expected = {{0, false}, {1, false}, {2, false}, {1, true}, {2, true}};
    ASSERT_EQ(seen.size(), expected.size());
    const char* words[] = {"GO!", "LAP [ffd040]2[-]", "[ffd040]FINISH[-]"};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].lap, expected[i].first);
        EXPECT_EQ(seen[i].replay, expected[i].second);
        EXPECT_EQ(seen[i].words, words[seen[i].lap]);
        // GO with the start; the next lap's banner once the car is 600 m into its lap.
        if (seen[i].lap > 0) {
            EXPECT_GT(seen[i].lapDistance, 600.f);
            EXPECT_LT(seen[i].lapDistance, 700.f) << "at the first section change past 600 m";
        }
    }
}

TEST_F(RaceSignals, ThePlatformHearsOfEachPauseTheRaceMakesAndOfNoOther) {
    RaceGhostManager* ghost = StartRecorded(1);
    ASSERT_NE(ghost, nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    StepSeconds(0.5f);
    mgr->Pause();
    EXPECT_EQ(mgr->Status(), RaceStatus::Paused);
    mgr->Pause();  // already paused
    EXPECT_EQ(CountingPlatform::pauses, 1);
    mgr->Resume();
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    mgr->Pause();
    EXPECT_EQ(CountingPlatform::pauses, 2);
    mgr->Resume();
    // The replay only holds its own playback: no pause of the race.
    ASSERT_TRUE(StepUntil([] { return RaceGhostManager::Flow().AfterGame; }, 200000));
    mgr->Pause();
    EXPECT_EQ(CountingPlatform::pauses, 2);
}

TEST_F(RaceSignals, TheCarsCallsReachThePlatformThroughTheRacesHost) {
    RaceGhostManager* ghost = StartRecorded(1);
    ASSERT_NE(ghost, nullptr);
    RaceCarHostLink host(*mgr);
    engine::LogCapture log;
    host.Vibrate(100);
    host.AnalyticsItemUse("N2O", 1, 200);
    host.AnalyticsFirstDrift();
    host.AnalyticsFirstDrift();  // the first drift of the installation only
    EXPECT_EQ(CountingPlatform::vibrations, std::vector<int>{100});
    EXPECT_EQ(CountingPlatform::uses, std::vector<std::string>{"N2O 1 200.000000"});
    int drifts = 0;
    for (const auto& line : log.Lines()) drifts += line == "onEvent - eventId : Visit; label : Drift" ? 1 : 0;
    EXPECT_EQ(drifts, 1);
    EXPECT_EQ(log.Lines().front(), "Vibrate : 100") << "the desktop writes the vibration it cannot make";
}

TEST_F(RaceSignals, EveryCarsFlagsCarryTheChaseCamerasRadialBlurWhileItDraws) {
    RaceGhostManager* ghost = StartRecorded(1);
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(mgr->carCamera, nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    auto* blur = mgr->carCamera->gameObject()->AddComponent<engine::RadialBlur>();
    blur->SetEnabled(false);
    StepSeconds(1.f);
    blur->SetEnabled(true);
    StepSeconds(1.f);
    blur->SetEnabled(false);
    ASSERT_TRUE(StepUntil([] { return RaceGhostManager::Flow().AfterGame; }, 200000));

    Playback reader;
    reader.PlayReset();
    RecodeHead head;
    ASSERT_EQ(head.Read(reader), Playback::READ_ERROR_NONE);
    std::vector<PBData> cars;
    std::vector<int> bottles;
    std::vector<bool> perFrame;
    while (reader.ReadRecodeBody(head.carNum, 1e9f, &cars, &bottles, false) == Playback::READ_ERROR_NONE) {
        const bool player = cars.back().carRadialBlur;
        for (const PBData& c : cars) {
            if (!c.hide) {
                EXPECT_EQ(c.carRadialBlur, player) << "the same for every car of a frame";
            }
        }
        if (perFrame.empty() || perFrame.back() != player) perFrame.push_back(player);
    }
    // Off, on for the second it drew, off again.
    EXPECT_EQ(perFrame, (std::vector<bool>{false, true, false}));
}

}  // namespace
