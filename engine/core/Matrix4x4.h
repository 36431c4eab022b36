// A 4x4 transform matrix (column vectors: p' = M * p), over GLM. Transforms hand these to the renderer.
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Matrix4x4 {
    glm::mat4 m{1.f};

    static Matrix4x4 identity() { return {}; }
    // Translation * Rotation * Scale.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    // Element at row r, column c.
    float operator()(int r, int c) const { return m[c][r]; }
    float& operator()(int r, int c) { return m[c][r]; }

    Matrix4x4 operator*(const Matrix4x4& o) const { return {m * o.m}; }
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // The point transformed with the full matrix (perspective divide included).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // The point transformed as an affine transform (no divide).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // The direction transformed without translation.
    Vector3 MultiplyVector(const Vector3& v) const;
    const float* data() const { return &m[0][0]; }
};

}  // namespace engine
