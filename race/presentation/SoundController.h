// The race sound service, a component on the race sound object (which rides on the player's car) that the track
// scene's RaceResource makes. Every call is silent by default; the default only counts the one-shots it was asked
// for, so tests can see what the race played. The presentation's sound derives from it.
//
// Lifecycle: added by `RacePresentation::AddSoundController`; the controller calls `Setup` once it has the
// player's car.
#pragma once

#include <array>

#include "engine/core/Component.h"

class IRaceCar;
class RaceCarSound;
class RaceResource;

class SoundController : public engine::Component {
public:
    // Clip numbers the race plays by number.
    enum SoundType { AUIDO_OUT = 10, AUDIO_ADDTIME = 13 };
    static constexpr int SOUND_TYPE_COUNT = 15;

    virtual void Setup(RaceResource& res, IRaceCar* car) {
        (void)res;
        watchCar = car;
    }
    virtual void PlaySoundOneShot(int type, float volume, int limit) {
        (void)volume;
        (void)limit;
        if (type >= 0 && type < SOUND_TYPE_COUNT) ++played[type];
    }
    void PlayToolSound(int type) { PlaySoundOneShot(type, 1.f, 0); }
    virtual void StopToolSound() {}
    virtual void PlayEnvSounds() {}
    virtual void PlayBackgroundMusic(bool fromBegin) { (void)fromBegin; }
    virtual void PauseBackgroundMusic() {}
    virtual void ResumeBackgroundMusic() {}
    virtual void StopBackgroundMusic() {}
    virtual void PlayPlayBackMusic(bool fromBegin) { (void)fromBegin; }
    virtual void PausePlayBackMusic() {}
    virtual void ResumePlayBackMusic() {}
    virtual void StopPlayBackMusic() {}
    virtual void SetBackgroundMusicVol(float v) { musicVolume = v; }
    virtual void OnPauseGame() {}
    virtual void OnResumeGame() {}
    virtual void StopAll() {}
    virtual void PlayResumeSound() {}
    virtual void StopResumeSound() {}
    // One step of the engine sound model.
    virtual void EngineSoundStep() {}
    // What the player's car calls on the service; none by default (the car then plays nothing).
    virtual RaceCarSound* CarSound() { return nullptr; }

    float backgroundVolume = 1.f;
    float musicVolume = 0.f;
    std::array<int, SOUND_TYPE_COUNT> played{};
    IRaceCar* watchCar = nullptr;
};
