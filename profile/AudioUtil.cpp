#include "profile/AudioUtil.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/TweenVolume.h"

namespace {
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
    if (auto* source = SourceTagged(Constant::TAG_SOUND_EFFECT)) {
        source->clip = std::move(clip);
        source->Play();
    }
}

void AudioUtil::StopSoundEffect() {
    if (auto* source = SourceTagged(Constant::TAG_SOUND_EFFECT)) {
        source->clip.reset();
        source->Stop();
    }
}
