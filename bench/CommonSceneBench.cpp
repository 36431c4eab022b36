// The menus' busiest frames, headless at 1920 x 1080: the level map while it pages (a page change every fifth
// frame) and the car screen with the showroom's car turning behind it. Prints the CPU time of the engine's frame
// and of the UI's drawing data (BuildBatches on every root) per frame for each.
//
// Run: bench/bench_common_scene [frames]
#include <stdlib.h>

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
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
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

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    std::string folder = (std::filesystem::temp_directory_path() / "ringroad-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    ::setenv("RINGROAD_DATA_DIR", folder.c_str(), 1);
    engine::Engine engine;
    engine::UISprite::RegisterAtlas(assets::SharedGameAtlas());
    engine::UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
    frontend::StartCommonScene(-1, false);
    engine.Step(10);
    Measure(engine, "level map, paging every fifth frame", frames, [](int i) {
        if (i % 5 == 0)
            if (auto* map = frontend::LevelController::instance.Get()) map->SelectNextPage();
    });
    if (auto* map = frontend::LevelController::instance.Get()) map->ShowCarSelect(0);
    engine.Step(5);
    Measure(engine, "car screen over the turning showroom", frames, [](int) {});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
