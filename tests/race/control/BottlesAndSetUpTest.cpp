// Nitro bottles on the road, the race scene's set-up and quality answers, the race request and determinism.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/store/Prefs.h"
#include "profile/GameSettings.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/DrivenCar.h"
#include "race/control/NitroPoint_Manager.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceResource.h"
#include "race/control/RaceStatics.h"
#include "race/presentation/FPSCounter2.h"
#include "race/presentation/LapFont.h"
#include "race/track/ZorRaceWay.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

// Runs its tests on a one-lap race with a short count-down. Start has to come first in each test,
// as npm is null until then.
class Bottles : public RaceFixture {
protected:
    void Start() {
        RaceSession::Options o;
        o.levelId = LevelOf(0, 1);
        o.circles = 1;
        o.countDownSeconds = 0.1f;
        ASSERT_TRUE(StartRace(o));
        Step();  // the bottle manager places its bottles when first active
        npm = mgr->npm;
        ASSERT_NE(npm, nullptr);
    }
    NitroPoint_Manager* npm = nullptr;
};

TEST_F(Bottles, TheTrackTablePlacesEveryLetterOfEveryPlaceAndSkipsEmptyOnes) {
    Start();
    const TrackInfo& track = mgr->Level()->TrackInfo();
    int letters = 0;
    // A place with no distance is an empty entry of the table. At the others each letter stands
    // for one bottle, so "RL" counts two, and a place without letters counts none.
    for (size_t i = 0; i < track.N2OPoints().size(); ++i)
        if (track.N2OPoints()[i] > 0) letters += static_cast<int>(track.N2OCounts()[i].value_or("").size());
    EXPECT_EQ(npm->totalCount, std::min(letters, NitroPoint_Manager::NITRO_MAX));
    ASSERT_EQ(npm->GetEatTimes().size(), static_cast<size_t>(npm->totalCount));
    for (int i = 0; i < npm->totalCount; ++i) {
        EXPECT_EQ(npm->nitroList[i]->name, std::to_string(i));
        EXPECT_TRUE(npm->IsNitroPointExists(i));
        // Half a metre above the road, not up in the air.
        EXPECT_LT(npm->nitroList[i]->transform().position().y, 5.f);
    }
}

TEST_F(Bottles, LanesSitOffTheMiddleByThirtyFivePercentOfTheDrivableWidthAndSwapInReverse) {
    Start();
    ZorRaceWay& way = *mgr->raceway;
    // On a road 14 m wide with 2 m sides this gives (14 - 4) x 0.35 = 3.5 m from the middle.
    const float o = (way.RoadWidth() - 2.f * way.roadSideWidth) * 0.35f;
    ZorSectionPositionInfo info;
    ASSERT_TRUE(way.FindSection(500.f, info));
    // New bottles are added after the existing ones, so the old count is the index of the first
    // new one, here the R, and base + 1 is the L.
    const int base = npm->totalCount;
    ASSERT_EQ(npm->CreateNitro(info, "RL", nullptr, o, false), 2);
    const engine::Vector3 right = npm->nitroList[base]->transform().position() - info.position;
    const engine::Vector3 left = npm->nitroList[base + 1]->transform().position() - info.position;
    EXPECT_NEAR(engine::Vector3::Dot(right, info.directionRight), o, 1e-3f);
    EXPECT_NEAR(engine::Vector3::Dot(left, info.directionRight), -o, 1e-3f);
    EXPECT_EQ(npm->nitroList[base]->name, std::to_string(base));
    EXPECT_EQ(npm->nitroList[base + 1]->name, std::to_string(base + 1));

    EXPECT_FLOAT_EQ(NitroPoint_Manager::GetPointDistance(way, 500.f, true), way.RoadLength() - 500.f);
    EXPECT_FLOAT_EQ(NitroPoint_Manager::GetPointDistance(way, 500.f, false), 500.f);
    // Driving the other way turns the road's right side into the driver's left; M and a letter
    // that names no side stay as they are.
    const std::pair<char, char> swaps[] = {{'L', 'R'}, {'R', 'L'}, {'M', 'M'}, {'x', 'x'}};
    for (auto [in, out] : swaps) {
        EXPECT_EQ(NitroPoint_Manager::GetPointLocation(in, true), out);
        EXPECT_EQ(NitroPoint_Manager::GetPointLocation(in, false), in);
    }
}

TEST_F(Bottles, NoMoreBottlesThanTheTablesHoldAndTheRecordingSetsOnlyItsOwn) {
    Start();
    ZorSectionPositionInfo info;
    ASSERT_TRUE(mgr->raceway->FindSection(100.f, info));
    // With the count at zero the manager fills its list from the start, and the 30 letters are cut
    // off at NITRO_MAX.
    npm->totalCount = 0;
    EXPECT_EQ(npm->CreateNitro(info, std::string(30, 'M'), nullptr, 2.f, false), NitroPoint_Manager::NITRO_MAX);
    npm->totalCount = NitroPoint_Manager::NITRO_MAX;
    // An eat time of 0 means the bottle is there, so all of them exist before the recording is
    // applied.
    npm->eatTimes.assign(npm->totalCount, 0.f);
    // A recording's state covers the first 8 bottles; a short or long list never reaches past the bottles.
    npm->SetEatTimes({0, 1, 0});
    // In the recording's list 0 hides a bottle and 1 shows it. Bottle 3 lies past the end of the
    // short list and is left alone.
    EXPECT_FALSE(npm->nitroList[0]->activeSelf());
    EXPECT_TRUE(npm->nitroList[1]->activeSelf());
    EXPECT_FALSE(npm->nitroList[2]->activeSelf());
    EXPECT_TRUE(npm->nitroList[3]->activeSelf());
    EXPECT_TRUE(npm->IsNitroPointExists(0)) << "the shown state is the recording's, the respawn state stays";
    // 40 entries are more than the 8 that a recording covers, so bottle 7 is hidden and bottle 8
    // stays.
    npm->SetEatTimes(std::vector<int>(40, 0));
    EXPECT_FALSE(npm->nitroList[7]->activeSelf());
    EXPECT_TRUE(npm->nitroList[8]->activeSelf());
    EXPECT_FALSE(npm->IsNitroPointExists(-1));
    EXPECT_FALSE(npm->IsNitroPointExists(NitroPoint_Manager::NITRO_MAX));
}

TEST_F(Bottles, ABottleTakenAtTheStartIsBackOnTheFifthTickOfTheRespawnTimer) {
    Start();
    ASSERT_GT(npm->totalCount, 1);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 5.f));
    // The first tick comes 5 s after this moment and the others follow each second, so the fifth
    // is at 9 s. The checks at 8.9 and 9.1 s leave 0.1 s on both sides of it.
    const float placedAt = engine::Time::time();  // the time stood still until now
    npm->Eat(npm->nitroList[1]);
    EXPECT_FALSE(npm->nitroList[1]->activeSelf());
    EXPECT_FALSE(npm->IsNitroPointExists(1));
    // Ticks at 5, 6, 7, 8 and 9 s after placement.
    ASSERT_TRUE(StepUntil([&] { return engine::Time::time() - placedAt > 8.9f; }, 1000));
    EXPECT_FALSE(npm->nitroList[1]->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return engine::Time::time() - placedAt > 9.1f; }, 1000));
    EXPECT_TRUE(npm->nitroList[1]->activeSelf());
    EXPECT_TRUE(npm->IsNitroPointExists(1));
    // A paused race does not tick.
    npm->Eat(npm->nitroList[1]);
    mgr->Pause();
    // 10 s would be longer than the whole wait, if the timer ran.
    StepSeconds(10.f);
    EXPECT_FALSE(npm->nitroList[1]->activeSelf());
    // Something that is no bottle of this manager is ignored.
    engine::GameObject* stranger = engine::GameObject::Create("1");
    // The stranger has the name of bottle 1, so the name alone cannot be what Eat goes by.
    npm->Eat(stranger);
    EXPECT_TRUE(stranger->activeSelf());
}

class SetUp : public RaceFixture {};

TEST_F(SetUp, TheRequestKeepsThePlayerInAGridSlotOfTheRace) {
    auto config = std::make_shared<RaceConfig>();
    config->roadName = "S14";
    for (int i = 0; i < 7; ++i) config->AIs.push_back(std::make_shared<VehicleInfo>());
    auto hero = std::make_shared<VehicleInfo>();
    // Eight cars stand in slots 0 to 7: a request for 8 becomes 7, and -2 becomes 0.
    const std::pair<int, int> slots[] = {{8, 7}, {7, 7}, {3, 3}, {-2, 0}, {0, 0}};
    for (auto [asked, kept] : slots) {
        EXPECT_EQ(RaceManager::StartLevel(config, hero, asked, false), "S14");
        EXPECT_EQ(RaceManager::heroPosition, kept) << asked;
    }
    EXPECT_EQ(RaceManager::GetStartPlayerCount(), 8);
}

TEST_F(SetUp, PlayerInTheLastSlotAndTheFirstOpponentInSlotZero) {
    RaceSession::Options o;
    o.levelId = LevelOf(0, 0);
    ASSERT_TRUE(StartRace(o));
    ASSERT_EQ(mgr->cars.size(), 8u);
    EXPECT_EQ(RaceManager::heroPosition, 7);
    EXPECT_EQ(mgr->GetWatchCar()->Id(), 7);
    EXPECT_TRUE(mgr->GetWatchCar()->IsHero());
    IRaceCar* slot0 = nullptr;
    // Found by Id, so the test does not depend on the order of the array.
    for (IRaceCar* c : mgr->cars)
        if (c->Id() == 0) slot0 = c;
    ASSERT_TRUE(slot0);
    // The addresses are compared: the car has to use the very VehicleInfo of the configuration,
    // not an equal copy.
    EXPECT_EQ(&slot0->Racer(), RaceManager::levelConfig->AIs[0].get());
    EXPECT_EQ(mgr->cpm, nullptr) << "no checkpoints outside a time race";
    mgr->NextCheckPoint();  // nothing to do
}

TEST_F(SetUp, ReverseRacesSetTheRoadDirectionOnTheMaterials) {
    for (const bool reverse : {true, false}) {
        RaceManager::levelConfig = std::make_shared<RaceConfig>();
        RaceManager::levelConfig->direction =
            reverse ? RaceConst::RoadDirection::Reverse : RaceConst::RoadDirection::Positive;
        auto material = std::make_shared<engine::Material>();
        auto* go = engine::GameObject::Create("Resource");
        // The object stays inactive until its materials are filled in, because RaceResource works
        // on them when it becomes active; added to an active object it would find an empty list.
        go->SetActive(false);
        auto* res = go->AddComponent<RaceResource>();
        res->roadDirMaterital = {material, std::make_shared<engine::Material>()};
        go->SetActive(true);
        EXPECT_FLOAT_EQ(material->GetFloat("_Reverse"), reverse ? -1.f : 1.f);
        EXPECT_FLOAT_EQ(res->roadDirMaterital[1]->GetFloat("_Reverse"), reverse ? -1.f : 1.f);
        engine::DestroyImmediate(go);
    }
}

struct QualityCase {
    int level, samples;
    float average;
    bool switchDown;
};

// Three conditions must hold together: a level above 0, at least three samples, and a low average,
// with 34.9 still low enough and 40 too high.
TEST_F(SetUp, QualityCheckAsksForLessOnlyAboveTheLowestLevelWithEnoughSlowSamples) {
    const QualityCase cases[] = {{2, 10, 30.f, true},  {2, 2, 30.f, false},  {2, 3, 30.f, true},
                                 {2, 10, 40.f, false}, {0, 10, 30.f, false}, {1, 10, 34.9f, true}};
    for (const auto& c : cases) {
        engine::QualitySettings::SetQualityLevel(c.level);
        FPSCounter2::totalSamples = c.samples;
        FPSCounter2::averageFPS = c.average;
        EXPECT_EQ(QualityManager::CheckIfNeedSwitchQuality(), c.switchDown) << c.level << " " << c.samples;
        EXPECT_EQ(QualityManager::totalSamples, c.samples);
        EXPECT_EQ(QualityManager::IsFastest(), c.level == 0);
    }
    // The level is global and would carry over into the next test.
    engine::QualitySettings::SetQualityLevel(0);
}

TEST_F(SetUp, OnlyTheLowestQualityLightsTheTrackWithWhiteAmbientAndLongerPhysicsSteps) {
    const struct {
        int level;
        bool white;
        float step;
    } cases[] = {{0, true, 0.018f}, {1, false, 0.01f}, {2, false, 0.01f}};
    for (const auto& c : cases) {
        // The level has to be set before StartRace, which applies the light and the physics step
        // for it. 0.018 s means about 56 physics steps a second, 0.01 s means 100.
        engine::QualitySettings::SetQualityLevel(c.level);
        RaceSession::Options o;
        o.levelId = LevelOf(0, 0);
        ASSERT_TRUE(StartRace(o)) << c.level;
        const engine::Color a = engine::RenderSettings::ambientLight;
        EXPECT_EQ(a.r == 1.f && a.g == 1.f && a.b == 1.f, c.white) << c.level;
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), c.step) << c.level;
    }
    engine::QualitySettings::SetQualityLevel(0);
}

TEST_F(SetUp, TheRestartSceneStartsTheSelectedLevelWithThePlayerLast) {
    RaceSession::RegisterScenes();
    LevelInfoManager::SetSelectedLevelInfo(5);
    std::shared_ptr<RaceConfig> started;
    int position = -1;
    // Takes the place of the real start, so the test sees the arguments and no race begins.
    StartGame::startNormalLevel = [&](std::shared_ptr<RaceConfig> c, std::shared_ptr<VehicleInfo>, int p) {
        started = c;
        position = p;
    };
    engine::SceneManager::LoadScene(StartGame::SCENE_NAME);
    Step(2);
    // The hook refers to local variables and must not outlive them.
    StartGame::startNormalLevel = nullptr;
    ASSERT_TRUE(started);
    EXPECT_EQ(started->info, LevelInfoManager::GetLevelInfoByLevelId(5));
    // With seven opponents this is 8, one past the last slot; StartLevel brings such a request
    // down to 7.
    EXPECT_EQ(position, started->GetAICount() + 1);
}

TEST_F(SetUp, LapBannersShowEachLapOnceAndTheFinishOnTheLastOne) {
    RaceManager::levelConfig = std::make_shared<RaceConfig>();
    RaceManager::levelConfig->circles = 2;
    LapFont font(nullptr);
    const std::pair<int, std::string> banners[] = {
        {0, "Prefab/Font/GO"}, {1, "Prefab/Font/LAP2"}, {2, "Prefab/Font/Finish"}, {4, ""}};
    // Laps count from 0, so index 1 announces lap 2, and the index equal to the number of laps is
    // the finish.
    for (auto& [lap, name] : banners) EXPECT_EQ(LapFont::BannerName(lap, 2), name) << lap;
    font.ShowLap(1);
    EXPECT_EQ(font.ShownLap(), 1);
    // Lap 4 has no banner, so the last one shown stays.
    font.ShowLap(4);
    EXPECT_EQ(font.ShownLap(), 1);
    font.Reset();
    EXPECT_EQ(font.ShownLap(), -1);
}

// Each run in an engine of its own, as two launches of the game are: the same seed gives the same race.
class Determinism : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("ringroad-determinism-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const char* old = std::getenv("RINGROAD_DATA_DIR");
        // Copied into a string, because the pointer from getenv may not survive the setenv below.
        // An empty optional means that the variable was not set, which TearDown restores with
        // unsetenv.
        if (old) previous = old;
        setenv("RINGROAD_DATA_DIR", folder.c_str(), 1);
        engine::Prefs::ResetForTests(folder);
    }
    void TearDown() override {
        RaceStatics::ResetForTests();
        engine::Prefs::ResetForTests();
        if (previous)
            setenv("RINGROAD_DATA_DIR", previous->c_str(), 1);
        else
            unsetenv("RINGROAD_DATA_DIR");
        // The folder goes last, after Prefs has been reset and the variable no longer names it.
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::optional<std::string> previous;
};

TEST_F(Determinism, TwoRunsOfTheDrivenCarsWithTheSameSeedGiveTheSameStandingsAndTimes) {
    struct Row {
        std::string name;
        float time, distance;
        // Floats are compared exactly, with no tolerance: the smallest drift between the runs
        // counts as a difference.
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> runs[2];
    for (auto& rows : runs) {
        engine::Engine::Options options;
        options.frameDelta = 0.036f;
        options.randomSeed = 42;
        // Lives for one pass of the loop, so the second run starts with a new engine and the seed
        // is applied again.
        engine::Engine eng(options);
        engine::Physics::Install(eng);
        engine::QualitySettings::SetQualityLevel(0);
        RaceSession::LoadContent();
        GameSettings::SetCountN2O(5);
        DrivenCars::Install();
        RaceSession::Options o;
        o.levelId = LevelOf(0, 2);
        o.circles = 1;
        o.countDownSeconds = 0.1f;
        ASSERT_TRUE(RaceSession::Start(o));
        int frames = 0;
        // The instance may still be null in the first frames. 20000 frames of 0.036 s are 720 s of
        // engine time, the bound for a race that does not end.
        while ((!RaceManager::instance || RaceManager::instance->Status() != RaceStatus::Stoped) && frames++ < 20000)
            eng.Step();
        RaceManager* mgr = RaceManager::instance;
        ASSERT_TRUE(mgr && mgr->Status() == RaceStatus::Stoped);
        for (const auto& r : mgr->registers) rows.push_back({r->vehicle->namePlayer, r->totalTime, r->passDistance});
    }
    // Two empty lists would be equal too, so the number of rows is checked first.
    ASSERT_EQ(runs[0].size(), 8u);
    EXPECT_TRUE(runs[0] == runs[1]);
}

}  // namespace
