// The widget gallery's frame: the engine's frame with every gallery widget running (title bar, buttons, switches,
// bars, dots, animations, the item lights' particles) plus the drawing data of the whole UI (BuildBatches on
// every root), headless, at 1920 x 1080. Prints the time of each a frame.
//
// Run: bench/bench_ui_gallery [frames]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UIWidget.h"
#include "ui/UiRegistration.h"
#include "ui/gallery/WidgetGallery.h"

using engine::GameObject;

namespace {
double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    engine::Engine engine;
    engine::UISprite::RegisterAtlas(assets::SharedGameAtlas());
    engine::UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
    if (!assets::GameFont(32)) {
        std::fprintf(stderr, "bench_ui_gallery: the game font is not installed\n");
        return 1;
    }
    ui::RegisterUi();
    ui::gallery::BuildGallery();
    engine.Step(50);  // drawers slid in, particles running
    const auto roots = GameObject::FindObjectsOfType<engine::UIRoot>();
    std::size_t widgets = 0;
    for (GameObject* o : GameObject::AllObjects()) widgets += o->GetComponents<engine::UIWidget>().size();

    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine.Step();
    const double stepMs = Ms(std::chrono::steady_clock::now() - t0) / frames;

    t0 = std::chrono::steady_clock::now();
    std::size_t quads = 0;
    for (int i = 0; i < frames; ++i)
        for (engine::UIRoot* root : roots)
            for (const engine::UIBatch& b : root->BuildBatches()) quads += b.quads.size();
    const double buildMs = Ms(std::chrono::steady_clock::now() - t0) / frames;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("gallery: %zu widgets under %zu UI roots\n", widgets, roots.size());
    std::printf("engine frame (UI update, animations, particles; headless): %.3f ms\n", stepMs);
    std::printf("drawing data (quads of every widget): %.3f ms a frame (%zu quads)\n", buildMs, quads / frames);
    std::printf("gallery frame, both together: %.3f ms\n", stepMs + buildMs);
    std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
