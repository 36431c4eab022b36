/*
 * Keeps a projector registered while it is enabled and builds the matrix from which
 * CollectProjectors derives its world volume, screen rectangle and receivers.
 */
#include "engine/render/Projector.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Projector::OnEnable() {
    RenderRegistry::Add(this);
}
void Projector::OnDisable() {
    RenderRegistry::Remove(this);
}

Matrix4x4 Projector::viewProjectionMatrix() const {
    // Unit scale keeps the object's own scale from resizing the volume.
    const Matrix4x4 pose = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
    // The projector looks along +z, while GLM's projections look down -z.
    Matrix4x4 flip;
    flip.m = glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f));
    // Near and far both 0 become 0.0001 and 0.0011, which avoids dividing by a zero depth range.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    const float aspect = aspectRatio > 0 ? aspectRatio : 1.f;
    Matrix4x4 proj;
    if (orthographic)
        proj.m = glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                            nearPlane, farPlane);
    else
        proj.m = glm::perspective(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)), aspect, nearPlane, farPlane);
    return proj * flip * pose.inverse();
}

}  // namespace engine
