#include "engine/render/Skidmarks.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace engine {

Skidmarks::Skidmarks(int maxMarks)
    : sections(static_cast<std::size_t>(std::max(1, maxMarks))), mesh(Mesh::Create("Skidmarks")) {
    mesh->dynamic = true;
    mesh->submeshes.resize(1);
}

int Skidmarks::AddSkidMark(const Vector3& point, const Vector3& normal, float intensity, int previous) {
    if (!(intensity > 0)) return -1;
    // Nobody sees the marks of a game nobody sees: it keeps none, and a strip goes on under the index it began with.
    if (Application::isUnseen()) return previous >= 0 ? previous : 0;
    intensity = std::min(intensity, 1.f);
    const int n = static_cast<int>(sections.size());
    // A join only counts while the section it names still holds the mark it was given for.
    const Section* last = nullptr;
    if (previous >= 0 && previous < n && sections[static_cast<std::size_t>(previous)].serial != 0)
        last = &sections[static_cast<std::size_t>(previous)];
    if (last && Vector3::Distance(last->position, point) < minDistance) return previous;

    const int index = static_cast<int>(serial % static_cast<std::uint64_t>(n));
    Section s;
    s.normal = normal.normalized();
    if (s.normal == Vector3()) s.normal = Vector3::up();
    s.position = point + s.normal * groundOffset;
    s.intensity = intensity;
    s.serial = ++serial;
    if (last) {
        s.join = previous;
        s.joinSerial = last->serial;
        const Vector3 dir = (point - last->position).normalized();
        const Vector3 across = Vector3::Cross(dir, s.normal).normalized() * (markWidth * 0.5f);
        s.left = s.position + across;
        s.right = s.position - across;
        // The first section of a strip gets its edges from the second, so the strip starts square.
        Section& prev = sections[static_cast<std::size_t>(previous)];
        if (prev.joinSerial == 0) {
            prev.left = prev.position + across;
            prev.right = prev.position - across;
        }
    } else {
        s.left = s.right = s.position;
    }
    sections[static_cast<std::size_t>(index)] = s;
    dirty = true;
    return index;
}

void Skidmarks::Clear() {
    std::fill(sections.begin(), sections.end(), Section{});
    serial = 0;
    dirty = true;
}

void Skidmarks::LateUpdate() {
    if (dirty) Rebuild();
}

void Skidmarks::Rebuild() {
    dirty = false;
    mesh->vertices.clear();
    auto& idx = mesh->submeshes[0];
    idx.clear();
    for (const Section& s : sections) {
        if (s.serial == 0 || s.join < 0) continue;
        const Section& a = sections[static_cast<std::size_t>(s.join)];
        // The section it joined was overwritten by a newer mark: that piece of strip is gone.
        if (a.serial != s.joinSerial) continue;
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const Vector3 corners[4] = {a.left, s.left, s.right, a.right};
        const float alphas[4] = {a.intensity, s.intensity, s.intensity, a.intensity};
        for (int k = 0; k < 4; ++k) {
            MeshVertex v;
            v.px = corners[k].x;
            v.py = corners[k].y;
            v.pz = corners[k].z;
            v.nx = s.normal.x;
            v.ny = s.normal.y;
            v.nz = s.normal.z;
            v.u = (k == 0 || k == 1) ? 0.f : 1.f;
            v.v = (k == 0 || k == 3) ? 0.f : 1.f;
            v.r = v.g = v.b = 0;
            v.a = static_cast<std::uint8_t>(alphas[k] * 255.f + 0.5f);
            mesh->vertices.push_back(v);
        }
        // Both windings, so the strip shows whichever way the car drove.
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u}) idx.push_back(base + k);
    }
    mesh->MarkChanged();
}

}  // namespace engine
