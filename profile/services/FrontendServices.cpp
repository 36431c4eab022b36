/*
 * Links the common scene's start to the screen switching: CreateScene comes back through the
 * registered FrontendServices for three of the screens, and the default creators here only log,
 * leaving no screen.
 */
#include "profile/services/FrontendServices.h"

#include "engine/core/Log.h"
#include "profile/AudioUtil.h"
#include "profile/SceneConstant.h"

namespace services {

void CommonController::Start() {
    AudioUtil::PlayBackgroundMusic();
    SceneConstant::CreateScene(SceneConstant::sceneIndex);
}

void FrontendServices::CreateLevel(CommonController*) {
    engine::Log("LevelController::Create: no level screen is registered");
}

void FrontendServices::CreateCar(CommonController*) {
    engine::Log("CarController::Create: no car screen is registered");
}

void FrontendServices::CreateExam(CommonController*) {
    engine::Log("ExamController::Create: no exam screen is registered");
}

}  // namespace services
