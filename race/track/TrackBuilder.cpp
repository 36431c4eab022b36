#include "race/track/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assets/TrackTextures.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "race/common/RaceConst.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackBuildings.h"
#include "race/track/TrackDressing.h"
#include "race/track/TrackLayout.h"
#include "race/track/TrackMinimap.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayEditor.h"
#include "race/track/ZorSectionLine.h"
#include "race/track/ZorSectionManager.h"
#include "race/track/ZorSectionTurn.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

GameObject* Child(const std::string& name, GameObject* parent, int layer = RaceConst::LAYER_DEFAULT) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    if (parent) go->transform().SetParent(&parent->transform(), false);
    return go;
}

// A small deterministic generator for scenery, so a track looks the same every time and the game's own random
// sequence is left alone.
class Dice {
public:
    explicit Dice(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    unsigned state;
};

// Mesh building.
void Vertex(engine::Mesh& m, const Vector3& p, const Vector3& n, const Color& c, float u = 0.f, float tv = 0.f) {
    engine::MeshVertex v;
    v.u = u;
    v.v = tv;
    v.px = p.x;
    v.py = p.y;
    v.pz = p.z;
    v.nx = n.x;
    v.ny = n.y;
    v.nz = n.z;
    v.r = static_cast<std::uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
    v.g = static_cast<std::uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
    v.b = static_cast<std::uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
    v.a = 255;
    m.vertices.push_back(v);
}

std::vector<std::uint32_t>& Indices(engine::Mesh& m, int sub = 0) {
    if (static_cast<int>(m.submeshes.size()) <= sub) m.submeshes.resize(static_cast<std::size_t>(sub) + 1);
    return m.submeshes[static_cast<std::size_t>(sub)];
}

// Texture coordinates of a quad's four corners, a to d.
struct QuadUv {
    float u[4] = {0, 0, 0, 0};
    float v[4] = {0, 0, 0, 0};
};

// u0..u1 from a to d, v0..v1 from a to b: for quads laid out a (start) - b (up or along) - c - d.
QuadUv Span(float u0, float v0, float u1, float v1) {
    return {{u0, u0, u1, u1}, {v0, v1, v1, v0}};
}

// A quad a-b-c-d (counter-clockwise seen from where the normal points).
void Quad(engine::Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& col,
          const QuadUv& uv = {}, int sub = 0) {
    const Vector3 n = Vector3::Cross(b - a, d - a).normalized();
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    int k = 0;
    for (const Vector3* p : {&a, &b, &c, &d}) {
        Vertex(m, *p, n, col, uv.u[k], uv.v[k]);
        ++k;
    }
    auto& idx = Indices(m, sub);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
}

void Triangle(engine::Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Color& col,
              float uvScale = 0.f) {
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    Vertex(m, a, n, col, 0.f, 0.f);
    Vertex(m, b, n, col, 0.5f * uvScale, uvScale);
    Vertex(m, c, n, col, uvScale, 0.f);
    auto& idx = Indices(m);
    for (std::uint32_t k : {0u, 1u, 2u}) idx.push_back(base + k);
}

// A box standing on `base`, turned by `yaw` radians. With `tile` metres, its sides carry texture coordinates
// (one picture every `tile` metres) and its top goes into sub-mesh 1.
void Box(engine::Mesh& m, const Vector3& base, float yaw, const Vector3& size, const Color& col, float tile = 0.f) {
    const Vector3 f(std::sin(yaw), 0.f, std::cos(yaw));
    const Vector3 r(std::cos(yaw), 0.f, -std::sin(yaw));
    const Vector3 up(0.f, 1.f, 0.f);
    auto corner = [&](float sx, float sy, float sz) {
        return base + r * (sx * size.x / 2.f) + up * (sy * size.y) + f * (sz * size.z / 2.f);
    };
    const Color side{col.r * 0.85f, col.g * 0.85f, col.b * 0.85f, 1.f};
    // Sides run bottom-left, bottom-right, top-right, top-left.
    auto sideUv = [&](float across) {
        if (tile <= 0.f) return QuadUv{};
        const float u = std::max(1.f, std::round(across / tile)), v = std::max(1.f, std::round(size.y / tile));
        return QuadUv{{0, u, u, 0}, {0, 0, v, v}};
    };
    Quad(m, corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), col, {}, tile > 0 ? 1 : 0);
    Quad(m, corner(-1, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(-1, 1, 1), side, sideUv(size.x));      // front
    Quad(m, corner(1, 0, -1), corner(-1, 0, -1), corner(-1, 1, -1), corner(1, 1, -1), side, sideUv(size.x));  // back
    Quad(m, corner(1, 0, 1), corner(1, 0, -1), corner(1, 1, -1), corner(1, 1, 1), col, sideUv(size.z));       // right
    Quad(m, corner(-1, 0, -1), corner(-1, 0, 1), corner(-1, 1, 1), corner(-1, 1, -1), col, sideUv(size.z));   // left
}

// A four-sided pyramid (trees' crowns, rocks).
void Pyramid(engine::Mesh& m, const Vector3& base, float yaw, float size, float height, const Color& col,
             const Vector3& tipShift = {}, float uvScale = 0.f) {
    const Vector3 f(std::sin(yaw), 0.f, std::cos(yaw));
    const Vector3 r(std::cos(yaw), 0.f, -std::sin(yaw));
    const Vector3 tip = base + Vector3(0.f, height, 0.f) + tipShift;
    const Vector3 c[4] = {base + (r + f) * (size / 2.f), base + (f - r) * (size / 2.f), base - (r + f) * (size / 2.f),
                          base + (r - f) * (size / 2.f)};
    for (int i = 0; i < 4; ++i) {
        const float shade = 0.8f + 0.05f * static_cast<float>(i);
        Triangle(m, c[i], tip, c[(i + 1) % 4], {col.r * shade, col.g * shade, col.b * shade, 1.f}, uvScale);
    }
}

engine::MeshRenderer* AddRenderer(GameObject* go, std::shared_ptr<engine::Mesh> mesh,
                                  std::vector<std::shared_ptr<engine::Material>> materials = {}) {
    mesh->MarkChanged();
    if (engine::Application::isUnseen()) mesh->KeepOnlyBounds();
    go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    if (materials.empty())
        renderer->SetSharedMaterial(engine::Material::Create("Diffuse"));
    else
        renderer->SetSharedMaterials(std::move(materials));
    return renderer;
}

struct Built {
    TrackArt* art = nullptr;
    GameObject* root = nullptr;
    const TrackLayout* layout = nullptr;
    const TrackDescription* desc = nullptr;
    std::vector<TrackPose> samples;  // the middle line every few metres
};

void BuildSections(Built& b) {
    const float w = b.desc->roadWidth;
    GameObject* sections = Child("Sections", b.root);
    sections->AddComponent<ZorSectionManager>();
    const auto& pieces = b.layout->Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TrackPiece& piece = pieces[i];
        const TrackPose pose{piece.start, piece.heading};
        GameObject* go = Child(std::to_string(i), sections);
        // Near the right wall (scene order): the car reset steps half a road width left of here.
        go->transform().SetPosition(piece.start + pose.right() * (w / 2.f - TrackBuilder::ORIGIN_INSET));
        go->transform().SetRotation(Quaternion::LookRotation(pose.forward()));
        if (piece.arc) {
            go->AddComponent<ZorSectionTurn>();
            GameObject* centre = Child("Center", go);
            centre->transform().SetPosition(piece.centre);
        } else {
            go->AddComponent<ZorSectionLine>();
        }
    }
}

void BuildMarkers(Built& b) {
    const float w = b.desc->roadWidth;
    const TrackPiece& start = b.layout->Pieces().front();
    const float lineAt = start.length * 0.5f;
    const TrackPose line = b.layout->PoseAt(lineAt);
    GameObject* startPoint = Child("StartPoint", b.root);
    startPoint->transform().SetPosition(line.position);
    startPoint->transform().SetRotation(Quaternion::LookRotation(line.forward()));

    // Two staggered columns; slot 0 nearest the line. The reverse grid mirrors the normal one past the line.
    GameObject* spawn = Child("SpawnPoints", b.root);
    GameObject* normal = Child("Normal", spawn);
    GameObject* reverse = Child("Reverse", spawn);
    for (int k = 0; k < TrackBuilder::GRID_SLOTS; ++k) {
        const float back = 8.f + static_cast<float>(k / 2) * 10.f + static_cast<float>(k % 2) * 5.f;
        const float side = (k % 2 == 0 ? -1.f : 1.f) * w * 0.25f;
        const TrackPose n = b.layout->PoseAt(lineAt - back);
        Child(std::to_string(k), normal)->transform().SetPosition(n.position + n.right() * side + Vector3(0, 0.5f, 0));
        const TrackPose r = b.layout->PoseAt(lineAt + back);
        Child(std::to_string(k), reverse)->transform().SetPosition(r.position - r.right() * side + Vector3(0, 0.5f, 0));
    }

    // The road-side margin is measured from the start section's origin to this point.
    GameObject* side = Child("RoadSidePoint", b.root);
    const TrackPose s0{start.start, start.heading};
    const float toMargin = b.desc->roadSideWidth - TrackBuilder::ORIGIN_INSET;
    side->transform().SetPosition(start.start + s0.right() * (w / 2.f - TrackBuilder::ORIGIN_INSET - toMargin));
    b.art->raceWay->roadSidePoint = &side->transform();
}

void BuildRoad(Built& b) {
    const float w = b.desc->roadWidth;
    const TrackTheme& theme = b.desc->theme;
    const bool detailed = TrackDressing::DetailedLook();
    auto mesh = engine::Mesh::Create(b.desc->sceneName + " road");
    std::vector<Vector3> colliderVertices;
    std::vector<int> colliderTriangles;
    const std::size_t n = b.samples.size();
    const Color white{1.f, 1.f, 1.f, 1.f};
    float along = 0.f;  // metres from the first sample, for the asphalt picture
    for (std::size_t i = 0; i < n; ++i) {
        const TrackPose& a = b.samples[i];
        const TrackPose& c = b.samples[(i + 1) % n];
        const Vector3 al = a.position - a.right() * (w / 2.f), ar = a.position + a.right() * (w / 2.f);
        const Vector3 cl = c.position - c.right() * (w / 2.f), cr = c.position + c.right() * (w / 2.f);
        const float step = (c.position - a.position).magnitude();
        colliderVertices.push_back(al);
        colliderVertices.push_back(ar);
        const int base = static_cast<int>(2 * i), next = static_cast<int>(2 * ((i + 1) % n));
        for (int k : {base, next, next + 1, base, next + 1, base + 1}) colliderTriangles.push_back(k);
        if (detailed) {
            // The lines are in the asphalt picture; the picture repeats a whole number of times a lap.
            const float v0 = along / assets::ROAD_TILE_METRES, v1 = (along + step) / assets::ROAD_TILE_METRES;
            Quad(*mesh, al, cl, cr, ar, white, Span(0.f, v0, 1.f, v1));
            along += step;
            continue;
        }
        Quad(*mesh, al, cl, cr, ar, theme.road);
        // Edge lines and a dashed middle line, a little above the asphalt.
        const Vector3 lift(0.f, 0.02f, 0.f);
        for (float edge : {-1.f, 1.f}) {
            const Vector3 ao = a.position + a.right() * (edge * (w / 2.f - 0.4f)) + lift;
            const Vector3 co = c.position + c.right() * (edge * (w / 2.f - 0.4f)) + lift;
            Quad(*mesh, ao - a.right() * 0.15f, co - c.right() * 0.15f, co + c.right() * 0.15f, ao + a.right() * 0.15f,
                 theme.line);
        }
        if (i % 2 == 0)
            Quad(*mesh, a.position - a.right() * 0.12f + lift, c.position - c.right() * 0.12f + lift,
                 c.position + c.right() * 0.12f + lift, a.position + a.right() * 0.12f + lift, theme.line);
    }
    if (detailed) {
        // Kerbs along both edges of every bend, on the road just inside the walls.
        const float kerb = 1.1f;
        const Vector3 lift(0.f, 0.025f, 0.f);
        const auto& pieces = b.layout->Pieces();
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            if (!pieces[p].arc) continue;
            const float s0 = b.layout->PieceStart(static_cast<int>(p)) - 4.f;
            const float len = pieces[p].length + 8.f;
            const int steps = std::max(2, static_cast<int>(len / 2.f));
            for (float edge : {-1.f, 1.f})
                for (int k = 0; k < steps; ++k) {
                    const float t0 = s0 + len * static_cast<float>(k) / steps;
                    const float t1 = s0 + len * static_cast<float>(k + 1) / steps;
                    const TrackPose a = b.layout->PoseAt(t0), c = b.layout->PoseAt(t1);
                    const Vector3 ao = a.position + a.right() * (edge * (w / 2.f)) + lift;
                    const Vector3 ai = a.position + a.right() * (edge * (w / 2.f - kerb)) + lift;
                    const Vector3 co = c.position + c.right() * (edge * (w / 2.f)) + lift;
                    const Vector3 ci = c.position + c.right() * (edge * (w / 2.f - kerb)) + lift;
                    const float v0 = (t0 - s0) / 4.f, v1 = (t1 - s0) / 4.f;
                    if (edge < 0)
                        Quad(*mesh, ao, co, ci, ai, white, Span(0.f, v0, 1.f, v1), 1);
                    else
                        Quad(*mesh, ai, ci, co, ao, white, Span(0.f, v0, 1.f, v1), 1);
                }
        }
    }
    // The start line: a chequered band across the road.
    const TrackPose line = b.layout->PoseAt(b.layout->Pieces().front().length * 0.5f);
    const int squares = 16;
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < squares; ++k) {
            const float x0 = -w / 2.f + w * static_cast<float>(k) / squares, x1 = x0 + w / squares;
            const float z0 = static_cast<float>(row) - 1.f, z1 = z0 + 1.f;
            const Color col = (k + row) % 2 == 0 ? Color{0.95f, 0.95f, 0.95f, 1.f} : Color{0.05f, 0.05f, 0.05f, 1.f};
            const Vector3 o = line.position + Vector3(0.f, 0.03f, 0.f);
            Quad(*mesh, o + line.right() * x0 + line.forward() * z0, o + line.right() * x0 + line.forward() * z1,
                 o + line.right() * x1 + line.forward() * z1, o + line.right() * x1 + line.forward() * z0, col, {},
                 detailed ? 2 : 0);
        }
    GameObject* road = Child("Road", b.root, RaceConst::LAYER_ROAD);
    road->AddComponent<engine::MeshCollider>()->SetMesh(colliderVertices, colliderTriangles);
    if (!detailed) {
        AddRenderer(road, mesh);
        return;
    }
    // A whole number of pictures a lap, so the seam where the lap closes does not show.
    const float repeats = std::max(1.f, std::round(along / assets::ROAD_TILE_METRES));
    const float fit = repeats * assets::ROAD_TILE_METRES / std::max(along, 1.f);
    for (std::size_t i = 0; i < 4 * n; ++i) mesh->vertices[i].v *= fit;
    auto asphalt = TrackDressing::Textured("Diffuse", assets::AsphaltTexture(theme.road, theme.line));
    auto kerbs = TrackDressing::Textured("Diffuse", assets::KerbTexture(theme.wallStripe));
    Indices(*mesh, 2);
    AddRenderer(road, mesh, {asphalt, kerbs, engine::Material::Create("Diffuse")})->castShadows = false;
}

// How far the solid wall boxes stand behind the measured face: more than a box's ray error.
constexpr float BOX_SETBACK = 0.06f;

void BuildWalls(Built& b) {
    const float w = b.desc->roadWidth;
    const float t = TrackBuilder::WALL_THICKNESS, h = TrackBuilder::WALL_HEIGHT;
    const TrackTheme& theme = b.desc->theme;
    GameObject* walls = Child("Walls", b.root, RaceConst::LAYER_ROADSIDE);
    auto mesh = engine::Mesh::Create(b.desc->sceneName + " walls");
    // Wall corners on each side: every piece's start, along arcs every 3 degrees or less, along straights every 20 m
    // or less (the physics' ray test on a box loses precision as the box grows).
    std::vector<TrackPose> corners;
    const auto& pieces = b.layout->Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TrackPiece& piece = pieces[i];
        const int count =
            std::max(1, static_cast<int>(std::ceil(piece.arc ? piece.sweepDegrees / 3.f : piece.length / 20.f)));
        for (int k = 0; k < count; ++k)
            corners.push_back(b.layout->PoseAt(b.layout->PieceStart(static_cast<int>(i)) +
                                               piece.length * static_cast<float>(k) / static_cast<float>(count)));
    }
    // Two kinds of collider a side. The face toward the road is a triangle mesh, so the measuring rays meet it
    // exactly (a box's rounded edges shift a ray's hit by centimetres). Solid boxes stand just behind it, because a
    // car pressed into a bare face at speed would end up behind it.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    int index = 0;
    const bool detailed = TrackDressing::DetailedLook();
    float panelAt = 0.f;
    for (float side : {-1.f, 1.f}) {
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const TrackPose& a = corners[i];
            const TrackPose& c = corners[(i + 1) % corners.size()];
            const Vector3 pa = a.position + a.right() * (side * w / 2.f);
            const Vector3 pc = c.position + c.right() * (side * w / 2.f);
            const Vector3 along = pc - pa;
            const float len = along.magnitude();
            if (len < 1e-3f) continue;
            const Vector3 dir = along / len;
            Vector3 out(dir.z, 0.f, -dir.x);  // the chord's right
            if (Vector3::Dot(out, a.right() * side) < 0.f) out = -out;
            const Vector3 up(0.f, h, 0.f);

            // The face, wound to face the road.
            const int base = static_cast<int>(vertices.size());
            for (const Vector3& p : {pa, pa + up, pc + up, pc}) vertices.push_back(p);
            const bool towardRight = Vector3::Dot(Vector3::Cross(up, dir), out) > 0.f;
            static constexpr int WOUND[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
            for (int k : WOUND[towardRight ? 1 : 0]) triangles.push_back(base + k);

            GameObject* seg = Child(std::to_string(index), walls, RaceConst::LAYER_ROADSIDE);
            seg->transform().SetPosition((pa + pc) * 0.5f + out * (BOX_SETBACK + t / 2.f) + Vector3(0.f, h / 2.f, 0.f));
            seg->transform().SetRotation(Quaternion::LookRotation(dir));
            // A little longer than the chord, so neighbouring boxes leave no gap at the joints.
            seg->AddComponent<engine::BoxCollider>()->SetSize({t, h, len + 0.5f});

            const bool stripe = (index++ / 3) % 2 == 0;
            // Panels of 4 m along the face; the top takes the lip of the picture.
            const QuadUv face = detailed ? Span(panelAt / 4.f, 0.f, (panelAt + len) / 4.f, 1.f) : QuadUv{};
            const QuadUv top = detailed ? Span(panelAt / 4.f, 0.95f, (panelAt + len) / 4.f, 0.99f) : QuadUv{};
            panelAt += len;
            Quad(*mesh, pa, pa + up, pc + up, pc, stripe ? theme.wallStripe : theme.wall, face);
            Quad(*mesh, pa + up, pa + up + out * t, pc + up + out * t, pc + up, theme.wall, top);
        }
    }
    walls->AddComponent<engine::MeshCollider>()->SetMesh(vertices, triangles);
    if (detailed)
        AddRenderer(walls, mesh, {TrackDressing::Textured("Diffuse", assets::BarrierTexture())});
    else
        AddRenderer(walls, mesh);
}

// The largest ground cell, in metres (see BuildGround's sheet).
constexpr float GROUND_CELL = 100.f;

void BuildGround(Built& b) {
    const TrackLayout& l = *b.layout;
    const float margin = 400.f;
    const float sx = l.maxX - l.minX + 2.f * margin, sz = l.maxZ - l.minZ + 2.f * margin;
    GameObject* ground = Child("Ground", b.root, RaceConst::LAYER_GROUND);
    // Its top lies just under the road, so a car that leaves the road loses the road under its wheels.
    ground->transform().SetPosition({(l.minX + l.maxX) / 2.f, -0.52f, (l.minZ + l.maxZ) / 2.f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({sx, 1.f, sz});
    auto mesh = engine::Mesh::Create(b.desc->sceneName + " ground");
    const float y = 0.5f;
    const bool detailed = TrackDressing::DetailedLook();
    const float g = assets::GROUND_TILE_METRES;
    // In the picture's colours when detailed; the ground's centre is the map's middle, so coordinates follow x, z.
    const Color tint = detailed ? Color{1.f, 1.f, 1.f, 1.f} : b.desc->theme.ground;
    auto planar = [&](float x0, float z0, float x1, float z1, float tile) {
        return detailed ? Span(x0 / tile, z0 / tile, x1 / tile, z1 / tile) : QuadUv{};
    };
    // A flat sheet cut into cells of at most GROUND_CELL metres that share their corners (no cracks), each wound
    // a (-x, -z), b (-x, +z), c (+x, +z), d (+x, -z); u follows x, v follows z. The renderer works the haze out
    // at the corners of a triangle, which holds only while triangles are small beside their distance: one quad
    // the size of the map would haze the grass at the car's wheels as if it stood a kilometre away.
    auto sheet = [&](float x0, float z0, float x1, float z1, float lift, const Color& col, float tile, int sub) {
        const int nx = std::max(1, static_cast<int>(std::ceil((x1 - x0) / GROUND_CELL)));
        const int nz = std::max(1, static_cast<int>(std::ceil((z1 - z0) / GROUND_CELL)));
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (int i = 0; i <= nx; ++i)
            for (int k = 0; k <= nz; ++k) {
                const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(nx);
                const float z = z0 + (z1 - z0) * static_cast<float>(k) / static_cast<float>(nz);
                const QuadUv uv = planar(x, z, x, z, tile);
                Vertex(*mesh, {x, y + lift, z}, {0.f, 1.f, 0.f}, col, uv.u[0], uv.v[0]);
            }
        const auto at = [&](int i, int k) { return base + static_cast<std::uint32_t>(i * (nz + 1) + k); };
        auto& idx = Indices(*mesh, sub);
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k) {
                const std::uint32_t a = at(i, k), b2 = at(i, k + 1), c = at(i + 1, k + 1), d = at(i + 1, k);
                for (std::uint32_t v : {a, b2, c, a, c, d}) idx.push_back(v);
            }
    };
    // Drawn out to the horizon when detailed; the collider keeps its size.
    const float vx = detailed ? sx + 2400.f : sx, vz = detailed ? sz + 2400.f : sz;
    sheet(-vx / 2, -vz / 2, vx / 2, vz / 2, 0.f, tint, g, 0);
    if (b.desc->theme.seaSouthOf > 0.f) {
        // Local z of the shore: the ground's centre sits at the middle of the map.
        const float shore = l.minZ - b.desc->theme.seaSouthOf - (l.minZ + l.maxZ) / 2.f;
        sheet(-vx / 2, -vz / 2, vx / 2, shore, 0.01f, detailed ? Color{1.f, 1.f, 1.f, 1.f} : b.desc->theme.sea, 12.f,
              detailed ? 1 : 0);
    }
    if (!detailed) {
        AddRenderer(ground, mesh);
        return;
    }
    assets::GroundKind kind = assets::GroundKind::Grass;
    switch (b.desc->theme.groundLook) {
        case GroundLook::Grass:
            kind = assets::GroundKind::Grass;
            break;
        case GroundLook::Sand:
            kind = assets::GroundKind::Sand;
            break;
        case GroundLook::Snow:
            kind = assets::GroundKind::Snow;
            break;
        case GroundLook::Paving:
        case GroundLook::Water:
            kind = assets::GroundKind::Paving;
            break;
    }
    Indices(*mesh, 1);
    auto earth = TrackDressing::Textured("Diffuse", assets::GroundTexture(kind, b.desc->theme.ground));
    if (b.desc->theme.groundLook == GroundLook::Water) {
        // Canal water all around the walls, with the sky's sheen on it.
        earth = TrackDressing::Textured("Diffuse", assets::WaterTexture(b.desc->theme.ground));
        earth->SetFloat("_Gloss", 0.6f);
    }
    auto water = TrackDressing::Textured("Diffuse", assets::WaterTexture(b.desc->theme.sea));
    water->SetFloat("_Gloss", 0.6f);
    engine::MeshRenderer* sheetRenderer = AddRenderer(ground, mesh, {earth, water});
    sheetRenderer->castShadows = false;
    // It reaches 1200 m past the map's edges every way: the sky behind it need not be drawn.
    sheetRenderer->groundSheet = true;
}

int LayerOf(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Building:
            return RaceConst::LAYER_BUILDING;
        case SceneryKind::Tree:
            return RaceConst::LAYER_TREE;
        case SceneryKind::Rock:
            return RaceConst::LAYER_ROCK;
        case SceneryKind::Billboard:
            return RaceConst::LAYER_BILLBOARD;
        case SceneryKind::Water:
            return RaceConst::LAYER_DEFAULT;
    }
    return RaceConst::LAYER_DEFAULT;
}

const char* NameOf(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Building:
            return "Buildings";
        case SceneryKind::Tree:
            return "Trees";
        case SceneryKind::Rock:
            return "Rocks";
        case SceneryKind::Billboard:
            return "Billboards";
        case SceneryKind::Water:
            return "Water";
    }
    return "Scenery";
}

// True when a footprint of `radius` metres at p keeps clear of the road and its walls everywhere.
bool ClearOfRoad(const Built& b, const Vector3& p, float radius) {
    const float keep = b.desc->roadWidth / 2.f + TrackBuilder::WALL_THICKNESS + radius + 1.f;
    for (const TrackPose& s : b.samples) {
        const float dx = s.position.x - p.x, dz = s.position.z - p.z;
        if (dx * dx + dz * dz < keep * keep) return false;
    }
    return true;
}

void BuildScenery(Built& b) {
    const TrackDescription& d = *b.desc;
    GameObject* scenery = Child("Scenery", b.root);
    Dice dice(d.seed);
    const bool detailed = TrackDressing::DetailedLook();
    for (const SceneryRule& rule : d.theme.scenery) {
        if (rule.colours.empty() || rule.spacing <= 0.f) continue;
        // The detailed look plants its own trees of the theme's kind.
        if (detailed && rule.kind == SceneryKind::Tree) continue;
        auto mesh = engine::Mesh::Create(d.sceneName + " " + NameOf(rule.kind));
        // The detailed look builds its street buildings from the same plots (TrackBuildings).
        std::vector<BuildingPlot> plots;
        int colour = 0;
        for (float s = rule.spacing * dice.Range(0.2f, 0.8f); s < b.layout->Length(); s += rule.spacing) {
            for (float side : {-1.f, 1.f}) {
                const TrackPose pose = b.layout->PoseAt(s + dice.Range(-0.3f, 0.3f) * rule.spacing);
                const float size = dice.Range(rule.minSize, rule.maxSize);
                const float height = dice.Range(rule.minHeight, rule.maxHeight);
                const float away = d.roadWidth / 2.f + TrackBuilder::WALL_THICKNESS + rule.setback + size / 2.f +
                                   dice.Range(0.f, rule.setback);
                const Vector3 at = pose.position + pose.right() * (side * away);
                if (!ClearOfRoad(b, at, size * 0.75f)) continue;
                const Color col = rule.colours[static_cast<std::size_t>(colour++) % rule.colours.size()];
                switch (rule.kind) {
                    case SceneryKind::Building: {
                        const float along = size * dice.Range(0.8f, 1.4f);
                        if (detailed)
                            plots.push_back({at, pose.heading, size, along, height, col, side});
                        else
                            Box(*mesh, at, pose.heading, {size, height, along}, col);
                        break;
                    }
                    case SceneryKind::Tree:
                        Box(*mesh, at, pose.heading, {size * 0.15f, height * 0.3f, size * 0.15f}, {0.4f, 0.28f, 0.15f});
                        Pyramid(*mesh, at + Vector3(0.f, height * 0.25f, 0.f), pose.heading + 0.4f, size,
                                height * 0.75f, col);
                        break;
                    case SceneryKind::Rock:
                        Pyramid(*mesh, at, pose.heading + dice.Range(0.f, 1.5f), size, height, col,
                                {dice.Range(-0.3f, 0.3f) * size, 0.f, dice.Range(-0.3f, 0.3f) * size},
                                detailed ? size / 6.f : 0.f);
                        break;
                    case SceneryKind::Billboard: {
                        const Vector3 across = pose.forward();
                        for (float post : {-0.4f, 0.4f})
                            Box(*mesh, at + across * (post * size), pose.heading, {0.3f, height, 0.3f},
                                {0.3f, 0.3f, 0.3f});
                        Box(*mesh, at + Vector3(0.f, height, 0.f), pose.heading + 1.5707964f, {size, size * 0.4f, 0.4f},
                            col);
                        break;
                    }
                    case SceneryKind::Water:
                        Quad(*mesh, at + Vector3(-size, 0.01f, -size), at + Vector3(-size, 0.01f, size),
                             at + Vector3(size, 0.01f, size), at + Vector3(size, 0.01f, -size), col);
                        break;
                }
            }
        }
        if (!plots.empty()) {
            TrackBuildings::Build(*Child(NameOf(rule.kind), scenery, LayerOf(rule.kind)), plots, d.theme);
            continue;
        }
        if (mesh->vertices.empty()) continue;
        GameObject* group = Child(NameOf(rule.kind), scenery, LayerOf(rule.kind));
        if (!detailed) {
            AddRenderer(group, mesh);
            continue;
        }
        std::vector<std::shared_ptr<engine::Material>> mats;
        switch (rule.kind) {
            case SceneryKind::Building: {
                auto facade = TrackDressing::Textured("Diffuse", assets::FacadeTexture(d.theme.night));
                if (d.theme.night) facade->SetFloat("_Emission", 1.f);
                Indices(*mesh, 1);
                mats = {facade, engine::Material::Create("Diffuse")};
                break;
            }
            case SceneryKind::Rock:
                mats = {TrackDressing::Textured("Diffuse", assets::RockTexture())};
                break;
            case SceneryKind::Billboard:
                // Boards glow at night.
                mats = {engine::Material::Create(d.theme.night ? "Unlit/Color" : "Diffuse")};
                break;
            default:
                mats = {engine::Material::Create("Diffuse")};
                break;
        }
        AddRenderer(group, mesh, std::move(mats));
    }
}

}  // namespace

TrackArt* TrackBuilder::Build(const TrackDescription& desc, const std::function<void(float)>& progress) {
    // Each step's rough share of a track's build (the ground and the dressing paint their pictures on first use).
    const auto done = [&progress](float share) {
        if (progress) progress(share);
    };
    std::string error;
    auto layout = TrackLayout::Make(desc, &error);
    if (!layout) {
        engine::Log("TrackBuilder: " + error);
        return nullptr;
    }
    GameObject* root = GameObject::Create("RaceWay");
    auto* raceWay = root->AddComponent<ZorRaceWay>();
    auto* art = root->AddComponent<TrackArt>();
    art->description = desc;
    art->layout = std::move(layout);
    art->raceWay = raceWay;

    Built b;
    b.art = art;
    b.root = root;
    b.layout = &*art->layout;
    b.desc = &art->description;
    b.samples = b.layout->Sample(4.f);

    BuildSections(b);
    BuildMarkers(b);
    done(0.05f);
    BuildRoad(b);
    done(0.15f);
    BuildWalls(b);
    done(0.25f);
    BuildGround(b);
    done(0.45f);
    BuildScenery(b);
    done(0.55f);
    if (TrackDressing::DetailedLook()) TrackDressing::Dress(*root, desc, *b.layout, b.samples);
    done(0.75f);
    TrackDressing::Light(*root, desc);
    done(0.95f);
    TrackMinimap::Paint(*art);
    // Last, so it wakes after every collider above.
    Child("Measure", root)->AddComponent<ZorRaceWayEditor>();
    done(1.f);
    return art;
}

bool TrackBuilder::Measure(TrackArt& art) {
    if (art.measured || !art.raceWay) return art.measured;
    if (!engine::Physics::installed()) {
        engine::Log("TrackBuilder: no physics world, so " + art.description.sceneName + " cannot be measured");
        return false;
    }
    engine::Physics::SyncTransforms();
    art.measured = art.raceWay->Editor_InitializeFromInspector();
    if (!art.measured) engine::Log("TrackBuilder: measuring " + art.description.sceneName + " failed");
    return art.measured;
}

bool ZorRaceWayEditor::Editor_InitializeFromInspector() {
    auto* art = gameObject()->GetComponentInParent<TrackArt>();
    return art && TrackBuilder::Measure(*art);
}
