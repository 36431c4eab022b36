// Placed in the scenes that play menu sounds: when its object is created it finds the two persistent sound objects
// by tag, or makes them from its templates the first time in a run (later scenes find them, since AlwayAudio keeps
// them). A new music object starts playing or stays silent by the music switch.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class Template;
}  // namespace engine

class AudioControl : public engine::Component {
public:
    // The two sound objects once found or made.
    engine::Ref<engine::GameObject> soundBackground;
    engine::Ref<engine::GameObject> soundEffect;
    // The templates to make them from, set in the scene; either may be none.
    const engine::Template* soundBackgroundPrefab = nullptr;
    const engine::Template* soundEffectPrefab = nullptr;

    void Awake() override;
};

// Part of both sound templates: keeps its object through scene loads from its start on.
class AlwayAudio : public engine::Component {
public:
    void Start() override;
};

// On the click object AudioControl makes: the clip its template gave it, which a call of
// AudioUtil::PlaySoundEffect without a clip of its own plays, so that a button whose screen sets no sound still
// clicks, and a screen's own sound never takes the click's place for the next one.
class SoundEffectClick : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> click;
};
