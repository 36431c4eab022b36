// UIParticles: draws the ParticleSystem on its object inside the UI, in its panel's order by depth, so UI effects
// (sparkles on a reward, a highlight's glow) sort among the widgets instead of over or under the whole UI. The
// system still simulates as usual; keep it on a layer the 3D cameras do not render. Particle positions are the
// system's (world positions are window pixels under a UIRoot); sizes are design units.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/gui/UIWidget.h"

namespace engine {

class ParticleSystem;
class SpriteAtlas;

class UIParticles : public UIWidget {
public:
    // The picture of one particle; null atlas: the default atlas.
    std::shared_ptr<SpriteAtlas> atlas;
    std::string spriteName = "particle";
    // Null: the ParticleSystem on this object.
    Ref<ParticleSystem> system;

    bool cullable() const override { return false; }
    void Fill(UIDrawContext& ctx, const Color& tint) override;
};

}  // namespace engine
