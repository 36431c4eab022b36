#include "app/desktop/DesktopWindow.h"

#include <cstdio>
#include <string>

#include "app/AppMain.h"
#include "app/DemoScene.h"
#include "assets/DemoScene.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/UITextFeed.h"
#include "engine/render/desktop/Desktop.h"

namespace ringroad::app {

void RegisterDesktop() {
    RegisterDemoFlow();
    SetWindowSetup([](engine::Engine& engine, const AppOptions& options) {
        engine::DesktopOptions desktop;
        std::string error;
        if (!engine::ParseDesktopArgs(options.windowArgs, desktop, error)) {
            std::fprintf(stderr, "ringroad: %s\n", error.c_str());
            return false;
        }
        if (!desktop.screenshotPath.empty() && options.frames > 0) desktop.frames = options.frames;
        if (!engine::InstallDesktop(engine, desktop)) {
            std::fprintf(stderr, "ringroad: no window could be opened (no display? try xvfb-run, or --headless)\n");
            return false;
        }
        // Typed text reaches the UI's text inputs once there is a window to type into.
        engine::InstallSdlTextInput();
        return true;
    });
    assets::RegisterDemoScene();
    RegisterFlow({"drive", "the 3D demo: eight cars of boxes on a ring road, with sound",
                  [] { engine::SceneManager::LoadScene(assets::SCENE_NAME_DEMO); }});
}

int DesktopExitCode() {
    return engine::DesktopExitCode();
}

}  // namespace ringroad::app
