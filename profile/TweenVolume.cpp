#include "profile/TweenVolume.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

void TweenVolume::OnEnable() {
    elapsed = 0.f;
    Apply(from);
}

void TweenVolume::Update() {
    // Real time, so the fade also runs while the game is paused.
    elapsed += engine::Time::unscaledDeltaTime();
    const float t = duration > 0.f ? std::min(elapsed / duration, 1.f) : 1.f;
    Apply(from + (to - from) * t);
    if (t >= 1.f) SetEnabled(false);
}

void TweenVolume::Apply(float volume) {
    if (auto* source = GetComponent<engine::AudioSource>()) source->SetVolume(volume);
}
