// The two small logo scripts a scene may carry; nothing in the game starts either. The interval one loads the
// scene at a build index once its time is up; the waiting one waits 5000 s of game time, then loads "TestScene".
// The build indexes are the order of the game's own scenes (SceneAtBuildIndex).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace frontend {

// The scene at a build index: 0 the splash, 1 the preload, 2 the main menu, 3 the common scene, 4 the loading
// scene; "" past the end.
std::string SceneAtBuildIndex(int level);

// Loads the scene at build index `level` once more than `timeInterval` seconds have run (every frame from then on
// until the scene changes).
class Logo : public engine::Component {
public:
    float timeInterval = 0.f;  // seconds
    int level = 0;             // build index
    float timeUpdate = 0.f;    // seconds run so far

    void Update() override;
};

namespace waiting {

// Waits 5000 s of game time after its first run, then loads "TestScene" at once.
class Logo : public engine::Component {
public:
    static constexpr float WAIT = 5000.f;
    static constexpr const char* SCENE = "TestScene";
    // Nothing reads it.
    std::string nextLevel;

    void Start() override;
    engine::Routine LoadNextLevel();
};

}  // namespace waiting
}  // namespace frontend
