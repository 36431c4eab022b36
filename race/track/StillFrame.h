// The world frame of a transform that stands still while racing (a track section, the start line), kept until the
// transform or one above it changes. The car trackers ask a section where a car is on every physics step, and a
// 4x4 inverse per question was most of what the question cost. Answers are bit for bit the transform's own.
//
// Lifetime: holds no reference between calls beyond the transform's address, which only tells whether it is asked
// about the same transform again; the owner keeps one frame per transform it asks about.
#pragma once

#include <cstdint>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

class StillFrame {
public:
    // As t.InverseTransformPoint(p), t.forward() and t.right().
    engine::Vector3 InverseTransformPoint(const engine::Transform& t, const engine::Vector3& p) {
        return Refresh(t).toLocal.MultiplyPoint3x4(p);
    }
    const engine::Vector3& Forward(const engine::Transform& t) { return Refresh(t).forward; }
    const engine::Vector3& Right(const engine::Transform& t) { return Refresh(t).right; }

private:
    StillFrame& Refresh(const engine::Transform& t) {
        // Reading the world matrix leaves the chain clean, so any later change up the tree moves the stamp.
        const engine::Matrix4x4& toWorld = t.localToWorldMatrix();
        if (of != &t || stamp != t.worldStamp()) {
            of = &t;
            stamp = t.worldStamp();
            toLocal = toWorld.inverse();
            forward = t.forward();
            right = t.right();
        }
        return *this;
    }

    const engine::Transform* of = nullptr;
    std::uint64_t stamp = 0;
    engine::Matrix4x4 toLocal;
    engine::Vector3 forward;
    engine::Vector3 right;
};
