/*
 * Drives three small animations frame by frame: a texture offset stepped by a fixed amount, and
 * two scale curves read from a clock. In the two scale scripts, Update only picks the time source
 * and hands the step to Advance, which adds it to the clock and sets the scale for that moment.
 * OnEnable puts the clock back to zero, so a curve starts from its beginning.
 */
#include "racepresentation/effects/SmallEffects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIWidget.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace ringroad::racepresentation::effects {

using engine::Vector3;

void NitroBackground::Start() {
    if (auto* r = gameObject()->GetComponent<engine::Renderer>()) material = r->material();
}

void NitroBackground::Update() {
    if (!material) return;
    float y = material->mainTextureOffset.y + 0.2f;
    // Five places: 0, 0.2, 0.4, 0.6, 0.8 (the sum of fifths reaches 1 a hair early or late in floats).
    if (y >= 0.999f) y = 0.f;
    material->mainTextureOffset.y = y;
}

void EffectNitroFull::Awake() {
    if (!sprite) sprite = gameObject()->GetComponent<engine::UIWidget>();
}

void EffectNitroFull::OnEnable() {
    clock = 0.f;
}

void EffectNitroFull::Update() {
    Advance(engine::Time::unscaledDeltaTime());
}

void EffectNitroFull::Advance(float dt) {
    clock += dt;
    engine::Transform& t = sprite ? sprite->transform() : transform();
    if (clock < 0.5f) {
        t.SetLocalScale(Vector3::Lerp(Vector3::one(), hiliScale, clock * 2.f));
    } else if (clock < 1.f) {
        t.SetLocalScale(Vector3::Lerp(hiliScale, Vector3::one(), (clock - 0.5f) * 2.f));
    } else {
        // The frame that reaches one second only restarts the clock and leaves the scale as last
        // set.
        clock = 0.f;
    }
}

void EffectShiftFire::Start() {}

void EffectShiftFire::OnEnable() {
    clock = 0.f;
    transform().SetLocalScale(Vector3::zero());
}

void EffectShiftFire::Update() {
    Advance(engine::Time::deltaTime());
}

void EffectShiftFire::Advance(float dt) {
    // With the cap, a first frame of 0.5 s brings the clock to 0.1, where the shrink branch still
    // shows the full peak.
    clock += std::min(dt, ANIMATION_TIME);
    if (clock < ANIMATION_TIME) {
        // At 0.05 s the factor is 0.7; the clamp holds it at 1 from 1/14 s on.
        transform().SetLocalScale(Vector3::Lerp(Vector3::zero(), targetScale, std::clamp(clock * 14.f, 0.f, 1.f)));
    } else if (clock <= ANIMATION_TIME2) {
        transform().SetLocalScale(
            Vector3::Lerp(targetScale, Vector3::zero(), std::clamp((clock - ANIMATION_TIME) * 14.f, 0.f, 1.f)));
    } else {
        gameObject()->SetActive(false);
    }
}

}  // namespace ringroad::racepresentation::effects
