// Projects its material's picture along its object's forward axis onto what lies in its volume: the blob and
// car shadows. Its material uses a projector shader ("Projector/Multiply" darkens by the picture,
// "ProjectorShadow/ShadowReceiver" darkens where a shadow camera drew a silhouette into "_ShadowTex").
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine {

class Projector : public Component {
public:
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.f;
    float fieldOfView = 60.f;
    float aspectRatio = 1.f;
    bool orthographic = false;
    float orthographicSize = 10.f;
    // Bit i set: objects on layer i take no projection (a car does not receive its own shadow).
    int ignoreLayers = 0;
    std::shared_ptr<Material> material;

    // World to the projector's clip space (x, y, z in -1..1 inside its volume).
    Matrix4x4 viewProjectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
