// Frames per second of a race drawn in a hidden 1280x720 window, unpaced: level 3 on the city track with the
// auto-pilot driving, first the race alone, then the same race with the HUD over it (keys, gauges, labels,
// minimap). Run under Xvfb for the software renderer: xvfb-run -a bench/bench_render_hud [frames] [level]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/desktop/Desktop.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceSession.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/hud/RaceHud.h"

namespace {

// The camera rides behind the watched car, as in the game's race flow.
class Follow : public engine::Component {
public:
    void LateUpdate() override {
        RaceManager* mgr = RaceManager::instance;
        engine::GameObject* camObject = engine::GameObject::FindWithTag("MainCamera");
        if (!mgr || !mgr->GetWatchCar() || !camObject) return;
        if (!camObject->GetComponent<engine::Camera>())
            camObject->AddComponent<engine::Camera>()->farClipPlane = 3000.f;
        const engine::Transform& t = mgr->GetWatchCar()->CarObject()->transform();
        const engine::Vector3 forward = t.rotation() * engine::Vector3(0.f, 0.f, 1.f);
        camObject->transform().SetPosition(t.position() - forward * 9.f + engine::Vector3(0.f, 3.5f, 0.f));
        camObject->transform().LookAt(t.position() + engine::Vector3(0.f, 1.f, 0.f));
    }
};

// Starts the level and steps into the race; answers the frames a second over `frames` racing frames.
double RaceFps(engine::Engine& engine, int level, int frames, bool hud) {
    RacePresentation parts;
    if (hud) hud::FillParts(parts);
    RacePresentation::Register(std::move(parts));
    if (RaceManager::instance) {
        // The last race's scene goes first, and its request with it, as when a race is started from the menus.
        engine::SceneManager::Register("BenchEmpty", [] {});
        engine::SceneManager::LoadScene("BenchEmpty");
        engine.Step(2);
    }
    RaceManager* before = RaceManager::instance;
    RaceSession::Options o;
    o.levelId = level;
    o.countDownSeconds = 0.5f;
    if (!RaceSession::Start(o)) return -1.0;
    for (int i = 0; i < 2000 && (RaceManager::instance == before || !RaceManager::instance ||
                                 RaceManager::instance->Status() != RaceStatus::Racing);
         ++i)
        engine.Step();
    if (!RaceManager::instance || RaceManager::instance->Status() != RaceStatus::Racing) return -1.0;
    engine.Step(20);  // uploads and caches warm up
    const auto start = std::chrono::steady_clock::now();
    engine.Step(frames);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return frames / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    int level = 3;
    if (argc > 1) frames = std::max(1, std::atoi(argv[1]));
    if (argc > 2) level = std::max(0, std::atoi(argv[2]));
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
        std::fprintf(stderr, "bench_render_hud: no window (run it under xvfb-run)\n");
        return 1;
    }
    engine::UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
    engine::UISprite::RegisterAtlas(assets::SharedGameAtlas());
    engine::Physics::Install(engine);
    RaceSession::LoadContent();
    DrivenCars::Install();
    RaceUI_Screen::playerDrives = false;
    auto* follow = engine::GameObject::Create("Follow");
    engine::DontDestroyOnLoad(follow);
    follow->AddComponent<Follow>();

    const double raceOnly = RaceFps(engine, level, frames, false);
    const double withHud = RaceFps(engine, level, frames, true);
    std::printf("renderer: %s\n", engine::DesktopRendererName().c_str());
    std::printf("race: level %d, 1280x720, %d racing frames each\n", level, frames);
    std::printf("race only: %.1f frames per second (%.2f ms a frame)\n", raceOnly, 1000.0 / raceOnly);
    std::printf("race with HUD: %.1f frames per second (%.2f ms a frame)\n", withHud, 1000.0 / withHud);
    return raceOnly > 0 && withHud > 0 ? 0 : 1;
}
