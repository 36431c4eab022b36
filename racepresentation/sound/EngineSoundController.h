// The engine sound of the car the player drives (or watches in a replay): the car's speed range is cut into four
// bands (gears), each with its own on-throttle and off-throttle clip; the pitch bends inside a band, a turbo and an
// exhaust loop are layered at band-dependent volumes, a gear-shift click marks band changes, the top band wanders
// in pitch while nitro burns, a rev clip plays during the count-down, and the whole model plays at a fifth of its
// volume in replays and ghost games.
//
// A component of the race sound object, owned by the race sound service (SoundController), which calls Init with
// the first car that asks for sound and SetWatchCar with every later one. Inert until Init; from then on it steps
// once a rendered frame (and once more when a replay is about to start).
#pragma once

#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/control/RaceStatus.h"

class RaceResource;
class RaceManager;
class ZorCar;

namespace engine {
class AudioSource;
}

class EngineSoundController : public engine::Component {
public:
    enum EngineSoundType {
        EAUDIO_IDLE_1000 = 0,
        EAUDIO_EXHAUST_4000 = 1,
        EAUDIO_ONVERYLOW_3000 = 2,
        EAUDIO_ONLOW_4000 = 3,
        EAUDIO_ONMID_5000 = 4,
        EAUDIO_ONHIGH_7000 = 5,
        EAUDIO_OFFLOW_3000 = 6,
        EAUDIO_OFFMID_5000 = 7,
        EAUDIO_OFFHIGH_8000 = 8,
        EAUDIO_GEAR_SHIFT = 9,
        EAUDIO_GEAR_SHIFT_DOWN = 10,
        EAUDIO_TURBO_LOOP = 11,
        EAUDIO_TURBO_OFF = 12,
        EAUDIO_VALTOMU = 13,
        EAUDIO_COUNT = 14
    };

    // What the model reads of the followed car in one frame.
    struct CarReading {
        float topSpeed = 0.f;  // km/h
        float speedKM = 0.f;   // km/h
        bool brake = false;    // the brake input of this frame
        bool nitro = false;    // a nitro boost powers the car
        bool drift = false;
    };

    // Delay before an on-throttle band clip starts after a shift, seconds of game time.
    static constexpr float GEAR_SHIFT_INTERRUPT_TIME = 0.12f;
    // Band limits of speed over top speed; each limit belongs to the band above it.
    static constexpr std::array<float, 3> gearShiftRatio = {0.2f, 0.5f, 0.9f};

    // The clip table, by EngineSoundType (the game's synthesised clips unless a test puts others).
    std::array<std::shared_ptr<engine::AudioClip>, EAUDIO_COUNT> engineSounds;
    // Engine volume before the volume factor; 0.64 from the count-down on.
    float engineVolume = 1.f;

    // The four sources, on this object (they go with it); null before Init.
    engine::AudioSource* turboAudio = nullptr;
    engine::AudioSource* engineAudio = nullptr;
    engine::AudioSource* gearShiftAudio = nullptr;
    engine::AudioSource* exhaustAudio = nullptr;

    // Lifecycle, in call order.
    void Awake() override;
    // Once a race, from the sound service's first set-up: keeps both, builds the four sources (stopped), resets.
    void Init(RaceResource* res, ZorCar* car);
    // Follows another car (the replayed player's car).
    void SetWatchCar(ZorCar* car);
    // Band 0, waiting for the start, the brake memory cleared and the followed car's pitch scale taken anew.
    void Reset();
    void Update() override;

    // One step of the model, on what the followed car and the race say now.
    void engineSoundUpdate();
    void Step(const CarReading& car, RaceStatus status, bool isNormal);

    void SetEngineAudioVol(float v);
    void Pause();
    // Plays the engine, turbo and exhaust sources (a paused one resumes); the gear-shift click is not repeated.
    void Play();
    // Stops all four and waits for the start again.
    void Stop();

    std::shared_ptr<engine::AudioClip> GetEngineAudio(int t) const;
    // The down-shift click while the followed car brakes, else the up-shift one.
    std::shared_ptr<engine::AudioClip> GetGearShiftAudio() const;
    void PlayGearShifAudio();
    // The delayed start of an on-throttle band clip (called by name).
    void playEngineSound();

    // The pitch scale of a car by its top speed: 0.8 for the slowest car of the upgrade table, 1.1 for the fastest,
    // straight on beyond them.
    static float SpeedSpanScale(float topSpeed);

    int CurrentGear() const { return currentGear; }
    bool WaitingForStart() const { return waitForStart; }
    float SpanScale() const { return carSpeedSpanScale; }
    float EngineRatio() const { return engineRatio; }

protected:
    // The followed car's values and the race's; false when there is nothing to follow. Tests stand in for them.
    virtual bool ReadCar(CarReading& out) const;
    virtual bool ReadRace(RaceStatus& status, bool& isNormal) const;

private:
    void OnThrottle(float r, float s, float k);
    void OffThrottle(float r, float k);
    void TopBandDrift(const CarReading& car, float r, float s);
    void PutEngineClip(EngineSoundType type);
    // With the sound switch off the model keeps silent, and starts its band afresh once it is back on.
    void Silence();

    RaceResource* raceResource = nullptr;
    engine::Ref<ZorCar> zorCar;
    int currentGear = 0;
    bool waitForStart = true;
    float valtomuTime = 0.f;  // seconds since the rev wait began
    int brakestate = 0;       // 1 after an off-throttle frame
    int oldbrakestate = 0;
    int pitchStep = 0;  // top band: 1 falling back after a nitro, 0 slow rise
    float carSpeedSpanScale = 1.f;
    EngineSoundType soundType = EAUDIO_IDLE_1000;
    float engineRatio = 1.f;
    bool silenced = false;
};
