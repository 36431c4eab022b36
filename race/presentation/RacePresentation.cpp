/*
 * Picks, for each part a race shows or plays, either the registered maker or the seam's default
 * class. The choice is made at the call by testing the std::function, so a part made earlier stays
 * as it is when other makers are registered. The static functions keep one RacePresentation in the
 * service registry.
 */
#include "race/presentation/RacePresentation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "profile/services/Registered.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/EnvCameraManager.h"
#include "race/presentation/LapFont.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"

CarCamera* RacePresentation::AddCarCamera(engine::GameObject& cameraObject) const {
    // A maker's answer is passed on unchecked, so a null from it reaches the race; the default is
    // taken only when no maker is set.
    return carCamera ? carCamera(cameraObject) : cameraObject.AddComponent<CarCamera>();
}

SoundController* RacePresentation::AddSoundController(engine::GameObject& soundObject) const {
    return soundController ? soundController(soundObject) : soundObject.AddComponent<SoundController>();
}

RaceUI* RacePresentation::CreateRaceUI(RaceManager& mgr) const {
    // With a maker set, no "RaceUI" object is created here, because the maker brings its own.
    if (raceUI) return raceUI(mgr);
    // Far off the track, where nothing of it can be in any camera's view.
    auto* hud = engine::GameObject::Create("RaceUI");
    hud->transform().SetPosition({10000.f, 10000.f, 0.f});
    return hud->AddComponent<RaceUI>();
}

std::unique_ptr<LapFont> RacePresentation::CreateLapFont(ZorRaceWay* way) const {
    return lapFont ? lapFont(way) : std::make_unique<LapFont>(way);
}

std::unique_ptr<EnvCameraManager> RacePresentation::CreateEnvCameras() const {
    return envCameras ? envCameras() : std::make_unique<EnvCameraManager>();
}

void RacePresentation::FillCarEffects(RaceCarHost& host) const {
    if (carEffects) carEffects(host);
}

const RacePresentation& RacePresentation::Get() {
    return services::Registered<RacePresentation>::Get();
}

void RacePresentation::Register(RacePresentation parts) {
    // The whole set is moved in as one object, so a maker left empty in the new set goes back to
    // its default instead of keeping the earlier one.
    services::Registered<RacePresentation>::Register(std::make_unique<RacePresentation>(std::move(parts)));
}

void RacePresentation::ResetForTests() {
    services::Registered<RacePresentation>::ResetForTests();
}
