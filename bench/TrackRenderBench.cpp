// Frames per second of a real race drawn in a hidden 1280x720 window, unpaced: a level raced on the auto-pilot with
// its AI cars, the chase camera behind the player's car and a HUD-sized overlay (gauges, texts, minimap), after the
// start-up and the count-down. Prints the figures for the quality level given (the detailed look from 2 up) and the
// peak memory. Run it under Xvfb for the software renderer:
//   xvfb-run -a bench/bench_render_track [quality=5] [level=3] [frames=600] [noshadows]
// (noshadows: the detailed look without the sun's shadow picture, to see what the shadows cost.)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/GameFont.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/desktop/Desktop.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceSession.h"

namespace {

class ChaseCamera : public engine::Component {
public:
    void LateUpdate() override {
        RaceManager* mgr = RaceManager::instance;
        if (!mgr) return;
        IRaceCar* car = mgr->GetWatchCar();
        engine::GameObject* eye = engine::GameObject::FindWithTag("MainCamera");
        if (!car || !eye) return;
        if (!eye->GetComponent<engine::Camera>()) eye->AddComponent<engine::Camera>()->farClipPlane = 3000.f;
        const engine::Transform& t = car->CarObject()->transform();
        const engine::Vector3 forward = t.rotation() * engine::Vector3(0.f, 0.f, 1.f);
        eye->transform().SetPosition(t.position() - forward * 9.f + engine::Vector3(0.f, 3.5f, 0.f));
        eye->transform().LookAt(t.position() + engine::Vector3(0.f, 1.f, 0.f));
    }
};

// About what a race HUD queues a frame: panels, a speed gauge of segments, a minimap, a dozen text lines.
void QueueHud() {
    using engine::Color;
    using engine::Rect;
    const Color panel(0.05f, 0.07f, 0.12f, 0.6f);
    engine::Draw2D::Rectangle(Rect(20, 620, 300, 80), panel);
    engine::Draw2D::Rectangle(Rect(960, 620, 300, 80), panel);
    engine::Draw2D::Rectangle(Rect(1060, 20, 200, 200), panel);
    for (int i = 0; i < 40; ++i)
        engine::Draw2D::Rectangle(Rect(1080.f + 4.f * static_cast<float>(i), 240, 3, 10.f + static_cast<float>(i)),
                                  Color(0.2f, 0.9f, 1.f, 0.9f));
    for (int i = 0; i < 8; ++i)
        engine::Draw2D::Rectangle(
            Rect(1100.f + 17.f * static_cast<float>(i), 60.f + 11.f * static_cast<float>(i), 8, 8),
            Color(1.f, 0.3f, 0.2f, 1.f));
    if (engine::Font* font = assets::GameFont(28)) {
        engine::Draw2D::Text(*font, "POS 3/6", 36, 650, Color::white());
        engine::Draw2D::Text(*font, "LAP 1/3", 976, 650, Color::white());
        engine::Draw2D::Text(*font, "01:23.45", 36, 600, Color::white());
        engine::Draw2D::Text(*font, "238 km/h", 1080, 290, Color::white());
        for (int i = 0; i < 6; ++i)
            engine::Draw2D::Text(*font, "Racer", 36, 540.f - 30.f * static_cast<float>(i), Color(1, 1, 1, 0.8f), 0.7f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int quality = argc > 1 ? std::atoi(argv[1]) : 5;
    const int level = argc > 2 ? std::atoi(argv[2]) : 3;
    const int frames = argc > 3 ? std::max(1, std::atoi(argv[3])) : 600;
    engine::QualitySettings::SetQualityLevel(quality);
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
        std::fprintf(stderr, "bench_render_track: no window (run it under xvfb-run)\n");
        return 1;
    }
    engine::Physics::Install(engine);
    RaceSession::LoadContent();
    DrivenCars::Install();
    RaceSession::Options race;
    race.levelId = level;
    if (!RaceSession::Start(race)) {
        std::fprintf(stderr, "bench_render_track: level %d cannot be raced\n", level);
        return 1;
    }
    auto* follower = engine::GameObject::Create("ChaseCamera");
    engine::DontDestroyOnLoad(follower);
    follower->AddComponent<ChaseCamera>();
    engine::RenderSystem::AddOverlayHook(QueueHud);
    engine.Step(300);  // loading, uploads, the count-down; the cars are on their way
    if (argc > 4 && std::string(argv[4]) == "noshadows") engine::RenderSettings::shadowMaps = false;

    const auto start = std::chrono::steady_clock::now();
    engine.Step(frames);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    int items = 0, casters = 0;
    for (const auto& cam : engine::RenderSystem::lastFrame().cameras) {
        items += static_cast<int>(cam.items.size());
        casters += static_cast<int>(cam.shadow.casters.size());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("renderer: %s\n", engine::DesktopRendererName().c_str());
    std::printf("quality %d (%s look), level %d, 1280x720: %d draw items, %d shadow casters, %zu overlay quads\n",
                quality, quality >= 2 ? "detailed" : "plain", level, items, casters,
                engine::RenderSystem::lastFrame().overlay.size());
    std::printf("frames: %d in %.2f s = %.1f frames per second (%.2f ms a frame)\n", frames, seconds, frames / seconds,
                seconds * 1000.0 / frames);
    std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
