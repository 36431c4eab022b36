// The sound service of one race scene: the table of race clips by SoundType, a looping skid source, a one-shot
// source shared by short effects (with a cap on how many crashes of a kind play at once), sources of their own for
// the sounds that are paused, resumed or stopped one by one (the ten-second count-down, the resume count, the two
// nitro sounds), the race and replay music, the track's ambient sources and the engine sound model of the watched
// car. Race statuses, the player's car, the HUD, the count-down camera and the time race call it; it decides
// nothing about the race.
//
// A component of the race sound object, which the track's resource makes at the scene's start and the race
// controller moves onto the watched car. Every car that is not driven automatically calls Setup (the player's
// car, the replayed player's car). The sound and music switches are read at every call and followed at once.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "race/car/RaceCarHost.h"
#include "race/presentation/SoundController.h"

class EngineSoundController;
class RacePresentation;
class ZorCar;

namespace engine {
class AudioSource;
}

namespace ringroad::racepresentation {

class SoundController final : public ::SoundController, public RaceCarSound {
public:
    // Index into raceSounds and audioSources. No sound of the service changes the pitch.
    enum SoundType {
        AUDIO_BRAKELOOP = 0,
        AUDIO_CARCTR = 1,
        AUDIO_CRASHCAR = 2,
        AUDIO_CRASHROAD_Light = 3,
        AUDIO_CARMULTI = 4,
        AUDIO_CRASHROAD_Heavy = 5,
        AUDIO_READYGO = 6,
        AUDIO_USEN2O = 7,
        AUDIO_USEN2O_Buy = 8,
        AUDIO_PERFECT = 9,
        AUIDO_OUT = 10,
        AUDIO_COUNTDOWN = 11,
        AUDIO_RESUME = 12,
        AUDIO_ADDTIME = 13,
        AUDIO_EATN2O = 14,
        AUDIO_COUNT = 15
    };
    // At most this many crashes of one kind play at once.
    static constexpr int CRASH_LIMIT = 3;

    // The engine sound model, on this object.
    EngineSoundController* engineSound = nullptr;
    std::shared_ptr<engine::AudioClip> playbackSound;
    std::array<std::shared_ptr<engine::AudioClip>, AUDIO_COUNT> raceSounds;
    // Per-type sources, made on first use (on this object).
    std::array<engine::AudioSource*, AUDIO_COUNT> audioSources{};
    // The track's race music (from its resource).
    std::shared_ptr<engine::AudioClip> backgroundSound;
    float crashVolume = 1.f;
    engine::AudioSource* playbackAudio = nullptr;
    bool hasSetup = false;
    engine::AudioSource* skidAudio = nullptr;
    engine::AudioSource* backgroundAudio = nullptr;
    engine::AudioSource* toolAudio = nullptr;
    engine::Ref<ZorCar> car;
    std::vector<engine::Ref<engine::AudioSource>> envSounds;
    float tmpVol = 0.f;
    // The kept sounds while they play; null once stopped.
    engine::AudioSource* audio10Sec = nullptr;
    engine::AudioSource* audioNitroTemp = nullptr;
    engine::AudioSource* audioNitroBuy = nullptr;

    void Awake() override;
    // Follows the settings' switches from one frame to the next.
    void Update() override;

    // Binds the service to a car (see the header comment). The first call builds the sources.
    void Setup(RaceResource& res, IRaceCar* car) override;
    void Setup(ZorCar& car) override;
    void Setup(RaceResource* res, ZorCar* car);

    std::shared_ptr<engine::AudioClip> GetSound(int type) const;
    void SetBackgroundMusicVol(float v) override;
    void SetEngineAudioVol(float v) override;
    float BackgroundVolume() const override { return backgroundVolume; }

    // Effects. Each does nothing (and answers null) without a car, once the car has finished, or with sound off.
    // Plays a type on its own source from its start.
    engine::AudioSource* PlaySoundLoop(int type, float volume, bool isLoop);
    // Plays a type once on the shared source; limit > 0 caps how many of that type play at once. Answers the
    // shared source (also when the cap held it back).
    engine::AudioSource* PlayOneShotSource(int type, float volume, int limit);
    void PlaySoundOneShot(int type, float volume, int limit) override { PlayOneShotSource(type, volume, limit); }
    void PlaySkid(bool play, float volumeFactor) override;
    void PlayCrash(int type, float volumeFactor);
    void PlayCrash(Clip clip, float volumeFactor) override { PlayCrash(TypeOf(clip), volumeFactor); }
    void PlayToolSound(int type) { PlaySoundOneShot(type, 1.f, 0); }
    void PlayToolSound(int type, float vol) { PlaySoundOneShot(type, vol, 0); }
    void PlayToolSound(Clip clip) override { PlayToolSound(TypeOf(clip)); }
    void StopToolSound() override;

    void Play10SCountDown();
    void Pause10SCountDown();
    void Resume10SCountDown();
    void Stop10SCountDown();
    void PlayNitroTemp() override;
    void PauseNitroTemp();
    void ResumeNitroTemp();
    void StopNitroTemp() override;
    void PlayNitroBuy() override;
    void PauseNitroBuy();
    void ResumeNitroBuy();
    void StopNitroBuy() override;
    void PlayResumeSound() override;
    void StopResumeSound() override;
    void StopLoop(int type);

    // Music and ambience.
    void PlayBackgroundMusic(bool fromBegin) override;
    void PauseBackgroundMusic() override;
    void ResumeBackgroundMusic() override;
    void StopBackgroundMusic() override;
    void PlayPlayBackMusic(bool fromBegin) override;
    void PausePlayBackMusic() override;
    void ResumePlayBackMusic() override;
    void StopPlayBackMusic() override;
    void PlayEnvSounds() override;
    void PauseEnvSounds();
    void StopEnvSounds();

    // The whole service.
    void OnPauseGame() override;
    void OnResumeGame() override;
    void StopAll() override;
    void EngineSoundStep() override;
    RaceCarSound* CarSound() override { return this; }

    // Limited one-shots of a type now playing.
    int PlayCount(int type) const;
    static int TypeOf(Clip clip);

private:
    using Counts = std::array<int, AUDIO_COUNT>;
    // The limited one-shot: plays the clip at tmpVol and holds its count up for the clip's length in game time.
    engine::Routine PlayOneShot(int type);
    bool MayPlayEffects() const;
    engine::AudioSource* NewSource(bool loop);
    void StartMusic(engine::AudioSource*& source, const std::shared_ptr<engine::AudioClip>& clip, float volume,
                    bool fromBegin);
    void FollowSwitches();

    // The counts of the limited one-shots. Set-up and StopAll start a fresh table, so routines cut short (or
    // still waiting from before) can never hold a type back for good.
    std::shared_ptr<Counts> playCounts = std::make_shared<Counts>();
    // What the race last asked of the music, kept while a switch is off so it can come back.
    bool musicWanted = false;
    bool playbackWanted = false;
    bool envWanted = false;
    int musicSwitchSeen = -1;
    int soundSwitchSeen = -1;
};

// Sets the race sound maker: every race's sound object gets this service.
void FillSoundParts(RacePresentation& parts);

}  // namespace ringroad::racepresentation
