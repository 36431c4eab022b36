#include "engine/physics/StaticMeshIndex.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics {

namespace {

// A triangle whose bounds cover more cells than this is kept aside and looked at by every query (a big ground
// quad would otherwise fill half the grid).
constexpr int MAX_CELLS_PER_TRIANGLE = 64;
// More triangles than this kept aside and the grid is not used at all.
constexpr std::size_t MAX_WIDE_TRIANGLES = 64;
// A ray crossing more cells than this goes to the mesh's tree instead.
constexpr int MAX_CELLS_PER_RAY = 64;
// A segment shorter than this many cells along both grid axes never crosses more than 7 x 7 of them.
constexpr float SHORT_RAY_CELLS = 5.f;
static_assert((SHORT_RAY_CELLS + 2) * (SHORT_RAY_CELLS + 2) <= MAX_CELLS_PER_RAY);
// Cells per triangle at most, over the whole grid: bounds the grid's memory on sparse meshes like a ring road.
constexpr float CELLS_PER_TRIANGLE = 4.f;
// Cells of the quads' grid against the mean size of a triangle, and at most this many cells per triangle.
constexpr float QUAD_CELL_SHARE = 0.5f;
constexpr float QUAD_CELLS_PER_TRIANGLE = 16.f;
// How many of the next triangles along the curve a quad chooses its members from.
constexpr int GROUP_WINDOW = 24;

struct Recorder : btTriangleCallback {
    std::vector<btVector3> vertices;
    std::vector<int> parts, triangles;
    void processTriangle(btVector3* tri, int part, int index) override {
        vertices.insert(vertices.end(), {tri[0], tri[1], tri[2]});
        parts.push_back(part);
        triangles.push_back(index);
    }
};

// The ray and box queries again for hosts with AVX, picked when the program loads: the same instructions in their
// three-operand forms, which spare the register copies the two-operand ones need. The arithmetic is the same, and
// so is every bit of the answers. Their helpers are always inlined, so that each copy has its own.
#if defined(__x86_64__) && defined(__SSE2__) && !defined(__AVX__) && defined(__GNUC__) && !defined(__clang__) && \
    defined(__ELF__)
#define RINGROAD_WITH_AVX __attribute__((target_clones("avx", "default")))
#else
#define RINGROAD_WITH_AVX
#endif

// Four floats worked on at once, one per lane; each operation is the plain float one in every lane, so a lane
// gets the same bits the scalar code would. SSE where the compiler has it, a loop elsewhere.
struct F4 {
#if defined(__SSE2__)
    __m128 v;
    static F4 Load(const float* p) {
        return {_mm_load_ps(p)};
    }
    static F4 Set(float x, float y, float z) {
        return {_mm_setr_ps(x, y, z, 0.f)};
    }
    static F4 All(float x) {
        return {_mm_set1_ps(x)};
    }
    void Store(float* p) const {
        _mm_store_ps(p, v);
    }
    // Every lane set to lane i of this.
    template <int i>
    F4 Spread() const {
        return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(i, i, i, i))};
    }
    // Per lane: b < a ? b : a and a < b ? b : a, what btSetMin(a, b) and btSetMax(a, b) leave in a.
    static F4 SetMin(F4 a, F4 b) {
        return {_mm_min_ps(b.v, a.v)};
    }
    static F4 SetMax(F4 a, F4 b) {
        return {_mm_max_ps(b.v, a.v)};
    }
    friend F4 operator+(F4 a, F4 b) {
        return {_mm_add_ps(a.v, b.v)};
    }
    friend F4 operator-(F4 a, F4 b) {
        return {_mm_sub_ps(a.v, b.v)};
    }
    friend F4 operator*(F4 a, F4 b) {
        return {_mm_mul_ps(a.v, b.v)};
    }
    friend F4 operator/(F4 a, F4 b) {
        return {_mm_div_ps(a.v, b.v)};
    }
#else
    float v[4];
    static F4 Load(const float* p) {
        return {{p[0], p[1], p[2], p[3]}};
    }
    static F4 Set(float x, float y, float z) {
        return {{x, y, z, 0.f}};
    }
    static F4 All(float x) {
        return {{x, x, x, x}};
    }
    void Store(float* p) const {
        for (int i = 0; i < 4; ++i) p[i] = v[i];
    }
    template <int i>
    F4 Spread() const {
        return All(v[i]);
    }
    static F4 SetMin(F4 a, F4 b) {
        return Each(a, b, [](float x, float y) { return y < x ? y : x; });
    }
    static F4 SetMax(F4 a, F4 b) {
        return Each(a, b, [](float x, float y) { return x < y ? y : x; });
    }
    template <class Op>
    static F4 Each(F4 a, F4 b, Op op) {
        return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
    }
    friend F4 operator+(F4 a, F4 b) {
        return Each(a, b, [](float x, float y) { return x + y; });
    }
    friend F4 operator-(F4 a, F4 b) {
        return Each(a, b, [](float x, float y) { return x - y; });
    }
    friend F4 operator*(F4 a, F4 b) {
        return Each(a, b, [](float x, float y) { return x * y; });
    }
    friend F4 operator/(F4 a, F4 b) {
        return Each(a, b, [](float x, float y) { return x / y; });
    }
#endif
};

// Four lanes' answers to a comparison, as the bits 1, 2, 4, 8 of an int.
#if defined(__SSE2__)
inline int GreaterEqual(F4 a, F4 b) {
    return _mm_movemask_ps(_mm_cmpge_ps(a.v, b.v));
}
inline int NotGreaterEqual(F4 a, F4 b) {
    return _mm_movemask_ps(_mm_cmpnge_ps(a.v, b.v));
}
#else
template <class Op>
int Lanes(F4 a, F4 b, Op op) {
    int m = 0;
    for (int i = 0; i < 4; ++i) m |= op(a.v[i], b.v[i]) ? 1 << i : 0;
    return m;
}
inline int LessEqual(F4 a, F4 b) {
    return Lanes(a, b, [](float x, float y) { return x <= y; });
}
inline int GreaterEqual(F4 a, F4 b) {
    return Lanes(a, b, [](float x, float y) { return x >= y; });
}
inline int NotGreaterEqual(F4 a, F4 b) {
    return Lanes(a, b, [](float x, float y) { return !(x >= y); });
}
#endif

// sqrtf's root (the correctly rounded one), without the library call the errno rules make the compiler keep beside
// the root instruction.
inline float Root(float v) {
#if defined(__SSE2__)
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(v)));
#else
    return btSqrt(v);
#endif
}

// Dot products of four lanes, summed in the order btVector3::dot sums them.
inline F4 Dot(F4 ax, F4 ay, F4 az, F4 bx, F4 by, F4 bz) {
    return ax * bx + ay * by + az * bz;
}

}  // namespace

void StaticMeshIndex::Build(const btBvhTriangleMeshShape& mesh) {
    slotAt.clear();
    thinAxis = EMPTY;
    cellStart.clear();
    cellSlots.clear();
    wide.clear();
    quads.clear();
    wideQuads = 0;
    anyWide = false;
    quadCellStart.clear();
    quadCells.clear();
    Recorder rec;
    const btVector3 pad(1, 1, 1);
    mesh.btBvhTriangleMeshShape::processAllTriangles(&rec, mesh.getLocalAabbMin() - pad, mesh.getLocalAabbMax() + pad);
    const std::size_t count = rec.parts.size();
    std::vector<Slot> slots(count);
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
    grid.inverseCell = 1.f / cell;
    grid.origin0 = lo[axis0];
    grid.origin1 = lo[axis1];
    grid.cells0 = static_cast<int>(e0 * grid.inverseCell) + 1;
    grid.cells1 = static_cast<int>(e1 * grid.inverseCell) + 1;
    grid.Finish();
    shortRay = SHORT_RAY_CELLS / grid.inverseCell;

    const std::size_t cells = static_cast<std::size_t>(grid.cells0) * static_cast<std::size_t>(grid.cells1);
    cellStart.assign(cells + 1, 0);
    auto span = [&](const Slot& s, int& a0, int& a1, int& b0, int& b1) {
        a0 = grid.CellOf(s.lo[axis0], 0);
        a1 = grid.CellOf(s.hi[axis0], 0);
        b0 = grid.CellOf(s.lo[axis1], 1);
        b1 = grid.CellOf(s.hi[axis1], 1);
        return (a1 - a0 + 1) * (b1 - b0 + 1) <= MAX_CELLS_PER_TRIANGLE;
    };
    for (std::size_t i = 0; i < count; ++i) {
        int a0, a1, b0, b1;
        if (!span(slots[i], a0, a1, b0, b1)) continue;
        for (int b = b0; b <= b1; ++b) {
            for (int a = a0; a <= a1; ++a) ++cellStart[static_cast<std::size_t>(b * grid.cells0 + a) + 1];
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
                cellSlots[fill[static_cast<std::size_t>(b * grid.cells0 + a)]++] = static_cast<std::uint32_t>(i);
        }
    }
    // A mesh of many long slivers would have every query walk them all: the tree serves such a mesh better.
    if (wide.size() > MAX_WIDE_TRIANGLES) {
        cellStart.clear();
        cellSlots.clear();
        wide.clear();
        stamp.clear();
        return;
    }
    BuildQuads(slots);
    slotAt.assign(count, 0);
    for (std::size_t q = 0; q < quads.size(); ++q) {
        for (int lane = 0; lane < 4; ++lane) {
            if (quads[q].slot[lane] != ~0u) slotAt[quads[q].slot[lane]] = static_cast<std::uint32_t>(4 * q) + lane;
        }
    }
    thinAxis = thin;
}

void StaticMeshIndex::BuildQuads(const std::vector<Slot>& slots) {
    // The quads' own grid, finer than the slots': cells about half a triangle across, within a bound on memory.
    double mean = 0;
    std::size_t inGrid = 0;
    std::vector<bool> isWide(slots.size(), false);
    for (std::uint32_t s : wide) isWide[s] = true;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (isWide[s]) continue;
        mean += std::max(slots[s].hi[axis0] - slots[s].lo[axis0], slots[s].hi[axis1] - slots[s].lo[axis1]);
        ++inGrid;
    }
    mean /= static_cast<double>(std::max<std::size_t>(inGrid, 1));
    const float e0 = static_cast<float>(grid.cells0) / grid.inverseCell;
    const float e1 = static_cast<float>(grid.cells1) / grid.inverseCell;
    float cell = std::max(static_cast<float>(mean) * QUAD_CELL_SHARE,
                          std::sqrt(e0 * e1 / (QUAD_CELLS_PER_TRIANGLE * static_cast<float>(slots.size()))));
    cell = std::max({cell, e0 / 4096.f, e1 / 4096.f, 1e-3f});
    quadGrid.origin0 = grid.origin0;
    quadGrid.origin1 = grid.origin1;
    quadGrid.inverseCell = 1.f / cell;
    quadGrid.cells0 = static_cast<int>(e0 * quadGrid.inverseCell) + 1;
    quadGrid.cells1 = static_cast<int>(e1 * quadGrid.inverseCell) + 1;
    quadGrid.Finish();
    locate = {{grid.origin0, grid.origin1, grid.end0, grid.end1},
              {quadGrid.origin0, quadGrid.origin1, quadGrid.origin0, quadGrid.origin1},
              {quadGrid.inverseCell, quadGrid.inverseCell, quadGrid.inverseCell, quadGrid.inverseCell},
              {quadGrid.last0, quadGrid.last1, quadGrid.last0, quadGrid.last1},
              {shortRay, shortRay, shortRay, shortRay}};

    // The grid's triangles four by four, neighbours together: ordered by the cell of their centre along a Z curve
    // (four cells in a square, four such squares in a square, ...), then by slot. The wide ones come last.
    auto spread = [](std::uint32_t v) {
        v &= 0xffff;
        v = (v | (v << 8)) & 0x00ff00ffu;
        v = (v | (v << 4)) & 0x0f0f0f0fu;
        v = (v | (v << 2)) & 0x33333333u;
        v = (v | (v << 1)) & 0x55555555u;
        return v;
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keyed;
    keyed.reserve(inGrid);
    for (std::uint32_t s = 0; s < slots.size(); ++s) {
        if (isWide[s]) continue;
        const btVector3 centre = (slots[s].lo + slots[s].hi) * 0.5f;
        const auto a = static_cast<std::uint32_t>(quadGrid.CellOf(centre[axis0], 0));
        const auto b = static_cast<std::uint32_t>(quadGrid.CellOf(centre[axis1], 1));
        keyed.push_back({spread(a) | (spread(b) << 1), s});
    }
    std::sort(keyed.begin(), keyed.end());
    // Along that order each quad takes the first triangle left and the three of the next few whose bounds grow
    // the quad's least: the curve alone would now and then join triangles from two ends of a jump.
    std::vector<std::uint32_t> order;
    order.reserve(slots.size() + 6);
    std::vector<bool> taken(keyed.size(), false);
    for (std::size_t first = 0; first < keyed.size(); ++first) {
        if (taken[first]) continue;
        taken[first] = true;
        std::uint32_t group[4] = {keyed[first].second, ~0u, ~0u, ~0u};
        btVector3 glo = slots[group[0]].lo, ghi = slots[group[0]].hi;
        for (int lane = 1; lane < 4; ++lane) {
            std::size_t pick = keyed.size();
            float pickSize = 0.f;
            int seen = 0;
            for (std::size_t k = first + 1; k < keyed.size() && seen < GROUP_WINDOW; ++k) {
                if (taken[k]) continue;
                ++seen;
                btVector3 lo = glo, hi = ghi;
                lo.setMin(slots[keyed[k].second].lo);
                hi.setMax(slots[keyed[k].second].hi);
                const float size = (hi[axis0] - lo[axis0]) + (hi[axis1] - lo[axis1]);
                if (pick == keyed.size() || size < pickSize) {
                    pick = k;
                    pickSize = size;
                }
            }
            if (pick == keyed.size()) break;
            taken[pick] = true;
            group[lane] = keyed[pick].second;
            glo.setMin(slots[group[lane]].lo);
            ghi.setMax(slots[group[lane]].hi);
        }
        order.insert(order.end(), group, group + 4);
    }
    const std::size_t gridQuads = order.size() / 4;
    order.insert(order.end(), wide.begin(), wide.end());
    order.resize((order.size() + 3) / 4 * 4, ~0u);
    quads.assign(order.size() / 4, Quad{});
    wideQuads = gridQuads;
    anyWide = gridQuads != quads.size();
    const float empty = std::numeric_limits<float>::infinity();
    for (std::size_t q = 0; q < quads.size(); ++q) {
        Quad& quad = quads[q];
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint32_t s = order[4 * q + static_cast<std::size_t>(lane)];
            quad.slot[lane] = s;
            if (s == ~0u) {
                // No triangle: bounds no segment touches.
                for (int a = 0; a < 3; ++a) {
                    quad.lo[a][lane] = empty;
                    quad.hi[a][lane] = -empty;
                }
                continue;
            }
            const Slot& t = slots[s];
            // As btTriangleRaycastCallback::processTriangle computes them.
            const btVector3 normal = (t.v[1] - t.v[0]).cross(t.v[2] - t.v[0]);
            for (int a = 0; a < 3; ++a) {
                quad.lo[a][lane] = t.lo[a];
                quad.hi[a][lane] = t.hi[a];
                quad.v0[a][lane] = t.v[0][a];
                quad.v1[a][lane] = t.v[1][a];
                quad.v2[a][lane] = t.v[2][a];
                quad.normal[a][lane] = normal[a];
            }
            quad.planeDistance[lane] = t.v[0].dot(normal);
            quad.part[lane] = t.part;
            quad.triangle[lane] = t.triangle;
            quad.length2[lane] = normal.length2();
        }
    }

    const std::size_t cells = static_cast<std::size_t>(quadGrid.cells0) * static_cast<std::size_t>(quadGrid.cells1);
    quadCellStart.assign(cells + 1, 0);
    // A quad goes into the cells its triangles' bounds touch (not all the cells of its own bounds), once each.
    std::vector<std::uint32_t> touched;
    auto each = [&](std::size_t q, auto&& f) {
        touched.clear();
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint32_t s = quads[q].slot[lane];
            if (s == ~0u) continue;
            const int a0 = quadGrid.CellOf(slots[s].lo[axis0], 0), a1 = quadGrid.CellOf(slots[s].hi[axis0], 0);
            const int b0 = quadGrid.CellOf(slots[s].lo[axis1], 1), b1 = quadGrid.CellOf(slots[s].hi[axis1], 1);
            for (int b = b0; b <= b1; ++b) {
                for (int a = a0; a <= a1; ++a) touched.push_back(static_cast<std::uint32_t>(b * quadGrid.cells0 + a));
            }
        }
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (std::uint32_t c : touched) f(c);
    };
    // Counted into the cell after each, summed, filled (moving each cell's start to the next one's), shifted back.
    for (std::size_t q = 0; q < gridQuads; ++q) each(q, [&](std::uint32_t c) { ++quadCellStart[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c) quadCellStart[c + 1] += quadCellStart[c];
    quadCells.resize(quadCellStart[cells]);
    for (std::size_t q = 0; q < gridQuads; ++q)
        each(q, [&](std::uint32_t c) { quadCells[quadCellStart[c]++] = static_cast<std::uint32_t>(q); });
    for (std::size_t c = cells; c > 0; --c) quadCellStart[c] = quadCellStart[c - 1];
    quadCellStart[0] = 0;
}

void StaticMeshIndex::Grid::Finish() {
    last0 = static_cast<float>(cells0 - 1);
    last1 = static_cast<float>(cells1 - 1);
    end0 = origin0 + static_cast<float>(cells0) / inverseCell;
    end1 = origin1 + static_cast<float>(cells1) / inverseCell;
}

inline int StaticMeshIndex::Grid::CellOf(float v, int axis) const {
    // floor() without calling it (it is a long sequence on plain x86-64): below 1 is cell 0, and between 1 and the
    // last cell truncation is the floor.
    const float c = (v - (axis == 0 ? origin0 : origin1)) * inverseCell;
    if (!(c >= 1.f)) return 0;  // also NaN
    const float last = axis == 0 ? last0 : last1;
    if (c >= last) return static_cast<int>(last);
    return static_cast<int>(c);
}

inline bool StaticMeshIndex::Grid::Touches(const btVector3& lo, const btVector3& hi, int a0, int a1) const {
    return hi[a0] >= origin0 && lo[a0] <= end0 && hi[a1] >= origin1 && lo[a1] <= end1;
}

// Whether the slot's triangle's bounds (as the quads keep them) touch the box.
inline bool StaticMeshIndex::SlotTouches(std::uint32_t slot, const btVector3& lo, const btVector3& hi) const {
    const Quad& b = quads[slotAt[slot] >> 2];
    const std::uint32_t lane = slotAt[slot] & 3;
    return b.lo[0][lane] <= hi.x() && b.hi[0][lane] >= lo.x() && b.lo[1][lane] <= hi.y() && b.hi[1][lane] >= lo.y() &&
           b.lo[2][lane] <= hi.z() && b.hi[2][lane] >= lo.z();
}

void StaticMeshIndex::Gather(int c0lo, int c0hi, int c1lo, int c1hi, const btVector3& lo, const btVector3& hi) const {
    if (++query == 0) {
        std::fill(stamp.begin(), stamp.end(), 0);
        query = 1;
    }
    found.clear();
    // One cell and nothing wide: its list holds each triangle once, in order.
    if (c0lo == c0hi && c1lo == c1hi && wide.empty()) {
        const std::size_t c = static_cast<std::size_t>(c1lo * grid.cells0 + c0lo);
        for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
            const std::uint32_t s = cellSlots[k];
            if (SlotTouches(s, lo, hi)) found.push_back(s);
        }
        return;
    }
    auto consider = [&](std::uint32_t s) {
        if (stamp[s] == query) return;
        stamp[s] = query;
        if (SlotTouches(s, lo, hi)) found.push_back(s);
    };
    for (int b = c1lo; b <= c1hi; ++b) {
        for (int a = c0lo; a <= c0hi; ++a) {
            const std::size_t c = static_cast<std::size_t>(b * grid.cells0 + a);
            for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) consider(cellSlots[k]);
        }
    }
    for (std::uint32_t s : wide) consider(s);
}

void StaticMeshIndex::ForEachInBox(btTriangleCallback& callback, const btVector3& lo, const btVector3& hi) const {
    if (slotAt.empty()) return;
    // A box beside the grid still meets the wide triangles; an empty cell range does that.
    if (grid.Touches(lo, hi, axis0, axis1)) {
        Gather(grid.CellOf(lo[axis0], 0), grid.CellOf(hi[axis0], 0), grid.CellOf(lo[axis1], 1),
               grid.CellOf(hi[axis1], 1), lo, hi);
    } else {
        Gather(0, -1, 0, -1, lo, hi);
    }
    // The callback may query this mesh again; the list is taken out of the scratch while it runs.
    std::vector<std::uint32_t> list;
    list.swap(found);
    std::sort(list.begin(), list.end());
    for (std::uint32_t s : list) {
        const Quad& quad = quads[slotAt[s] >> 2];
        const int lane = static_cast<int>(slotAt[s] & 3);
        btVector3 tri[3] = {{quad.v0[0][lane], quad.v0[1][lane], quad.v0[2][lane]},
                            {quad.v1[0][lane], quad.v1[1][lane], quad.v1[2][lane]},
                            {quad.v2[0][lane], quad.v2[1][lane], quad.v2[2][lane]}};
        callback.processTriangle(tri, quad.part[lane], quad.triangle[lane]);
    }
    list.clear();
    if (found.capacity() < list.capacity()) found.swap(list);
}

// One segment, spread over four lanes once per query, and its bounds.
struct StaticMeshIndex::RayLanes {
    F4 from[3], to[3], lo[3], hi[3];
    alignas(16) float low[4], high[4];
    RayLanes(const btVector3& f, const btVector3& t) {
        // Element by element: the caller has usually just written them one by one.
        const F4 f4 = F4::Set(f.x(), f.y(), f.z()), t4 = F4::Set(t.x(), t.y(), t.z());
        const F4 lo4 = F4::SetMin(f4, t4), hi4 = F4::SetMax(f4, t4);
        lo4.Store(low);
        hi4.Store(high);
        from[0] = f4.Spread<0>();
        from[1] = f4.Spread<1>();
        from[2] = f4.Spread<2>();
        to[0] = t4.Spread<0>();
        to[1] = t4.Spread<1>();
        to[2] = t4.Spread<2>();
        lo[0] = lo4.Spread<0>();
        lo[1] = lo4.Spread<1>();
        lo[2] = lo4.Spread<2>();
        hi[0] = hi4.Spread<0>();
        hi[1] = hi4.Spread<1>();
        hi[2] = hi4.Spread<2>();
    }
    F4 From(int a) const { return from[a]; }
    F4 To(int a) const { return to[a]; }
    F4 Lo(int a) const { return lo[a]; }
    F4 Hi(int a) const { return hi[a]; }
};

namespace {

// A box's bounds, spread over four lanes, for AnyInBox.
struct BoxLanes {
    F4 lo[3], hi[3];
    BoxLanes(const btVector3& l, const btVector3& h)
        : lo{F4::All(l.x()), F4::All(l.y()), F4::All(l.z())}, hi{F4::All(h.x()), F4::All(h.y()), F4::All(h.z())} {}
    F4 Lo(int a) const { return lo[a]; }
    F4 Hi(int a) const { return hi[a]; }
};

// A segment straight along the thin axis: across it the ends (equal but maybe for the signs of zeros) and the
// bounds are all `from`, so only the thin axis has values of its own. The ray test then takes `from` for `to`
// across the axis: a zero's sign only ever meets comparisons there, or products and sums that come out zero (and
// the triangle is skipped), and the products with the normal serve both ends.
template <int thin>
struct AlongLanes {
    F4 from[3], to, lo, hi;
    AlongLanes(const btVector3& f, const btVector3& t)
        : from{F4::All(f.x()), F4::All(f.y()), F4::All(f.z())}, to(F4::All(t[thin])) {
        // As RayLanes's bounds: of equal ends, min and max both take `from`.
        lo = F4::SetMin(from[thin], to);
        hi = F4::SetMax(from[thin], to);
    }
    F4 From(int a) const { return from[a]; }
    F4 To(int a) const { return a == thin ? to : from[a]; }
    F4 Lo(int a) const { return a == thin ? lo : from[a]; }
    F4 Hi(int a) const { return a == thin ? hi : from[a]; }
};

}  // namespace

// The nearest hit so far: its fraction, slot (~0u for none yet), quad and lane, and signed distance of the
// segment's start from the triangle's plane.
struct StaticMeshIndex::RayBest {
    float fraction;
    std::uint32_t slot = ~0u;
    const Quad* quad = nullptr;
    int lane = 0;
    float distA = 0.f;
};

// The lanes (bits 1, 2, 4, 8) whose triangle's bounds touch the segment's: the only triangles the ray test looks at.
template <class Ray>
__attribute__((always_inline)) inline int StaticMeshIndex::Touching(const Quad& bounds, const Ray& ray) {
#if defined(__SSE2__)
    const __m128 x = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(bounds.lo[0]), ray.Hi(0).v),
                                _mm_cmpge_ps(_mm_load_ps(bounds.hi[0]), ray.Lo(0).v));
    const __m128 y = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(bounds.lo[1]), ray.Hi(1).v),
                                _mm_cmpge_ps(_mm_load_ps(bounds.hi[1]), ray.Lo(1).v));
    const __m128 z = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(bounds.lo[2]), ray.Hi(2).v),
                                _mm_cmpge_ps(_mm_load_ps(bounds.hi[2]), ray.Lo(2).v));
    return _mm_movemask_ps(_mm_and_ps(_mm_and_ps(x, y), z));
#else
    return LessEqual(F4::Load(bounds.lo[0]), ray.Hi(0)) & GreaterEqual(F4::Load(bounds.hi[0]), ray.Lo(0)) &
           LessEqual(F4::Load(bounds.lo[1]), ray.Hi(1)) & GreaterEqual(F4::Load(bounds.hi[1]), ray.Lo(1)) &
           LessEqual(F4::Load(bounds.lo[2]), ray.Hi(2)) & GreaterEqual(F4::Load(bounds.hi[2]), ray.Lo(2));
#endif
}

// Bullet's ray-triangle test (btTriangleRaycastCallback::processTriangle) step for step in the lanes of `mask`,
// so hits land on the same bits.
template <class Ray>
__attribute__((always_inline)) inline void StaticMeshIndex::TestQuad(const Quad& quad, int mask, const Ray& ray,
                                                                     RayBest& best) {
    const F4 nx = F4::Load(quad.normal[0]), ny = F4::Load(quad.normal[1]), nz = F4::Load(quad.normal[2]);
    const F4 dist = F4::Load(quad.planeDistance);
    const F4 distA = Dot(nx, ny, nz, ray.From(0), ray.From(1), ray.From(2)) - dist;
    const F4 distB = Dot(nx, ny, nz, ray.To(0), ray.To(1), ray.To(2)) - dist;
    // The segment must cross the plane: Bullet skips the triangle when distA * distB >= 0 (a NaN goes on and
    // fails below).
    mask &= NotGreaterEqual(distA * distB, F4::All(0.f));
    if (mask == 0) return;
    // Bullet goes on only with a distance below the best hit's fraction; that is left to the last step below,
    // which looks at the fraction anyway (few lanes get this far and fail it).
    const F4 distance = distA / (distA - distB);
    const F4 s = F4::All(1.f) - distance;
    F4 v0p[3], v1p[3], v2p[3];
    for (int a = 0; a < 3; ++a) {
        const F4 point = s * ray.From(a) + distance * ray.To(a);
        v0p[a] = F4::Load(quad.v0[a]) - point;
        v1p[a] = F4::Load(quad.v1[a]) - point;
        v2p[a] = F4::Load(quad.v2[a]) - point;
    }
    // As Bullet works it out: edge_tolerance = normal.length2(), then edge_tolerance *= -0.0001.
    const F4 tolerance = F4::Load(quad.length2) * F4::All(btScalar(-0.0001));
    // (p x q) . n >= tolerance for the three edges, with p x q as btVector3::cross computes it.
    auto edge = [&](const F4* p, const F4* q) {
        const F4 cx = p[1] * q[2] - p[2] * q[1];
        const F4 cy = p[2] * q[0] - p[0] * q[2];
        const F4 cz = p[0] * q[1] - p[1] * q[0];
        return GreaterEqual(Dot(cx, cy, cz, nx, ny, nz), tolerance);
    };
    mask &= edge(v0p, v1p);
    if (mask == 0) return;
    mask &= edge(v1p, v2p) & edge(v2p, v0p);
    if (mask == 0) return;
    alignas(16) float distances[4], starts[4];
    distance.Store(distances);
    distA.Store(starts);
    for (; mask != 0; mask &= mask - 1) {
        const int lane = std::countr_zero(static_cast<unsigned>(mask));
        const std::uint32_t slot = quad.slot[lane];
        const float d = distances[lane];
        // The tree meets triangles in slot order and keeps the first of equally near hits.
        if (!(d < best.fraction || (d == best.fraction && best.slot != ~0u && slot < best.slot))) continue;
        best.fraction = d;
        best.slot = slot;
        best.quad = &quad;
        best.lane = lane;
        best.distA = starts[lane];
    }
}

// The quads listed in the cells first..last of a row, which lie one after the other in quadCells. Those the
// segment's bounds touch are listed first and tested after: which of a cell's quads a segment touches changes from
// ray to ray, and a branch on each would often be guessed wrong.
template <class Ray>
__attribute__((always_inline)) inline void StaticMeshIndex::ScanCells(std::size_t first, std::size_t last,
                                                                      const Ray& ray, RayBest& best) const {
    constexpr std::ptrdiff_t CHUNK = 8;
    const std::uint32_t* k = quadCells.data() + quadCellStart[first];
    const std::uint32_t* const end = quadCells.data() + quadCellStart[last + 1];
    auto scan = [&](const std::uint32_t* const stop) __attribute__((always_inline)) {
        const Quad* touching[CHUNK];
        int masks[CHUNK];
        std::size_t n = 0;
        for (; k != stop; ++k) {
            const Quad* const quad = &quads[*k];
            const int mask = Touching(*quad, ray);
            touching[n] = quad;
            masks[n] = mask;
            n += mask != 0 ? 1u : 0u;
        }
        for (std::size_t i = 0; i < n; ++i) TestQuad(*touching[i], masks[i], ray, best);
    };
    // Mostly a single chunk, without a loop over them.
    while (end - k > CHUNK) scan(k + CHUNK);
    if (k < end) scan(end);
}

template <class Ray>
__attribute__((always_inline)) inline void StaticMeshIndex::ScanWide(const Ray& ray, RayBest& best) const {
    if (!anyWide) return;
    // By the quads' addresses: their count is not worked out from the vector's ends for every ray.
    for (const Quad *q = quads.data() + wideQuads, *end = quads.data() + quads.size(); q != end; ++q) {
        if (const int mask = Touching(*q, ray)) TestQuad(*q, mask, ray, best);
    }
}

__attribute__((always_inline)) inline void StaticMeshIndex::Report(const RayBest& best, RayHit& hit) {
    if (!best.quad) return;
    const Quad& q = *best.quad;
    const int lane = best.lane;
    // What btVector3::normalize() leaves: the normal times one over its length.
    btVector3 normal(q.normal[0][lane], q.normal[1][lane], q.normal[2][lane]);
    normal *= btScalar(1) / Root(q.length2[lane]);
    // Built whole and copied at once: the caller reads it straight back, and a read spanning two smaller writes
    // waits for both to reach the cache.
    const RayHit found{best.fraction, best.distA <= btScalar(0) ? -normal : normal, q.part[lane], q.triangle[lane]};
    hit = found;
}

StaticMeshIndex::RayCells StaticMeshIndex::Locate(const float* low, const float* high) const {
    RayCells cells;
#if defined(__SSE2__)
    // The same comparisons and cell arithmetic as Grid::Touches and Grid::CellOf, for both axes and both ends at
    // once. Lanes: low end on axis0, axis1, high end on axis0, axis1.
    const __m128 span = _mm_setr_ps(low[axis0], low[axis1], high[axis0], high[axis1]);
    const __m128 box = _mm_load_ps(locate.box);
    // origin0 <= high0, origin1 <= high1, low0 <= end0, low1 <= end1
    const __m128 below = _mm_shuffle_ps(box, span, _MM_SHUFFLE(1, 0, 1, 0));
    const __m128 above = _mm_shuffle_ps(span, box, _MM_SHUFFLE(3, 2, 3, 2));
    cells.touches = _mm_movemask_ps(_mm_cmple_ps(below, above)) == 15;
    const __m128 size = _mm_sub_ps(_mm_shuffle_ps(span, span, _MM_SHUFFLE(3, 2, 3, 2)), span);
    cells.isShort = (_mm_movemask_ps(_mm_cmplt_ps(size, _mm_load_ps(locate.shortRay))) & 3) == 3;
    const __m128 c = _mm_mul_ps(_mm_sub_ps(span, _mm_load_ps(locate.origin)), _mm_load_ps(locate.inverse));
    // Below 1 (or NaN) is cell 0, from the last cell on the last one, truncation in between.
    const __m128 clamped = _mm_and_ps(_mm_min_ps(c, _mm_load_ps(locate.last)), _mm_cmpge_ps(c, _mm_set1_ps(1.f)));
    alignas(16) std::int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_cvttps_epi32(clamped));
    cells.c0lo = at[0];
    cells.c1lo = at[1];
    cells.c0hi = at[2];
    cells.c1hi = at[3];
#else
    const btVector3 lo(low[0], low[1], low[2]), hi(high[0], high[1], high[2]);
    cells.touches = grid.Touches(lo, hi, axis0, axis1);
    cells.isShort = hi[axis0] - lo[axis0] < shortRay && hi[axis1] - lo[axis1] < shortRay;
    cells.c0lo = quadGrid.CellOf(lo[axis0], 0);
    cells.c0hi = quadGrid.CellOf(hi[axis0], 0);
    cells.c1lo = quadGrid.CellOf(lo[axis1], 1);
    cells.c1hi = quadGrid.CellOf(hi[axis1], 1);
#endif
    return cells;
}

template <int thin>
__attribute__((noinline)) RINGROAD_WITH_AVX bool StaticMeshIndex::RaycastAlong(const btVector3& from,
                                                                               const btVector3& to, RayHit& hit) const {
    constexpr int a0 = thin == 0 ? 1 : 0, a1 = thin == 2 ? 1 : 2;
    const AlongLanes<thin> ray(from, to);
    RayBest best{hit.fraction};
    // On the grids the segment is a point, short, in one cell: Locate's comparisons and cell arithmetic, done on
    // both axes at once, would find the same (its bounds' ends are both `from` here).
#if defined(__SSE2__)
    const __m128 p = _mm_unpacklo_ps(ray.from[a0].v, ray.from[a1].v);  // p0, p1, p0, p1
    const __m128 box = _mm_load_ps(locate.box);
    // origin0 <= p0, origin1 <= p1, p0 <= end0, p1 <= end1
    const __m128 below = _mm_shuffle_ps(box, p, _MM_SHUFFLE(1, 0, 1, 0));
    const __m128 above = _mm_shuffle_ps(p, box, _MM_SHUFFLE(3, 2, 3, 2));
    if (_mm_movemask_ps(_mm_cmple_ps(below, above)) == 15) {
        const __m128 c = _mm_mul_ps(_mm_sub_ps(p, _mm_load_ps(locate.origin)), _mm_load_ps(locate.inverse));
        const __m128 clamped = _mm_and_ps(_mm_min_ps(c, _mm_load_ps(locate.last)), _mm_cmpge_ps(c, _mm_set1_ps(1.f)));
        const __m128i at = _mm_cvttps_epi32(clamped);
        const int c0 = _mm_cvtsi128_si32(at), c1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(at, _MM_SHUFFLE(1, 1, 1, 1)));
        const auto cell = static_cast<std::size_t>(c1 * quadGrid.cells0 + c0);
        ScanCells(cell, cell, ray, best);
    }
#else
    const float p0 = from[a0], p1 = from[a1];
    if (grid.origin0 <= p0 && p0 <= grid.end0 && grid.origin1 <= p1 && p1 <= grid.end1) {
        const auto cell = static_cast<std::size_t>(quadGrid.CellOf(p1, 1) * quadGrid.cells0 + quadGrid.CellOf(p0, 0));
        ScanCells(cell, cell, ray, best);
    }
#endif
    ScanWide(ray, best);
    Report(best, hit);
    return true;
}

bool StaticMeshIndex::Raycast(const btVector3& from, const btVector3& to, RayHit& hit) const {
    // Both paths are functions of their own: this one then saves no registers and keeps no frame for them.
    switch (thinAxis) {
        case 0:
            if (from.y() == to.y() && from.z() == to.z()) return RaycastAlong<0>(from, to, hit);
            break;
        case 1:
            if (from.x() == to.x() && from.z() == to.z()) return RaycastAlong<1>(from, to, hit);
            break;
        case 2:
            if (from.x() == to.x() && from.y() == to.y()) return RaycastAlong<2>(from, to, hit);
            break;
        default:
            return false;  // the index is empty
    }
    return RaycastAcross(from, to, hit);
}

__attribute__((noinline)) RINGROAD_WITH_AVX bool StaticMeshIndex::RaycastAcross(const btVector3& from,
                                                                                const btVector3& to,
                                                                                RayHit& hit) const {
    const RayLanes ray(from, to);
    RayBest best{hit.fraction};
    if (const RayCells cells = Locate(ray.low, ray.high); cells.touches) {
        // Only a long segment can cross more of the slots' cells than the limit (a short one crosses 7 x 7 at
        // most), so only a long one is counted.
        if (!cells.isShort) {
            const btVector3 lo(ray.low[0], ray.low[1], ray.low[2]), hi(ray.high[0], ray.high[1], ray.high[2]);
            const int a0 = grid.CellOf(lo[axis0], 0), a1 = grid.CellOf(hi[axis0], 0);
            const int b0 = grid.CellOf(lo[axis1], 1), b1 = grid.CellOf(hi[axis1], 1);
            if ((a1 - a0 + 1) * (b1 - b0 + 1) > MAX_CELLS_PER_RAY) return false;
        }
        // A quad in several of these cells is tested again in each: the second test finds the same hit, which
        // does not beat itself.
        for (int b = cells.c1lo; b <= cells.c1hi; ++b) {
            const auto row = static_cast<std::size_t>(b * quadGrid.cells0);
            ScanCells(row + static_cast<std::size_t>(cells.c0lo), row + static_cast<std::size_t>(cells.c0hi), ray,
                      best);
        }
    }
    ScanWide(ray, best);
    Report(best, hit);
    return true;
}

RINGROAD_WITH_AVX bool StaticMeshIndex::AnyInBox(const btVector3& lo, const btVector3& hi) const {
    if (slotAt.empty()) return false;
    // The quads' grid, as for a segment: a triangle touching the box sits in a quad listed in the cells its own
    // bounds share with the box's.
    const BoxLanes box(lo, hi);
    for (std::size_t q = wideQuads; anyWide && q < quads.size(); ++q) {
        if (Touching(quads[q], box)) return true;
    }
    const RayCells cells = Locate(lo, hi);
    if (!cells.touches) return false;
    // A row's cells at once: their lists lie one after the other (a quad in two of them is looked at twice).
    for (int b = cells.c1lo; b <= cells.c1hi; ++b) {
        const auto row = static_cast<std::size_t>(b * quadGrid.cells0);
        for (std::uint32_t k = quadCellStart[row + static_cast<std::size_t>(cells.c0lo)],
                           end = quadCellStart[row + static_cast<std::size_t>(cells.c0hi) + 1];
             k < end; ++k) {
            if (Touching(quads[quadCells[k]], box)) return true;
        }
    }
    return false;
}

}  // namespace engine::physics
