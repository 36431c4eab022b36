// Start-up time of the game: from the start of the program (engine, window, services) through the splash and the
// preload scene (the profile read from a fresh data folder, then a second start on the same folder) to the first
// drawn frame of the main menu, in a hidden 1280x720 window. Prints each run's time and the stage it took.
// Run under Xvfb for the software renderer: xvfb-run -a bench/bench_startup
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/desktop/Desktop.h"
#include "engine/store/Prefs.h"
#include "frontend/Frontend.h"
#include "frontend/mainmenu/MainMenu.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

bool MenuStands() {
    auto* panel = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
    return panel != nullptr && panel->GetComponent<frontend::MainController>() != nullptr;
}

// One start of the game; answers false when no window opens.
bool Run(const char* what) {
    const auto start = Clock::now();
    engine::Engine::Options eo;
    eo.screenWidth = 1280;
    eo.screenHeight = 720;
    engine::Engine engine(eo);
    engine::DesktopOptions d;
    d.hiddenWindow = true;
    if (!engine::InstallDesktop(engine, d)) return false;
    const double window = Ms(start);
    ringroad::app::ConnectGameServices(engine);
    frontend::StartGame();
    int frames = 0;
    while (!MenuStands() && frames < 200) {
        engine.Step(1);
        ++frames;
    }
    // The frame that builds the menu draws it at its end; one more frame makes sure its first picture is out.
    engine.Step(1);
    ++frames;
    std::printf("%-28s window %6.1f ms, main menu drawn after %6.1f ms (%d frames)\n", what, window, Ms(start), frames);
    return true;
}

}  // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / ("ringroad-startup-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("RINGROAD_DATA_DIR", folder.c_str(), 1);
    engine::Prefs::ResetForTests(folder);
    // The game's own log lines would only slow the figures down.
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    bool ok = Run("first start, fresh profile:");
    if (ok) {
        GameSettings::ResetForTests();
        frontend::MainController::ResetForTests();
        ok = Run("second start, same profile:");
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "bench_startup: no window (run it under xvfb-run)\n");
        return 1;
    }
    return 0;
}
