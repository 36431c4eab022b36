/*
 * Builds and applies 4x4 transforms by converting the engine's vector and quaternion types to GLM
 * and back.
 */
#include "engine/core/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& p, const Quaternion& r, const Vector3& s) {
    glm::mat4 t = glm::translate(glm::mat4(1.f), glm::vec3(p.x, p.y, p.z));
    // GLM's quaternion constructor takes w first, unlike the engine's x, y, z, w order.
    glm::mat4 rot = glm::mat4_cast(glm::quat(r.w, r.x, r.y, r.z));
    return {glm::scale(t * rot, glm::vec3(s.x, s.y, s.z))};
}

Matrix4x4 Matrix4x4::inverse() const {
    return {glm::inverse(m)};
}

Matrix4x4 Matrix4x4::transpose() const {
    return {glm::transpose(m)};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    glm::vec4 v = m * glm::vec4(p.x, p.y, p.z, 1.f);
    // With w = 2, (4, 2, 6) becomes (2, 1, 3); a zero w divides by 1 instead, avoiding infinities.
    float w = v.w != 0.f ? v.w : 1.f;
    return {v.x / w, v.y / w, v.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    glm::vec4 v = m * glm::vec4(p.x, p.y, p.z, 1.f);
    return {v.x, v.y, v.z};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& d) const {
    // A zero fourth component cancels the translation column; rotation and scale still apply, so
    // length may change.
    glm::vec4 v = m * glm::vec4(d.x, d.y, d.z, 0.f);
    return {v.x, v.y, v.z};
}

}  // namespace engine
