/*
 * Turns the race's sound requests into calls on audio sources which, apart from the track's
 * ambient ones, sit on this component's own object. Awake fills the clip table, Setup binds the
 * car and makes the skid and one-shot sources, and the per-type and music sources are made when
 * first needed. Effects pass through MayPlayEffects, so they need a bound car that has not
 * finished and the sound switch on. Music and ambience also keep flags of what is wanted, which
 * Update uses to bring them back when a switch is turned on again.
 */
#include "racepresentation/sound/SoundController.h"

#include <algorithm>

#include "assets/RaceSoundSynth.h"
#include "assets/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "profile/GameSettings.h"
#include "race/car/ZorCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceResource.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/sound/EngineSoundController.h"

namespace ringroad::racepresentation {
namespace {

bool SoundOn() {
    return GameSettings::SoundSwitch() == GameSettings::SwitchEnum::ON;
}

bool MusicOn() {
    return GameSettings::MusicSwitch() == GameSettings::SwitchEnum::ON;
}

// Types arrive as plain ints and index fixed arrays: 0 to 14 pass, and anything else is turned
// away before it can index past the end.
bool ValidType(int type) {
    return type >= 0 && type < SoundController::AUDIO_COUNT;
}

}  // namespace

void SoundController::Awake() {
    backgroundVolume = 0.6f;
    const auto& sounds = assets::GameSounds::Get();
    // The order must match SoundType, since the position is the type: slot 7, AUDIO_USEN2O, gets
    // the picked nitro sound and slot 8 the stock one. The car crash clip stands at both 2 and 4.
    const char* names[AUDIO_COUNT] = {
        assets::SOUND_TYRE_SQUEAL,      assets::SOUND_CLICK,        assets::SOUND_CRASH_CAR,
        assets::SOUND_CRASH_ROAD_LIGHT, assets::SOUND_CRASH_CAR,    assets::SOUND_CRASH_ROAD_HEAVY,
        assets::SOUND_READY_GO,         assets::SOUND_NITRO_PICKED, assets::SOUND_NITRO_STOCK,
        assets::SOUND_PERFECT,          assets::SOUND_OUT,          assets::SOUND_TEN_SECONDS,
        assets::SOUND_RESUME,           assets::SOUND_ADD_TIME,     assets::SOUND_EAT_NITRO,
    };
    // A slot that already holds a clip is kept, so clips set before Awake win over the named ones.
    for (int i = 0; i < AUDIO_COUNT; ++i)
        if (!raceSounds[static_cast<std::size_t>(i)]) raceSounds[static_cast<std::size_t>(i)] = sounds.Find(names[i]);
    if (!playbackSound) playbackSound = sounds.Find(assets::SOUND_REPLAY_MUSIC);
    // Taking the current switches as already seen keeps the first Update from treating them as a
    // change from the initial -1.
    musicSwitchSeen = GameSettings::MusicSwitch();
    soundSwitchSeen = GameSettings::SoundSwitch();
    engineSound = gameObject()->GetComponent<EngineSoundController>();
    if (!engineSound) engineSound = gameObject()->AddComponent<EngineSoundController>();
}

engine::AudioSource* SoundController::NewSource(bool loop) {
    auto* s = gameObject()->AddComponent<engine::AudioSource>();
    s->loop = loop;
    return s;
}

void SoundController::Setup(RaceResource& res, IRaceCar* raceCar) {
    // A missing car or car object leaves zor null: the resource is still bound, but effects stay
    // silent until a later Setup brings a car.
    ZorCar* zor = raceCar && raceCar->CarObject() ? raceCar->CarObject()->GetComponent<ZorCar>() : nullptr;
    Setup(&res, zor);
}

void SoundController::Setup(ZorCar& zor) {
    // Without a race manager the resource is null, and the shared Setup then keeps the music and
    // ambience it already had.
    Setup(RaceManager::instance ? RaceManager::instance->Resource() : nullptr, &zor);
}

void SoundController::Setup(RaceResource* res, ZorCar* zor) {
    car = engine::Ref<ZorCar>(zor);
    if (res) {
        backgroundSound = res->BackgroundMusic();
        envSounds = res->envSounds;
    }
    playCounts = std::make_shared<Counts>();
    // A repeated call only rebinds. Leaving here keeps it from adding a second skid and one-shot
    // source to the object and from forgetting the per-type sources already made.
    if (hasSetup) {
        if (engineSound) engineSound->SetWatchCar(zor);
        return;
    }
    hasSetup = true;
    if (engineSound) engineSound->Init(res, zor);
    skidAudio = NewSource(true);
    skidAudio->clip = GetSound(AUDIO_BRAKELOOP);
    // The skid loop runs silently from the start and PlaySkid only moves its volume, so a skid
    // begins and ends without starting or stopping the source.
    skidAudio->SetVolume(0.f);
    if (SoundOn()) skidAudio->Play();
    toolAudio = NewSource(false);
    audioSources.fill(nullptr);
}

std::shared_ptr<engine::AudioClip> SoundController::GetSound(int type) const {
    return ValidType(type) ? raceSounds[static_cast<std::size_t>(type)] : nullptr;
}

void SoundController::SetBackgroundMusicVol(float v) {
    musicVolume = v;
    if (backgroundAudio) backgroundAudio->SetVolume(v);
}

void SoundController::SetEngineAudioVol(float v) {
    if (engineSound) engineSound->SetEngineAudioVol(v);
}

bool SoundController::MayPlayEffects() const {
    const ZorCar* c = car.Get();
    return c && !c->RaceFinished() && SoundOn();
}

engine::AudioSource* SoundController::PlaySoundLoop(int type, float volume, bool isLoop) {
    if (!MayPlayEffects() || !ValidType(type)) return nullptr;
    // A reference into the array, so that a source made below is stored for the type's later
    // calls.
    engine::AudioSource*& source = audioSources[static_cast<std::size_t>(type)];
    // The looping flag is the one the source was made with.
    if (!source) source = NewSource(isLoop);
    source->clip = GetSound(type);
    source->SetVolume(volume);
    // Stopping first makes a repeated call begin the clip again; each type has one source, so the
    // new play replaces the old one instead of layering over it.
    source->Stop();
    source->Play();
    return source;
}

engine::AudioSource* SoundController::PlayOneShotSource(int type, float volume, int limit) {
    if (!MayPlayEffects() || !ValidType(type) || !toolAudio) return nullptr;
    // A limit of 0 or less plays uncounted. With a limit of 3, a call goes through while the count
    // is 0, 1 or 2 and is dropped at 3; the routine, not this method, raises the count.
    if (limit <= 0) {
        toolAudio->PlayOneShot(GetSound(type), volume);
    } else if ((*playCounts)[static_cast<std::size_t>(type)] < limit) {
        // The routine takes the type alone, so the volume is handed over in tmpVol and has to be
        // set before the routine starts.
        tmpVol = volume;
        StartCoroutine(PlayOneShot(type));
    }
    return toolAudio;
}

namespace {

// Holds one count up for as long as the routine that made it lives, however that routine ends.
class CountHold {
public:
    // Shares ownership of the table because Setup and StopAll may put a new one in playCounts
    // meanwhile: the release then lowers the table that was raised, and the new one cannot drop
    // below zero.
    CountHold(std::shared_ptr<std::array<int, SoundController::AUDIO_COUNT>> counts, int type)
        : counts(std::move(counts)), type(static_cast<std::size_t>(type)) {
        // this-> is required, because the parameter of the same name has been moved from and is
        // now null.
        ++(*this->counts)[this->type];
    }
    ~CountHold() { --(*counts)[type]; }
    // A copy would lower the count twice for a single raise.
    CountHold(const CountHold&) = delete;
    CountHold& operator=(const CountHold&) = delete;

private:
    std::shared_ptr<std::array<int, SoundController::AUDIO_COUNT>> counts;
    std::size_t type;
};

}  // namespace

engine::Routine SoundController::PlayOneShot(int type) {
    auto clip = GetSound(type);
    // Leaves before a count is taken, so a missing clip uses up none of the limit.
    if (!clip || !toolAudio) co_return;
    toolAudio->PlayOneShot(clip, tmpVol);
    // Being a local of the coroutine, hold lowers the count when the wait ends and also when the
    // routine is destroyed during it.
    CountHold hold(playCounts, type);
    co_await engine::WaitForSeconds{clip->length()};
}

int SoundController::PlayCount(int type) const {
    return ValidType(type) ? (*playCounts)[static_cast<std::size_t>(type)] : 0;
}

int SoundController::TypeOf(Clip clip) {
    switch (clip) {
        case Clip::EatN2O:
            return AUDIO_EATN2O;
        case Clip::Perfect:
            return AUDIO_PERFECT;
        case Clip::CrashCar:
            return AUDIO_CRASHCAR;
        case Clip::CrashRoadLight:
            return AUDIO_CRASHROAD_Light;
        case Clip::CrashRoadHeavy:
            return AUDIO_CRASHROAD_Heavy;
    }
    // A value the switch does not list falls back to AUDIO_CARCTR, whose slot Awake fills with the
    // click sound.
    return AUDIO_CARCTR;
}

void SoundController::PlaySkid(bool play, float volumeFactor) {
    const ZorCar* c = car.Get();
    if (!c || !skidAudio) return;
    // The added 0.3 gives even a weak skid an audible floor: a factor of 0 plays at 0.3, 0.5 at
    // 0.8, and 0.7 or more at full volume.
    skidAudio->SetVolume(play && !c->RaceFinished() ? engine::Mathf::Clamp01(volumeFactor + 0.3f) : 0.f);
}

void SoundController::PlayCrash(int type, float volumeFactor) {
    // The product is held to 0..1: with crashVolume at 1, a factor of 0.4 plays at 0.4 and one of
    // 1.5 at 1.
    PlaySoundOneShot(type, engine::Mathf::Clamp01(crashVolume * volumeFactor), CRASH_LIMIT);
}

void SoundController::StopToolSound() {
    if (toolAudio) toolAudio->Stop();
}

// The Resume forms go on from where a pause held the sound; one that had already played out is not started again.
void SoundController::Play10SCountDown() {
    // PlaySoundLoop answers null when effects may not play, and the pause, resume and stop forms
    // then do nothing. The nitro sounds work the same way.
    audio10Sec = PlaySoundLoop(AUDIO_COUNTDOWN, 1.f, true);
}
void SoundController::Pause10SCountDown() {
    if (audio10Sec) audio10Sec->Pause();
}
void SoundController::Resume10SCountDown() {
    if (audio10Sec) audio10Sec->UnPause();
}
void SoundController::Stop10SCountDown() {
    if (audio10Sec) audio10Sec->Stop();
    // Clearing the pointer keeps a later resume from touching a stopped sound; the source itself
    // stays in audioSources for the next play.
    audio10Sec = nullptr;
}

void SoundController::PlayNitroTemp() {
    audioNitroTemp = PlaySoundLoop(AUDIO_USEN2O, 1.f, false);
}
void SoundController::PauseNitroTemp() {
    if (audioNitroTemp) audioNitroTemp->Pause();
}
void SoundController::ResumeNitroTemp() {
    if (audioNitroTemp) audioNitroTemp->UnPause();
}
void SoundController::StopNitroTemp() {
    if (audioNitroTemp) audioNitroTemp->Stop();
    audioNitroTemp = nullptr;
}

void SoundController::PlayNitroBuy() {
    audioNitroBuy = PlaySoundLoop(AUDIO_USEN2O_Buy, 1.f, false);
}
void SoundController::PauseNitroBuy() {
    if (audioNitroBuy) audioNitroBuy->Pause();
}
void SoundController::ResumeNitroBuy() {
    if (audioNitroBuy) audioNitroBuy->UnPause();
}
void SoundController::StopNitroBuy() {
    if (audioNitroBuy) audioNitroBuy->Stop();
    audioNitroBuy = nullptr;
}

void SoundController::PlayResumeSound() {
    PlaySoundLoop(AUDIO_RESUME, 1.f, false);
}
void SoundController::StopResumeSound() {
    StopLoop(AUDIO_RESUME);
}
void SoundController::StopLoop(int type) {
    if (ValidType(type) && audioSources[static_cast<std::size_t>(type)])
        audioSources[static_cast<std::size_t>(type)]->Stop();
}

// Shared by the race and replay music. The source parameter refers to the member pointer, so a
// source made here on first use is kept there.
void SoundController::StartMusic(engine::AudioSource*& source, const std::shared_ptr<engine::AudioClip>& clip,
                                 float volume, bool fromBegin) {
    if (!source) {
        source = NewSource(true);
        source->clip = clip;
    }
    source->SetVolume(volume);
    if (fromBegin) source->Stop();
    // A source that is playing goes on; a paused one resumes; a stopped one starts from the beginning.
    if (!source->isPlaying()) source->Play();
}

void SoundController::PlayBackgroundMusic(bool fromBegin) {
    if (!MusicOn()) return;
    musicWanted = true;
    if (backgroundSound) StartMusic(backgroundAudio, backgroundSound, backgroundVolume, fromBegin);
    PlayEnvSounds();
}

void SoundController::PauseBackgroundMusic() {
    musicWanted = false;
    if (backgroundAudio) backgroundAudio->Pause();
    PauseEnvSounds();
}

void SoundController::ResumeBackgroundMusic() {
    if (!MusicOn()) return;
    // Play takes a paused source on from where it was; if no source was made yet, the normal start
    // path makes one.
    if (backgroundAudio) {
        musicWanted = true;
        backgroundAudio->Play();
    } else {
        PlayBackgroundMusic(false);
    }
    // This may be the second call in a row, which does no harm, since PlayEnvSounds passes over
    // sources that are already playing.
    PlayEnvSounds();
}

void SoundController::StopBackgroundMusic() {
    musicWanted = false;
    if (backgroundAudio) backgroundAudio->Stop();
    StopEnvSounds();
}

void SoundController::PlayPlayBackMusic(bool fromBegin) {
    if (!MusicOn()) return;
    playbackWanted = true;
    // Asked for at twice full volume: the replay's music is as loud as the source goes.
    if (playbackSound) StartMusic(playbackAudio, playbackSound, 2.f, fromBegin);
    PlayEnvSounds();
}

void SoundController::PausePlayBackMusic() {
    playbackWanted = false;
    if (playbackAudio) playbackAudio->Pause();
    PauseEnvSounds();
}

void SoundController::ResumePlayBackMusic() {
    if (!MusicOn()) return;
    if (playbackAudio) {
        playbackWanted = true;
        playbackAudio->Play();
    } else {
        PlayPlayBackMusic(false);
    }
    PlayEnvSounds();
}

void SoundController::StopPlayBackMusic() {
    playbackWanted = false;
    if (playbackAudio) playbackAudio->Stop();
    StopEnvSounds();
}

void SoundController::PlayEnvSounds() {
    // Noted before the switch is checked, so that ambience asked for with sound off starts once
    // the switch comes on.
    envWanted = true;
    // The track's ambience is a sound, not music: it keeps quiet with sound off.
    if (!SoundOn()) return;
    for (const auto& ref : envSounds)
        if (engine::AudioSource* s = ref.Get(); s && !s->isPlaying()) s->Play();
}

void SoundController::PauseEnvSounds() {
    envWanted = false;
    for (const auto& ref : envSounds)
        if (engine::AudioSource* s = ref.Get()) s->Pause();
}

void SoundController::StopEnvSounds() {
    envWanted = false;
    for (const auto& ref : envSounds)
        if (engine::AudioSource* s = ref.Get()) s->Stop();
}

void SoundController::OnPauseGame() {
    if (engineSound) engineSound->Pause();
    for (engine::AudioSource* s : {skidAudio, toolAudio})
        if (s) s->Pause();
    for (engine::AudioSource* s : audioSources)
        if (s) s->Pause();
}

void SoundController::OnResumeGame() {
    if (!SoundOn()) {
        StopAll();
        return;
    }
    if (engineSound) engineSound->Play();
    for (engine::AudioSource* s : {skidAudio, toolAudio})
        if (s) s->Play();
    // Of the per-type sources, the ones behind these three kept pointers go on; others stay paused
    // until PlaySoundLoop starts them afresh.
    Resume10SCountDown();
    ResumeNitroBuy();
    ResumeNitroTemp();
}

// Silences the engine and the effects but leaves music and ambience alone. The named stops are
// needed besides the sweep over audioSources, because they also clear the kept pointers.
void SoundController::StopAll() {
    if (engineSound) engineSound->Stop();
    for (engine::AudioSource* s : {skidAudio, toolAudio})
        if (s) s->Stop();
    Stop10SCountDown();
    StopLoop(AUDIO_RESUME);
    StopNitroBuy();
    StopNitroTemp();
    for (engine::AudioSource* s : audioSources)
        if (s) s->Stop();
    // Gives limited sounds their whole allowance back at once, even while older routines are still
    // waiting on the previous table.
    playCounts = std::make_shared<Counts>();
}

void SoundController::EngineSoundStep() {
    if (engineSound) engineSound->engineSoundUpdate();
}

void SoundController::Update() {
    FollowSwitches();
}

void SoundController::FollowSwitches() {
    const int music = GameSettings::MusicSwitch();
    const int sound = GameSettings::SoundSwitch();
    // Switching off pauses the music instead of stopping it, which keeps its position, and the
    // wanted flags decide whether switching on brings it back.
    if (music != musicSwitchSeen) {
        const bool on = music == GameSettings::SwitchEnum::ON;
        if (backgroundAudio) {
            if (!on)
                backgroundAudio->Pause();
            else if (musicWanted)
                backgroundAudio->Play();
        }
        if (playbackAudio) {
            if (!on)
                playbackAudio->Pause();
            else if (playbackWanted)
                playbackAudio->Play();
        }
    }
    if (sound != soundSwitchSeen) {
        const bool wasEnv = envWanted;
        if (sound != GameSettings::SwitchEnum::ON) {
            // The engine model keeps itself quiet while the switch is off.
            StopAll();
            // Stops the sources directly because StopEnvSounds would also clear envWanted, and
            // switching sound on again could then not restore the ambience.
            for (const auto& ref : envSounds)
                if (engine::AudioSource* s = ref.Get()) s->Stop();
        } else {
            // The loop was ended by StopAll, or never started if Setup ran with sound off.
            // PlaySkid does not start it, so that has to happen here.
            if (skidAudio && !skidAudio->isPlaying()) skidAudio->Play();
            if (wasEnv) PlayEnvSounds();
        }
    }
    musicSwitchSeen = music;
    soundSwitchSeen = sound;
}

// The maker adds this component to the object it is given and hands it back as the global
// ::SoundController, the base class of this one.
void FillSoundParts(RacePresentation& parts) {
    parts.soundController = [](engine::GameObject& go) -> ::SoundController* {
        return go.AddComponent<SoundController>();
    };
}

}  // namespace ringroad::racepresentation
