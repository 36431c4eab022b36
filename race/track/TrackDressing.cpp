#include "race/track/TrackDressing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "assets/CrowdTexture.h"
#include "assets/TrackTextures.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "race/common/RaceConst.h"
#include "race/track/TrackBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector3;

namespace {

constexpr float PI = 3.14159265f;
// Dressing is gathered into meshes a cell of this many metres each, so the camera and the sun's shadow picture
// only draw the cells near them.
constexpr float CELL = 160.f;

class Dice {
public:
    explicit Dice(unsigned seed) : state(seed * 2246822519u + 977u) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    unsigned state;
};

engine::MeshVertex V(const Vector3& p, const Vector3& n, float u, float v, const Color& c) {
    return TrackDressing::Vertex(p, n, u, v, c);
}

// Meshes of one material, one a cell.
class Batch {
public:
    Batch(std::string name, std::shared_ptr<engine::Material> mat, int layer, bool casts)
        : name(std::move(name)), material(std::move(mat)), layer(layer), casts(casts) {}

    // Picks the cell for the next shapes.
    void At(const Vector3& p) {
        current = &cells[{static_cast<int>(std::floor(p.x / CELL)), static_cast<int>(std::floor(p.z / CELL))}];
        if (!*current) *current = Mesh::Create(name);
    }

    // a-b-c-d counter-clockwise seen from where the normal points; uv per corner.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& col, float u0 = 0.f,
              float v0 = 0.f, float u1 = 1.f, float v1 = 1.f, bool twoSided = false) {
        Mesh& m = Current(a);
        const Vector3 n = Vector3::Cross(b - a, d - a).normalized();
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back(V(a, n, u0, v0, col));
        m.vertices.push_back(V(b, n, u0, v1, col));
        m.vertices.push_back(V(c, n, u1, v1, col));
        m.vertices.push_back(V(d, n, u1, v0, col));
        auto& idx = m.submeshes[0];
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
        if (twoSided) {
            const auto back = static_cast<std::uint32_t>(m.vertices.size());
            for (int k = 0; k < 4; ++k) {
                engine::MeshVertex v = m.vertices[base + static_cast<std::uint32_t>(k)];
                v.nx = -v.nx, v.ny = -v.ny, v.nz = -v.nz;
                m.vertices.push_back(v);
            }
            for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) idx.push_back(back + k);
        }
    }

    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& col, bool twoSided = false) {
        if (twoSided) Triangle(c, b, a, col);
        Mesh& m = Current(a);
        const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back(V(a, n, 0.f, 0.f, col));
        m.vertices.push_back(V(b, n, 0.5f, 1.f, col));
        m.vertices.push_back(V(c, n, 1.f, 0.f, col));
        auto& idx = m.submeshes[0];
        for (std::uint32_t k : {0u, 1u, 2u}) idx.push_back(base + k);
    }

    // A box standing on `base`, its length along `f`; faces textured per metre / tile.
    void Box(const Vector3& base, const Vector3& f, const Vector3& size, const Color& col, float tile = 0.f,
             bool top = true) {
        const Vector3 up(0.f, 1.f, 0.f);
        const Vector3 r = Vector3::Cross(up, f).normalized();
        auto p = [&](float sx, float sy, float sz) {
            return base + r * (sx * size.x / 2.f) + up * (sy * size.y) + f * (sz * size.z / 2.f);
        };
        const float ux = tile > 0 ? size.x / tile : 1.f, uz = tile > 0 ? size.z / tile : 1.f;
        const float vy = tile > 0 ? size.y / tile : 1.f;
        if (top) Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), col, 0, 0, 0.01f, 0.01f);
        Quad(p(1, 0, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, 0, 1), col, 0, 0, ux, vy);
        Quad(p(-1, 0, -1), p(-1, 1, -1), p(1, 1, -1), p(1, 0, -1), col, 0, 0, ux, vy);
        Quad(p(1, 0, -1), p(1, 1, -1), p(1, 1, 1), p(1, 0, 1), col, 0, 0, uz, vy);
        Quad(p(-1, 0, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, 0, -1), col, 0, 0, uz, vy);
    }

    // An upright n-sided cone (or a cylinder when top > 0) from y0 to y1.
    void Cone(const Vector3& base, float r0, float r1, float height, int sides, const Color& col, float turn = 0.f) {
        for (int i = 0; i < sides; ++i) {
            const float a0 = turn + 2.f * PI * static_cast<float>(i) / static_cast<float>(sides);
            const float a1 = turn + 2.f * PI * static_cast<float>(i + 1) / static_cast<float>(sides);
            const Vector3 d0(std::sin(a0), 0.f, std::cos(a0)), d1(std::sin(a1), 0.f, std::cos(a1));
            const float shade = 0.86f + 0.14f * std::cos(a0 * 1.7f);
            const Color c{col.r * shade, col.g * shade, col.b * shade, 1.f};
            const Vector3 top(0.f, height, 0.f);
            if (r1 <= 0.f)
                Triangle(base + d1 * r0, base + top, base + d0 * r0, c);
            else
                Quad(base + d1 * r0, base + d1 * r1 + top, base + d0 * r1 + top, base + d0 * r0, c);
        }
    }

    void Finish(GameObject& parent) {
        int k = 0;
        for (auto& [cell, mesh] : cells) {
            if (mesh->vertices.empty()) continue;
            GameObject* go = GameObject::Create(name + " " + std::to_string(k++));
            go->layer = layer;
            go->transform().SetParent(&parent.transform(), false);
            mesh->MarkChanged();
            go->AddComponent<engine::MeshFilter>()->mesh = mesh;
            auto* r = go->AddComponent<engine::MeshRenderer>();
            r->SetSharedMaterial(material);
            r->castShadows = casts;
        }
    }

private:
    Mesh& Current(const Vector3& p) {
        if (!current) At(p);
        Mesh& m = **current;
        if (m.submeshes.empty()) m.submeshes.emplace_back();
        return m;
    }

    std::string name;
    std::shared_ptr<engine::Material> material;
    int layer;
    bool casts;
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cells;
    std::shared_ptr<Mesh>* current = nullptr;
};

// The middle line in a grid, for asking quickly how near the road a point is.
class RoadGrid {
public:
    explicit RoadGrid(const std::vector<TrackPose>& samples) : points(samples) {
        for (std::size_t i = 0; i < points.size(); ++i) cells[Key(points[i].position)].push_back(i);
    }
    // Distance in the ground plane from p to the middle line (its polyline), or a large number past 60 m.
    float Distance(const Vector3& p) const {
        float best = 1e9f;
        const auto [cx, cz] = Key(p);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                auto it = cells.find({cx + dx, cz + dz});
                if (it == cells.end()) continue;
                for (std::size_t i : it->second) {
                    const Vector3 a = points[i].position, b = points[(i + 1) % points.size()].position;
                    best = std::min(best, Segment(p, a, b));
                    const Vector3 z = points[(i + points.size() - 1) % points.size()].position;
                    best = std::min(best, Segment(p, z, a));
                }
            }
        return best;
    }

private:
    static constexpr float SIZE = 60.f;
    static std::pair<int, int> Key(const Vector3& p) {
        return {static_cast<int>(std::floor(p.x / SIZE)), static_cast<int>(std::floor(p.z / SIZE))};
    }
    static float Segment(const Vector3& p, const Vector3& a, const Vector3& b) {
        const float abx = b.x - a.x, abz = b.z - a.z;
        const float len2 = abx * abx + abz * abz;
        float t = len2 > 1e-6f ? ((p.x - a.x) * abx + (p.z - a.z) * abz) / len2 : 0.f;
        t = std::clamp(t, 0.f, 1.f);
        const float dx = a.x + abx * t - p.x, dz = a.z + abz * t - p.z;
        return std::sqrt(dx * dx + dz * dz);
    }
    std::vector<TrackPose> points;
    std::map<std::pair<int, int>, std::vector<std::size_t>> cells;
};

Color Scale(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, 1.f};
}

struct Dresser {
    const TrackDescription& desc;
    const TrackLayout& layout;
    RoadGrid grid;
    float keep;
    Dice dice;

    // True when a footprint of radius r at p keeps out of the road and walls everywhere on the lap.
    bool Clear(const Vector3& p, float r) const { return grid.Distance(p) >= keep + r; }
};

void Tree(Batch& wood, Batch& leaves, TreeLook look, const Vector3& at, float size, float height, const Color& col,
          Dice& dice) {
    wood.At(at);
    leaves.At(at);
    const float turn = dice.Range(0.f, 6.28f);
    switch (look) {
        case TreeLook::Pine:
            wood.Cone(at, size * 0.07f, size * 0.05f, height * 0.25f, 5, {0.35f, 0.24f, 0.15f, 1.f});
            for (int k = 0; k < 3; ++k) {
                const float f = static_cast<float>(k);
                leaves.Cone(at + Vector3(0.f, height * (0.18f + 0.24f * f), 0.f), size * (0.55f - 0.13f * f), 0.f,
                            height * (0.42f - 0.05f * f), 7, Scale(col, 0.9f + 0.08f * f), turn + f);
            }
            break;
        case TreeLook::Palm: {
            // A leaning trunk of four pieces, then drooping fronds.
            const Vector3 lean(std::sin(turn) * 0.12f, 1.f, std::cos(turn) * 0.12f);
            Vector3 p = at;
            const float piece = height / 4.f;
            for (int k = 0; k < 4; ++k) {
                const Vector3 next =
                    p + Vector3(lean.x * piece * (1.f + 0.5f * k), piece, lean.z * piece * (1.f + 0.5f * k));
                wood.Cone(p, size * 0.07f, size * 0.06f, next.y - p.y, 5, {0.55f, 0.42f, 0.28f, 1.f});
                p = Vector3(next.x, next.y, next.z);
            }
            for (int k = 0; k < 7; ++k) {
                const float a = turn + 2.f * PI * static_cast<float>(k) / 7.f;
                const Vector3 d(std::sin(a), 0.f, std::cos(a));
                const Vector3 side = Vector3::Cross(Vector3(0.f, 1.f, 0.f), d).normalized() * (size * 0.16f);
                const Vector3 mid = p + d * (size * 0.45f) + Vector3(0.f, size * 0.08f, 0.f);
                const Vector3 tip = p + d * (size * 0.9f) - Vector3(0.f, size * 0.35f, 0.f);
                leaves.Quad(p, mid - side, tip, mid + side, Scale(col, 0.9f + 0.05f * static_cast<float>(k % 3)), 0, 0,
                            1, 1, true);
            }
            break;
        }
        case TreeLook::Cactus: {
            const Color c = Scale(col, 0.95f);
            wood.Cone(at, size * 0.18f, size * 0.16f, height, 6, c);
            for (float s : {-1.f, 1.f}) {
                const Vector3 d(std::sin(turn) * s, 0.f, std::cos(turn) * s);
                const Vector3 elbow = at + d * (size * 0.38f) + Vector3(0.f, height * (0.35f + 0.1f * s), 0.f);
                wood.Box(elbow - d * (size * 0.19f), d, {size * 0.2f, size * 0.2f, size * 0.42f}, c);
                wood.Cone(elbow, size * 0.1f, size * 0.09f, height * 0.4f, 6, c);
            }
            break;
        }
        case TreeLook::Broadleaf:
            wood.Cone(at, size * 0.08f, size * 0.06f, height * 0.45f, 5, {0.4f, 0.3f, 0.2f, 1.f});
            for (int k = 0; k < 3; ++k) {
                const float a = turn + 2.1f * static_cast<float>(k);
                const Vector3 off(std::sin(a) * size * 0.18f, height * (0.5f + 0.1f * static_cast<float>(k)),
                                  std::cos(a) * size * 0.18f);
                const float r = size * (0.42f - 0.05f * static_cast<float>(k));
                // A squat double cone: a low-poly crown.
                leaves.Cone(at + off, r, 0.f, r * 0.9f, 7, Scale(col, 0.95f + 0.05f * static_cast<float>(k)), a);
                leaves.Cone(at + off - Vector3(0.f, r * 0.45f, 0.f), r * 0.35f, r, r * 0.45f, 7, Scale(col, 0.75f), a);
            }
            break;
    }
}

// A quad seen from `toward`: the corners are given bottom-left, top-left, top-right, bottom-right as seen from
// there, whatever way the stand happens to lie.
void Face(Batch& b, const Vector3& a, const Vector3& tl, const Vector3& tr, const Vector3& d, const Vector3& toward,
          const Color& col, float u0 = 0.f, float v0 = 0.f, float u1 = 0.01f, float v1 = 0.01f) {
    if (Vector3::Dot(Vector3::Cross(tl - a, d - a), toward) >= 0.f)
        b.Quad(a, tl, tr, d, col, u0, v0, u1, v1);
    else
        b.Quad(d, tr, tl, a, col, u1, v0, u0, v1);
}

// An upright post, or a bar lying along `f`, of four faces (no ends); `size` across, up and along `f`.
void Bar(Batch& b, const Vector3& base, const Vector3& f, const Vector3& size, const Color& col) {
    const Vector3 up(0.f, 1.f, 0.f), r = Vector3::Cross(up, f).normalized();
    auto p = [&](float sx, float sy, float sz) {
        return base + r * (sx * size.x / 2.f) + up * (sy * size.y) + f * (sz * size.z / 2.f);
    };
    Face(b, p(-1, 0, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, 0, 1), -r, col);
    Face(b, p(1, 0, -1), p(1, 1, -1), p(1, 1, 1), p(1, 0, 1), r, col);
    if (size.y > size.z) {
        Face(b, p(-1, 0, -1), p(-1, 1, -1), p(1, 1, -1), p(1, 0, -1), -f, col);
        Face(b, p(-1, 0, 1), p(-1, 1, 1), p(1, 1, 1), p(1, 0, 1), f, col);
    } else {
        Face(b, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), up, col);
        Face(b, p(-1, 0, -1), p(-1, 0, 1), p(1, 0, 1), p(1, 0, -1), -up, col);
    }
}

// Builds one stand: the frame (walls, seating deck, roof) in `frame`, its posts and rails in `posts`, and each row
// of people as one textured quad in `crowd`, so a stand costs a few dozen triangles however many sit in it. A row
// stands a little higher and deeper than the one in front, so from the road the heads of each row show over the
// shoulders of the one before. The ends are walled only where asked, so stands set side by side read as one.
void Stand(Batch& frame, Batch& crowd, Batch& posts, const StandSite& s, bool leftEnd = true, bool rightEnd = true) {
    const Vector3 up(0.f, 1.f, 0.f), out = -s.facing, f = Vector3::Cross(up, out).normalized();
    const float half = s.width / 2.f, D = s.depth;
    auto P = [&](float u, float y, float v) { return s.at + f * u + up * y + out * v; };
    frame.At(s.at);
    crowd.At(s.at);
    posts.At(s.at);
    const Color concrete{0.62f, 0.62f, 0.66f, 1.f}, shade{0.5f, 0.5f, 0.55f, 1.f}, front{0.86f, 0.87f, 0.9f, 1.f};
    const Color roofTop{0.9f, 0.92f, 0.95f, 1.f}, steel{0.4f, 0.4f, 0.45f, 1.f};
    // Each row's people take their own stretch of the picture, so neighbouring rows never repeat one another.
    const float shift = std::fabs(std::fmod(s.at.x * 0.37f + s.at.z * 0.61f, 1.f));
    auto row = [&](float v, float bottom, float height, float band, int k) {
        const float u0 = shift + 0.29f * static_cast<float>(k), u1 = u0 + s.width / assets::CROWD_TILE_METRES;
        Face(crowd, P(-half, bottom, v), P(-half, bottom + height, v), P(half, bottom + height, v), P(half, bottom, v),
             s.facing, {1.f, 1.f, 1.f, 1.f}, u0, band, u1, band + assets::CROWD_BAND_V);
    };
    if (s.kind == StandKind::Standing) {
        // A hoarding in front, then the crowd on a low bank, the back lines a little higher.
        const float hoard = 1.1f;
        Face(frame, P(-half, 0.f, 0.2f), P(-half, hoard, 0.2f), P(half, hoard, 0.2f), P(half, 0.f, 0.2f), s.facing,
             front);
        Face(frame, P(-half, 0.f, 0.2f), P(-half, hoard, 0.2f), P(half, hoard, 0.2f), P(half, 0.f, 0.2f), out, shade);
        Face(frame, P(-half, 0.f, 0.3f), P(-half, 0.35f, D), P(half, 0.35f, D), P(half, 0.f, 0.3f), up,
             {0.42f, 0.4f, 0.36f, 1.f});
        for (int k = 0; k < s.rows; ++k) {
            const float fk = static_cast<float>(k);
            row(0.6f + fk * (D - 0.8f) / static_cast<float>(std::max(1, s.rows - 1)), 0.9f + 0.18f * fk, 1.f,
                assets::CROWD_STANDING_V0, k);
        }
        for (float u : {-half, half}) Bar(posts, P(u, 0.f, 0.25f), f, {0.1f, hoard + 0.05f, 0.1f}, steel);
        return;
    }
    const bool roof = s.kind == StandKind::Covered;
    const float wall = 1.f, rowDepth = (D - 0.6f) / static_cast<float>(s.rows), rise = 0.55f;
    const float lastTread = 0.5f + rise * static_cast<float>(s.rows - 1);
    const float back = lastTread + (roof ? 1.6f : 1.2f), roofY = lastTread + 2.7f;
    // The front wall and its coping.
    Face(frame, P(-half, 0.f, 0.f), P(-half, wall, 0.f), P(half, wall, 0.f), P(half, 0.f, 0.f), s.facing, front);
    Face(frame, P(-half, wall, 0.f), P(-half, wall, 0.3f), P(half, wall, 0.3f), P(half, wall, 0.f), up, concrete);
    // The seating deck, one slope under the rows.
    Face(frame, P(-half, 0.5f, 0.3f), P(-half, lastTread + 0.3f, D - 0.3f), P(half, lastTread + 0.3f, D - 0.3f),
         P(half, 0.5f, 0.3f), up, concrete);
    // The back wall, seen from the seats and from behind.
    Face(frame, P(-half, 0.f, D - 0.3f), P(-half, back, D - 0.3f), P(half, back, D - 0.3f), P(half, 0.f, D - 0.3f),
         s.facing, shade);
    Face(frame, P(-half, 0.f, D), P(-half, back, D), P(half, back, D), P(half, 0.f, D), out, shade);
    for (int k = 0; k < s.rows; ++k) {
        const float tread = 0.5f + rise * static_cast<float>(k);
        row(0.3f + rowDepth * (static_cast<float>(k) + 0.45f), tread + 0.4f, 1.f, assets::CROWD_SEATED_V0, k);
    }
    // The ends: the stand's side, stepped up to the back.
    for (const auto& [u, end] : {std::pair{-half, leftEnd}, std::pair{half, rightEnd}}) {
        if (!end) continue;
        Face(frame, P(u, 0.f, 0.f), P(u, wall, 0.f), P(u, back, D), P(u, 0.f, D), f * (u < 0.f ? -1.f : 1.f), shade);
    }
    if (roof) {
        // The roof leans out over the seats from the back wall, on posts at the front.
        const Vector3 b0 = P(-half, roofY, D), b1 = P(half, roofY, D);
        const Vector3 f0 = P(-half, roofY - 0.7f, 0.4f), f1 = P(half, roofY - 0.7f, 0.4f);
        Face(frame, f0, b0, b1, f1, up, roofTop);
        Face(frame, f0, b0, b1, f1, -up, shade);
        // A fascia along the roof's front edge, so the roof reads from the road, where it is seen almost edge on.
        Face(frame, f0 - up * 0.5f, f0, f1, f1 - up * 0.5f, s.facing, front);
        Bar(posts, P(0.f, back, D - 0.15f), f, {0.15f, roofY - back, s.width}, steel);
        const int spans = std::max(1, static_cast<int>(std::round(s.width / 12.f)));
        for (int k = 0; k <= spans; ++k) {
            // Stands set side by side share the post where they meet.
            if (k == spans && !rightEnd) continue;
            const float u = -half + 0.2f + (s.width - 0.4f) * static_cast<float>(k) / static_cast<float>(spans);
            Bar(posts, P(u, wall, 0.45f), f, {0.15f, roofY - 0.7f - wall, 0.15f}, steel);
        }
    } else {
        // A rail along the front.
        Bar(posts, P(0.f, wall + 0.85f, 0.1f), f, {0.06f, 0.06f, s.width}, steel);
        for (float u : {-half + 0.1f, 0.f, half - 0.1f}) Bar(posts, P(u, wall, 0.1f), f, {0.06f, 0.88f, 0.06f}, steel);
    }
}

// The ring distances and sides (+1 right) of the boards with the game's name: both sides of the start, then every
// 350 m.
std::vector<std::pair<float, float>> BoardPlaces(const TrackLayout& layout) {
    const float L = layout.Length(), startLine = layout.Pieces().front().length * 0.5f;
    std::vector<std::pair<float, float>> places = {{startLine + 25.f, 1.f}, {startLine + 70.f, -1.f}};
    for (float s = startLine + 350.f; s < startLine + L - 200.f; s += 350.f)
        places.push_back({s, static_cast<int>(s / 350.f) % 2 == 0 ? 1.f : -1.f});
    return places;
}

// How far the boards stand from the middle line, and the catch fence.
float FenceAt(const TrackDescription& desc) {
    return desc.roadWidth / 2.f + TrackBuilder::WALL_THICKNESS + 0.1f + 1.8f;
}
float BoardsAt(const TrackDescription& desc) {
    return FenceAt(desc) + 3.5f;
}

// True when p lies on the stand's footprint grown by `margin` metres all round.
bool OnStand(const StandSite& s, const Vector3& p, float margin) {
    const Vector3 up(0.f, 1.f, 0.f), out = -s.facing, f = Vector3::Cross(up, out).normalized();
    const Vector3 d(p.x - s.at.x, 0.f, p.z - s.at.z);
    const float u = Vector3::Dot(d, f), v = Vector3::Dot(d, out);
    return std::fabs(u) <= s.width / 2.f + margin && v >= -margin && v <= s.depth + margin;
}

// The ground the scenery already covers (buildings with their awnings and signs, boards, rocks), in one-metre cells:
// every triangle under "Scenery" but its trees, laid flat; only near the places asked about, so a city of towers
// costs little to map.
class Taken {
public:
    Taken(const engine::Transform* scenery, const TrackLayout& layout, std::vector<Vector3> near, float reach)
        : x0(layout.minX - MARGIN),
          z0(layout.minZ - MARGIN),
          w(static_cast<int>(layout.maxX - layout.minX + 2.f * MARGIN) + 1),
          h(static_cast<int>(layout.maxZ - layout.minZ + 2.f * MARGIN) + 1),
          cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0),
          places(std::move(near)),
          reach(reach) {
        if (scenery) Mark(*scenery);
    }
    // True when no scenery lies within a metre or so of p.
    bool Free(const Vector3& p) const {
        const int cx = static_cast<int>(std::floor(p.x - x0)), cz = static_cast<int>(std::floor(p.z - z0));
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = cx + dx, z = cz + dz;
                if (x < 0 || z < 0 || x >= w || z >= h) continue;
                if (cells[static_cast<std::size_t>(z) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)])
                    return false;
            }
        return true;
    }

private:
    static constexpr float MARGIN = 150.f;
    void Mark(const engine::Transform& t) {
        if (t.gameObject()->name == "Trees") return;
        if (auto* filter = t.gameObject()->GetComponent<engine::MeshFilter>(); filter && filter->mesh) {
            const engine::Matrix4x4 world = t.localToWorldMatrix();
            const Mesh& m = *filter->mesh;
            auto at = [&](std::uint32_t i) {
                const engine::MeshVertex& v = m.vertices[i];
                return world.MultiplyPoint3x4(Vector3(v.px, v.py, v.pz));
            };
            for (const auto& list : m.submeshes)
                for (std::size_t k = 0; k + 2 < list.size(); k += 3)
                    Fill(at(list[k]), at(list[k + 1]), at(list[k + 2]));
        }
        for (const engine::Transform* c : t.Children()) Mark(*c);
    }
    // Marks the cells under a triangle, walls (which lie flat as lines) included.
    void Fill(const Vector3& a, const Vector3& b, const Vector3& c) {
        auto flat = [](const Vector3& p, const Vector3& q) { return std::hypot(p.x - q.x, p.z - q.z); };
        // The scenery's biggest triangle (a roof) is well under 60 m across.
        if (std::none_of(places.begin(), places.end(), [&](const Vector3& p) { return flat(p, a) < reach + 60.f; }))
            return;
        const int n = std::max(1, static_cast<int>(std::ceil(std::max({flat(a, b), flat(b, c), flat(c, a)}) / 0.5f)));
        for (int i = 0; i <= n; ++i)
            for (int j = 0; i + j <= n; ++j) {
                const float fi = static_cast<float>(i) / static_cast<float>(n);
                const float fj = static_cast<float>(j) / static_cast<float>(n);
                const Vector3 p = a + (b - a) * fi + (c - a) * fj;
                const int x = static_cast<int>(std::floor(p.x - x0)), z = static_cast<int>(std::floor(p.z - z0));
                if (x < 0 || z < 0 || x >= w || z >= h) continue;
                cells[static_cast<std::size_t>(z) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = 1;
            }
    }
    float x0, z0;
    int w, h;
    std::vector<std::uint8_t> cells;
    std::vector<Vector3> places;
    float reach;
};

}  // namespace

engine::MeshVertex TrackDressing::Vertex(const Vector3& p, const Vector3& n, float u, float v, const Color& c) {
    engine::MeshVertex out;
    out.px = p.x, out.py = p.y, out.pz = p.z;
    out.nx = n.x, out.ny = n.y, out.nz = n.z;
    out.u = u, out.v = v;
    out.r = static_cast<std::uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
    out.g = static_cast<std::uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
    out.b = static_cast<std::uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
    out.a = 255;
    return out;
}

bool TrackDressing::DetailedLook() {
    // Nobody sees an unseen game: the plain look, which races the same and costs least to build.
    return engine::QualitySettings::GetQualityLevel() >= DETAILED_QUALITY && !engine::Application::isUnseen();
}

float TrackDressing::KeepOut(const TrackDescription& desc) {
    return desc.roadWidth / 2.f + TrackBuilder::WALL_THICKNESS + 1.f;
}

std::shared_ptr<engine::Material> TrackDressing::Textured(const char* shader,
                                                          const std::shared_ptr<engine::Texture>& t) {
    auto m = engine::Material::Create(shader);
    m->SetMainTexture(t);
    return m;
}

void TrackDressing::Light(GameObject& root, const TrackDescription& desc) {
    const TrackTheme& theme = desc.theme;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetParent(&root.transform(), false);
    auto* light = sun->AddComponent<engine::Light>();
    using engine::RenderSettings;
    const bool detailed = DetailedLook();
    RenderSettings::detailed = detailed;
    RenderSettings::shadowMaps = detailed;
    RenderSettings::sky = detailed;
    if (!detailed) {
        // Sunlight from the south-west, a little ambient light in the sky's colour.
        sun->transform().SetRotation(engine::Quaternion::Euler(55.f, 30.f, 0.f));
        light->intensity = 0.9f;
        const Color sky = theme.sky;
        RenderSettings::ambientLight = Color(0.3f + sky.r * 0.2f, 0.3f + sky.g * 0.2f, 0.3f + sky.b * 0.2f, 1.f);
        RenderSettings::fog = false;
        return;
    }
    sun->transform().SetRotation(engine::Quaternion::Euler(theme.sunPitch, theme.sunYaw, 0.f));
    light->color = theme.sunColour;
    light->intensity = theme.sunIntensity;
    // Shade lit by the sky: bluish by day, deep blue at night.
    const Color zen = theme.skyZenith, hor = theme.skyHorizon;
    const float amb = theme.night ? 0.6f : 0.42f;
    // Street light fills the night's shade, so the road still reads.
    const float fill = theme.night ? 0.22f : 0.08f;
    RenderSettings::ambientLight =
        Color(amb * (0.55f * hor.r + 0.45f * zen.r) + fill, amb * (0.55f * hor.g + 0.45f * zen.g) + fill * 0.95f,
              amb * (0.55f * hor.b + 0.45f * zen.b) + fill * 1.1f, 1.f);
    RenderSettings::fog = true;
    RenderSettings::fogMode = engine::FogMode::Linear;
    RenderSettings::fogColor = hor;
    RenderSettings::fogStartDistance = theme.fogEnd * 0.12f;
    RenderSettings::fogEndDistance = theme.fogEnd;
    RenderSettings::skyZenith = zen;
    RenderSettings::skyHorizon = hor;
    RenderSettings::sunGlow = theme.night ? Color(0.6f, 0.65f, 0.8f, 1.f) : theme.sunColour;
    RenderSettings::cloudCover = theme.cloudCover;
    RenderSettings::cloudTexture = assets::CloudTexture();
}

std::vector<StandSite> TrackDressing::CornerStands(const GameObject& root, const TrackDescription& desc,
                                                   const TrackLayout& layout, const std::vector<TrackPose>& samples) {
    const int wanted = desc.theme.cornerStands;
    if (wanted <= 0 || layout.Pieces().empty()) return {};
    const RoadGrid grid(samples);
    const float L = layout.Length(), startLine = layout.Pieces().front().length * 0.5f;
    // The front stays behind the fence, the chevrons and the lamp posts; nothing of it comes nearer any road.
    const float front = FenceAt(desc) + 2.4f, nearest = FenceAt(desc) + 1.6f;
    std::vector<Vector3> boards;
    for (const auto& [s, side] : BoardPlaces(layout)) {
        const TrackPose pose = layout.PoseAt(s);
        boards.push_back(pose.position + pose.right() * (side * BoardsAt(desc)));
    }

    // The sharpest corners first: that is where the braking and the overtaking are.
    struct Corner {
        float middle, length, radius;
        int turn;
    };
    std::vector<Corner> corners;
    for (std::size_t i = 0; i < layout.Pieces().size(); ++i) {
        const TrackPiece& p = layout.Pieces()[i];
        if (!p.arc) continue;
        const float middle = layout.PieceStart(static_cast<int>(i)) + p.length / 2.f;
        // The start has its own grandstand.
        if (std::fabs(std::remainder(middle - startLine, L)) < 130.f) continue;
        corners.push_back({middle, p.length, p.radius, p.turn});
    }
    std::stable_sort(corners.begin(), corners.end(),
                     [](const Corner& a, const Corner& b) { return a.radius < b.radius; });
    constexpr float TRIES[] = {0.f, -0.3f, 0.3f};  // where along a corner a stand is tried, of its length
    std::vector<Vector3> places;
    for (const Corner& c : corners)
        for (float along : TRIES) places.push_back(layout.PoseAt(c.middle + along * c.length).position);
    // A stand's footprint lies within this of the middle line where it is tried.
    const Taken taken(root.transform().Find("Scenery"), layout, std::move(places), front + 30.f);

    std::vector<StandSite> chosen;
    auto fits = [&](const StandSite& s) {
        const Vector3 up(0.f, 1.f, 0.f), out = -s.facing, f = Vector3::Cross(up, out).normalized();
        for (const StandSite& other : chosen)
            if ((other.at - s.at).magnitude() < (other.width + s.width) / 2.f + 8.f) return false;
        for (float u = -s.width / 2.f - 0.5f; u <= s.width / 2.f + 0.51f; u += 1.f)
            for (float v = -0.5f; v <= s.depth + 0.51f; v += 1.f) {
                const Vector3 p = s.at + f * u + out * v;
                if (grid.Distance(p) < nearest || !taken.Free(p)) return false;
                for (const Vector3& b : boards)
                    if (std::hypot(p.x - b.x, p.z - b.z) < 5.5f) return false;
            }
        return true;
    };
    // A covered stand, a crowd standing behind a hoarding, an open bank of seats; each tried in turn where the
    // one before does not fit.
    const StandSite kinds[3] = {{StandKind::Covered, {}, {}, 16.f, 4.6f, 4, 0.f},
                                {StandKind::Standing, {}, {}, 12.f, 2.8f, 3, 0.f},
                                {StandKind::Open, {}, {}, 12.f, 3.6f, 3, 0.f}};
    for (const Corner& c : corners) {
        if (static_cast<int>(chosen.size()) >= wanted) break;
        const float side = c.turn > 0 ? -1.f : 1.f;  // the outside of the corner
        bool placed = false;
        for (int k = 0; k < 3 && !placed; ++k) {
            StandSite site = kinds[(static_cast<int>(chosen.size()) + k) % 3];
            for (float along : TRIES) {
                const TrackPose pose = layout.PoseAt(c.middle + along * c.length);
                site.at = pose.position + pose.right() * (side * front);
                site.facing = pose.right() * -side;
                site.bend = c.middle;
                if (fits(site)) {
                    chosen.push_back(site);
                    placed = true;
                    break;
                }
            }
        }
    }
    return chosen;
}

void TrackDressing::Dress(GameObject& root, const TrackDescription& desc, const TrackLayout& layout,
                          const std::vector<TrackPose>& samples) {
    const TrackTheme& theme = desc.theme;
    Dresser d{desc, layout, RoadGrid(samples), KeepOut(desc), Dice(desc.seed * 7u + 3u)};
    const float w = desc.roadWidth;
    const float wallBack = w / 2.f + TrackBuilder::WALL_THICKNESS + 0.1f;  // where the wall's solid boxes end
    GameObject* dressing = GameObject::Create("Dressing");
    dressing->transform().SetParent(&root.transform(), false);

    auto plain = [] { return engine::Material::Create("Diffuse"); };
    Batch tyres("Tyres", plain(), RaceConst::LAYER_BILLBOARD, true);
    Batch posts("Posts", plain(), RaceConst::LAYER_BILLBOARD, true);
    auto fenceMat = Textured("Transparent/Cutout/Diffuse", assets::FenceTexture());
    fenceMat->mainTextureScale = {1.f, 1.f};
    Batch fence("Fence", fenceMat, RaceConst::LAYER_BILLBOARD, false);
    Batch stands("Grandstand", plain(), RaceConst::LAYER_BUILDING, true);
    // The crowd is cut out of its picture; it casts no shadow of its own (the roofs and decks do).
    Batch crowd("Crowd", Textured("Transparent/Cutout/Diffuse", assets::CrowdTexture()), RaceConst::LAYER_BUILDING,
                false);
    Batch signs("Signs", Textured("Diffuse", assets::SignTexture({0.08f, 0.1f, 0.2f, 1.f}, {1.f, 0.8f, 0.15f, 1.f})),
                RaceConst::LAYER_BILLBOARD, true);
    Batch chevrons("Chevrons", Textured("Diffuse", assets::ChevronTexture()), RaceConst::LAYER_BILLBOARD, true);
    auto lampMat = engine::Material::Create("Unlit/Color");
    lampMat->SetColor(theme.night ? Color(1.f, 0.9f, 0.65f, 1.f) : Color(0.85f, 0.85f, 0.8f, 1.f));
    Batch lamps("Lamps", lampMat, RaceConst::LAYER_BILLBOARD, false);
    auto haloMat = engine::Material::Create("Particles/Additive");
    haloMat->SetMainTexture(assets::GlowTexture());
    haloMat->SetColor(Color(0.5f, 0.42f, 0.28f, 0.5f));
    Batch halos("Halos", haloMat, RaceConst::LAYER_BILLBOARD, false);
    // The pools of warm light the night's lamps throw on the road and the pavement.
    auto poolMat = engine::Material::Create("Particles/Additive");
    poolMat->SetMainTexture(assets::GlowTexture());
    poolMat->SetColor(Color(0.5f, 0.38f, 0.2f, 0.55f));
    Batch pools("LampPools", poolMat, RaceConst::LAYER_BILLBOARD, false);
    Batch wood("Trunks", plain(), RaceConst::LAYER_TREE, true);
    Batch leaves("Crowns", plain(), RaceConst::LAYER_TREE, true);

    const float L = layout.Length();
    const Vector3 up(0.f, 1.f, 0.f);
    // Arcs, for kerb-side props: which ring distances turn, and which way.
    struct Bend {
        float from, to;
        int turn;
        float radius;
    };
    std::vector<Bend> bends;
    for (std::size_t i = 0; i < layout.Pieces().size(); ++i) {
        const TrackPiece& p = layout.Pieces()[i];
        if (!p.arc) continue;
        const float s0 = layout.PieceStart(static_cast<int>(i));
        bends.push_back({s0, s0 + p.length, p.turn, p.radius});
    }
    const float startLine = layout.Pieces().front().length * 0.5f;
    auto nearStart = [&](float s, float span) {
        const float dd = std::fabs(std::remainder(s - startLine, L));
        return dd < span;
    };

    // Tyre stacks on the outside of every bend, just behind the wall.
    for (const Bend& b : bends) {
        const float side = b.turn > 0 ? -1.f : 1.f;
        for (float s = b.from - 10.f; s < b.to + 10.f; s += 1.6f) {
            const TrackPose pose = layout.PoseAt(s);
            const Vector3 at = pose.position + pose.right() * (side * (wallBack + 0.45f + 0.5f));
            if (!d.Clear(at, 0.4f)) continue;
            tyres.At(at);
            for (int k = 0; k < 3; ++k) {
                const Color c = k == 1 ? Color(0.85f, 0.85f, 0.85f, 1.f) : Color(0.1f, 0.1f, 0.11f, 1.f);
                tyres.Cone(at + Vector3(0.f, 0.3f * static_cast<float>(k), 0.f), 0.38f, 0.38f, 0.29f, 8, c);
            }
        }
        // Chevron boards pointing into the bend, every 12 m along its outside.
        if (b.radius < 90.f)
            for (float s = b.from + 6.f; s < b.to; s += 12.f) {
                const TrackPose pose = layout.PoseAt(s);
                const Vector3 at = pose.position + pose.right() * (side * (wallBack + 2.6f));
                if (!d.Clear(at, 1.2f)) continue;
                chevrons.At(at);
                const Vector3 f = pose.forward();
                const Vector3 lift(0.f, 1.2f, 0.f);
                // Facing the oncoming car; the arrow points the way the road turns.
                const float u0 = b.turn > 0 ? 0.f : 1.f, u1 = 1.f - u0;
                const Vector3 a0 = at - f * 1.f + lift, a1 = at + f * 1.f + lift;
                chevrons.Quad(a0, a0 + up * 1.f, a1 + up * 1.f, a1, {1.f, 1.f, 1.f, 1.f}, u0, 0.f, u1, 1.f, true);
                posts.At(at);
                posts.Box(at, f, {0.1f, 1.2f, 0.1f}, {0.3f, 0.3f, 0.32f, 1.f});
            }
    }

    // Catch fence on both sides along the whole lap, behind the tyre stacks; posts every 4 m.
    const float fenceAt = wallBack + 1.8f;
    const float fenceH = 2.6f;
    for (float side : {-1.f, 1.f}) {
        Vector3 prev;
        bool havePrev = false;
        float u = 0.f;
        for (float s = 0.f; s <= L + 0.01f; s += 4.f) {
            const TrackPose pose = layout.PoseAt(s);
            const Vector3 at = pose.position + pose.right() * (side * fenceAt);
            const bool ok = d.Clear(at, 0.2f) && !(side < 0 && nearStart(s, 60.f));
            if (ok && havePrev) {
                const float len = (at - prev).magnitude();
                fence.At(prev);
                fence.Quad(prev, prev + up * fenceH, at + up * fenceH, at, {1.f, 1.f, 1.f, 1.f}, u, 0.f, u + len / 0.7f,
                           fenceH / 0.7f, true);
                u += len / 0.7f;
                posts.At(at);
                posts.Box(at, pose.forward(), {0.08f, fenceH + 0.1f, 0.08f}, {0.55f, 0.57f, 0.6f, 1.f});
            }
            prev = at;
            havePrev = ok;
        }
    }

    // A grandstand on the left of the start straight: covered stands side by side along the road, seven rows.
    std::vector<StandSite> startStands;
    {
        const float standBack = wallBack + 6.f, piece = 12.f;
        for (float s = startLine - 48.f; s < startLine + 48.f - 1.f; s += piece) {
            const TrackPose pose = layout.PoseAt(s + piece / 2.f);
            StandSite site{
                StandKind::Covered, pose.position - pose.right() * standBack, pose.right(), piece + 0.05f, 7.6f, 7, s};
            if (!d.Clear(site.at, 1.f) || !d.Clear(site.at - site.facing * site.depth, 1.f)) continue;
            startStands.push_back(site);
        }
        for (std::size_t i = 0; i < startStands.size(); ++i) {
            auto joins = [&](std::size_t a, std::size_t b) {
                return startStands[b].bend - startStands[a].bend < piece + 0.5f;
            };
            Stand(stands, crowd, posts, startStands[i], i == 0 || !joins(i - 1, i),
                  i + 1 == startStands.size() || !joins(i, i + 1));
        }
    }

    // Stands of spectators at the corners, where the track's look has them.
    std::vector<StandSite> allStands = CornerStands(root, desc, layout, samples);
    for (const StandSite& site : allStands) Stand(stands, crowd, posts, site);
    allStands.insert(allStands.end(), startStands.begin(), startStands.end());

    // Boards with the game's name: both sides of the start, then every 350 m, leaning toward the oncoming cars.
    {
        auto board = [&](float s, float side) {
            const TrackPose pose = layout.PoseAt(s);
            const Vector3 at = pose.position + pose.right() * (side * BoardsAt(desc));
            if (!d.Clear(at, 5.f)) return;
            const Vector3 along = (pose.forward() * 0.82f - pose.right() * (side * 0.57f)).normalized();
            const Vector3 h(0.f, 2.2f, 0.f);
            const Vector3 a = at - along * 4.5f + h, b = at + along * 4.5f + h;
            signs.At(at);
            const float u0 = side > 0 ? 1.f : 0.f;
            signs.Quad(a, a + up * 2.25f, b + up * 2.25f, b, {1.f, 1.f, 1.f, 1.f}, u0, 0.f, 1.f - u0, 1.f, true);
            for (float k : {-3.5f, 3.5f}) {
                posts.At(at);
                posts.Box(at + along * k, along, {0.2f, 2.3f, 0.2f}, {0.3f, 0.3f, 0.33f, 1.f});
            }
        };
        for (const auto& [s, side] : BoardPlaces(layout)) board(s, side);
    }

    // Lamp posts on the right every 45 m: the arm reaches over the fence toward the road.
    if (theme.lampPosts) {
        for (float s = 10.f; s < L; s += 45.f) {
            const TrackPose pose = layout.PoseAt(s);
            const Vector3 at = pose.position + pose.right() * (fenceAt + 1.2f);
            if (!d.Clear(at, 0.3f)) continue;
            const Vector3 in = -pose.right();
            const float h = 8.f;
            posts.At(at);
            posts.Cone(at, 0.14f, 0.09f, h, 6, {0.35f, 0.36f, 0.4f, 1.f});
            // The arm stays on its own side of the walls' line, so it never hangs over the road.
            const Vector3 arm = at + in * 1.2f + Vector3(0.f, h, 0.f);
            posts.Box(at + Vector3(0.f, h - 0.05f, 0.f) + in * 0.6f, in, {0.1f, 0.1f, 1.3f}, {0.35f, 0.36f, 0.4f, 1.f});
            lamps.At(arm);
            lamps.Box(arm - Vector3(0.f, 0.12f, 0.f), pose.forward(), {0.35f, 0.12f, 0.6f}, {1.f, 1.f, 1.f, 1.f});
            if (theme.night) {
                halos.At(arm);
                const Vector3 f = pose.forward(), r = pose.right();
                for (const Vector3& across : {f, r})
                    halos.Quad(arm - across * 1.6f - up * 1.6f, arm - across * 1.6f + up * 1.6f,
                               arm + across * 1.6f + up * 1.6f, arm + across * 1.6f - up * 1.6f, {1.f, 1.f, 1.f, 1.f},
                               0.f, 0.f, 1.f, 1.f, true);
                const Vector3 foot = Vector3(arm.x, pose.position.y + 0.06f, arm.z) + in * 3.f;
                pools.At(foot);
                pools.Quad(foot - f * 9.f - r * 8.f, foot + f * 9.f - r * 8.f, foot + f * 9.f + r * 8.f,
                           foot - f * 9.f + r * 8.f, {1.f, 1.f, 1.f, 1.f});
            }
        }
    }

    // Trees of the theme's kind in loose rows beyond the fences.
    {
        Color treeCol = {0.25f, 0.5f, 0.25f, 1.f};
        for (const SceneryRule& rule : theme.scenery)
            if (rule.kind == SceneryKind::Tree && !rule.colours.empty()) treeCol = rule.colours.front();
        if (theme.treeLook == TreeLook::Pine) treeCol = {0.14f, 0.36f, 0.24f, 1.f};
        if (theme.treeLook == TreeLook::Palm) treeCol = {0.28f, 0.55f, 0.22f, 1.f};
        if (theme.treeLook == TreeLook::Cactus) treeCol = {0.3f, 0.5f, 0.28f, 1.f};
        const float spacing = theme.treeLook == TreeLook::Pine ? 14.f : 26.f;
        for (float s = 5.f; s < L; s += spacing) {
            for (float side : {-1.f, 1.f}) {
                if (d.dice.Next() < 0.35f) continue;
                const float sAt = s + d.dice.Range(-4.f, 4.f);
                const TrackPose pose = layout.PoseAt(sAt);
                const float size = d.dice.Range(3.f, 5.5f);
                const Vector3 at = pose.position + pose.right() * (side * (fenceAt + 3.f + d.dice.Range(0.f, 14.f)));
                // A palm's trunk leans, carrying its fronds up to a fifth of its height (at most 12 m) further out.
                const float lean = theme.treeLook == TreeLook::Palm ? 2.6f : 0.f;
                if (!d.Clear(at, size + lean)) continue;
                if (std::any_of(allStands.begin(), allStands.end(),
                                [&](const StandSite& st) { return OnStand(st, at, size + lean); })) {
                    d.dice.Range(0.f, 1.f);  // the turn it would have had, so the trees after keep their places
                    continue;
                }
                const float height =
                    theme.treeLook == TreeLook::Cactus ? d.dice.Range(2.5f, 4.5f) : d.dice.Range(6.f, 12.f);
                Tree(wood, leaves, theme.treeLook, at, size, height, treeCol, d.dice);
            }
        }
    }

    for (Batch* b : {&tyres, &posts, &fence, &stands, &crowd, &signs, &chevrons, &lamps, &halos}) b->Finish(*dressing);
    // The lamps' light lies on the road itself, like its markings, so it is kept apart from the dressing.
    if (theme.night && theme.lampPosts) {
        GameObject* light = GameObject::Create("LampLight");
        light->transform().SetParent(&root.transform(), false);
        pools.Finish(*light);
    }
    // Trees join the scenery's tree group, where the plain look keeps its own.
    engine::Transform* scenery = root.transform().Find("Scenery");
    GameObject* trees = GameObject::Create("Trees");
    trees->layer = RaceConst::LAYER_TREE;
    trees->transform().SetParent(scenery ? scenery : &root.transform(), false);
    wood.Finish(*trees);
    leaves.Finish(*trees);

    // The far horizon: a ring of shapes well beyond the scenery, under the haze.
    GameObject* horizon = GameObject::Create("Horizon");
    horizon->transform().SetParent(&root.transform(), false);
    Batch far("Horizon", plain(), RaceConst::LAYER_BUILDING, false);
    auto farFacadeMat = Textured("Diffuse", assets::FacadeTexture(theme.night));
    if (theme.night) farFacadeMat->SetFloat("_Emission", 1.f);
    Batch farTowers("Skyline", farFacadeMat, RaceConst::LAYER_BUILDING, false);
    const Vector3 centre((layout.minX + layout.maxX) / 2.f, 0.f, (layout.minZ + layout.maxZ) / 2.f);
    const float reach = std::max(layout.maxX - layout.minX, layout.maxZ - layout.minZ) / 2.f;
    const float radius = reach + 700.f;
    const int pieces = 96;
    const Color hc = theme.horizonColour;
    for (int i = 0; i < pieces; ++i) {
        const float a0 = 2.f * PI * static_cast<float>(i) / pieces, a1 = 2.f * PI * static_cast<float>(i + 1) / pieces;
        const Vector3 d0(std::sin(a0), 0.f, std::cos(a0)), d1(std::sin(a1), 0.f, std::cos(a1));
        const Vector3 p0 = centre + d0 * radius, p1 = centre + d1 * radius;
        far.At(p0);
        auto heightAt = [&](float a, float scale) {
            return scale * (0.55f + 0.3f * std::sin(a * 3.f + static_cast<float>(desc.seed)) +
                            0.25f * std::sin(a * 7.f + 1.3f) + 0.12f * std::sin(a * 17.f));
        };
        switch (theme.horizon) {
            case HorizonLook::Hills:
            case HorizonLook::Dunes: {
                const float scale = theme.horizon == HorizonLook::Dunes ? 60.f : 110.f;
                const float h0 = heightAt(a0, scale), h1 = heightAt(a1, scale);
                far.Quad(p0 - Vector3(0, 2, 0), p0 + up * h0, p1 + up * h1, p1 - Vector3(0, 2, 0), hc, 0, 0, 1, 1,
                         true);
                break;
            }
            case HorizonLook::Mountains: {
                const float h0 = heightAt(a0, 380.f) + 60.f * std::fabs(std::sin(a0 * 23.f));
                const float h1 = heightAt(a1, 380.f) + 60.f * std::fabs(std::sin(a1 * 23.f));
                const Vector3 peak = (p0 + p1) * 0.5f + up * (std::max(h0, h1) * 1.15f) + (d0 + d1) * 40.f;
                far.Quad(p0 - Vector3(0, 2, 0), p0 + up * h0, p1 + up * h1, p1 - Vector3(0, 2, 0), hc, 0, 0, 1, 1,
                         true);
                far.Triangle(p1 + up * h1, peak, p0 + up * h0, Scale(hc, 1.05f), true);
                // Snow on the tops.
                const Vector3 s0 = p0 + up * (h0 * 0.98f) + (peak - p0 - up * h0) * 0.6f;
                const Vector3 s1 = p1 + up * (h1 * 0.98f) + (peak - p1 - up * h1) * 0.6f;
                far.Triangle(s1, peak + up * 0.5f - (d0 + d1) * 2.f, s0, {0.93f, 0.95f, 1.f, 1.f}, true);
                break;
            }
            case HorizonLook::Towers: {
                const float h0 = heightAt(a0, 60.f) + 20.f;
                far.Quad(p0 - Vector3(0, 2, 0), p0 + up * h0 * 0.6f, p1 + up * h0 * 0.6f, p1 - Vector3(0, 2, 0),
                         Scale(hc, 0.9f), 0, 0, 1, 1, true);
                for (int k = 0; k < 3; ++k) {
                    const float t = (static_cast<float>(k) + 0.5f) / 3.f;
                    const Vector3 at = p0 + (p1 - p0) * t - (d0 + d1) * 30.f * static_cast<float>(k % 2);
                    const float th = 50.f + 180.f * std::fabs(std::sin(a0 * 13.f + static_cast<float>(k) * 2.1f));
                    farTowers.At(at);
                    const Vector3 f = Vector3::Cross(up, d0).normalized();
                    farTowers.Box(at, f, {28.f, th, 28.f}, Scale(hc, 1.3f + 0.2f * static_cast<float>(k)), 7.f);
                }
                break;
            }
        }
    }
    far.Finish(*horizon);
    farTowers.Finish(*horizon);
}
