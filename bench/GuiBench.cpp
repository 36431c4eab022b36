// What the UI costs a frame on a busy screen, headless: a level map of 9 pages x 18 tiles (sprite, two labels and
// a collider each, under a clipping scroll view) plus a 60-widget HUD. Prints the time to build the UI's quads,
// to hit-test a touch, to lay out changing labels, and a whole engine frame while a finger drags the list.
// Run: bench/bench_gui [frames]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIGrid.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISprite.h"

using namespace engine;

namespace {

// `at` is measured from the parent's origin, so a child made without it sits exactly on its
// parent.
GameObject* Child(GameObject* parent, const std::string& name, Vector2 at = {}) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    // At least one frame, because the averages below divide by this count; an argument that is no
    // number reads as 0 and becomes 1.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    Engine engine;
    UISprite::RegisterAtlas(assets::SharedGameAtlas());
    UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
    // Checked before any widget is built, since the label figures mean nothing without glyphs to
    // lay out.
    if (!assets::GameFont(32)) {
        std::fprintf(stderr, "bench_gui: the game font is not installed\n");
        return 1;
    }
    GameObject* rootObject = GameObject::Create("UI Root");
    UIRoot* root = rootObject->AddComponent<UIRoot>();
    GameObject* map = Child(rootObject, "Map");
    auto* panel = map->AddComponent<UIPanel>();
    panel->clipping = true;
    // As wide as one page cell (1920, set below), so the two numbers belong together.
    panel->baseClipRegion = {-960, -400, 1920, 800};
    map->AddComponent<UIScrollView>();
    auto* pages = Child(map, "Pages")->AddComponent<UIGrid>();
    pages->cellWidth = 1920;
    pages->gameObject()->AddComponent<UICenterOnChild>();
    int widgets = 0;
    for (int p = 0; p < 9; ++p) {
        auto* tiles = Child(pages->gameObject(), "Page" + std::to_string(p))->AddComponent<UIGrid>();
        tiles->cellWidth = 260;
        tiles->cellHeight = 250;
        // Six to a line puts the 18 tiles in three rows: 6 x 260 = 1560 across and 3 x 250 = 750
        // down, which fits the 1920 x 800 clip.
        tiles->maxPerLine = 6;
        for (int t = 0; t < 18; ++t) {
            GameObject* tile = Child(tiles->gameObject(), "Tile");
            auto* s = tile->AddComponent<UISprite>();
            s->spriteName = "panel";
            s->type = UISprite::Type::Sliced;
            s->width = 240;
            s->height = 230;
            tile->AddComponent<UICollider>();
            tile->AddComponent<UIDragScrollView>();
            auto* l = Child(tile, "Name", {0, 60})->AddComponent<UILabel>();
            // Numbering runs on across the pages: p = 2, t = 3 gives "Level 40", and the last tile
            // is "Level 162".
            l->text = "Level " + std::to_string(p * 18 + t + 1);
            l->depth = 2;
            auto* time = Child(tile, "Time", {0, -60})->AddComponent<UILabel>();
            time->text = "[ffcc00]01:2" + std::to_string(t % 10) + ".45[-]";
            time->fontSize = 28;
            time->depth = 2;
            // Counts the sprite and the two labels but not the collider: 9 x 18 x 3 = 486, and the
            // HUD brings the printed total to 546.
            widgets += 3;
        }
    }
    // Hangs from the root and not from the map, so the scroll view neither moves nor clips it.
    GameObject* hud = Child(rootObject, "Hud");
    hud->AddComponent<UIPanel>()->depth = 5;
    std::vector<UILabel*> changing;
    for (int i = 0; i < 60; ++i) {
        // Every third widget is a label, which gives 20 changing labels and 40 icons.
        if (i % 3 == 0) {
            auto* l = Child(hud, "Value", {-900.f + 30 * i, 500})->AddComponent<UILabel>();
            changing.push_back(l);
        } else {
            auto* s = Child(hud, "Icon", {-900.f + 30 * i, 450})->AddComponent<UISprite>();
            s->spriteName = "IconCoin";
            s->MakePixelPerfect();
        }
        ++widgets;
    }
    // Lets start-up work finish before the first clock reading.
    engine.Step(5);

    // No engine step runs in this loop, so the figure holds the drawing data alone. The quads are
    // summed over all frames and divided when printed.
    auto t0 = std::chrono::steady_clock::now();
    std::size_t quads = 0;
    for (int i = 0; i < frames; ++i)
        for (const UIBatch& b : root->BuildBatches()) quads += b.quads.size();
    const double buildMs = Ms(std::chrono::steady_clock::now() - t0) / frames;

    t0 = std::chrono::steady_clock::now();
    int hits = 0;
    // The touch point moves through 100 neighbouring x positions, 1000 to 1099, and counting the
    // hits shows whether the rays really met widgets.
    for (int i = 0; i < frames; ++i) hits += UIRoot::Raycast({1000.f + static_cast<float>(i % 100), 500.f}) != nullptr;
    const double rayUs = Ms(std::chrono::steady_clock::now() - t0) * 1000.0 / frames;

    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        for (UILabel* l : changing) {
            // The number differs in each pass (i = 3 gives "1021 coins"), so no label keeps its
            // text from the pass before. Reading the width then asks for the new layout inside the
            // timed span.
            l->text = std::to_string(1000 + i * 7) + " coins";
            (void)l->printedWidth();
        }
    // Milliseconds to microseconds, shared among frames x 20 labels; building the string is part
    // of the figure.
    const double labelUs = Ms(std::chrono::steady_clock::now() - t0) * 1000.0 / (frames * changing.size());

    Input::FeedTouchDown(0, {1500, 540});
    // The press gets a frame of its own, so the timed frames contain only movement.
    engine.Step();
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        // The finger goes left 5 pixels a frame from 1500 to 505, then jumps back to 1500 on every
        // 200th frame while still down.
        Input::FeedTouchMove(0, {1500.f - static_cast<float>(i % 200) * 5.f, 540});
        engine.Step();
    }
    const double frameMs = Ms(std::chrono::steady_clock::now() - t0) / frames;
    Input::FeedTouchUp(0, {500, 540});
    // The release and whatever motion follows it stay out of the drag figure, but they do count
    // towards the peak memory read next.
    engine.Step(100);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("screen: %d widgets (9 pages x 18 tiles under one clipping scroll view, and a HUD)\n", widgets);
    std::printf("build quads: %.3f ms a frame (%zu quads a frame)\n", buildMs, quads / frames);
    std::printf("hit test: %.1f us a touch (%d of %d hit)\n", rayUs, hits, frames);
    std::printf("label text change and layout: %.1f us a label\n", labelUs);
    std::printf("engine frame while dragging the list (headless, no drawing): %.3f ms\n", frameMs);
    // Linux gives ru_maxrss in KiB, so one division yields MiB. It is the peak of the whole
    // process, atlas and font included.
    std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
