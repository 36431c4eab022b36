#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace

TrailRenderer::TrailRenderer() : mesh(Mesh::Create("Trail")) {
    mesh->dynamic = true;
    mesh->submeshes.resize(1);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // A trail switched back on starts where the object is now, not where it was switched off.
    points.clear();
}

void TrailRenderer::LateUpdate() {
    // Only the picture shows a ribbon: a game nobody sees drops no points.
    if (Application::isUnseen()) return;
    const float now = Time::time();
    // The last point is the head: while emitting it rides on the object and stays new, so the ribbon is always
    // attached. The points before it were dropped along the way and fade out.
    const std::size_t keep = emitting ? 1 : 0;
    while (points.size() > keep && now - points.front().born > time) points.pop_front();
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (points.empty()) {
        points.push_back({here, now});
        points.push_back({here, now});
        return;
    }
    if (points.size() == 1) {
        // Only the head is left: it becomes a dropped point once the object moves on.
        if (Vector3::Distance(points.back().position, here) >= minVertexDistance)
            points.push_back({here, now});
        else
            points.back() = {here, now};
        return;
    }
    const Point& lastDropped = points[points.size() - 2];
    const bool dropHere = Vector3::Distance(lastDropped.position, here) >= minVertexDistance;
    points.back() = {here, now};
    if (dropHere) points.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
    if (points.empty()) return {transform().position(), {}};
    Vector3 lo = points.front().position, hi = lo;
    for (const auto& p : points) {
        lo = Vector3::Min(lo, p.position);
        hi = Vector3::Max(hi, p.position);
    }
    const float w = std::max(startWidth, endWidth);
    return Bounds::FromMinMax(lo - Vector3(w, w, w), hi + Vector3(w, w, w));
}

void TrailRenderer::PrepareForCamera(const Camera& camera) {
    mesh->vertices.clear();
    auto& idx = mesh->submeshes[0];
    idx.clear();
    const float now = Time::time();
    const Vector3 eye = camera.transform().position();
    const std::size_t n = points.size();
    Vector3 lastSide = Vector3::right();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = points[i].position;
        const Vector3 ahead = points[std::min(i + 1, n - 1)].position, behind = points[i > 0 ? i - 1 : 0].position;
        const Vector3 along = (ahead - behind).normalized();
        // Across the trail, at right angles to the way it goes and to the view; where the points sit on top of
        // each other there is no way, so the last good direction carries on.
        Vector3 side = Vector3::Cross(along, (eye - p).normalized()).normalized();
        if (side == Vector3()) side = lastSide;
        lastSide = side;
        // Newest point at the head: age 0 there.
        const float t = time > 0 ? std::clamp((now - points[i].born) / time, 0.f, 1.f) : 1.f;
        const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        const Color c = Color::Lerp(startColor, endColor, t);
        for (int s = 0; s < 2; ++s) {
            const Vector3 q = p + side * (s == 0 ? -half : half);
            MeshVertex v;
            v.px = q.x;
            v.py = q.y;
            v.pz = q.z;
            v.u = static_cast<float>(i) / static_cast<float>(n - 1);
            v.v = static_cast<float>(s);
            v.r = Byte(c.r);
            v.g = Byte(c.g);
            v.b = Byte(c.b);
            v.a = Byte(c.a);
            mesh->vertices.push_back(v);
        }
        if (i + 1 < n) {
            const auto b = static_cast<std::uint32_t>(i * 2);
            for (std::uint32_t k : {b, b + 1, b + 3, b, b + 3, b + 2}) idx.push_back(k);
        }
    }
    mesh->MarkChanged();
}

}  // namespace engine
