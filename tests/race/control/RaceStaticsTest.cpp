// The race's process-wide state goes back to a fresh process's with one call, so no test leaks into the next.
#include <gtest/gtest.h>

#include <memory>

#include "race/common/RaceConfig.h"
#include "race/common/RaceConst.h"
#include "race/common/VehicleInfo.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/control/RaceStatics.h"
#include "race/control/RaceStatusItem.h"
#include "race/presentation/FPSCounter2.h"
#include "race/presentation/RacePresentation.h"
#include "race/replay/RaceGhostManager.h"
#include "race/track/ZorRaceWay.h"

namespace {

// Gives the values something other than their defaults, resets once and reads them back. A new
// process-wide value belongs in both halves: checked without being set first, it would pass even
// if the reset skipped it.
TEST(RaceStatics, ResetPutsEveryProcessWideValueBackAsAFreshProcessHasIt) {
    RaceManager::levelConfig = std::make_shared<RaceConfig>();
    RaceManager::heroVehicle = std::make_shared<VehicleInfo>();
    RaceManager::heroPosition = 3;
    RaceManager::isNormal = false;
    RaceManager::afterGame = true;
    RaceStatusStopPB::fromAwardRank = true;
    RaceGhostManager::SetNeedPlayBack(true);
    // The result is dropped; the call is made for the playback it leaves behind, which HasPlayback
    // looks for after the reset.
    RaceGhostManager::GetPlayback();
    RaceGhostManager::TotalTime = 12.f;
    RaceGhostManager::pbCirclesTime = {30.f};
    // None of these callbacks is run. They only make the std::function members non-empty, so that
    // testing them as false later proves they were cleared.
    StartGame::startNormalLevel = [](std::shared_ptr<RaceConfig>, std::shared_ptr<VehicleInfo>, int) {};
    RaceParts::Current().controller = [](engine::GameObject&) -> RaceManager* { return nullptr; };
    RaceParts::Current().car = [](RaceManager&, int, const std::shared_ptr<VehicleInfo>&, const ZorSpawnPointInfo&,
                                  bool) -> IRaceCar* { return nullptr; };
    RacePresentation parts;
    parts.raceUI = [](RaceManager&) -> RaceUI* { return nullptr; };
    // The parts are moved into the registry, so the check below reads them back through Get() and
    // not from this local.
    RacePresentation::Register(std::move(parts));
    // Both numbers differ from the values expected after the reset, 1 and 80, so a skipped reset
    // shows.
    RaceConst::GLOBAL_SPEED_RATIO_DIV = 1.5f;
    RaceConst::DRIFT_ANGLE_MAX = 40.f;
    FPSCounter2::totalSamples = 5;
    FPSCounter2::averageFPS = 20.f;
    // QualityManager keeps its own counters under the same names as FPSCounter2, so both pairs are
    // set and checked.
    QualityManager::totalSamples = 5;
    QualityManager::averageFPS = 20.f;

    RaceStatics::ResetForTests();

    EXPECT_EQ(RaceManager::levelConfig, nullptr);
    EXPECT_EQ(RaceManager::heroVehicle, nullptr);
    EXPECT_EQ(RaceManager::heroPosition, 0);
    EXPECT_TRUE(RaceManager::IsNormal());
    EXPECT_FALSE(RaceManager::AfterGame());
    // No race was started here, so the two instance pointers are checked for null without having
    // been set.
    EXPECT_EQ(RaceManager::instance, nullptr);
    EXPECT_FALSE(RaceStatusStopPB::fromAwardRank);
    EXPECT_FALSE(RaceGhostManager::NeedPlayBack());
    EXPECT_FALSE(RaceGhostManager::HasPlayback());
    EXPECT_EQ(RaceGhostManager::TotalTime, 0.f);
    EXPECT_TRUE(RaceGhostManager::pbCirclesTime.empty());
    EXPECT_FALSE(StartGame::startNormalLevel);
    EXPECT_FALSE(RaceParts::Current().controller);
    EXPECT_FALSE(RaceParts::Current().car);
    EXPECT_FALSE(RacePresentation::Get().raceUI);
    EXPECT_FLOAT_EQ(RaceConst::GLOBAL_SPEED_RATIO_DIV, 1.f);
    EXPECT_FLOAT_EQ(RaceConst::DRIFT_ANGLE_MAX, 80.f);
    EXPECT_EQ(FPSCounter2::totalSamples, 0);
    EXPECT_EQ(FPSCounter2::averageFPS, 0.f);
    EXPECT_EQ(QualityManager::totalSamples, 0);
    EXPECT_EQ(QualityManager::averageFPS, 0.f);
    EXPECT_EQ(ZorRaceWay::instance, nullptr);
}

}  // namespace
