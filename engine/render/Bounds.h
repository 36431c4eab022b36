// An axis-aligned box in world space: what a renderer covers, for culling and projector hits.
#pragma once

#include <algorithm>

#include "engine/core/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Distance from a point to the box (0 inside).
    float Distance(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        const float dx = std::max({lo.x - p.x, 0.f, p.x - hi.x});
        const float dy = std::max({lo.y - p.y, 0.f, p.y - hi.y});
        const float dz = std::max({lo.z - p.z, 0.f, p.z - hi.z});
        return Vector3(dx, dy, dz).magnitude();
    }
};

}  // namespace engine
