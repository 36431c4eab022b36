/*
 * Turns a car's speed, brake, nitro and drift into clip, pitch and volume on four audio sources.
 * Awake fills the clip table, Init builds the sources and resets the model, and from then on
 * Update reads the car and the race and passes both to Step. Step acts on the race status and,
 * while racing, hands over to OnThrottle or OffThrottle. These start a clip when the band in
 * currentGear changes or brakestate differs from oldbrakestate, so other methods alter those
 * fields to force a fresh start. On-throttle clips above band 1 start later, through Invoke and
 * soundType.
 */
#include "racepresentation/sound/EngineSoundController.h"

#include <algorithm>

#include "assets/RaceSoundSynth.h"
#include "assets/SoundSynth.h"
#include "catalogue/UpgradeInfo.h"
#include "catalogue/UpgradeInfoData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "profile/GameSettings.h"
#include "race/car/ZorCar.h"
#include "race/control/RaceManager.h"

namespace {

constexpr const char* PLAY_ENGINE_SOUND = "playEngineSound";

engine::AudioSource* AddSource(engine::GameObject& go, const std::shared_ptr<engine::AudioClip>& clip, bool loop,
                               float volume) {
    auto* s = go.AddComponent<engine::AudioSource>();
    s->clip = clip;
    s->loop = loop;
    s->SetVolume(volume);
    return s;
}

}  // namespace

void EngineSoundController::Awake() {
    const auto& sounds = assets::GameSounds::Get();
    // The order must follow EngineSoundType, since the loop uses the position as the slot; a slot
    // that already holds a clip keeps it.
    const char* names[EAUDIO_COUNT] = {
        assets::SOUND_ENGINE_IDLE_1000, assets::SOUND_ENGINE_EXHAUST,  assets::SOUND_ENGINE_ON_3000,
        assets::SOUND_ENGINE_ON_4000,   assets::SOUND_ENGINE_ON_5000,  assets::SOUND_ENGINE_ON_7000,
        assets::SOUND_ENGINE_OFF_3000,  assets::SOUND_ENGINE_OFF_5000, assets::SOUND_ENGINE_OFF_8000,
        assets::SOUND_GEAR_SHIFT,       assets::SOUND_GEAR_SHIFT_DOWN, assets::SOUND_TURBO_LOOP,
        assets::SOUND_TURBO_OFF,        assets::SOUND_ENGINE_REV,
    };
    for (int i = 0; i < EAUDIO_COUNT; ++i)
        if (!engineSounds[static_cast<std::size_t>(i)])
            engineSounds[static_cast<std::size_t>(i)] = sounds.Find(names[i]);
}

void EngineSoundController::Init(RaceResource* res, ZorCar* car) {
    raceResource = res;
    zorCar = engine::Ref<ZorCar>(car);
    // The volume factor is known from the start, so the first shift clicks are heard in a replay and a race alike.
    engineRatio = RaceManager::IsNormal() ? 1.f : 0.2f;
    if (!engineAudio) {
        engine::GameObject& go = *gameObject();
        engineAudio = AddSource(go, GetEngineAudio(EAUDIO_IDLE_1000), true, engineVolume);
        turboAudio = AddSource(go, GetEngineAudio(EAUDIO_TURBO_LOOP), true, 0.f);
        exhaustAudio = AddSource(go, GetEngineAudio(EAUDIO_EXHAUST_4000), true, 0.f);
        // The click clip depends on the followed car's brake, so zorCar has to be set before this.
        gearShiftAudio = AddSource(go, GetGearShiftAudio(), false, 0.4f * engineRatio);
    }
    Reset();
}

void EngineSoundController::SetWatchCar(ZorCar* car) {
    // The pitch scale stays that of the former car until the next Reset, which the WaitPB step
    // runs.
    zorCar = engine::Ref<ZorCar>(car);
}

// With table speeds from 200 to 400, a top speed of 300 gives 0.5 * 0.3 + 0.8 = 0.95.
float EngineSoundController::SpeedSpanScale(float topSpeed) {
    const auto slowest = UpgradeInfoData::Inner(0);
    const auto fastest = UpgradeInfoData::Inner(UpgradeInfoData::INNER_COUNT - 1);
    if (slowest.empty() || fastest.empty()) return 1.f;
    const auto low = static_cast<float>(slowest.front().MaxSpeed());
    // Both lists are known to hold something by now, so the subtraction cannot wrap; the upper end
    // is the fastest car's speed at the last level both lists have.
    const std::size_t top = std::min(slowest.size(), fastest.size()) - 1;
    const auto high = static_cast<float>(fastest[top].MaxSpeed());
    if (high <= low) return 1.f;
    return (topSpeed - low) / (high - low) * 0.3f + 0.8f;
}

void EngineSoundController::Reset() {
    // Band 0 is one BandOf does not return, so the next racing step is bound to enter a band and
    // start its clip.
    currentGear = 0;
    waitForStart = true;
    valtomuTime = 0.f;
    brakestate = 0;
    oldbrakestate = 0;
    pitchStep = 0;
    CarReading car;
    carSpeedSpanScale = ReadCar(car) ? SpeedSpanScale(car.topSpeed) : 1.f;
}

void EngineSoundController::Update() {
    // Nobody hears it unseen: the gears, clips and pitches are left where they are.
    if (engine::Application::isUnseen()) return;
    engineSoundUpdate();
}

bool EngineSoundController::ReadCar(CarReading& out) const {
    ZorCar* car = zorCar.Get();
    if (!car) return false;
    out.topSpeed = car->topSpeed;
    out.speedKM = car->carSpeedKM;
    out.brake = car->carBrake;
    out.nitro = car->carNitro;
    out.drift = car->IsDrift();
    return true;
}

bool EngineSoundController::ReadRace(RaceStatus& status, bool& isNormal) const {
    const RaceManager* mgr = RaceManager::instance;
    if (!mgr) return false;
    status = mgr->Status();
    isNormal = RaceManager::IsNormal();
    return true;
}

void EngineSoundController::engineSoundUpdate() {
    CarReading car;
    RaceStatus status = RaceStatus::Invalid;
    bool isNormal = true;
    if (!engineAudio || !ReadCar(car) || !ReadRace(status, isNormal)) return;
    Step(car, status, isNormal);
}

void EngineSoundController::Silence() {
    if (silenced) return;
    silenced = true;
    CancelInvoke(PLAY_ENGINE_SOUND);
    for (engine::AudioSource* s : {engineAudio, turboAudio, exhaustAudio, gearShiftAudio})
        if (s) s->Stop();
    // The next step enters its band again, clip and layers.
    currentGear = 0;
    // Makes the two brake values differ, 0 against 1, so that OnThrottle restarts the turbo and
    // exhaust loops that were stopped here.
    oldbrakestate = 1 - brakestate;
}

void EngineSoundController::Step(const CarReading& car, RaceStatus status, bool isNormal) {
    if (!engineAudio) return;
    if (GameSettings::SoundSwitch() != GameSettings::SwitchEnum::ON) {
        Silence();
        return;
    }
    // Taken before the flag is cleared: the count-down branch needs it to start the rev clip again
    // when the sound comes back midway.
    const bool wasSilenced = silenced;
    silenced = false;
    const float k = engineRatio = isNormal ? 1.f : 0.2f;
    const float s = carSpeedSpanScale;

    if (status == RaceStatus::Ready) {
        engineVolume = 0.64f;
        valtomuTime += engine::Time::unscaledDeltaTime();
        if (waitForStart) {
            if (valtomuTime >= 1.5f) {
                waitForStart = false;
                PutEngineClip(EAUDIO_VALTOMU);
                engineAudio->Play();
                valtomuTime = 0.f;
            }
        } else {
            if (wasSilenced) {
                PutEngineClip(EAUDIO_VALTOMU);
                engineAudio->Play();
            }
            engineAudio->SetPitch(s);
        }
        return;
    }
    if (status == RaceStatus::WaitPB) {
        Reset();
        // Has to follow Reset, which turns the wait back on.
        waitForStart = false;
        engineVolume = 0.64f;
        engineAudio->SetVolume(0.64f * k);
        engineAudio->Stop();
        return;
    }
    if (status != RaceStatus::Racing) return;
    // A count-down shorter than the rev's wait would otherwise leave the engine silent for the whole race.
    if (waitForStart) {
        waitForStart = false;
        valtomuTime = 0.f;
    }

    const float r = car.topSpeed > 0.f ? car.speedKM / car.topSpeed : 0.f;
    valtomuTime += engine::Time::deltaTime();
    // A drifting car sounds as if on the throttle even with the brake held.
    if (!car.brake || car.drift) {
        OnThrottle(r, s, k);
        // OnThrottle has set currentGear for this frame and leaves a running top band's pitch
        // alone, so the drift works on from last frame's pitch.
        if (currentGear == 4) TopBandDrift(car, r, s);
    } else {
        OffThrottle(r, k);
    }
}

namespace {

int BandOf(float r) {
    const auto& limits = EngineSoundController::gearShiftRatio;
    if (r < limits[0]) return 1;
    if (r < limits[1]) return 2;
    if (r < limits[2]) return 3;
    return 4;
}

}  // namespace

void EngineSoundController::PutEngineClip(EngineSoundType type) {
    engineAudio->clip = GetEngineAudio(type);
}

void EngineSoundController::OnThrottle(float r, float s, float k) {
    // The test sees the values left by earlier frames. After a brake held for several frames both
    // are 1 and nothing restarts yet; that frame makes them 1 and 0, and the next frame restarts
    // the loops.
    if (oldbrakestate != brakestate) {
        // Off the brake: both layers start again from their beginning.
        turboAudio->clip = GetEngineAudio(EAUDIO_TURBO_LOOP);
        turboAudio->loop = true;
        turboAudio->Stop();
        turboAudio->Play();
        exhaustAudio->clip = GetEngineAudio(EAUDIO_EXHAUST_4000);
        exhaustAudio->loop = true;
        exhaustAudio->Stop();
        exhaustAudio->Play();
    }
    oldbrakestate = brakestate;
    brakestate = 0;
    const int band = BandOf(r);
    if (currentGear != band || brakestate != oldbrakestate) {
        static constexpr EngineSoundType clips[5] = {EAUDIO_IDLE_1000, EAUDIO_ONVERYLOW_3000, EAUDIO_ONLOW_4000,
                                                     EAUDIO_ONMID_5000, EAUDIO_ONHIGH_7000};
        if (band == 1) {
            // Put on at once: a delayed start still pending from a shift would put the wrong clip on after it.
            CancelInvoke(PLAY_ENGINE_SOUND);
            PutEngineClip(clips[band]);
            engineAudio->Play();
        } else {
            // The engine falls silent for the delay while the shift click plays. soundType is read
            // when the delay ends, so a later shift within it decides the clip.
            engineAudio->Stop();
            soundType = clips[band];
            Invoke(PLAY_ENGINE_SOUND, GEAR_SHIFT_INTERRUPT_TIME, &EngineSoundController::playEngineSound);
            PlayGearShifAudio();
            if (band == 4) {
                engineAudio->SetPitch(0.8f * s);
                pitchStep = 0;
            }
        }
        currentGear = band;
    }
    // Before scaling by s, band 1 runs from 0.4 to 0.8, band 2 from 0.5 to 0.8 and band 3 from 0.6
    // to 1.0, so the pitch drops at each up-shift as in a real gearbox.
    switch (band) {
        case 1:
            engineAudio->SetPitch((2.f * r + 0.4f) * s);
            turboAudio->SetVolume(0.1f * k);
            exhaustAudio->SetVolume(0.05f * k);
            break;
        case 2:
            engineAudio->SetPitch((r - 0.2f + 0.5f) * s);
            turboAudio->SetVolume(0.2f * k);
            exhaustAudio->SetVolume(0.06f * k);
            break;
        case 3:
            engineAudio->SetPitch((r - 0.5f + 0.6f) * s);
            turboAudio->SetVolume(0.3f * k);
            exhaustAudio->SetVolume(0.07f * k);
            break;
        default:
            turboAudio->SetVolume(0.1f * k);
            exhaustAudio->SetVolume(0.26f * k);
            return;
    }
    engineAudio->SetVolume(engineVolume * k);
}

void EngineSoundController::TopBandDrift(const CarReading& car, float r, float s) {
    const float dt = engine::Time::deltaTime();
    // r is at least 0.9 here, so d is not negative; at r = 0.96 and s = 1 the pitch moves 0.02 a
    // second.
    const float d = s * (r - 0.9f) * dt / 3.f;
    float pitch = engineAudio->pitch();
    if (car.nitro) {
        pitch = std::min(pitch + d, 1.2f * s);
        pitchStep = 1;
    } else if (pitchStep == 1) {
        // Falls back at the same rate until the floor of 0.8 * s, and only then does the slow rise
        // resume.
        pitch -= d;
        if (pitch < 0.8f * s) {
            pitch = 0.8f * s;
            pitchStep = 0;
        }
    } else if (pitch < s) {
        // The slow rise takes 12.5 seconds from 0.8 to 1.0 of the scale, then starts over.
        pitch += 0.016f * s * dt;
    } else {
        pitch = 0.8f * s;
    }
    engineAudio->SetPitch(pitch);
}

void EngineSoundController::OffThrottle(float r, float k) {
    oldbrakestate = brakestate;
    brakestate = 1;
    turboAudio->SetVolume(0.01f * k);
    exhaustAudio->SetVolume(0.01f * k);
    const int band = BandOf(r);
    if (currentGear != band || brakestate != oldbrakestate) {
        static constexpr EngineSoundType clips[5] = {EAUDIO_IDLE_1000, EAUDIO_IDLE_1000, EAUDIO_OFFLOW_3000,
                                                     EAUDIO_OFFMID_5000, EAUDIO_OFFHIGH_8000};
        // A delayed on-throttle start would otherwise replace the off-throttle clip a moment
        // later.
        CancelInvoke(PLAY_ENGINE_SOUND);
        PutEngineClip(clips[band]);
        engineAudio->Play();
        if (band != 4) PlayGearShifAudio();
        currentGear = band;
    }
    // Added to the speed ratio: band 2 spans 0.7 to 1.0, band 3 0.6 to 1.0, and a ratio of 0.95 in
    // band 4 gives 0.55. Unlike on the throttle, the car's scale is not applied.
    static constexpr float offsets[5] = {0.f, 1.2f, 0.5f, 0.1f, -0.4f};
    engineAudio->SetPitch(r + offsets[band]);
}

void EngineSoundController::SetEngineAudioVol(float v) {
    if (engineAudio) engineAudio->SetVolume(v);
}

void EngineSoundController::Pause() {
    for (engine::AudioSource* s : {engineAudio, gearShiftAudio, turboAudio, exhaustAudio})
        if (s) s->Pause();
}

void EngineSoundController::Play() {
    for (engine::AudioSource* s : {engineAudio, turboAudio, exhaustAudio})
        if (s) s->Play();
}

void EngineSoundController::Stop() {
    // Without this a pending shift would start the engine again after the stop.
    CancelInvoke(PLAY_ENGINE_SOUND);
    for (engine::AudioSource* s : {engineAudio, gearShiftAudio, turboAudio, exhaustAudio})
        if (s) s->Stop();
    valtomuTime = 0.f;
    waitForStart = true;
}

std::shared_ptr<engine::AudioClip> EngineSoundController::GetEngineAudio(int t) const {
    if (t < 0 || t >= EAUDIO_COUNT) return nullptr;
    return engineSounds[static_cast<std::size_t>(t)];
}

std::shared_ptr<engine::AudioClip> EngineSoundController::GetGearShiftAudio() const {
    CarReading car;
    const bool braking = ReadCar(car) && car.brake;
    return GetEngineAudio(braking ? EAUDIO_GEAR_SHIFT_DOWN : EAUDIO_GEAR_SHIFT);
}

void EngineSoundController::PlayGearShifAudio() {
    if (!gearShiftAudio) return;
    auto clip = GetGearShiftAudio();
    if (!clip) return;
    // Chosen again for each click, as the brake may have changed; the volume uses the ratio from
    // the latest Step or Init.
    gearShiftAudio->clip = clip;
    gearShiftAudio->SetVolume(0.4f * engineRatio);
    gearShiftAudio->Play();
}

void EngineSoundController::playEngineSound() {
    if (!engineAudio) return;
    PutEngineClip(soundType);
    engineAudio->Play();
}
