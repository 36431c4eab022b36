/*
 * Plays clips through a single 2D source that Awake finds or adds, so Awake has to run before Play
 * can be heard.
 */
#include "racepresentation/sound/UiOneShots.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/gui/UISound.h"

namespace ringroad::racepresentation {

void UiOneShots::Awake() {
    source = gameObject()->GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    source->spatialBlend = 0.f;
}

void UiOneShots::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    const float volume = engine::UISound::volume();
    // Returning here also keeps muted and missing clips out of the played list.
    if (!clip || volume <= 0.f) return;
    if (source) source->PlayOneShot(clip, volume);
    played.push_back(clip->name());
}

}  // namespace ringroad::racepresentation
