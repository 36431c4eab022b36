/*
 * Scales a particle system's start values by the parent's local x scale, once at start and then
 * each frame. Start has to record the base values before Adapt may write any, which is what `read`
 * guards.
 */
#include "ui/particles/ParticleWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void ParticleWidget::Start() {
    if (!parent) parent = transform().parent();
    auto* ps = GetComponent<engine::ParticleSystem>();
    if (ps == nullptr) return;
    isNewParticle = !(ps->startSizeMax > 0.f);
    if (isNewParticle) {
        startSize = ps->startSize;
        startLifetime = ps->startLifetime;
    } else {
        minSize = ps->startSize;
        maxSize = ps->startSizeMax;
    }
    read = true;
    Adapt();
}

void ParticleWidget::Update() {
    Adapt();
}

void ParticleWidget::Adapt() {
    auto* ps = GetComponent<engine::ParticleSystem>();
    engine::Transform* p = parent.Get();
    if (!read || ps == nullptr || p == nullptr) return;
    const float k = p->localScale().x;
    if (isNewParticle) {
        // Computed from the stored base, not the current value, so factors do not pile up: base 10
        // at scale 0.5 stays 5.
        ps->startSize = startSize * k;
        ps->startLifetime = startLifetime * k;
    } else {
        ps->startSize = minSize * k;
        ps->startSizeMax = maxSize * k;
    }
}
