/*
 * Builds the menu's music and click sound objects under two resource names and hands them to an
 * AudioControl; AddMenuAudio loads by the names that RegisterMenuSounds fills, so registration has
 * to run first.
 */
#include "racepresentation/sound/MenuSounds.h"

#include "assets/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "profile/AudioControl.h"
#include "profile/Constant.h"
#include "profile/TweenVolume.h"

namespace ringroad::racepresentation {

void RegisterMenuSounds() {
    engine::Resources::Register(RES_SOUND_BACKGROUND, [](engine::GameObject& root) {
        root.tag = Constant::TAG_SOUND_BACKGROUND;
        auto* source = root.AddComponent<engine::AudioSource>();
        source->clip = assets::GameSounds::Get().Find(assets::SOUND_MUSIC);
        source->loop = true;
        // Silent until played: the fade brings it up.
        source->SetVolume(0.f);
        auto* fade = root.AddComponent<TweenVolume>();
        // The fade starts at the same silent volume the source was given above, so the music rises
        // to MENU_MUSIC_VOLUME without a jump.
        fade->from = 0.f;
        fade->to = MENU_MUSIC_VOLUME;
        fade->duration = MENU_MUSIC_FADE;
        root.AddComponent<AlwayAudio>();
    });
    engine::Resources::Register(RES_SOUND_EFFECT, [](engine::GameObject& root) {
        root.tag = Constant::TAG_SOUND_EFFECT;
        auto* source = root.AddComponent<engine::AudioSource>();
        source->clip = assets::GameSounds::Get().Find(assets::SOUND_CLICK);
        // The click gets its volume at once and no fade, so it is heard from its first moment.
        source->SetVolume(0.8f);
        root.AddComponent<AlwayAudio>();
    });
}

AudioControl* AddMenuAudio(engine::GameObject& go) {
    auto* control = go.AddComponent<AudioControl>();
    control->soundBackgroundPrefab = engine::Resources::Load(RES_SOUND_BACKGROUND);
    control->soundEffectPrefab = engine::Resources::Load(RES_SOUND_EFFECT);
    return control;
}

}  // namespace ringroad::racepresentation
