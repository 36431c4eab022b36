#include "assets/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

using engine::Mesh;
using engine::MeshVertex;

constexpr float PI = 3.14159265358979f;

MeshVertex V(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    MeshVertex m;
    m.px = x;
    m.py = y;
    m.pz = z;
    m.nx = nx;
    m.ny = ny;
    m.nz = nz;
    m.u = u;
    m.v = v;
    return m;
}

void Tint(MeshVertex& v, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    v.r = r;
    v.g = g;
    v.b = b;
}

// A quad from four corners listed clockwise as seen from the front (bottom-left, top-left, top-right, bottom-right).
void Quad(Mesh& m, int submesh, MeshVertex a, MeshVertex b, MeshVertex c, MeshVertex d) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    if (static_cast<int>(m.submeshes.size()) <= submesh) m.submeshes.resize(static_cast<std::size_t>(submesh) + 1);
    auto& idx = m.submeshes[static_cast<std::size_t>(submesh)];
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
}

// A box between two corners, faces given outward normals; sub-mesh chooses the material.
void AddBox(Mesh& m, int submesh, float x0, float y0, float z0, float x1, float y1, float z1) {
    // +z (front), seen from +z looking back: right is -x.
    Quad(m, submesh, V(x1, y0, z1, 0, 0, 1, 0, 0), V(x1, y1, z1, 0, 0, 1, 0, 1), V(x0, y1, z1, 0, 0, 1, 1, 1),
         V(x0, y0, z1, 0, 0, 1, 1, 0));
    // -z (back)
    Quad(m, submesh, V(x0, y0, z0, 0, 0, -1, 0, 0), V(x0, y1, z0, 0, 0, -1, 0, 1), V(x1, y1, z0, 0, 0, -1, 1, 1),
         V(x1, y0, z0, 0, 0, -1, 1, 0));
    // +x (right side), seen from +x: right is +z.
    Quad(m, submesh, V(x1, y0, z0, 1, 0, 0, 0, 0), V(x1, y1, z0, 1, 0, 0, 0, 1), V(x1, y1, z1, 1, 0, 0, 1, 1),
         V(x1, y0, z1, 1, 0, 0, 1, 0));
    // -x (left side)
    Quad(m, submesh, V(x0, y0, z1, -1, 0, 0, 0, 0), V(x0, y1, z1, -1, 0, 0, 0, 1), V(x0, y1, z0, -1, 0, 0, 1, 1),
         V(x0, y0, z0, -1, 0, 0, 1, 0));
    // +y (top), seen from above with +z up the screen.
    Quad(m, submesh, V(x0, y1, z0, 0, 1, 0, 0, 0), V(x0, y1, z1, 0, 1, 0, 0, 1), V(x1, y1, z1, 0, 1, 0, 1, 1),
         V(x1, y1, z0, 0, 1, 0, 1, 0));
    // -y (bottom)
    Quad(m, submesh, V(x0, y0, z1, 0, -1, 0, 0, 0), V(x0, y0, z0, 0, -1, 0, 0, 1), V(x1, y0, z0, 0, -1, 0, 1, 1),
         V(x1, y0, z1, 0, -1, 0, 1, 0));
}

}  // namespace

std::shared_ptr<Mesh> BuildBox(float sx, float sy, float sz) {
    auto m = Mesh::Create("Box");
    AddBox(*m, 0, -sx / 2, -sy / 2, -sz / 2, sx / 2, sy / 2, sz / 2);
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> BuildPlane(float sx, float sz, float tiles, float maxCell) {
    auto m = Mesh::Create("Plane");
    const int nx = maxCell > 0.f ? std::max(1, static_cast<int>(std::ceil(sx / maxCell))) : 1;
    const int nz = maxCell > 0.f ? std::max(1, static_cast<int>(std::ceil(sz / maxCell))) : 1;
    // Corner i of nx along x (and k of nz along z): computed one way for both cells it joins, so they meet exactly.
    const auto at = [](float size, int i, int n) {
        return size * (static_cast<float>(i) / static_cast<float>(n) - 0.5f);
    };
    const auto uv = [tiles](int i, int n) { return tiles * static_cast<float>(i) / static_cast<float>(n); };
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            const float x0 = at(sx, i, nx), x1 = at(sx, i + 1, nx), z0 = at(sz, k, nz), z1 = at(sz, k + 1, nz);
            const float u0 = uv(i, nx), u1 = uv(i + 1, nx), v0 = uv(k, nz), v1 = uv(k + 1, nz);
            Quad(*m, 0, V(x0, 0, z0, 0, 1, 0, u0, v0), V(x0, 0, z1, 0, 1, 0, u0, v1), V(x1, 0, z1, 0, 1, 0, u1, v1),
                 V(x1, 0, z0, 0, 1, 0, u1, v0));
        }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> BuildCylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = Mesh::Create("Cylinder");
    const float y0 = -height / 2, y1 = height / 2;
    m->submeshes.resize(1);
    auto& idx = m->submeshes[0];
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // Angle grows from +x toward +z; seen from outside, that runs left to right, so a0 is the left edge.
        Quad(*m, 0, V(radius * c0, y0, radius * s0, c0, 0, s0, u0, 0),
             V(radius * c0, y1, radius * s0, c0, 0, s0, u0, 1), V(radius * c1, y1, radius * s1, c1, 0, s1, u1, 1),
             V(radius * c1, y0, radius * s1, c1, 0, s1, u1, 0));
        // Caps as fans around the centre.
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.push_back(V(0, y1, 0, 0, 1, 0, 0.5f, 0.5f));
        m->vertices.push_back(V(radius * c0, y1, radius * s0, 0, 1, 0, 0.5f + c0 / 2, 0.5f + s0 / 2));
        m->vertices.push_back(V(radius * c1, y1, radius * s1, 0, 1, 0, 0.5f + c1 / 2, 0.5f + s1 / 2));
        m->vertices.push_back(V(0, y0, 0, 0, -1, 0, 0.5f, 0.5f));
        m->vertices.push_back(V(radius * c0, y0, radius * s0, 0, -1, 0, 0.5f + c0 / 2, 0.5f + s0 / 2));
        m->vertices.push_back(V(radius * c1, y0, radius * s1, 0, -1, 0, 0.5f + c1 / 2, 0.5f + s1 / 2));
        // Seen from above (+x right, +z up the screen) a growing angle turns counter-clockwise, so the top cap
        // runs centre, a1, a0; from below the screen's up is -z and the bottom cap runs centre, a0, a1.
        for (std::uint32_t k : {0u, 2u, 1u, 3u, 4u, 5u}) idx.push_back(base + k);
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> BuildWheel(float radius, float width, int segments) {
    // A cylinder on its side: build it standing, then lay its axis along x.
    auto standing = BuildCylinder(radius, width, segments);
    for (auto& v : standing->vertices) {
        const bool cap = std::abs(v.ny) > 0.5f;
        if (cap && std::hypot(v.px, v.pz) < radius * 0.99f)
            Tint(v, 200, 200, 205);  // rim hub
        else if (cap)
            Tint(v, 60, 60, 64);
        else
            Tint(v, 30, 30, 32);  // tread
    }
    // Rotate -90 degrees about z: (x, y, z) -> (y, -x, z), sending the cylinder's +y axis to +x.
    const float turn[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto wheel = Mesh::Create("Wheel");
    wheel->Append(*standing, turn, 0);
    // Inner rim disc colour needs per-vertex radius after the turn; the cap centres got the hub tint already.
    return wheel;
}

std::shared_ptr<Mesh> BuildRoadStrip(const std::vector<Point3>& path, float width, float uvMetres, bool closed) {
    auto m = Mesh::Create("Road");
    m->submeshes.resize(1);
    const std::size_t n = path.size();
    if (n < 2) {
        m->MarkChanged();
        return m;
    }
    if (!(uvMetres > 0)) uvMetres = 1.f;
    const std::size_t points = closed ? n + 1 : n;
    float along = 0;
    for (std::size_t i = 0; i < points; ++i) {
        const Point3& p = path[i % n];
        // Direction along the road at this point: average of the segments on both sides.
        const Point3& prev = (i == 0 && !closed) ? path[0] : path[(i + n - 1) % n];
        const Point3& next = (i + 1 >= n && !closed) ? path[n - 1] : path[(i + 1) % n];
        float dx = next.x - prev.x, dz = next.z - prev.z;
        const float len = std::hypot(dx, dz);
        if (len > 0) {
            dx /= len;
            dz /= len;
        }
        // Right of the travel direction (forward +z, right +x): (dz, -dx).
        const float rx = dz, rz = -dx;
        if (i > 0) {
            const Point3& q = path[(i - 1) % n];
            along += std::hypot(p.x - q.x, p.z - q.z);
        }
        const float v = along / uvMetres;
        m->vertices.push_back(V(p.x - rx * width / 2, p.y, p.z - rz * width / 2, 0, 1, 0, 0, v));
        m->vertices.push_back(V(p.x + rx * width / 2, p.y, p.z + rz * width / 2, 0, 1, 0, 1, v));
    }
    auto& idx = m->submeshes[0];
    for (std::size_t i = 0; i + 1 < points; ++i) {
        const auto l0 = static_cast<std::uint32_t>(i * 2), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // Seen from above, travelling up the screen: left-near, left-far, right-far is clockwise.
        for (std::uint32_t k : {l0, l1, r1, l0, r1, r0}) idx.push_back(k);
    }
    m->MarkChanged();
    return m;
}

std::vector<Point3> WheelPositions(const CarShape& s) {
    const float x = s.width / 2 - 0.12f;
    const float z = s.length / 2 - s.wheelRadius * 1.5f;
    const float y = s.wheelRadius;
    return {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
}

std::shared_ptr<Mesh> BuildCarBody(const CarShape& s) {
    auto m = Mesh::Create("Body");
    const float bottom = s.wheelRadius * 0.5f;
    const float top = bottom + s.height;
    const float hw = s.width / 2, hl = s.length / 2;
    // Lower body, with a bonnet that slopes a little towards the nose.
    AddBox(*m, 0, -hw, bottom, -hl, hw, top, hl);
    for (auto& v : m->vertices)
        if (v.py > bottom + 0.01f && v.pz > hl - 0.01f) v.py -= s.height * 0.25f;
    // Cabin: a box whose roof is narrower and shorter than its base.
    const std::size_t cabinStart = m->vertices.size();
    const float cz = s.cabinOffset, chl = s.cabinLength / 2, chw = hw * 0.9f;
    AddBox(*m, 1, -chw, top, cz - chl, chw, top + s.cabinHeight, cz + chl);
    for (std::size_t i = cabinStart; i < m->vertices.size(); ++i) {
        MeshVertex& v = m->vertices[i];
        if (v.py > top + 0.01f) {
            v.px *= 0.82f;
            v.pz = cz + (v.pz - cz) * 0.7f;
        }
    }
    // Spoiler at the back in body paint.
    AddBox(*m, 0, -hw * 0.9f, top + 0.12f, -hl, hw * 0.9f, top + 0.18f, -hl + 0.35f);
    m->RecalculateNormals();
    m->MarkChanged();
    return m;
}

std::vector<Point3> CirclePath(float radius, int segments) {
    segments = std::max(3, segments);
    std::vector<Point3> out;
    out.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return out;
}

}  // namespace assets
