#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::Clear() {
    vertices.clear();
    for (auto& s : submeshes) s.clear();
    MarkChanged();
}

void Mesh::Append(const Mesh& other, const float* m, int submesh) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (MeshVertex v : other.vertices) {
        if (m) {
            const float x = v.px, y = v.py, z = v.pz;
            v.px = m[0] * x + m[4] * y + m[8] * z + m[12];
            v.py = m[1] * x + m[5] * y + m[9] * z + m[13];
            v.pz = m[2] * x + m[6] * y + m[10] * z + m[14];
            const float nx = v.nx, ny = v.ny, nz = v.nz;
            // Good for rotations and uniform scales, which is all the builders use.
            float tx = m[0] * nx + m[4] * ny + m[8] * nz;
            float ty = m[1] * nx + m[5] * ny + m[9] * nz;
            float tz = m[2] * nx + m[6] * ny + m[10] * nz;
            const float len = std::sqrt(tx * tx + ty * ty + tz * tz);
            if (len > 0) {
                tx /= len;
                ty /= len;
                tz /= len;
            }
            v.nx = tx;
            v.ny = ty;
            v.nz = tz;
        }
        vertices.push_back(v);
    }
    if (submesh < 0) submesh = 0;
    if (static_cast<int>(submeshes.size()) <= submesh) submeshes.resize(static_cast<std::size_t>(submesh) + 1);
    auto& dst = submeshes[static_cast<std::size_t>(submesh)];
    for (const auto& s : other.submeshes)
        for (std::uint32_t i : s) dst.push_back(base + i);
    MarkChanged();
}

void Mesh::KeepOnlyBounds() {
    if (vertices.size() <= 2 && triangleCount() == 0) return;
    RecalculateBounds();
    const MeshBounds b = box;
    MeshVertex low, high;
    low.px = b.min[0], low.py = b.min[1], low.pz = b.min[2];
    high.px = b.max[0], high.py = b.max[1], high.pz = b.max[2];
    std::vector<MeshVertex>{low, high}.swap(vertices);
    for (auto& s : submeshes) std::vector<std::uint32_t>{}.swap(s);
    MarkChanged();
}

void Mesh::MarkChanged() {
    ++changes;
    RecalculateBounds();
    // A mesh built once gives back the room its lists grew into while it was filled (up to half of it, as they
    // double); a mesh rebuilt every frame keeps its room to fill again.
    if (!dynamic) {
        vertices.shrink_to_fit();
        for (auto& s : submeshes) s.shrink_to_fit();
    }
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        box = {};
        return;
    }
    MeshBounds b;
    b.min[0] = b.max[0] = vertices[0].px;
    b.min[1] = b.max[1] = vertices[0].py;
    b.min[2] = b.max[2] = vertices[0].pz;
    for (const auto& v : vertices) {
        const float p[3] = {v.px, v.py, v.pz};
        for (int k = 0; k < 3; ++k) {
            b.min[k] = std::min(b.min[k], p[k]);
            b.max[k] = std::max(b.max[k], p[k]);
        }
    }
    box = b;
}

void Mesh::RecalculateNormals() {
    std::vector<float> acc(vertices.size() * 3, 0.f);
    for (const auto& s : submeshes) {
        for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
            const MeshVertex& a = vertices[s[t]];
            const MeshVertex& b = vertices[s[t + 1]];
            const MeshVertex& c = vertices[s[t + 2]];
            const float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
            const float vx = c.px - a.px, vy = c.py - a.py, vz = c.pz - a.pz;
            // Our triangles wind clockwise seen from the front (y up, +z forward, +x right), so (b-a) x (c-a)
            // points out of the front face.
            const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            for (std::uint32_t i : {s[t], s[t + 1], s[t + 2]}) {
                acc[i * 3] += nx;
                acc[i * 3 + 1] += ny;
                acc[i * 3 + 2] += nz;
            }
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const float len =
            std::sqrt(acc[i * 3] * acc[i * 3] + acc[i * 3 + 1] * acc[i * 3 + 1] + acc[i * 3 + 2] * acc[i * 3 + 2]);
        if (len > 0) {
            vertices[i].nx = acc[i * 3] / len;
            vertices[i].ny = acc[i * 3 + 1] / len;
            vertices[i].nz = acc[i * 3 + 2] / len;
        }
    }
    ++changes;
}

}  // namespace engine
