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
    // The section overwritten takes its own piece with it, and the piece of the section that joined it.
    Section& old = sections[static_cast<std::size_t>(index)];
    if (old.serial != 0) {
        RemoveQuad(index);
        if (old.follower >= 0 && sections[static_cast<std::size_t>(old.follower)].serial == old.followerSerial)
            RemoveQuad(old.follower);
    }
    Section s;
    s.normal = normal.normalized();
    if (s.normal == Vector3()) s.normal = Vector3::up();
    s.position = point + s.normal * groundOffset;
    s.intensity = intensity;
    s.serial = ++serial;
    // A strip as long as the whole ring would join the section it overwrites: it starts afresh instead.
    if (index == previous) last = nullptr;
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
        prev.follower = index;
        prev.followerSerial = s.serial;
    } else {
        s.left = s.right = s.position;
    }
    sections[static_cast<std::size_t>(index)] = s;
    if (last) AddQuad(index);
    dirty = true;
    return index;
}

void Skidmarks::AddQuad(int index) {
    Section& s = sections[static_cast<std::size_t>(index)];
    const Section& a = sections[static_cast<std::size_t>(s.join)];
    s.quad = static_cast<int>(quadSection.size());
    quadSection.push_back(index);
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
    auto& idx = mesh->submeshes[0];
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u}) idx.push_back(base + k);
}

void Skidmarks::RemoveQuad(int index) {
    Section& s = sections[static_cast<std::size_t>(index)];
    if (s.quad < 0) return;
    const auto lastQuad = static_cast<int>(quadSection.size()) - 1;
    if (s.quad != lastQuad) {
        // The last piece moves into the gap; the index pattern of every place stays as it is.
        const int moved = quadSection[static_cast<std::size_t>(lastQuad)];
        std::copy_n(mesh->vertices.begin() + lastQuad * 4, 4, mesh->vertices.begin() + s.quad * 4);
        quadSection[static_cast<std::size_t>(s.quad)] = moved;
        sections[static_cast<std::size_t>(moved)].quad = s.quad;
    }
    quadSection.pop_back();
    mesh->vertices.resize(mesh->vertices.size() - 4);
    auto& idx = mesh->submeshes[0];
    idx.resize(idx.size() - 12);
    s.quad = -1;
}

void Skidmarks::Clear() {
    std::fill(sections.begin(), sections.end(), Section{});
    quadSection.clear();
    mesh->vertices.clear();
    mesh->submeshes[0].clear();
    serial = 0;
    dirty = true;
}

void Skidmarks::LateUpdate() {
    if (!dirty) return;
    dirty = false;
    mesh->MarkChanged();
}

}  // namespace engine
