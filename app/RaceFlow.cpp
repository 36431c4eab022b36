// The development race flow: `ringroad --race <level id>` starts one level straight from the content tables. In a
// window the player drives with the HUD's keys (mouse or keyboard) and the camera rides behind the car; with
// --autopilot, and always headless, the auto-pilot drives the player's car. Headless, the result table is printed
// and the program quits when the race stops.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/AppMain.h"
#include "catalogue/LevelInfoData.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/control/RaceSession.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/results/ResultScreen.h"

namespace ringroad::app {

namespace {

// Lives across the scene load: follows the race, prints its result once it stops.
class RaceFlowWatcher : public engine::Component {
public:
    bool headless = true;
    bool printed = false;
    bool ownCamera = false;

    void LateUpdate() override {
        RaceManager* mgr = RaceManager::instance;
        if (!mgr) return;
        if (!headless) Follow(*mgr);
        if (mgr->Status() != RaceStatus::Stoped || printed) return;
        printed = true;
        const std::string table = RaceSession::ResultTable(*mgr);
        if (headless) {
            std::printf("%s", table.c_str());
            std::fflush(stdout);
            engine::Application::Quit();
            return;
        }
        // In a window the result screen shows the race; the table goes to the log only.
        for (std::size_t from = 0; from < table.size();) {
            const std::size_t end = std::min(table.find('\n', from), table.size());
            engine::Log("race result: " + table.substr(from, end - from));
            from = end + 1;
        }
    }

    void Follow(RaceManager& mgr) {
        IRaceCar* car = mgr.GetWatchCar();
        engine::GameObject* camObject = engine::GameObject::FindWithTag("MainCamera");
        if (!car || !camObject) return;
        // A race camera of the presentation's own places itself; this one only stands in for a missing one.
        if (!ownCamera && camObject->GetComponent<engine::Camera>()) return;
        if (!camObject->GetComponent<engine::Camera>()) {
            camObject->AddComponent<engine::Camera>()->farClipPlane = 3000.f;
            ownCamera = true;
        }
        const engine::Transform& t = car->CarObject()->transform();
        const engine::Vector3 forward = t.rotation() * engine::Vector3(0.f, 0.f, 1.f);
        camObject->transform().SetPosition(t.position() - forward * 9.f + engine::Vector3(0.f, 3.5f, 0.f));
        camObject->transform().LookAt(t.position() + engine::Vector3(0.f, 1.f, 0.f));
    }
};

bool StartRace(const AppOptions& options) {
    if (options.raceLevel < 0) {
        std::fprintf(stderr, "ringroad: the race flow needs --race <level id>\n");
        return false;
    }
    engine::Physics::Install(*engine::Engine::Current());
    RaceSession::LoadContent();
    DrivenCars::Install();
    // Every race is recorded, and after the finish it is replayed with ghost cars before the results.
    RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
        return go.AddComponent<RaceGhostManager>();
    };
    RaceGhostManager::SetNeedPlayBack(true);
    RaceUI_Screen::playerDrives = !(options.autopilot || options.headless);
    RaceSession::Options race;
    race.levelId = options.raceLevel;
    if (!RaceSession::Start(race)) {
        std::fprintf(stderr, "ringroad: level %d cannot be raced (the levels are 0 to %d)\n", options.raceLevel,
                     LevelInfoData::_ID_MAX - 1);
        return false;
    }
    // Until the menus exist, the result screen's "Continue" goes back to where the game starts by default.
    results::ResultScreen::onContinue = [options](int) {
        const auto& flows = Flows();
        for (auto it = flows.rbegin(); it != flows.rend(); ++it) {
            if (it->onlyByName) continue;
            AppOptions start = options;
            start.flow = it->name;
            it->start(start);
            return;
        }
    };
    auto* watcher = engine::GameObject::Create("RaceFlowWatcher");
    engine::DontDestroyOnLoad(watcher);
    watcher->AddComponent<RaceFlowWatcher>()->headless = options.headless;
    return true;
}

}  // namespace

void RegisterRaceFlow() {
    Flow flow{"race", "one level raced straight from the content tables (--race <level id>)", StartRace};
    flow.onlyByName = true;
    flow.endsItself = true;
    RegisterFlow(std::move(flow));
}

}  // namespace ringroad::app
