// The 3D demo flow "drive": eight cars of boxes lapping a ring road under a chase camera, with sound
// (assets/DemoScene). The engine's own smoke test in a window; started only by name.
#include "app/AppMain.h"
#include "assets/DemoScene.h"
#include "engine/core/SceneManager.h"

namespace ringroad::app {

void RegisterDriveFlow() {
    Flow flow;
    flow.name = "drive";
    flow.description = "the 3D demo: eight cars of boxes on a ring road, with sound";
    flow.onlyByName = true;
    flow.start = [](const AppOptions&) {
        assets::RegisterDemoScene();
        engine::SceneManager::LoadScene(assets::SCENE_NAME_DEMO);
        return true;
    };
    RegisterFlow(std::move(flow));
}

}  // namespace ringroad::app
