// Small self-running effect scripts of the race's effect objects and HUD sprites: a texture that scrolls under the
// nitro, the pulse of a full nitro on the HUD, and the short pops of the gear-shift flames. Each acts only while
// its object is enabled; the pops switch their object off when they are done, and enabling it again replays them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class Material;
class Transform;
class UIWidget;
}  // namespace engine

namespace ringroad::racepresentation::effects {

// Scrolls its renderer's texture upward one fifth a frame, through five places and round again.
class NitroBackground : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Material* material = nullptr;
};

// Pulses a HUD sprite from its size to 1.1 times and back over one second of unscaled time, so it keeps pulsing
// while the race is paused.
class EffectNitroFull : public engine::Component {
public:
    static constexpr engine::Vector3 hiliScale{1.1f, 1.1f, 1.1f};
    engine::UIWidget* sprite = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // One frame of `dt` unscaled seconds (Update feeds it the unscaled frame time).
    void Advance(float dt);
    float Clock() const { return clock; }

private:
    float clock = 0.f;
};

// A pop of the object: from nothing to its peak in 1/14 s, held to 0.1 s, shrunk to nothing by about 0.17 s, and
// switched off at 0.2 s, on game time; a long frame counts as 0.1 s at most.
class EffectShiftFire : public engine::Component {
public:
    static constexpr float ANIMATION_TIME = 0.1f;
    static constexpr float ANIMATION_TIME2 = 0.2f;
    engine::Vector3 targetScale{1.5f, 1.5f, 3.f};

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Advance(float dt);
    float Clock() const { return clock; }

private:
    float clock = 0.f;
};

// The same pop with a peak of its own size.
class EffectShiftFire2 : public EffectShiftFire {
public:
    EffectShiftFire2() { targetScale = {1.f, 1.f, 1.f}; }
};

}  // namespace ringroad::racepresentation::effects
