/*
 * Turns a build index into a scene name and lets two timers, one adding up frame times and one a
 * coroutine, ask the scene manager for the next scene.
 */
#include "frontend/startup/Logo.h"

#include <array>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "frontend/startup/StartupScenes.h"
#include "profile/Constant.h"

namespace frontend {

std::string SceneAtBuildIndex(int level) {
    const std::array<const char*, 5> scenes{SCENE_NAME_WELCOME, Constant::SCENE_NAME_PRELOAD, Constant::SCENE_NAME_MAIN,
                                            Constant::SCENE_NAME_COMMON, Constant::SCENE_NAME_LOADING};
    // Both ends are checked, so -1 or 5 gives an empty name instead of reading outside the table.
    if (level < 0 || level >= static_cast<int>(scenes.size())) return {};
    return scenes[static_cast<std::size_t>(level)];
}

void Logo::Update() {
    timeUpdate += engine::Time::deltaTime();
    if (timeUpdate > timeInterval) engine::SceneManager::LoadScene(SceneAtBuildIndex(level));
}

namespace waiting {

void Logo::Start() {
    StartCoroutine(LoadNextLevel());
}

engine::Routine Logo::LoadNextLevel() {
    co_await engine::WaitForSeconds{WAIT};
    engine::SceneManager::LoadScene(SCENE);
}

}  // namespace waiting
}  // namespace frontend
