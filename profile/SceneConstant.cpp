/*
 * Switching runs through ReplaceScene, which retires the old controller, records where to go back
 * to and then has CreateScene call the factory for the chosen screen. ShowCommonScene instead
 * leaves the screen number in sceneIndex before the load, and the new scene's root controller
 * reads it when it starts.
 */
#include "profile/SceneConstant.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "profile/Constant.h"
#include "profile/services/OnlineServices.h"

void SceneConstant::ShowCommonScene(int scene) {
    sceneIndex = scene;
    sceneLast = -1;
    engine::SceneManager::LoadScene(Constant::SCENE_NAME_COMMON);
}

void SceneConstant::CreateScene(int scene) {
    // Null when no tagged root exists; it is handed to the factory unchecked.
    services::CommonController* common = CommonController();
    switch (scene) {
        case Level:
            services::LevelController::Create(common);
            isAwardRank = false;
            break;
        case Car:
            services::CarController::Create(common);
            break;
        case Exam:
            services::ExamController::Create(common);
            isAwardRank = false;
            break;
        case Award:
            services::AwardRankController::Create(common);
            isAwardRank = true;
            break;
        default:
            break;
    }
    sceneIndex = 0;
}

void SceneConstant::ReplaceScene(services::AbstractController* controller, std::optional<int> sceneLastVal,
                                 int sceneCurrentVal) {
    if (controller) {
        if (!sceneLastVal || *sceneLastVal == Level) {
            controller->gameObject()->SetActive(false);
        } else {
            controller->Remove(false);
        }
    }
    // With no explicit value, the screen numbered one lower is remembered: Exam (2) goes back to
    // Car (1), and Level (0) stays at 0.
    sceneLast = sceneLastVal ? *sceneLastVal : std::max(sceneCurrentVal - 1, 0);
    sceneCurrent = sceneCurrentVal;
    CreateScene(sceneCurrentVal);
}

void SceneConstant::ReplaceLastScene(services::AbstractController* controller) {
    // sceneLast is passed by value, so ReplaceScene can overwrite it safely: going back to Award
    // (3) leaves Exam (2) as the next screen to return to.
    ReplaceScene(controller, std::nullopt, sceneLast);
}

services::CommonController* SceneConstant::CommonController() {
    engine::GameObject* root = engine::GameObject::FindWithTag(Constant::TAG_CAMERA_BG);
    return root ? root->GetComponent<services::CommonController>() : nullptr;
}

void SceneConstant::ResetForTests() {
    sceneIndex = sceneLast = sceneCurrent = 0;
    isAwardRank = false;
}
