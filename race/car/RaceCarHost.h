// What a racing car needs from the race around it: the race controller's calls and content, the race sound
// service, the chase camera and the platform, and the player's input. The race controller implements RaceCarHost
// (and hands the cars a sound service); every call has a harmless default so a car also drives with no race
// around it (tests, the garage) or with only part of one.
//
// Lifetime: the host and the sound service belong to the race scene and outlive its cars; the controller passes
// the host to ZorCar::Setup and must not go before the cars it set up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "race/common/RaceRegister.h"
#include "race/control/StrategyManager.h"

namespace engine {
class GameObject;
class Mesh;
class Template;
class Transform;
}  // namespace engine

class ZorCar;

// The race input source (the HUD's touch keys or tilt). Read by the player's drivers every frame.
class PE_IUserInput {
public:
    virtual ~PE_IUserInput() = default;
    // The brake / drift key is held in this frame.
    virtual bool BrakeKey() = 0;
    // Steer request; the car clamps it to -1 ... 1.
    virtual float CarSteer() = 0;
    // The steer key pressed last and still held: -1 left, +1 right, 0 none.
    virtual int CarSteerPressed() = 0;
};

// The race sound service as the manually driven car uses it.
class RaceCarSound {
public:
    enum class Clip { EatN2O, Perfect, CrashCar, CrashRoadLight, CrashRoadHeavy };
    virtual ~RaceCarSound() = default;
    virtual void Setup(ZorCar& /*car*/) {}
    virtual void PlayToolSound(Clip) {}
    virtual void StopToolSound() {}
    virtual void PlayCrash(Clip, float /*volumeFactor*/) {}
    virtual void PlaySkid(bool /*play*/, float /*volumeFactor*/) {}
    virtual void PlayNitroBuy() {}
    virtual void StopNitroBuy() {}
    virtual void PlayNitroTemp() {}
    virtual void StopNitroTemp() {}
    virtual void SetBackgroundMusicVol(float) {}
    virtual void SetEngineAudioVol(float) {}
    virtual float BackgroundVolume() const { return 1.f; }
};

class RaceCarHost {
public:
    virtual ~RaceCarHost() = default;

    // The race's state.
    virtual bool IsNormal() const { return true; }    // a normal race, not a replay
    virtual bool AfterGame() const { return false; }  // the after-race replay
    virtual bool IsRacing() const { return true; }    // the race status is Racing
    virtual int Circles() const { return 3; }         // laps of the current request
    virtual bool IsFastest() const { return false; }  // the lowest quality level
    // The player's car (the AI nitro rhythm compares with it); null when there is none.
    virtual ZorCar* Hero() const { return nullptr; }
    // The player's boost of the bought nitro, km/h (the current skill rank's addon).
    virtual float HeroN2OAddon() const { return 50.f; }
    // The player's stock of bought nitro (by default the profile's count).
    virtual int HeroN2OStock() const;
    // What the race's stop hands to each car's result record.
    virtual RaceRegister::RaceRules Rules() const { return {}; }

    // The race's answers to the cars.
    virtual void LapFontShow(int /*lap*/) {}
    virtual void Finished(int /*code*/) {}
    virtual void NewLap(int /*lap*/) {}
    virtual void OnPassLap(ZorCar& /*car*/) {}
    virtual void OnHeroEvent(StrategyManager::HeroEvent /*event*/) {}
    virtual void EatNitro(engine::GameObject& /*bottle*/) {}
    virtual void NextCheckPoint() {}

    // Neighbours.
    virtual RaceCarSound* Sound() { return nullptr; }
    virtual void OnHeroNitroFired(bool /*fired*/) {}  // the chase camera's radial blur
    virtual void Vibrate(int /*milliseconds*/) {}
    virtual void AnalyticsItemUse(const std::string& /*item*/, int /*count*/, int /*price*/) {}
    virtual void AnalyticsFirstDrift() {}
    // The camera shown now, which the racer cards face; by default the scene's active "MainCamera", else null.
    virtual engine::Transform* CurrentCamera() const;

    // Effect templates the cars instantiate; null ones are skipped.
    const engine::Template* skidmarks = nullptr;         // a Skidmarks renderer with a smoke ParticleSystem below
    const engine::Template* nitroParticle = nullptr;     // exhaust flame
    const engine::Template* tireParticle = nullptr;      // tyre fire of the player's car
    const engine::Template* particleEatNitro = nullptr;  // pick-up rings
    const engine::Template* racerCard = nullptr;         // floating name card of the opponents
    const engine::Template* crashEmitter = nullptr;      // the player's crash sparks (a light and emitters)
    // Place-number meshes of the racer cards, by standing.
    std::vector<std::shared_ptr<engine::Mesh>> meshPositions;

    // The host everything falls back to when a car has none.
    static RaceCarHost& Default();
};
