#include "engine/physics/StaticMeshIndex.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

// A triangle whose bounds cover more cells than this is kept aside and looked at by every query (a big ground
// quad would otherwise fill half the grid).
constexpr int MAX_CELLS_PER_TRIANGLE = 64;
// More triangles than this kept aside and the grid is not used at all.
constexpr std::size_t MAX_WIDE_TRIANGLES = 64;
// A ray crossing more cells than this goes to the mesh's tree instead.
constexpr int MAX_CELLS_PER_RAY = 64;
// Cells per triangle at most, over the whole grid: bounds the grid's memory on sparse meshes like a ring road.
constexpr float CELLS_PER_TRIANGLE = 4.f;

struct Recorder : btTriangleCallback {
    std::vector<btVector3> vertices;
    std::vector<int> parts, triangles;
    void processTriangle(btVector3* tri, int part, int index) override {
        vertices.insert(vertices.end(), {tri[0], tri[1], tri[2]});
        parts.push_back(part);
        triangles.push_back(index);
    }
};

bool Overlaps(const btVector3& alo, const btVector3& ahi, const btVector3& blo, const btVector3& bhi) {
    return alo.x() <= bhi.x() && ahi.x() >= blo.x() && alo.y() <= bhi.y() && ahi.y() >= blo.y() && alo.z() <= bhi.z() &&
           ahi.z() >= blo.z();
}

}  // namespace

void StaticMeshIndex::Build(const btBvhTriangleMeshShape& mesh) {
    slots.clear();
    cellStart.clear();
    cellSlots.clear();
    wide.clear();
    Recorder rec;
    const btVector3 pad(1, 1, 1);
    mesh.btBvhTriangleMeshShape::processAllTriangles(&rec, mesh.getLocalAabbMin() - pad, mesh.getLocalAabbMax() + pad);
    const std::size_t count = rec.parts.size();
    slots.resize(count);
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (std::size_t i = 0; i < count; ++i) {
        Slot& s = slots[i];
        for (int k = 0; k < 3; ++k) s.v[k] = rec.vertices[3 * i + static_cast<std::size_t>(k)];
        s.lo = s.v[0];
        s.hi = s.v[0];
        for (int k = 1; k < 3; ++k) {
            s.lo.setMin(s.v[k]);
            s.hi.setMax(s.v[k]);
        }
        s.normal = (s.v[1] - s.v[0]).cross(s.v[2] - s.v[0]);
        s.planeDistance = s.v[0].dot(s.normal);
        s.part = rec.parts[i];
        s.triangle = rec.triangles[i];
        lo.setMin(s.lo);
        hi.setMax(s.hi);
    }
    stamp.assign(count, 0);
    query = 0;
    if (count == 0) return;

    // The grid lies across the two widest axes; the third is only checked per triangle.
    const btVector3 extent = hi - lo;
    const int thin = extent.minAxis();
    axis0 = thin == 0 ? 1 : 0;
    axis1 = thin == 2 ? 1 : 2;
    const float e0 = extent[axis0], e1 = extent[axis1];
    double mean = 0;
    for (const Slot& s : slots) mean += std::max(s.hi[axis0] - s.lo[axis0], s.hi[axis1] - s.lo[axis1]);
    mean /= static_cast<double>(count);
    float cell = static_cast<float>(mean);
    cell = std::max(cell, std::sqrt(e0 * e1 / (CELLS_PER_TRIANGLE * static_cast<float>(count))));
    cell = std::max({cell, e0 / 4096.f, e1 / 4096.f, 1e-3f});
    inverseCell = 1.f / cell;
    origin0 = lo[axis0];
    origin1 = lo[axis1];
    cells0 = static_cast<int>(e0 * inverseCell) + 1;
    cells1 = static_cast<int>(e1 * inverseCell) + 1;

    const std::size_t cells = static_cast<std::size_t>(cells0) * static_cast<std::size_t>(cells1);
    cellStart.assign(cells + 1, 0);
    auto span = [&](const Slot& s, int& a0, int& a1, int& b0, int& b1) {
        a0 = CellOf(s.lo[axis0], 0);
        a1 = CellOf(s.hi[axis0], 0);
        b0 = CellOf(s.lo[axis1], 1);
        b1 = CellOf(s.hi[axis1], 1);
        return (a1 - a0 + 1) * (b1 - b0 + 1) <= MAX_CELLS_PER_TRIANGLE;
    };
    for (std::size_t i = 0; i < count; ++i) {
        int a0, a1, b0, b1;
        if (!span(slots[i], a0, a1, b0, b1)) continue;
        for (int b = b0; b <= b1; ++b) {
            for (int a = a0; a <= a1; ++a) ++cellStart[static_cast<std::size_t>(b * cells0 + a) + 1];
        }
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
    cellSlots.resize(cellStart[cells]);
    std::vector<std::uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        int a0, a1, b0, b1;
        if (!span(slots[i], a0, a1, b0, b1)) {
            wide.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        for (int b = b0; b <= b1; ++b) {
            for (int a = a0; a <= a1; ++a)
                cellSlots[fill[static_cast<std::size_t>(b * cells0 + a)]++] = static_cast<std::uint32_t>(i);
        }
    }
    // A mesh of many long slivers would have every query walk them all: the tree serves such a mesh better.
    if (wide.size() > MAX_WIDE_TRIANGLES) {
        slots.clear();
        cellStart.clear();
        cellSlots.clear();
        wide.clear();
        stamp.clear();
    }
}

int StaticMeshIndex::CellOf(float v, int axis) const {
    const float origin = axis == 0 ? origin0 : origin1;
    const int cells = axis == 0 ? cells0 : cells1;
    const float c = std::floor((v - origin) * inverseCell);
    if (!(c > 0.f)) return 0;  // also NaN
    if (c >= static_cast<float>(cells - 1)) return cells - 1;
    return static_cast<int>(c);
}

void StaticMeshIndex::Gather(int c0lo, int c0hi, int c1lo, int c1hi, const btVector3& lo, const btVector3& hi) const {
    if (++query == 0) {
        std::fill(stamp.begin(), stamp.end(), 0);
        query = 1;
    }
    found.clear();
    // One cell and nothing wide: its list holds each triangle once, in order.
    if (c0lo == c0hi && c1lo == c1hi && wide.empty()) {
        const std::size_t c = static_cast<std::size_t>(c1lo * cells0 + c0lo);
        for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
            const std::uint32_t s = cellSlots[k];
            if (Overlaps(slots[s].lo, slots[s].hi, lo, hi)) found.push_back(s);
        }
        return;
    }
    auto consider = [&](std::uint32_t s) {
        if (stamp[s] == query) return;
        stamp[s] = query;
        if (Overlaps(slots[s].lo, slots[s].hi, lo, hi)) found.push_back(s);
    };
    for (int b = c1lo; b <= c1hi; ++b) {
        for (int a = c0lo; a <= c0hi; ++a) {
            const std::size_t c = static_cast<std::size_t>(b * cells0 + a);
            for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) consider(cellSlots[k]);
        }
    }
    for (std::uint32_t s : wide) consider(s);
}

void StaticMeshIndex::ForEachInBox(btTriangleCallback& callback, const btVector3& lo, const btVector3& hi) const {
    if (slots.empty()) return;
    // A box beside the grid still meets the wide triangles; an empty cell range does that.
    const bool inside = hi[axis0] >= origin0 && lo[axis0] <= origin0 + static_cast<float>(cells0) / inverseCell &&
                        hi[axis1] >= origin1 && lo[axis1] <= origin1 + static_cast<float>(cells1) / inverseCell;
    if (inside) {
        Gather(CellOf(lo[axis0], 0), CellOf(hi[axis0], 0), CellOf(lo[axis1], 1), CellOf(hi[axis1], 1), lo, hi);
    } else {
        Gather(0, -1, 0, -1, lo, hi);
    }
    // The callback may query this mesh again; the list is taken out of the scratch while it runs.
    std::vector<std::uint32_t> list;
    list.swap(found);
    std::sort(list.begin(), list.end());
    for (std::uint32_t s : list) {
        btVector3 tri[3] = {slots[s].v[0], slots[s].v[1], slots[s].v[2]};
        callback.processTriangle(tri, slots[s].part, slots[s].triangle);
    }
    list.clear();
    if (found.capacity() < list.capacity()) found.swap(list);
}

bool StaticMeshIndex::AnyInBox(const btVector3& lo, const btVector3& hi) const {
    if (slots.empty()) return false;
    for (std::uint32_t s : wide) {
        if (Overlaps(slots[s].lo, slots[s].hi, lo, hi)) return true;
    }
    const bool inside = hi[axis0] >= origin0 && lo[axis0] <= origin0 + static_cast<float>(cells0) / inverseCell &&
                        hi[axis1] >= origin1 && lo[axis1] <= origin1 + static_cast<float>(cells1) / inverseCell;
    if (!inside) return false;
    const int a0 = CellOf(lo[axis0], 0), a1 = CellOf(hi[axis0], 0);
    const int b0 = CellOf(lo[axis1], 1), b1 = CellOf(hi[axis1], 1);
    for (int b = b0; b <= b1; ++b) {
        for (int a = a0; a <= a1; ++a) {
            const std::size_t c = static_cast<std::size_t>(b * cells0 + a);
            for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
                const Slot& t = slots[cellSlots[k]];
                if (Overlaps(t.lo, t.hi, lo, hi)) return true;
            }
        }
    }
    return false;
}

bool StaticMeshIndex::Raycast(const btVector3& from, const btVector3& to, RayHit& hit) const {
    if (slots.empty()) return false;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const bool inside = hi[axis0] >= origin0 && lo[axis0] <= origin0 + static_cast<float>(cells0) / inverseCell &&
                        hi[axis1] >= origin1 && lo[axis1] <= origin1 + static_cast<float>(cells1) / inverseCell;
    if (inside) {
        const int a0 = CellOf(lo[axis0], 0), a1 = CellOf(hi[axis0], 0);
        const int b0 = CellOf(lo[axis1], 1), b1 = CellOf(hi[axis1], 1);
        if ((a1 - a0 + 1) * (b1 - b0 + 1) > MAX_CELLS_PER_RAY) return false;
        Gather(a0, a1, b0, b1, lo, hi);
    } else {
        Gather(0, -1, 0, -1, lo, hi);
    }

    // Bullet's ray-triangle test step for step, so hits land on the same bits.
    std::uint32_t best = ~0u;
    for (std::uint32_t s : found) {
        const btVector3& vert0 = slots[s].v[0];
        const btVector3& vert1 = slots[s].v[1];
        const btVector3& vert2 = slots[s].v[2];
        btVector3 triangleNormal = slots[s].normal;
        const btScalar dist = slots[s].planeDistance;
        btScalar distA = triangleNormal.dot(from);
        distA -= dist;
        btScalar distB = triangleNormal.dot(to);
        distB -= dist;
        if (distA * distB >= btScalar(0)) continue;
        const btScalar projLength = distA - distB;
        const btScalar distance = distA / projLength;
        // The tree meets triangles in slot order and keeps the first of equally near hits.
        if (!(distance < hit.fraction || (distance == hit.fraction && best != ~0u && s < best))) continue;
        btScalar edgeTolerance = triangleNormal.length2();
        edgeTolerance *= btScalar(-0.0001);
        btVector3 point;
        point.setInterpolate3(from, to, distance);
        const btVector3 v0p = vert0 - point;
        const btVector3 v1p = vert1 - point;
        const btVector3 cp0 = v0p.cross(v1p);
        if (!(cp0.dot(triangleNormal) >= edgeTolerance)) continue;
        const btVector3 v2p = vert2 - point;
        const btVector3 cp1 = v1p.cross(v2p);
        if (!(cp1.dot(triangleNormal) >= edgeTolerance)) continue;
        const btVector3 cp2 = v2p.cross(v0p);
        if (!(cp2.dot(triangleNormal) >= edgeTolerance)) continue;
        triangleNormal.normalize();
        hit.fraction = distance;
        hit.normal = distA <= btScalar(0) ? -triangleNormal : triangleNormal;
        hit.part = slots[s].part;
        hit.triangle = slots[s].triangle;
        best = s;
    }
    return true;
}

}  // namespace engine::physics
