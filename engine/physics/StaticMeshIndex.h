// A flat grid over a triangle mesh, in the mesh's own space. Every step each car asks the road and wall meshes which
// triangles lie near its wheels and casts rays down at the road; Bullet's tree answers each of those with a walk
// from its root, the grid with one or two cells. Answers are Bullet's own: the same triangles in the same order for
// box queries (the order of the tree's leaves), and ray hits computed with Bullet's ray-triangle arithmetic, ties
// going to the triangle the tree would have met first. The triangles are kept packed four together, neighbours in a
// quad, with a finer grid of quads of their own for rays and AnyInBox, which test four triangles at once. Used by
// PhysicsWorld only.
#pragma once

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

class btBvhTriangleMeshShape;
class btTriangleCallback;

namespace engine::physics {

class StaticMeshIndex {
public:
    // Reads the mesh's triangles through its own tree (which must be built), in the tree's order. A mesh the grid
    // would serve badly (most triangles spanning many cells) leaves the index empty; the queries below are then
    // the tree's to answer.
    void Build(const btBvhTriangleMeshShape& mesh);
    bool empty() const { return slotAt.empty(); }

    // Hands every triangle whose bounds touch the box (mesh space) to the callback, in the tree's order.
    void ForEachInBox(btTriangleCallback& callback, const btVector3& lo, const btVector3& hi) const;

    // Whether any triangle's bounds touch the box (mesh space).
    bool AnyInBox(const btVector3& lo, const btVector3& hi) const;

    // The nearest hit of the segment from..to (mesh space) that beats `fraction`, as a fraction of the segment and
    // the triangle's unit normal facing `from`. Returns false when the index is empty or the segment crosses too
    // many cells to be worth it here; the caller then asks the mesh's tree.
    struct RayHit {
        float fraction = 1.f;
        btVector3 normal{0, 0, 0};
        int part = 0, triangle = -1;
    };
    bool Raycast(const btVector3& from, const btVector3& to, RayHit& hit) const;

private:
    // A triangle while the index is built.
    struct Slot {
        btVector3 v[3];
        btVector3 lo, hi;
        int part = 0, triangle = 0;
    };
    // Four triangles side by side, one per lane, for the ray test: each field holds the four lanes' values of one
    // axis, so one instruction does a step of Bullet's test for all four. The bounds come first: most quads a ray
    // looks at are turned away by them alone, and the test of the others reads on from there. A lane without a
    // triangle has empty bounds.
    struct alignas(16) Quad {
        float lo[3][4], hi[3][4];
        float v0[3][4], v1[3][4], v2[3][4];
        float normal[3][4];      // (v1 - v0) x (v2 - v0), not unit, as the ray test computes it
        float planeDistance[4];  // v0 . normal
        float length2[4];        // normal . normal: -0.0001 of it is how far past its edges a triangle is still
                                 // hit, and the hit's unit normal is the normal over its root
        std::uint32_t slot[4];   // the lanes' slots, for ties
        int part[4], triangle[4];
    };
    // A flat grid over the two widest axes, in mesh space.
    struct Grid {
        float origin0 = 0.f, origin1 = 0.f, inverseCell = 1.f;
        int cells0 = 1, cells1 = 1;
        float last0 = 0.f, last1 = 0.f;  // cells0 - 1 and cells1 - 1
        float end0 = 0.f, end1 = 0.f;    // where the grid ends on each axis
        void Finish();                   // works out the last two lines from the rest
        int CellOf(float v, int axis) const;
        bool Touches(const btVector3& lo, const btVector3& hi, int axis0, int axis1) const;
    };
    struct RayLanes;
    struct RayBest;
    // A segment straight along the mesh's thin axis (as a wheel's ray down at the road), with that axis known to
    // the compiler: on the grids the segment is a point, and across the axis its ends are one.
    template <int thin>
    bool RaycastAlong(const btVector3& from, const btVector3& to, RayHit& hit) const;
    // Any other segment.
    bool RaycastAcross(const btVector3& from, const btVector3& to, RayHit& hit) const;
    template <class Ray>
    void ScanCells(std::size_t first, std::size_t last, const Ray& ray, RayBest& best) const;
    template <class Ray>
    void ScanWide(const Ray& ray, RayBest& best) const;
    static void Report(const RayBest& best, RayHit& hit);
    // Where a segment's bounds fall: whether they touch the slots' grid at all, whether the segment is short enough
    // to skip counting its cells there, and the quads' cells they cover.
    struct RayCells {
        bool touches = false, isShort = false;
        int c0lo = 0, c0hi = -1, c1lo = 0, c1hi = -1;
    };
    RayCells Locate(const float* low, const float* high) const;
    void Gather(int c0lo, int c0hi, int c1lo, int c1hi, const btVector3& lo, const btVector3& hi) const;
    void BuildQuads(const std::vector<Slot>& slots);
    bool SlotTouches(std::uint32_t slot, const btVector3& lo, const btVector3& hi) const;
    template <class Ray>
    static int Touching(const Quad& bounds, const Ray& ray);
    template <class Ray>
    static void TestQuad(const Quad& quad, int mask, const Ray& ray, RayBest& best);

    // The triangles' slots are their places in the tree's leaf order; slotAt[slot] is 4 * quad + lane, where the
    // quads keep the triangle (the box queries read it from there too).
    std::vector<std::uint32_t> slotAt;
    int axis0 = 0, axis1 = 2;  // the two widest axes of the mesh
    static constexpr int EMPTY = 3;
    int thinAxis = EMPTY;  // and the other one, or EMPTY while the index is
    Grid grid;             // for box queries: slots by cell
    float shortRay = 0.f;  // a segment shorter than this along both axes crosses few enough of grid's cells
    std::vector<std::uint32_t> cellStart;  // cells0 * cells1 + 1 offsets into cellSlots
    std::vector<std::uint32_t> cellSlots;  // ascending within a cell
    std::vector<std::uint32_t> wide;       // triangles spanning too many cells, looked at by every query

    // Every triangle in a quad (neighbours together, the wide ones last), and the quads' grid for rays and
    // AnyInBox.
    std::vector<Quad> quads;
    std::size_t wideQuads = 0;  // quads from here on hold the wide triangles
    bool anyWide = false;       // whether there are any
    Grid quadGrid;
    // The grids' numbers laid out for Locate, four lanes at a time: the slots' grid's origin0, origin1, end0,
    // end1; then the quads' grid's origins, inverse cell size and last cells, repeated for a segment's two ends;
    // and shortRay.
    struct alignas(16) LocateLanes {
        float box[4], origin[4], inverse[4], last[4], shortRay[4];
    } locate;
    std::vector<std::uint32_t> quadCellStart;  // quadGrid's cells + 1 offsets into quadCells
    std::vector<std::uint32_t> quadCells;      // ascending within a cell

    // Scratch for one query at a time: the physics world runs on one thread.
    mutable std::vector<std::uint32_t> stamp;
    mutable std::uint32_t query = 0;
    mutable std::vector<std::uint32_t> found;
};

}  // namespace engine::physics
