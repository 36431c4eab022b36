/*
 * Looks up each sound object by tag and instantiates its template only when the lookup finds none,
 * so scene changes do not stack up copies. The music switch is applied only to a music object made
 * here; one found is left as it is. Either reference stays empty when there is neither object nor
 * template.
 */
#include "profile/AudioControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/TweenVolume.h"

void AudioControl::Awake() {
    engine::GameObject* music = engine::GameObject::FindWithTag(Constant::TAG_SOUND_BACKGROUND);
    if (!music && soundBackgroundPrefab) {
        music = engine::Instantiate(soundBackgroundPrefab);
        if (music) {
            auto* source = music->GetComponent<engine::AudioSource>();
            const int musicSwitch = GameSettings::MusicSwitch();
            if (musicSwitch == GameSettings::SwitchEnum::OFF) {
                // PlayBackgroundMusic enables the fade again if the volume is 0 when music is next
                // started.
                if (auto* fade = music->GetComponent<TweenVolume>()) fade->SetEnabled(false);
                if (source) source->Stop();
            } else if (musicSwitch == GameSettings::SwitchEnum::ON) {
                if (source) source->Play();
            }
        }
    }
    soundBackground = engine::Ref<engine::GameObject>(music);

    engine::GameObject* click = engine::GameObject::FindWithTag(Constant::TAG_SOUND_EFFECT);
    if (!click && soundEffectPrefab) {
        click = engine::Instantiate(soundEffectPrefab);
        if (click) {
            auto* source = click->GetComponent<engine::AudioSource>();
            // Saved now because PlaySoundEffect later overwrites the source's clip.
            click->AddComponent<SoundEffectClick>()->click = source ? source->clip : nullptr;
        }
    }
    soundEffect = engine::Ref<engine::GameObject>(click);
}

void AlwayAudio::Start() {
    engine::DontDestroyOnLoad(gameObject());
}
