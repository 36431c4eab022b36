// The menu music's fade-in: each time it is enabled it raises the volume of the audio source on its object from
// `from` to `to` over `duration` seconds of real time, then disables itself, so enabling it again fades in again.
#pragma once

#include "engine/core/Component.h"

class TweenVolume : public engine::Component {
public:
    float from = 0.f;
    float to = 1.f;
    // Seconds; 0 sets the end volume at once.
    float duration = 1.f;

    void OnEnable() override;
    void Update() override;

private:
    void Apply(float volume);
    float elapsed = 0.f;
};
