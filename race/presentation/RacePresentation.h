// The one place the race's presentation plugs in: the race makes each part of what it shows and plays through the
// registered RacePresentation. A maker left empty makes the seam's default (the classes in this folder, one header
// a seam), which draws and plays nothing but behaves as the race relies on, so a race runs to its end headless.
//
// How a presentation part registers. The presentation library (racepresentation/) fills one RacePresentation at
// start-up, each of its parts setting its own makers, and registers the whole in one call:
//
//     RacePresentation parts;
//     hud::FillParts(parts);     // sets parts.raceUI
//     camera::FillParts(parts);  // sets parts.carCamera and parts.envCameras
//     RacePresentation::Register(std::move(parts));
//
// A maker builds its own kind (derived from the seam's class) and answers it; who owns the part is said beside
// each maker. Registering again replaces every maker. Tests register their doubles the same way; the race's reset
// for tests puts the defaults back.
#pragma once

#include <functional>
#include <memory>

class CarCamera;
class EnvCameraManager;
class LapFont;
class RaceCarHost;
class RaceManager;
class RaceUI;
class SoundController;
class ZorRaceWay;

namespace engine {
class GameObject;
}

class RacePresentation {
public:
    // The chase camera, added to the race camera object (the scene owns it).
    std::function<CarCamera*(engine::GameObject& cameraObject)> carCamera;
    // The race sound, added to the race sound object (the scene owns it).
    std::function<SoundController*(engine::GameObject& soundObject)> soundController;
    // The HUD: the maker makes an object of its own for it (the scene owns it) and answers the component. Called
    // once per race controller, after the cars exist.
    std::function<RaceUI*(RaceManager& mgr)> raceUI;
    // The lap banner above the start line, owned by the controller.
    std::function<std::unique_ptr<LapFont>(ZorRaceWay* way)> lapFont;
    // The trackside replay cameras, owned by the caller.
    std::function<std::unique_ptr<EnvCameraManager>()> envCameras;
    // Fills the effect templates and the racer cards' number meshes of a race's car host (the templates stay
    // registered for the process; the meshes are shared).
    std::function<void(RaceCarHost& host)> carEffects;

    // What the race calls: the registered maker's part, or the seam's default. A maker must answer its part, never
    // null: without a chase camera, say, nothing would end the count-down.
    CarCamera* AddCarCamera(engine::GameObject& cameraObject) const;
    SoundController* AddSoundController(engine::GameObject& soundObject) const;
    RaceUI* CreateRaceUI(RaceManager& mgr) const;
    std::unique_ptr<LapFont> CreateLapFont(ZorRaceWay* way) const;
    std::unique_ptr<EnvCameraManager> CreateEnvCameras() const;
    // Without a maker the host keeps no templates, and the cars make no effects.
    void FillCarEffects(RaceCarHost& host) const;

    // The registered parts; every maker empty until something registers.
    static const RacePresentation& Get();
    // Replaces the registered parts (the presentation's one call at start-up).
    static void Register(RacePresentation parts);
    // Back to the defaults.
    static void ResetForTests();
};
