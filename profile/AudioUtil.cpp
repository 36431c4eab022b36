/*
 * Plays and stops the two tagged sound objects. Each call finds its object afresh, so no pointer
 * is held across scene loads. The play calls obey the switches, while the stop calls work whatever
 * the switches say.
 */
#include "profile/AudioUtil.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "profile/AudioControl.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/TweenVolume.h"

namespace {
// Null both when no object has the tag and when the object has no audio source.
engine::AudioSource* SourceTagged(const char* tag) {
    engine::GameObject* object = engine::GameObject::FindWithTag(tag);
    return object ? object->GetComponent<engine::AudioSource>() : nullptr;
}
}  // namespace

void AudioUtil::PlayBackgroundMusic() {
    engine::GameObject* music = engine::GameObject::FindWithTag(Constant::TAG_SOUND_BACKGROUND);
    if (!music) return;
    auto* source = music->GetComponent<engine::AudioSource>();
    if (!source) return;
    const int musicSwitch = GameSettings::MusicSwitch();
    if (musicSwitch == GameSettings::SwitchEnum::OFF) {
        if (source->isPlaying()) source->Stop();
    } else if (musicSwitch == GameSettings::SwitchEnum::ON) {
        if (source->isPlaying() || !source->enabled()) return;
        // A silent source needs its fade enabled before it plays; at any other volume the music
        // starts without touching the fade.
        if (source->volume() == 0.f) {
            if (auto* fade = music->GetComponent<TweenVolume>()) fade->SetEnabled(true);
        }
        source->Play();
    }
}

void AudioUtil::StopBackgroundMusic() {
    if (auto* source = SourceTagged(Constant::TAG_SOUND_BACKGROUND)) source->Stop();
}

void AudioUtil::PlaySoundEffect(std::shared_ptr<engine::AudioClip> clip) {
    if (GameSettings::SoundSwitch() != GameSettings::SwitchEnum::ON) return;
    engine::GameObject* object = engine::GameObject::FindWithTag(Constant::TAG_SOUND_EFFECT);
    auto* source = object ? object->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return;
    if (!clip) {
        // No sound of the caller's own: the click object's click (or, on an object made without AudioControl,
        // whatever it holds), never silence.
        const auto* own = object->GetComponent<SoundEffectClick>();
        // The source's clip is whatever was played last, so it serves only when no click was
        // saved.
        clip = own && own->click ? own->click : source->clip;
    }
    if (!clip) return;
    source->clip = std::move(clip);
    source->Play();
}

void AudioUtil::StopSoundEffect() {
    if (auto* source = SourceTagged(Constant::TAG_SOUND_EFFECT)) {
        // After this, a call without a clip still finds the saved click; with none saved, it plays
        // nothing.
        source->clip.reset();
        source->Stop();
    }
}
