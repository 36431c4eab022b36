// The menus' busiest frames: the level map while it is swiped (a fed swipe every tenth frame) and the car screen
// with the showroom's car turning behind it. Headless at 1920 x 1080 it prints the CPU time of the engine's frame
// and of the UI's drawing data (BuildBatches on every root) per frame for each; with --drawn it draws them into
// a hidden 1280 x 720 window, unpaced, and prints the main thread's CPU time a frame and the frames a second.
//
// Run: bench/bench_common_scene [frames] [--drawn]   (drawn under xvfb-run for the software renderer)
#include <stdlib.h>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/render/desktop/Desktop.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/LevelMap.h"

namespace {

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

template <class F>
void Measure(engine::Engine& engine, const char* what, int frames, F perFrame) {
    const auto roots = engine::GameObject::FindObjectsOfType<engine::UIRoot>();
    double stepMs = 0, buildMs = 0;
    for (int i = 0; i < frames; ++i) {
        perFrame(i);
        auto t0 = std::chrono::steady_clock::now();
        engine.Step();
        auto t1 = std::chrono::steady_clock::now();
        for (engine::UIRoot* root : engine::GameObject::FindObjectsOfType<engine::UIRoot>()) root->BuildBatches();
        stepMs += Ms(t1 - t0);
        buildMs += Ms(std::chrono::steady_clock::now() - t1);
    }
    std::printf("%-40s frame %.3f ms + UI drawing data %.3f ms = %.3f ms CPU a frame (%zu UI roots)\n", what,
                stepMs / frames, buildMs / frames, (stepMs + buildMs) / frames, roots.size());
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A finger swipe across the map, split over frames: down, a move, up; every tenth frame one swipe ends.
void FeedSwipe(int frame) {
    switch (frame % 10) {
        case 0:
            engine::Input::FeedTouchDown(0, {900, 300});
            break;
        case 1:
            engine::Input::FeedTouchMove(0, {600, 300});
            break;
        case 2:
            engine::Input::FeedTouchUp(0, {400, 300});
            break;
        default:
            break;
    }
}

template <class F>
void MeasureDrawn(engine::Engine& engine, const char* what, int frames, F perFrame) {
    double cpu = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        perFrame(i);
        const double c0 = ThreadCpuMs();
        engine.Step();
        cpu += ThreadCpuMs() - c0;
    }
    const double wall = Ms(std::chrono::steady_clock::now() - start);
    std::printf("%-40s %.3f ms CPU a frame (main thread), %.1f frames a second drawn (%.2f ms a frame)\n", what,
                cpu / frames, 1000.0 * frames / wall, wall / frames);
}

int Drawn(int frames) {
    engine::Engine::Options eo;
    eo.headless = true;  // virtual clock: no pacing, the loop runs flat out
    eo.screenWidth = 1280;
    eo.screenHeight = 720;
    engine::Engine engine(eo);
    engine::DesktopOptions d;
    d.width = 1280;
    d.height = 720;
    d.hiddenWindow = true;
    if (!engine::InstallDesktop(engine, d)) {
        std::fprintf(stderr, "bench_common_scene: no window (run it under xvfb-run)\n");
        return 1;
    }
    engine::UISprite::RegisterAtlas(assets::SharedGameAtlas());
    engine::UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
    frontend::StartCommonScene(-1, false);
    engine.Step(30);
    std::printf("renderer: %s, 1280x720, %d frames each\n", engine::DesktopRendererName().c_str(), frames);
    MeasureDrawn(engine, "level map, swiped every tenth frame", frames, FeedSwipe);
    if (auto* map = frontend::LevelController::instance.Get()) map->ShowCarSelect(0);
    engine.Step(10);
    MeasureDrawn(engine, "car screen over the turning showroom", frames, [](int) {});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    const bool drawn = argc > 2 && std::string(argv[2]) == "--drawn";
    std::string folder = (std::filesystem::temp_directory_path() / "ringroad-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    ::setenv("RINGROAD_DATA_DIR", folder.c_str(), 1);
    if (drawn) {
        const int rc = Drawn(frames);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        return rc;
    }
    engine::Engine engine;
    engine::UISprite::RegisterAtlas(assets::SharedGameAtlas());
    engine::UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
    frontend::StartCommonScene(-1, false);
    engine.Step(10);
    Measure(engine, "level map, swiped every tenth frame", frames, FeedSwipe);
    if (auto* map = frontend::LevelController::instance.Get()) map->ShowCarSelect(0);
    engine.Step(5);
    Measure(engine, "car screen over the turning showroom", frames, [](int) {});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
