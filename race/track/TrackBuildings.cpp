/*
 * Turns building plots into houses with shop fronts, facades, roofs, signs and roof plant, merged
 * into a few meshes instead of one object a house. Each plot seeds its own random sequence, picks
 * the ground cell its geometry goes to and is split into one to three houses; every house is then
 * drawn as quads and triangles in a frame turned to the road. The cell must be chosen before any
 * shape is added. At the end each filled cell becomes one child object, and all of them share one
 * list of materials whose order matches the sub-mesh numbers.
 */
#include "race/track/TrackBuildings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "assets/TrackTextures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "race/track/TrackDressing.h"

using assets::FacadeKind;
using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector3;

namespace {

// Sub-meshes, one a material.
enum Part { OFFICE, FLATS, GLASS, TOWNHOUSE, SHOPS, PLAIN, SIGNS, PARTS };
// Side in metres of the square ground cells the meshes are cut into. Larger cells give fewer
// objects with more vertices in each.
constexpr float CELL = 90.f;
// The shop fronts fill the whole street level, so the first floor above starts at this height.
constexpr float GROUND = assets::SHOP_FRONT_HEIGHT;
constexpr float FLOOR = assets::FACADE_FLOOR_METRES;
// One facade picture covers four bays and four floors.
constexpr float FACADE_U = 4.f * assets::FACADE_BAY_METRES, FACADE_V = 4.f * FLOOR;

// A small xorshift generator, so that a plot's choices come from its seed alone. The draws are a
// sequence: adding, removing or moving one changes all that follows it in the same plot, later
// houses included, but not the next plot.
class Dice {
public:
    // Spreads neighbouring seeds far apart. The added constant also keeps seed 0 from giving state
    // 0, which the shifts and xors could never leave.
    explicit Dice(std::uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {}
    float Next() {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        // The low 24 bits fit a float exactly, so the result runs from 0 up to but not including
        // 1. Code that turns a draw into an array index relies on that open end.
        return static_cast<float>(state & 0xffffffu) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    bool Chance(float p) { return Next() < p; }

private:
    std::uint32_t state;
};

engine::MeshVertex V(const Vector3& p, const Vector3& n, float u, float v, const Color& c) {
    return TrackDressing::Vertex(p, n, u, v, c);
}

// Factors above 1 are used to vary house colours, so each channel is capped at 1; alpha is set to
// 1 whatever came in.
Color Shade(const Color& c, float f) {
    return {std::min(c.r * f, 1.f), std::min(c.g * f, 1.f), std::min(c.b * f, 1.f), 1.f};
}

// A t of 0 gives a and 1 gives b; alpha is set to 1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

// Meshes cut into ground cells, every part in its own sub-mesh.
class Cells {
public:
    // Selects the mesh that later shapes go to, making it on first use, and must run before Quad
    // or Triangle. A house is not split at a cell border: everything drawn until the next call
    // lands here.
    void At(const Vector3& p) {
        // Floor, not a plain cast, keeps cells equally wide around zero: x = -10 gives cell -1 and
        // x = 10 gives cell 0, where a cast would put both in 0.
        auto& m = cells[{static_cast<int>(std::floor(p.x / CELL)), static_cast<int>(std::floor(p.z / CELL))}];
        if (!m) {
            m = Mesh::Create("Buildings");
            m->submeshes.resize(PARTS);
        }
        // The raw pointer stays valid while the map grows, because the map's shared pointer owns
        // the mesh.
        current = m.get();
    }
    // Corners in order round the quad; uv (u0, v0) at a, (u1, v0) at b, (u1, v1) at c, (u0, v1) at d.
    void Quad(int part, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward,
              const Color& col, float u0 = 0.f, float v0 = 0.f, float u1 = 0.f, float v1 = 0.f) {
        // The normal comes from a, b and c only, so d should lie in their plane. A quad whose
        // first three corners are in line has no normal and is dropped.
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (n.sqrMagnitude() < 1e-10f) return;
        n = n.normalized();
        // `outward` need only point roughly to the visible side. If the corners run the other way,
        // both the normal and the triangle order are turned, so callers need not care about
        // winding.
        const bool flip = Vector3::Dot(n, outward) < 0.f;
        if (flip) n = -n;
        Mesh& m = *current;
        // Taken before the four vertices are added, since the indices below count from it.
        // Vertices are not shared between quads, which keeps edges hard and lets each face carry
        // its own colour.
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back(V(a, n, u0, v0, col));
        m.vertices.push_back(V(b, n, u1, v0, col));
        m.vertices.push_back(V(c, n, u1, v1, col));
        m.vertices.push_back(V(d, n, u0, v1, col));
        auto& idx = m.submeshes[static_cast<std::size_t>(part)];
        if (flip)
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        else
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Same rules as Quad for flat shapes and `outward`, but all three uvs are 0, so it suits parts
    // without a picture.
    void Triangle(int part, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward,
                  const Color& col) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (n.sqrMagnitude() < 1e-10f) return;
        n = n.normalized();
        const bool flip = Vector3::Dot(n, outward) < 0.f;
        if (flip) n = -n;
        Mesh& m = *current;
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const Vector3* p : {&a, &b, &c}) m.vertices.push_back(V(*p, n, 0.f, 0.f, col));
        auto& idx = m.submeshes[static_cast<std::size_t>(part)];
        if (flip)
            idx.insert(idx.end(), {base, base + 2, base + 1});
        else
            idx.insert(idx.end(), {base, base + 1, base + 2});
    }
    // Makes one child object for each cell that has geometry, on the parent's layer. `mats` needs
    // one entry for each Part, in the enum's order, because a sub-mesh finds its material by
    // position.
    void Finish(GameObject& parent, const std::vector<std::shared_ptr<engine::Material>>& mats) {
        int k = 0;
        for (auto& [cell, mesh] : cells) {
            if (mesh->vertices.empty()) continue;
            GameObject* go = GameObject::Create("Buildings " + std::to_string(k++));
            go->layer = parent.layer;
            go->transform().SetParent(&parent.transform(), false);
            mesh->MarkChanged();
            go->AddComponent<engine::MeshFilter>()->mesh = mesh;
            go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(mats);
        }
    }

private:
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cells;
    Mesh* current = nullptr;
};

// A building's own frame: `toRoad` across toward the road, `along` the road, centred on its footprint.
struct Frame {
    // `toRoad` and `along` must be level unit vectors at right angles, or the metres passed to P
    // would be stretched or skewed. The height of `centre` is the building's ground level.
    Vector3 centre, toRoad, along;
    float halfAcross, halfAlong;
    // Local to world: a metres toward the road, y up from the ground, b along the road. A front
    // wall is at a = halfAcross.
    Vector3 P(float a, float y, float b) const { return centre + toRoad * a + along * b + Vector3(0.f, y, 0.f); }
};

// A plain box in the frame, from a to b across, c to d along, y0 to y1 high (no bottom).
void Block(Cells& c, int part, const Frame& f, float a0, float a1, float b0, float b1, float y0, float y1,
           const Color& col) {
    // Each limit pair must be given low to high, since the outward directions below assume it. The
    // sides are darkened by fixed factors, which gives shape even where the material is unlit.
    const Vector3 up(0, 1, 0);
    c.Quad(part, f.P(a0, y1, b0), f.P(a1, y1, b0), f.P(a1, y1, b1), f.P(a0, y1, b1), up, col);
    c.Quad(part, f.P(a1, y0, b0), f.P(a1, y0, b1), f.P(a1, y1, b1), f.P(a1, y1, b0), f.toRoad, Shade(col, 0.95f));
    c.Quad(part, f.P(a0, y0, b1), f.P(a0, y0, b0), f.P(a0, y1, b0), f.P(a0, y1, b1), -f.toRoad, Shade(col, 0.8f));
    c.Quad(part, f.P(a0, y0, b1), f.P(a1, y0, b1), f.P(a1, y1, b1), f.P(a0, y1, b1), f.along, Shade(col, 0.88f));
    c.Quad(part, f.P(a1, y0, b0), f.P(a0, y0, b0), f.P(a0, y1, b0), f.P(a1, y1, b0), -f.along, Shade(col, 0.88f));
}

// One wall of the footprint between heights, textured `uMetres` by `vMetres` a picture from (u0, v0).
void Wall(Cells& c, int part, const Frame& f, int face, float inset, float y0, float y1, const Color& col,
          float uMetres, float vMetres, float u0, float v0) {
    // `inset` pulls the wall in from the footprint on every side, so the four faces still meet at
    // the corners.
    const float a = f.halfAcross - inset, b = f.halfAlong - inset;
    // Faces: 0 toward the road, 1 away, 2 ahead along the road, 3 behind; corners left to right seen from outside.
    Vector3 p0, p1, out;
    float width;
    switch (face) {
        case 0:
            p0 = f.P(a, 0, -b), p1 = f.P(a, 0, b), out = f.toRoad, width = 2 * b;
            break;
        case 1:
            p0 = f.P(-a, 0, b), p1 = f.P(-a, 0, -b), out = -f.toRoad, width = 2 * b;
            break;
        case 2:
            p0 = f.P(a, 0, b), p1 = f.P(-a, 0, b), out = f.along, width = 2 * a;
            break;
        default:
            p0 = f.P(-a, 0, -b), p1 = f.P(a, 0, -b), out = -f.along, width = 2 * a;
            break;
    }
    const Vector3 lo(0, y0, 0), hi(0, y1, 0);
    // The uvs run past 1 and count on the picture repeating. With a facade of four bays by four
    // floors, a wall eight bays wide and six floors high spans 2 pictures by 1.5.
    const float u1 = u0 + width / uMetres, v1 = v0 + (y1 - y0) / vMetres;
    // The road side is brightest and the back darkest, baked into the vertex colours.
    const float light = face == 0 ? 1.f : face == 1 ? 0.82f : 0.9f;
    c.Quad(part, p0 + lo, p1 + lo, p1 + hi, p0 + hi, out, Shade(col, light), u0, v0, u1, v1);
}

// Draws once whatever the look, then compares with running totals. A draw of 0.5 gives a townhouse
// for Harbour and Canal, an office for Night and flats for City, which leaves the switch for the
// last line.
FacadeKind KindFor(BuildingLook look, Dice& dice) {
    const float r = dice.Next();
    switch (look) {
        case BuildingLook::Harbour:
            return r < 0.55f ? FacadeKind::Townhouse : FacadeKind::Flats;
        case BuildingLook::Canal:
            return r < 0.75f ? FacadeKind::Townhouse : FacadeKind::Flats;
        case BuildingLook::Night:
            return r < 0.4f ? FacadeKind::Glass : r < 0.8f ? FacadeKind::Office : FacadeKind::Flats;
        case BuildingLook::City:
            break;
    }
    return r < 0.36f ? FacadeKind::Office : r < 0.7f ? FacadeKind::Flats : FacadeKind::Glass;
}

// Maps a facade to the sub-mesh that carries its picture; Finish's material list must keep the
// same pairing.
int PartOf(FacadeKind k) {
    switch (k) {
        case FacadeKind::Office:
            return OFFICE;
        case FacadeKind::Flats:
            return FLATS;
        case FacadeKind::Glass:
            return GLASS;
        case FacadeKind::Townhouse:
            return TOWNHOUSE;
    }
    return OFFICE;
}

const Color SIGN_COLOURS[] = {{0.95f, 0.2f, 0.25f}, {0.2f, 0.75f, 1.f},  {1.f, 0.8f, 0.15f},
                              {0.35f, 1.f, 0.5f},   {1.f, 0.35f, 0.85f}, {1.f, 0.55f, 0.1f}};
const Color AWNING_COLOURS[] = {
    {0.75f, 0.15f, 0.15f}, {0.15f, 0.35f, 0.65f}, {0.15f, 0.5f, 0.3f}, {0.85f, 0.6f, 0.15f}};

// Draws one house from the street up into the current cell. Pitched roofs and glass towers return
// early, so the roof plant and lit board at the end are for the other flat roofs only.
void Building(Cells& c, const Frame& f, float height, const Color& colour, BuildingLook look, Dice& dice) {
    const FacadeKind kind = KindFor(look, dice);
    const int part = PartOf(kind);
    // The chance is drawn only for Harbour houses that are not townhouses. Night and City never
    // get here with a pitched roof, as KindFor gives them no townhouses.
    const bool pitched = kind == FacadeKind::Townhouse || (look == BuildingLook::Harbour && dice.Chance(0.6f));
    // The height is rounded to whole floors, at least one, so that no row of windows is cut off at
    // the roof line.
    const int floors = std::max(1, static_cast<int>(std::lround((height - GROUND) / FLOOR)));
    const float top = GROUND + static_cast<float>(floors) * FLOOR;
    Color wall = colour;
    if (kind == FacadeKind::Glass) wall = Mix(colour, Color(0.8f, 0.88f, 0.95f), 0.75f);
    // Steps of a quarter picture shift the facade by whole bays and floors, so neighbours differ
    // while windows stay uncut at the wall's left edge and foot.
    const float u0 = std::floor(dice.Range(0.f, 4.f)) * 0.25f, v0 = std::floor(dice.Range(0.f, 4.f)) * 0.25f;
    const float shopU = std::floor(dice.Range(0.f, 4.f)) * 0.25f;

    // Street level: shop fronts facing the road and round the corners, plain wall behind.
    const Color stone = Mix(colour, Color(0.92f, 0.9f, 0.86f), 0.6f);
    // The shop picture is scaled to exactly the street level's height, so v runs from 0 to 1.
    // Adding a quarter for each face starts every side at a different shop front.
    for (int face = 0; face < 4; ++face) {
        if (face == 1)
            Wall(c, part, f, face, 0.f, 0.f, GROUND, wall, FACADE_U, FACADE_V, u0, v0);
        else
            Wall(c, SHOPS, f, face, 0.f, 0.f, GROUND, stone, 4.f * assets::SHOP_FRONT_METRES, GROUND,
                 shopU + 0.25f * static_cast<float>(face), 0.f);
    }
    // The floors above, and the ledge between.
    for (int face = 0; face < 4; ++face) Wall(c, part, f, face, 0.f, GROUND, top, wall, FACADE_U, FACADE_V, u0, v0);
    const Color trim = Shade(colour, 0.72f);
    const float A = f.halfAcross, B = f.halfAlong;
    // The ledge covers the seam between shop picture and facade, and juts out further toward the
    // road than on the other sides.
    Block(c, PLAIN, f, -A - 0.15f, A + 0.25f, -B - 0.15f, B + 0.15f, GROUND - 0.1f, GROUND + 0.35f, trim);

    // An awning over the shops, in one of the street's colours.
    if (look != BuildingLook::Night && dice.Chance(look == BuildingLook::City ? 0.4f : 0.75f)) {
        // The upper limit of 3.99 keeps the index within the four colours, 0 to 3.
        const Color awning = AWNING_COLOURS[static_cast<std::size_t>(dice.Range(0.f, 3.99f))];
        const float span = B - 0.6f;
        // The cloth slopes from 3.7 m at the wall to 3.1 m at 1.5 m out.
        c.Quad(PLAIN, f.P(A, 3.7f, -span), f.P(A, 3.7f, span), f.P(A + 1.5f, 3.1f, span), f.P(A + 1.5f, 3.1f, -span),
               Vector3(0, 1, 0) + f.toRoad * 0.4f, awning);
        // A quad has one normal, so the underside is a second, darker sheet a centimetre lower,
        // which keeps the two from lying in the same plane.
        c.Quad(PLAIN, f.P(A, 3.69f, -span), f.P(A, 3.69f, span), f.P(A + 1.5f, 3.09f, span),
               f.P(A + 1.5f, 3.09f, -span), Vector3(0, -1, 0), Shade(awning, 0.6f));
        c.Quad(PLAIN, f.P(A + 1.5f, 2.8f, -span), f.P(A + 1.5f, 2.8f, span), f.P(A + 1.5f, 3.1f, span),
               f.P(A + 1.5f, 3.1f, -span), f.toRoad, Shade(awning, 0.9f));
    }
    // A blade sign over the pavement.
    if (dice.Chance(look == BuildingLook::Night ? 0.8f : look == BuildingLook::Harbour ? 0.25f : 0.45f)) {
        const Color sign = SIGN_COLOURS[static_cast<std::size_t>(dice.Range(0.f, 5.99f))];
        const float b = B * dice.Range(0.2f, 0.7f) * (dice.Chance(0.5f) ? 1.f : -1.f);
        // The sign grows with the house up to a limit: four floors give 1.4 + 1.2 = 2.6 m, and
        // from seven floors on it stays at 3.4 m.
        const float y0 = GROUND + 0.8f, y1 = y0 + std::min(3.4f, 1.4f + static_cast<float>(floors) * 0.3f);
        // The bracket fills the 0.2 m between the wall and the sign.
        Block(c, PLAIN, f, A, A + 0.2f, b - 0.05f, b + 0.05f, y0 + 0.3f, y1 - 0.3f, Color(0.2f, 0.2f, 0.22f));
        Block(c, SIGNS, f, A + 0.2f, A + 1.f, b - 0.1f, b + 0.1f, y0, y1, sign);
    }

    // Balconies on the flats' street side, every other bay, on the lower floors.
    if (kind == FacadeKind::Flats || (kind == FacadeKind::Townhouse && look == BuildingLook::Harbour)) {
        // Rounded down. A front narrower than one bay gives 0, and the inner loop then does not
        // run, so the division by `bays` is not reached.
        const int bays = static_cast<int>(2.f * B / assets::FACADE_BAY_METRES);
        const int upTo = std::min(floors, 6);
        const Color slab = Shade(colour, 0.85f), rail = Color(0.16f, 0.17f, 0.2f);
        for (int fl = 0; fl < upTo; ++fl)
            for (int bay = (fl % 2); bay < bays; bay += 2) {
                // Centre of the bay, with the front shared out evenly: four bays on a 16 m front
                // are centred at -6, -2, 2 and 6. Starting at 0 or 1 by floor staggers the
                // balconies like a chessboard.
                const float b = -B + (static_cast<float>(bay) + 0.5f) * (2.f * B / static_cast<float>(bays));
                const float y = GROUND + static_cast<float>(fl) * FLOOR + 0.05f;
                Block(c, PLAIN, f, A, A + 0.9f, b - 1.2f, b + 1.2f, y, y + 0.15f, slab);
                c.Quad(PLAIN, f.P(A + 0.9f, y + 0.15f, b - 1.2f), f.P(A + 0.9f, y + 0.15f, b + 1.2f),
                       f.P(A + 0.9f, y + 1.05f, b + 1.2f), f.P(A + 0.9f, y + 1.05f, b - 1.2f), f.toRoad, rail);
            }
    }

    // The roof.
    const Color roofGrey(0.33f, 0.34f, 0.36f);
    if (pitched) {
        const bool canal = look == BuildingLook::Canal;
        const Color tiles = canal ? Color(0.24f, 0.25f, 0.3f) : Color(0.72f, 0.34f, 0.22f);
        // A canal roof rises with the width of the front, so a 6 m one gets 5.4 m. The others rise
        // with the depth and stop at 4.2 m.
        const float rise = canal ? std::max(2.f * B, 4.f) * 0.9f : std::min(A, 6.f) * 0.7f;
        const Vector3 up(0, 1, 0);
        if (canal) {
            // The gable faces the canal street: the ridge runs across, toward the road.
            const float o = 0.3f;
            // The lower edges lie `o` metres outside the walls, so the roof overhangs them.
            c.Quad(PLAIN, f.P(A + o, top, -B - o), f.P(-A - o, top, -B - o), f.P(-A - o, top + rise, 0.f),
                   f.P(A + o, top + rise, 0.f), up - f.along, tiles);
            c.Quad(PLAIN, f.P(-A - o, top, B + o), f.P(A + o, top, B + o), f.P(A + o, top + rise, 0.f),
                   f.P(-A - o, top + rise, 0.f), up + f.along, Shade(tiles, 0.85f));
            // The triangles close the wall under the roof at the front and back, in the house's
            // own colour, not the tiles'.
            for (float s : {1.f, -1.f})
                c.Triangle(PLAIN, f.P(s * A, top, -B), f.P(s * A, top, B), f.P(s * A, top + rise, 0.f), f.toRoad * s,
                           Shade(colour, s > 0 ? 1.f : 0.82f));
            // Stepped edges on the street gable.
            for (int step = 0; step < 3; ++step) {
                // Three steps climb the slope: with B = 3 and a rise of 5.4 the outer edges are at
                // 3, 2 and 1, with feet 0, 1.8 and 3.6 above the wall. Each block is 0.3 m taller
                // than its step, so it overlaps the next.
                const float t = static_cast<float>(step) / 3.f;
                const float b = B * (1.f - t), y = top + rise * t;
                for (float side : {-1.f, 1.f})
                    Block(c, PLAIN, f, A - 0.35f, A + 0.05f, side * b - (side > 0 ? 0.6f : 0.f),
                          side * b + (side > 0 ? 0.f : 0.6f), y, y + rise / 3.f + 0.3f, Shade(colour, 0.9f));
            }
        } else {
            // Eaves toward the road, the ridge along it.
            const float o = 0.5f;
            c.Quad(PLAIN, f.P(A + o, top, -B - o), f.P(A + o, top, B + o), f.P(0.f, top + rise, B + o),
                   f.P(0.f, top + rise, -B - o), up + f.toRoad, tiles);
            c.Quad(PLAIN, f.P(-A - o, top, B + o), f.P(-A - o, top, -B - o), f.P(0.f, top + rise, -B - o),
                   f.P(0.f, top + rise, B + o), up - f.toRoad, Shade(tiles, 0.8f));
            for (float s : {1.f, -1.f})
                c.Triangle(PLAIN, f.P(-A, top, s * B), f.P(A, top, s * B), f.P(0.f, top + rise, s * B), f.along * s,
                           Shade(colour, 0.9f));
        }
        return;
    }
    c.Quad(PLAIN, f.P(A, top, -B), f.P(A, top, B), f.P(-A, top, B), f.P(-A, top, -B), Vector3(0, 1, 0), roofGrey);
    // Parapet.
    const float p = 0.35f, ph = kind == FacadeKind::Glass ? 0.5f : 1.f;
    // The front and back strips run the full length and the two side strips fit between them, so
    // they do not overlap at the corners. All start 0.2 m below the roof to leave no gap.
    Block(c, PLAIN, f, A - p, A + 0.1f, -B - 0.1f, B + 0.1f, top - 0.2f, top + ph, trim);
    Block(c, PLAIN, f, -A - 0.1f, -A + p, -B - 0.1f, B + 0.1f, top - 0.2f, top + ph, trim);
    Block(c, PLAIN, f, -A + p, A - p, B - p, B + 0.1f, top - 0.2f, top + ph, trim);
    Block(c, PLAIN, f, -A + p, A - p, -B - 0.1f, -B + p, top - 0.2f, top + ph, trim);
    if (kind == FacadeKind::Glass) {
        // A setback crown and, on the taller ones, a mast.
        const float in = std::min(A, B) * 0.3f, crown = dice.Range(4.f, 8.f);
        // Taking 30% of the smaller half size off both keeps the crown's footprint positive on any
        // plot with a positive size.
        const Frame inner{f.centre, f.toRoad, f.along, A - in, B - in};
        for (int face = 0; face < 4; ++face)
            Wall(c, GLASS, inner, face, 0.f, top, top + crown, wall, FACADE_U, FACADE_V, u0, v0 + 0.5f);
        c.Quad(PLAIN, inner.P(A - in, top + crown, -(B - in)), inner.P(A - in, top + crown, B - in),
               inner.P(-(A - in), top + crown, B - in), inner.P(-(A - in), top + crown, -(B - in)), Vector3(0, 1, 0),
               roofGrey);
        // Tested against the height asked for, not the one rounded to floors.
        if (height > 30.f) Block(c, PLAIN, f, -0.25f, 0.25f, -0.25f, 0.25f, top + crown, top + crown + 9.f, trim);
        return;
    }
    // Plant on the roof: a box or two, and the flats' water tank on legs.
    const int units = 1 + static_cast<int>(dice.Range(0.f, 1.99f));
    for (int u = 0; u < units; ++u) {
        // The box grows from this corner by up to 3 m, hence the larger margin at the far end:
        // with A = 6 the corner lies between -4 and 3, and the box ends at 6 at most.
        const float a = dice.Range(-A + 2.f, A - 3.f), b = dice.Range(-B + 2.f, B - 3.f);
        Block(c, PLAIN, f, a, a + dice.Range(1.5f, 3.f), b, b + dice.Range(1.5f, 3.f), top,
              top + dice.Range(1.2f, 2.4f), Color(0.6f, 0.61f, 0.63f));
    }
    // The size test leaves room for a tank of 1.3 m radius set off the centre.
    if (kind == FacadeKind::Flats && A > 3.f && B > 3.f) {
        const float a = -A * 0.4f, b = B * 0.3f, r = 1.3f, y0 = top + 1.6f, y1 = y0 + 2.6f;
        const Color wood(0.45f, 0.32f, 0.22f);
        for (int i = 0; i < 8; ++i) {
            // Eight flat sides, each spanning 45 degrees, with a low cone on top. d0 + d1 points
            // out through the middle of a side, which is all Quad needs to face it outward.
            const float t0 = 6.2831853f * static_cast<float>(i) / 8.f,
                        t1 = 6.2831853f * static_cast<float>(i + 1) / 8.f;
            const Vector3 d0 = f.toRoad * std::cos(t0) + f.along * std::sin(t0);
            const Vector3 d1 = f.toRoad * std::cos(t1) + f.along * std::sin(t1);
            const Vector3 base = f.P(a, 0.f, b);
            // Shading follows the angle to the road: 1.0 on the side facing it, down to 0.6 on the
            // far side.
            c.Quad(PLAIN, base + d0 * r + Vector3(0, y0, 0), base + d1 * r + Vector3(0, y0, 0),
                   base + d1 * r + Vector3(0, y1, 0), base + d0 * r + Vector3(0, y1, 0), d0 + d1,
                   Shade(wood, 0.8f + 0.2f * std::cos(t0)));
            c.Triangle(PLAIN, base + d0 * r + Vector3(0, y1, 0), base + d1 * r + Vector3(0, y1, 0),
                       base + Vector3(0, y1 + 0.8f, 0), Vector3(0, 1, 0) + d0 + d1, Shade(wood, 0.7f));
        }
        for (float s : {-1.f, 1.f})
            Block(c, PLAIN, f, a + s * 0.8f - 0.1f, a + s * 0.8f + 0.1f, b - 0.1f, b + 0.1f, top, y0, wood);
    }
    // A lit board on some roofs, turned to the road.
    if ((look == BuildingLook::Night || look == BuildingLook::City) && kind == FacadeKind::Office &&
        dice.Chance(look == BuildingLook::Night ? 0.6f : 0.3f)) {
        const Color sign = SIGN_COLOURS[static_cast<std::size_t>(dice.Range(0.f, 5.99f))];
        // `w` is half the board's width: B = 8 gives 6.4, so a board 12.8 m wide and 2.88 m high,
        // on two posts 1.5 m tall.
        const float w = std::min(B * 0.8f, 7.f), y0 = top + 1.5f;
        for (float s : {-0.7f, 0.7f}) Block(c, PLAIN, f, A - 1.2f, A - 1.f, s * w - 0.1f, s * w + 0.1f, top, y0, trim);
        Block(c, SIGNS, f, A - 1.2f, A - 0.9f, -w, w, y0, y0 + std::min(w * 0.45f, 3.2f), sign);
    }
}

}  // namespace

// Draws all plots first and makes the objects last, so plots in one cell share a mesh however they
// are ordered. With no plots, no objects are added to the parent.
void TrackBuildings::Build(GameObject& parent, const std::vector<BuildingPlot>& plots, const TrackTheme& theme) {
    Cells cells;
    const BuildingLook look = theme.buildings;
    std::uint32_t n = 0;
    for (const BuildingPlot& plot : plots) {
        // Position and running number together make the seed, so inserting or reordering plots
        // changes the look of those whose number moves. The absolute values matter: converting a
        // negative float to an unsigned integer is undefined.
        Dice dice(++n * 7919u + static_cast<std::uint32_t>(std::fabs(plot.at.x) * 13.f + std::fabs(plot.at.z) * 7.f));
        cells.At(plot.at);
        // Heading is in radians: 0 makes the road run along +z with +x on its right.
        const Vector3 along(std::sin(plot.heading), 0.f, std::cos(plot.heading));
        const Vector3 right(std::cos(plot.heading), 0.f, -std::sin(plot.heading));
        // `side` should be 1 for a plot on the right of the road or -1 for the left; another size
        // would stretch the frame.
        const Vector3 toRoad = right * (-plot.side);
        // One to three neighbours share the plot, each its own height and colour.
        const float perHouse = look == BuildingLook::Canal ? 6.5f : look == BuildingLook::Harbour ? 8.f : 14.f;
        // A 20 m plot becomes three houses of about 6.7 m in Canal but a single one in City, as 20
        // / 14 rounds to 1.
        const int houses = std::clamp(static_cast<int>(std::lround(plot.along / perHouse)), 1, 3);
        const float each = plot.along / static_cast<float>(houses);
        for (int h = 0; h < houses; ++h) {
            const float b = -plot.along / 2 + each * (static_cast<float>(h) + 0.5f);
            float height = plot.height * dice.Range(0.7f, 1.25f);
            // Caps the two low-built looks after the random factor, so tall plots there end up at
            // one height.
            if (look == BuildingLook::Harbour || look == BuildingLook::Canal) height = std::min(height, 19.f);
            const float across = plot.across * (houses > 1 ? dice.Range(0.8f, 1.f) : 1.f);
            // Set back a little each, so the fronts do not line up like a wall.
            const float stepBack = dice.Range(0.f, 1.5f);
            // The shift keeps a shallower house's front on the plot's road edge, then moves it
            // back: with 12 m of plot, 10 m of house and a 1 m step, the front goes from 6 to 5 m
            // off the centre, never nearer the road. The 0.05 leaves 10 cm between neighbours, so
            // their side walls do not coincide.
            Frame f{plot.at + along * b + toRoad * ((plot.across - across) / 2 - stepBack), toRoad, along, across / 2,
                    each / 2 - 0.05f};
            const Color colour = Shade(plot.colour, dice.Range(0.85f, 1.1f));
            // At least two floors above the shops, however low the plot's height came out.
            Building(cells, f, std::max(height, GROUND + FLOOR * 2.f), colour, look, dice);
        }
    }
    const bool night = theme.night;
    auto facade = [&](FacadeKind k) {
        auto m = TrackDressing::Textured("Diffuse", assets::BuildingFacadeTexture(k, night));
        // At night the pictures are the night versions and give off their own light.
        if (night) m->SetFloat("_Emission", 1.f);
        if (k == FacadeKind::Glass && !night) m->SetFloat("_Gloss", 0.35f);
        return m;
    };
    auto shops = TrackDressing::Textured("Diffuse", assets::ShopFrontTexture(night));
    if (night) shops->SetFloat("_Emission", 1.f);
    // The order must be that of Part: four facades, shops, plain, signs. Signs switch to an unlit
    // material at night, so they keep their full colour in the dark.
    cells.Finish(parent, {facade(FacadeKind::Office), facade(FacadeKind::Flats), facade(FacadeKind::Glass),
                          facade(FacadeKind::Townhouse), shops, engine::Material::Create("Diffuse"),
                          engine::Material::Create(night ? "Unlit/Color" : "Diffuse")});
}
