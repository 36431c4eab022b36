/*
 * Draws each live particle as one atlas quad in the widget's own space. Fill picks the system and
 * the picture, then takes size and colour from the particle's age. Without a system, an atlas or
 * the named frame it draws nothing.
 */
#include "engine/gui/UIParticles.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UISprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

void UIParticles::Fill(UIDrawContext& ctx, const Color& tint) {
    ParticleSystem* ps = system.Get() ? system.Get() : GetComponent<ParticleSystem>();
    SpriteAtlas* a = atlas ? atlas.get() : UISprite::defaultAtlas().get();
    if (!ps || !a) return;
    const SpriteFrame* f = a->Find(spriteName);
    if (!f) return;
    const Rect uv = Rect::MinMaxRect(f->u0, f->v0, f->u1, f->v1);
    const Transform& here = transform();
    // The system may sit on another object, so its local positions go through its own transform
    // first.
    const Transform& from = ps->transform();
    for (const ParticleSystem::Particle& p : ps->liveParticles()) {
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        // The scale runs linearly from 1 to endSizeScale: size 10 with an end scale of 0.5 gives
        // 10 * 0.75 * 0.5 = 3.75 at half life.
        const float half = p.size * (1.f + (ps->endSizeScale - 1.f) * t) * 0.5f;
        const Color c = p.color * Color::Lerp(Color::white(), ps->endColor, t) * tint;
        // Into this widget's space, where the quad is laid out in design units.
        const Vector3 world = ps->worldSpace ? p.position : from.TransformPoint(p.position);
        const Vector3 local = here.InverseTransformPoint(world);
        ctx.Quad(a->texture().get(), Rect::MinMaxRect(local.x - half, local.y - half, local.x + half, local.y + half),
                 uv, c);
    }
}

}  // namespace engine
