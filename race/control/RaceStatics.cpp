#include "race/control/RaceStatics.h"

#include "race/car/CarFacotry.h"
#include "race/common/RaceConst.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/control/RaceSession.h"
#include "race/control/RaceStatusItem.h"
#include "race/presentation/FPSCounter2.h"
#include "race/presentation/RacePresentation.h"
#include "race/replay/RaceGhostManager.h"
#include "race/track/TrackScenes.h"
#include "race/track/ZorRaceWay.h"

void RaceStatics::ResetForTests() {
    // What a race is built with.
    RaceParts::ResetForTests();
    RacePresentation::ResetForTests();
    RaceSession::ResetForTests();
    TrackScenes::SetExtras({});
    StartGame::startNormalLevel = nullptr;
    CarFacotry::ResetForTests();

    // The race request and the replay's state; the replay's reset also sets the controller's two flags.
    RaceGhostManager::ResetForTests();
    RaceManager::instance = nullptr;
    RaceManager::levelConfig.reset();
    RaceManager::heroVehicle.reset();
    RaceManager::heroPosition = 0;
    RaceManager::isNormal = true;
    RaceManager::afterGame = false;
    RaceStatusStopPB::fromAwardRank = false;

    // The one-of-a-kind objects of a scene, gone with it.
    ZorRaceWay::instance = nullptr;
    SleepModeManager::instance = nullptr;
    RoadQuality::newShader = nullptr;

    // Tuning the cars change: the drift limit, the speed compression of the player's car.
    RaceConst::DRIFT_ANGLE_MAX = 80.f;
    RaceConst::GLOBAL_SPEED_RATIO_DIV = 1.f;

    // The frame-rate figures and the quality manager's copy of them.
    FPSCounter2::ResetForTests();
    QualityManager::totalSamples = 0;
    QualityManager::minimumFPS = 0.f;
    QualityManager::averageFPS = 0.f;
}
