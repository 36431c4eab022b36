// ParticleWidget: keeps a UI effect's particles in proportion with a scaled parent (a button that pops, a panel
// scaled to the screen): every frame the particle system's start size and start lifetime are its base values
// times the parent's local x scale. A system of the min/max kind (startSizeMax set) has both its sizes scaled
// instead of size and lifetime.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

class ParticleWidget : public engine::Component {
public:
    // Unset at start: the object's own parent.
    engine::Ref<engine::Transform> parent;

    bool IsNewParticle() const { return isNewParticle; }

    void Start() override;
    void Update() override;

private:
    void Adapt();
    bool isNewParticle = true;
    bool read = false;
    float startSize = 0.f, startLifetime = 0.f;
    float minSize = 0.f, maxSize = 0.f;
};
