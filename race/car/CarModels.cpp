#include "race/car/CarModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "assets/CarLivery.h"
#include "assets/MeshBuilder.h"
#include "assets/TrackTextures.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "race/car/CarFacotry.h"
#include "race/common/RaceConst.h"

using engine::GameObject;
using engine::Mesh;
using engine::MeshVertex;
using engine::Vector3;

namespace {

// alias, length, width, belt, noseDrop, tailDrop, cabinLen, cabinH, cabinOff, screen, rear, spoiler, wheelR, wheelW,
// wheelbase, clearance, lamps, flare, scoop
constexpr std::array<CarModelShape, 16> kShapes{{
    {"V01", 3.8f, 1.70f, 0.86f, 0.14f, 0.10f, 2.10f, 0.58f, -0.25f, 0.30f, 0.22f, 0.00f, 0.31f, 0.20f, 0.64f, 0.16f, 0,
     0.03f, false},
    {"V02", 4.2f, 1.76f, 0.84f, 0.16f, 0.06f, 2.00f, 0.55f, -0.10f, 0.32f, 0.30f, 0.00f, 0.32f, 0.21f, 0.62f, 0.16f, 0,
     0.03f, false},
    {"V03", 3.9f, 1.74f, 0.92f, 0.16f, 0.04f, 2.40f, 0.56f, -0.35f, 0.28f, 0.10f, 0.10f, 0.33f, 0.21f, 0.66f, 0.18f, 1,
     0.05f, false},
    {"V04", 4.4f, 1.84f, 0.80f, 0.18f, 0.08f, 1.90f, 0.48f, -0.30f, 0.38f, 0.40f, 0.14f, 0.34f, 0.23f, 0.62f, 0.14f, 1,
     0.04f, false},
    {"V05", 4.7f, 1.90f, 0.86f, 0.10f, 0.06f, 1.90f, 0.46f, -0.45f, 0.34f, 0.36f, 0.10f, 0.36f, 0.25f, 0.60f, 0.15f, 1,
     0.04f, false},
    {"V06", 4.5f, 1.86f, 1.00f, 0.18f, 0.06f, 2.60f, 0.62f, -0.30f, 0.30f, 0.12f, 0.00f, 0.38f, 0.24f, 0.64f, 0.24f, 0,
     0.07f, false},
    {"V07", 4.5f, 1.88f, 0.76f, 0.20f, 0.10f, 1.80f, 0.44f, -0.35f, 0.42f, 0.44f, 0.00f, 0.35f, 0.24f, 0.60f, 0.13f, 1,
     0.05f, false},
    {"V08", 4.4f, 1.90f, 0.74f, 0.22f, 0.06f, 1.70f, 0.42f, -0.25f, 0.44f, 0.46f, 0.22f, 0.35f, 0.25f, 0.62f, 0.12f, 0,
     0.07f, true},
    {"V09", 4.6f, 1.92f, 0.78f, 0.16f, 0.12f, 1.90f, 0.45f, -0.40f, 0.40f, 0.50f, 0.00f, 0.36f, 0.25f, 0.61f, 0.13f, 1,
     0.05f, false},
    {"V10", 4.3f, 1.86f, 0.72f, 0.24f, 0.04f, 1.60f, 0.42f, -0.15f, 0.46f, 0.40f, 0.30f, 0.34f, 0.26f, 0.63f, 0.12f, 2,
     0.07f, true},
    {"V11", 4.8f, 1.94f, 0.80f, 0.14f, 0.08f, 2.00f, 0.44f, -0.55f, 0.40f, 0.42f, 0.12f, 0.37f, 0.26f, 0.60f, 0.13f, 1,
     0.06f, false},
    {"V12", 4.6f, 2.00f, 0.66f, 0.22f, 0.06f, 1.60f, 0.40f, 0.05f, 0.50f, 0.44f, 0.34f, 0.36f, 0.28f, 0.60f, 0.11f, 2,
     0.08f, false},
    {"V13", 4.7f, 2.02f, 0.64f, 0.24f, 0.04f, 1.50f, 0.38f, 0.10f, 0.52f, 0.40f, 0.00f, 0.37f, 0.29f, 0.58f, 0.10f, 2,
     0.09f, false},
    {"V14", 4.5f, 2.04f, 0.62f, 0.26f, 0.02f, 1.45f, 0.38f, 0.00f, 0.50f, 0.46f, 0.40f, 0.36f, 0.30f, 0.59f, 0.10f, 2,
     0.09f, false},
    {"V15", 4.9f, 2.06f, 0.66f, 0.20f, 0.08f, 1.70f, 0.40f, -0.10f, 0.48f, 0.48f, 0.26f, 0.38f, 0.30f, 0.57f, 0.10f, 1,
     0.08f, false},
    {"V16", 4.8f, 2.10f, 0.60f, 0.28f, 0.03f, 1.40f, 0.36f, 0.15f, 0.54f, 0.42f, 0.46f, 0.38f, 0.31f, 0.58f, 0.09f, 2,
     0.10f, false},
}};

// Sub-meshes of the body, one a material.
enum BodyPart { PAINT = 0, TRIM = 1, GLASS = 2, HEAD_LAMP = 3, TAIL_LAMP = 4, LIVERY = 5, NUMBER = 6 };

std::uint32_t Push(Mesh& m, const Vector3& p, const Vector3& n, float u = 0.f, float v = 0.f) {
    MeshVertex vx;
    vx.px = p.x, vx.py = p.y, vx.pz = p.z;
    vx.nx = n.x, vx.ny = n.y, vx.nz = n.z;
    vx.u = u, vx.v = v;
    m.vertices.push_back(vx);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

std::vector<std::uint32_t>& Sub(Mesh& m, int sub) {
    if (static_cast<int>(m.submeshes.size()) <= sub) m.submeshes.resize(static_cast<std::size_t>(sub) + 1);
    return m.submeshes[static_cast<std::size_t>(sub)];
}

// Two triangles over four shared vertices, wound so that (b - a) x (c - a) points along `outward` (our front
// faces; see Mesh::RecalculateNormals).
void Cell(Mesh& m, int sub, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
          const Vector3& outward) {
    auto pos = [&m](std::uint32_t i) {
        const MeshVertex& v = m.vertices[i];
        return Vector3(v.px, v.py, v.pz);
    };
    Vector3 n = Vector3::Cross(pos(b) - pos(a), pos(c) - pos(a));
    if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(pos(c) - pos(a), pos(d) - pos(a));
    auto& idx = Sub(m, sub);
    if (Vector3::Dot(n, outward) >= 0.f)
        idx.insert(idx.end(), {a, b, c, a, c, d});
    else
        idx.insert(idx.end(), {a, c, b, a, d, c});
}

// One flat quad; `outward` picks its winding and is its normal's side.
void Quad(Mesh& m, int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(c - a, d - a);
    if (n.sqrMagnitude() < 1e-12f) return;
    n = n.normalized();
    if (Vector3::Dot(n, outward) < 0.f) n = -n;
    Cell(m, sub, Push(m, a, n), Push(m, b, n), Push(m, c, n), Push(m, d, n), n);
}

void Tri(Mesh& m, int sub, const Vector3& a, Vector3 b, Vector3 c, const Vector3& outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.sqrMagnitude() < 1e-12f) return;
    if (Vector3::Dot(n, outward) < 0.f) std::swap(b, c), n = -n;
    n = n.normalized();
    const std::uint32_t i = Push(m, a, n), j = Push(m, b, n), k = Push(m, c, n);
    Sub(m, sub).insert(Sub(m, sub).end(), {i, j, k});
}

void Box(Mesh& m, int sub, Vector3 lo, Vector3 hi) {
    const Vector3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Quad(m, sub, p[0], p[3], p[2], p[1], Vector3(0, 0, -1));
    Quad(m, sub, p[4], p[5], p[6], p[7], Vector3(0, 0, 1));
    Quad(m, sub, p[0], p[4], p[7], p[3], Vector3(-1, 0, 0));
    Quad(m, sub, p[1], p[2], p[6], p[5], Vector3(1, 0, 0));
    Quad(m, sub, p[3], p[7], p[6], p[2], Vector3(0, 1, 0));
    Quad(m, sub, p[0], p[1], p[5], p[4], Vector3(0, -1, 0));
}

float Smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3.f - 2.f * x);
}

// The body as a surface: cross-sections along the car (z, tail to nose), each a loop of 13 points from the left
// sill (k = 0) over the top (k = 6, the centre line) to the right sill (k = 12). Heights and widths are smooth
// functions of z, so stripes, lamps and badges can be laid exactly on the paint.
class BodySurface {
public:
    static constexpr int LOOP = 13;

    explicit BodySurface(const CarModelShape& shape) : s(shape) {
        hl = s.length / 2, hw = s.width / 2;
        axle = s.length * s.wheelbase / 2;
        wheelY = s.wheelRadius;
        archR = s.wheelRadius * 1.14f + 0.03f;
        // The tyres must stay under the wings, whatever the table says of the belt.
        belt = std::max(s.beltHeight, s.wheelRadius * 1.75f + 0.06f);
        c0 = s.cabinOffset - s.cabinLength / 2, c1 = s.cabinOffset + s.cabinLength / 2;
        // However raked the screens, a third of the cabin stays roof.
        const float screens = std::max(1.f, (s.rearScreen + s.windscreen) / 0.66f);
        r0 = c0 + s.cabinLength * s.rearScreen / screens, r1 = c1 - s.cabinLength * s.windscreen / screens;
        roof = belt + s.cabinHeight;
    }

    const CarModelShape& s;
    float hl, hw, axle, wheelY, archR, belt, c0, c1, r0, r1, roof;

    // 1 along the middle of the car, falling to 0 at the bumpers: rounds the ends in plan and in side view.
    float Inset(float z) const { return std::clamp((hl - std::abs(z)) / 0.6f, 0.f, 1.f); }
    float Centre(float z) const {
        float y = belt;
        if (z > c1) {
            const float f = (z - c1) / std::max(hl - c1, 0.2f);
            y -= s.noseDrop * f * (0.35f + 0.65f * f);
        } else if (z < c0) {
            const float f = (c0 - z) / std::max(c0 + hl, 0.2f);
            y -= s.tailDrop * f * f;
        }
        const float e = 1.f - Inset(z);
        return y - e * e * 0.05f;
    }
    // How much a wing swells over its wheel, 0..1.
    float Swell(float z) const {
        float w = 0.f;
        for (float a : {axle, -axle}) {
            const float d = std::abs(z - a) / (archR * 1.8f);
            if (d < 1.f) w = std::max(w, 1.f - Smooth(d));
        }
        return w;
    }
    float Wing(float z) const {
        float y = 0.f;
        for (float a : {axle, -axle}) {
            const float d = (z - a) / (archR * 1.8f);
            if (std::abs(d) < 1.f) y = std::max(y, wheelY + (archR + 0.05f) * std::sqrt(1.f - d * d));
        }
        return y;
    }
    float Shoulder(float z) const { return std::max(Centre(z) - 0.03f, Wing(z)); }
    float Bottom(float z) const {
        const float e = 1.f - Inset(z);
        float y = s.clearance + e * e * 0.06f;
        for (float a : {axle, -axle}) {
            const float d = z - a;
            if (std::abs(d) < archR) y = std::max(y, wheelY + std::sqrt(archR * archR - d * d));
        }
        return std::min(y, Shoulder(z) - 0.1f);
    }
    // The floor between the wheel wells: the sills' height without the arches.
    float FloorY(float z) const {
        const float e = 1.f - Inset(z);
        return std::min(s.clearance + e * e * 0.06f, Bottom(z));
    }
    float HalfWidth(float z) const { return hw * (0.86f + 0.14f * std::sqrt(Inset(z))) + s.flare * Swell(z); }

    std::array<Vector3, LOOP> Section(float z) const {
        const float b = Bottom(z), sh = Shoulder(z), c = Centre(z), w = HalfWidth(z);
        const float rr = std::clamp((sh - b) * 0.3f, 0.03f, 0.09f);
        const std::array<std::pair<float, float>, 7> half{{{w * 0.92f, b},
                                                           {w, b + 0.35f * (sh - b)},
                                                           {w * 0.99f, sh - rr},
                                                           {w - rr * 0.35f, sh - rr * 0.3f},
                                                           {w - rr, sh},
                                                           {w * 0.55f, 0.3f * sh + 0.7f * c},
                                                           {0.f, c + 0.015f}}};
        std::array<Vector3, LOOP> out;
        for (int k = 0; k < LOOP; ++k) {
            const bool left = k <= 6;
            const auto& [x, y] = half[static_cast<std::size_t>(left ? k : 12 - k)];
            out[static_cast<std::size_t>(k)] = Vector3(left ? -x : x, y, z);
        }
        return out;
    }
    // The height of the body's top at z, |x| across from the centre line.
    float TopAt(float z, float x) const {
        const auto sec = Section(std::clamp(z, -hl, hl));
        x = std::abs(x);
        for (std::size_t k = 6; k > 2; --k) {
            const Vector3& in = sec[k];
            const Vector3& out = sec[k - 1];
            if (x <= -out.x) {
                const float f = (x + in.x) / std::max(in.x - out.x, 1e-4f);
                return in.y + (out.y - in.y) * f;
            }
        }
        return sec[2].y;
    }
    Vector3 At(float z, float k) const {
        z = std::clamp(z, -hl, hl);
        k = std::clamp(k, 0.f, 12.f);
        const auto sec = Section(z);
        const int i = std::min(static_cast<int>(k), 11);
        const float f = k - static_cast<float>(i);
        return sec[static_cast<std::size_t>(i)] * (1.f - f) + sec[static_cast<std::size_t>(i) + 1] * f;
    }
    Vector3 Normal(float z, float k) const {
        const float e = 0.02f;
        const Vector3 dk = At(z, k + e) - At(z, k - e);
        const Vector3 dz = At(z + e, k) - At(z - e, k);
        Vector3 n = Vector3::Cross(dk, dz);
        if (n.sqrMagnitude() < 1e-12f) n = Vector3(0, 1, 0);
        n = n.normalized();
        const Vector3 p = At(z, k);
        const Vector3 hint = p - Vector3(0.f, (FloorY(z) + Centre(z)) / 2, std::clamp(z, -hl + 0.8f, hl - 0.8f));
        return Vector3::Dot(n, hint) < 0.f ? -n : n;
    }
    // The stations the body is lofted through: about every `step` metres (the software renderer pays for every
    // vertex), with the arches' edges and middles (and their quarters when `fineArches`) and the cabin's ends.
    std::vector<float> Stations(float step, bool fineArches) const {
        std::vector<float> z;
        const int n = static_cast<int>(std::ceil(s.length / step));
        for (int i = 0; i <= n; ++i) z.push_back(-hl + s.length * static_cast<float>(i) / static_cast<float>(n));
        for (float a : {axle, -axle})
            for (float d : {-archR, -archR * 0.5f, 0.f, archR * 0.5f, archR})
                if (fineArches || std::abs(d) != archR * 0.5f) z.push_back(a + d);
        z.push_back(c0), z.push_back(c1);
        std::sort(z.begin(), z.end());
        std::vector<float> kept;
        for (float v : z)
            if (v >= -hl && v <= hl && (kept.empty() || v - kept.back() > 0.02f)) kept.push_back(v);
        if (kept.back() < hl) kept.back() = hl;
        return kept;
    }
};

// A patch of the body's own surface, lifted a little off it (stripes, badges, lamps), with texture coordinates
// across `uv`: along z in u when `uAlongZ` (door bands, boards; mirrored with `flipU`), else across k in u.
void Patch(Mesh& m, int sub, const BodySurface& body, float z0, float z1, float k0, float k1, float lift,
           const assets::LiveryRect& uv = {0, 0, 1, 1}, bool uAlongZ = false, bool flipU = false, float step = 0.2f) {
    const int nz = std::max(1, static_cast<int>(std::ceil((z1 - z0) / step)));
    // Across the loop the shell is flat between whole k, so the patch bends there only.
    std::vector<float> ks{k0};
    const float lo = std::min(k0, k1), hi = std::max(k0, k1);
    for (float k = std::floor(lo) + 1.f; k < hi - 0.05f; k += 1.f)
        if (k > lo + 0.05f) ks.push_back(k);
    if (k1 < k0) std::sort(ks.begin() + 1, ks.end(), std::greater<>());
    ks.push_back(k1);
    const int nk = static_cast<int>(ks.size()) - 1;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i <= nz; ++i)
        for (int j = 0; j <= nk; ++j) {
            const float fz = static_cast<float>(i) / static_cast<float>(nz);
            const float k = ks[static_cast<std::size_t>(j)];
            const float fk = (k - k0) / (k1 - k0);
            const float z = z0 + (z1 - z0) * fz;
            const Vector3 n = body.Normal(z, k);
            float fu = uAlongZ ? fz : fk;
            if (flipU) fu = 1.f - fu;
            const float fv = uAlongZ ? fk : fz;
            Push(m, body.At(z, k) + n * lift, n, uv.u0 + (uv.u1 - uv.u0) * fu, uv.v0 + (uv.v1 - uv.v0) * fv);
        }
    const auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(i * (nk + 1) + j); };
    for (int i = 0; i < nz; ++i)
        for (int j = 0; j < nk; ++j) {
            const MeshVertex& v = m.vertices[at(i, j)];
            Cell(m, sub, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), Vector3(v.nx, v.ny, v.nz));
        }
}

// A flat textured quad (the number plate's badge, the roof stripe): corners a, b, c, d with u across a-b.
void Decal(Mesh& m, int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const assets::LiveryRect& uv,
           const Vector3& outward) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    if (Vector3::Dot(n, outward) < 0.f) n = -n;
    Cell(m, sub, Push(m, a, n, uv.u0, uv.v0), Push(m, b, n, uv.u1, uv.v0), Push(m, c, n, uv.u1, uv.v1),
         Push(m, d, n, uv.u0, uv.v1), n);
}

// The k of a left-side loop index on the given side (-1 left, +1 right).
float Side(float k, float side) {
    return side < 0.f ? k : 12.f - k;
}

// The body in its seven parts. The far body (for cameras beyond FAR_DISTANCE) has the same parts over a coarser
// loft, a plain floor, and none of the small things a few pixels across there (shut lines, sills, slats, lamp
// surrounds, pipes, the mirrors' stalks and glass).
std::shared_ptr<Mesh> BuildBody(const CarModelShape& s, int number, bool far) {
    auto m = Mesh::Create(far ? "BodyFar" : "Body");
    m->submeshes.resize(7);
    const BodySurface body(s);
    const float hl = body.hl;
    const float patchStep = far ? 0.5f : 0.25f;

    // The painted shell, smooth all round, and its underside in trim. Far off, the shoulders' rounding goes.
    const std::vector<float> stations = body.Stations(far ? 0.5f : 0.18f, !far);
    std::vector<int> loop;
    for (int k = 0; k < BodySurface::LOOP; ++k)
        if (!far || (k != 3 && k != 9)) loop.push_back(k);
    const auto first = static_cast<std::uint32_t>(m->vertices.size());
    for (float z : stations) {
        const auto sec = body.Section(z);
        for (int k : loop) Push(*m, sec[static_cast<std::size_t>(k)], body.Normal(z, static_cast<float>(k)));
    }
    const auto v = [&](std::size_t i, std::size_t k) {
        return first + static_cast<std::uint32_t>(i * loop.size() + k);
    };
    for (std::size_t i = 0; i + 1 < stations.size(); ++i)
        for (std::size_t k = 0; k + 1 < loop.size(); ++k) {
            const MeshVertex& a = m->vertices[v(i, k)];
            Cell(*m, PAINT, v(i, k), v(i, k + 1), v(i + 1, k + 1), v(i + 1, k), Vector3(a.nx, a.ny, a.nz));
        }
    // Underneath, the floor stays low while the sills lift over the wheels: each arch's well has an inner wall
    // just inside its tyre, dark behind the wheel.
    const float well = s.wheelWidth + 0.05f;
    const auto under = [&](float z) {
        const auto sec = body.Section(z);
        const float floorY = body.FloorY(z), inner = body.HalfWidth(z) - well;
        return std::array<Vector3, 6>{sec[0],
                                      Vector3(-inner, sec[0].y, z),
                                      Vector3(-inner, floorY, z),
                                      Vector3(inner, floorY, z),
                                      Vector3(inner, sec[12].y, z),
                                      sec[12]};
    };
    // Seen from above, the floor shows only inside the arches: its own, coarser stations keep the arches' quarters.
    const std::vector<float> floorStations = body.Stations(0.42f, !far);
    for (std::size_t i = 0; i + 1 < floorStations.size(); ++i) {
        const auto a = under(floorStations[i]), b = under(floorStations[i + 1]);
        if (far) {
            Quad(*m, TRIM, a[0], a[5], b[5], b[0], Vector3(0, -1, 0));
            continue;
        }
        const Vector3 out[5] = {{0, -1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, -1, 0}};
        for (std::size_t k = 0; k < 5; ++k) Quad(*m, TRIM, a[k], a[k + 1], b[k + 1], b[k], out[k]);
    }
    // Nose and tail faces.
    for (float end : {-hl, hl}) {
        const auto sec = body.Section(end);
        const Vector3 out(0, 0, end > 0 ? 1.f : -1.f);
        const Vector3 mid(0.f, (body.Bottom(end) + body.Centre(end)) / 2, end);
        for (std::size_t k = 0; k < sec.size(); ++k) Tri(*m, PAINT, mid, sec[k], sec[(k + 1) % sec.size()], out);
    }

    // The glasshouse: a painted cabin standing on the belt, its screens and side windows glass set in it. The
    // screens keep painted pillars at both sides and a scuttle at the foot, the side windows a frame all round
    // and a B pillar between them; mirrors stand on the doors at the A pillars' feet.
    {
        const float mid = (body.c0 + body.c1) / 2;
        float wb = body.hw * 0.86f;
        for (float z : {body.c0, mid, body.c1}) wb = std::min(wb, body.HalfWidth(z) - 0.1f);
        const float wt = wb - 0.09f - s.cabinHeight * 0.22f;
        // The sides' foot, low enough to stand on the body all along the cabin.
        float base = body.roof;
        for (int i = 0; i <= 6; ++i) base = std::min(base, body.TopAt(body.c0 + (body.c1 - body.c0) * i / 6.f, wb));
        base -= 0.012f;
        const float rr = 0.06f, edge = body.roof - rr;
        // Side rows: the door's sill, the windows, the roof rail; screen rows: scuttle, glass, header.
        const float tall = edge - base;
        const float sill = std::clamp((body.TopAt(mid, wb) + 0.035f - base) / tall, 0.08f, 0.35f);
        const std::array<float, 4> sideRows{0.f, sill, 1.f - 0.04f / tall, 1.f};
        const std::array<float, 4> screenRows{0.f, 0.1f, 0.95f, 1.f};
        // A point on the left or right side at height v (0 foot, 1 roof edge).
        const auto sidePoint = [&](float side, float z, float v) {
            return Vector3(side * (wb + (wt - wb) * v), base + tall * v, z);
        };
        // Where the screens meet the sides, along z at height v.
        const auto frontLine = [&](float v) { return body.c1 + (body.r1 - body.c1) * v; };
        const auto rearLine = [&](float v) { return body.c0 + (body.r0 - body.c0) * v; };
        const float slantF = std::hypot(body.c1 - body.r1, tall), slantR = std::hypot(body.r0 - body.c0, tall);
        // Pillars of a set width across, whatever the screens' rake.
        const float pillarA = 0.075f * slantF / tall, pillarC = (s.rearScreen < 0.2f ? 0.1f : 0.16f) * slantR / tall;
        const float zB = body.r0 + (body.r1 - body.r0) * 0.52f, halfB = 0.035f;
        for (float side : {-1.f, 1.f}) {
            // Columns along the side: C pillar, rear window, B pillar, front window, A pillar.
            const auto cols = [&](float v) {
                const float zr = rearLine(v), zf = frontLine(v);
                return std::array<float, 6>{zr,         std::min(zr + pillarC, zB - halfB - 0.02f), zB - halfB,
                                            zB + halfB, std::max(zf - pillarA, zB + halfB + 0.02f), zf};
            };
            for (std::size_t row = 0; row < 3; ++row) {
                const float va = sideRows[row], vb = sideRows[row + 1];
                const auto a = cols(va), b = cols(vb);
                for (std::size_t col = 0; col < 5; ++col) {
                    const int part = row != 1 ? PAINT : col == 1 || col == 3 ? GLASS : col == 2 ? TRIM : PAINT;
                    Quad(*m, part, sidePoint(side, a[col], va), sidePoint(side, a[col + 1], va),
                         sidePoint(side, b[col + 1], vb), sidePoint(side, b[col], vb), Vector3(side, 0.3f, 0.f));
                }
            }
        }
        // The screens: foot on the body at the cabin's end, top along the roof's edge; pillars either side.
        for (float end : {1.f, -1.f}) {
            const float zFoot = end > 0 ? body.c1 : body.c0, zTop = end > 0 ? body.r1 : body.r0;
            const float pFoot = end > 0 ? 0.1f : (s.rearScreen < 0.2f ? 0.13f : 0.19f);
            const float pTop = end > 0 ? 0.055f : 0.08f;
            const std::array<Vector3, 4> foot{
                Vector3(-wb, base, zFoot), Vector3(-(wb - pFoot), body.TopAt(zFoot, wb - pFoot) - 0.01f, zFoot),
                Vector3(wb - pFoot, body.TopAt(zFoot, wb - pFoot) - 0.01f, zFoot), Vector3(wb, base, zFoot)};
            const std::array<Vector3, 4> top{Vector3(-wt, edge, zTop), Vector3(-(wt - pTop), body.roof, zTop),
                                             Vector3(wt - pTop, body.roof, zTop), Vector3(wt, edge, zTop)};
            const auto at = [&](std::size_t col, float v) { return foot[col] + (top[col] - foot[col]) * v; };
            for (std::size_t row = 0; row < 3; ++row) {
                const float va = screenRows[row], vb = screenRows[row + 1];
                for (std::size_t col = 0; col < 3; ++col) {
                    const int part = row == 1 && col == 1 ? GLASS : PAINT;
                    const Vector3 c = (at(col, va) + at(col + 1, vb)) * 0.5f;
                    Quad(*m, part, at(col, va), at(col + 1, va), at(col + 1, vb), at(col, vb), Vector3(c.x, 0.4f, end));
                }
            }
        }
        // The roof, its edges rounded down to the sides.
        {
            const std::array<Vector3, 4> r0{Vector3(-wt, edge, body.r0), Vector3(-(wt - 0.055f), body.roof, body.r0),
                                            Vector3(wt - 0.055f, body.roof, body.r0), Vector3(wt, edge, body.r0)};
            const std::array<Vector3, 4> r1{Vector3(-wt, edge, body.r1), Vector3(-(wt - 0.055f), body.roof, body.r1),
                                            Vector3(wt - 0.055f, body.roof, body.r1), Vector3(wt, edge, body.r1)};
            // The rear screen's top is narrower at its pillars: the roof's rear corners close the step.
            for (std::size_t col = 0; col < 3; ++col)
                Quad(*m, PAINT, r0[col], r0[col + 1], r1[col + 1], r1[col],
                     Vector3((r0[col].x + r0[col + 1].x) * 0.5f, 1.f, 0.f));
            for (float side : {-1.f, 1.f})
                Tri(*m, PAINT, Vector3(side * (wt - 0.055f), body.roof, body.r0),
                    Vector3(side * (wt - 0.08f), body.roof, body.r0), Vector3(side * wt, edge, body.r0),
                    Vector3(0, 0.3f, -1));
        }
        // Mirrors on the doors, at the A pillars' feet.
        for (float side : {-1.f, 1.f}) {
            const float v = std::min(0.5f, sill + 0.1f);
            const float z = frontLine(v) - pillarA * 0.55f;
            const Vector3 root = sidePoint(side, z, v);
            const float x = root.x + side * 0.13f, y = root.y;
            Box(*m, TRIM, Vector3(std::min(root.x, x) - 0.015f, y - 0.02f, z - 0.025f),
                Vector3(std::max(root.x, x) + 0.015f, y + 0.015f, z + 0.025f));
            const float x0 = x - side * 0.03f, x1 = x + side * 0.1f;
            Box(*m, PAINT, Vector3(std::min(x0, x1), y - 0.04f, z - 0.06f),
                Vector3(std::max(x0, x1), y + 0.055f, z + 0.05f));
            if (far) continue;
            Quad(*m, GLASS, Vector3(std::min(x0, x1) + 0.01f, y - 0.03f, z - 0.065f),
                 Vector3(std::max(x0, x1) - 0.01f, y - 0.03f, z - 0.065f),
                 Vector3(std::max(x0, x1) - 0.01f, y + 0.045f, z - 0.065f),
                 Vector3(std::min(x0, x1) + 0.01f, y + 0.045f, z - 0.065f), Vector3(0, 0, -1));
        }
        // The roof's stripe, continuing the bonnet's.
        const float bandX = std::min(std::abs(body.At(body.c1, 5.25f).x), wt - 0.08f);
        const float y = body.roof + 0.006f;
        Decal(*m, LIVERY, Vector3(-bandX, y, body.r0 + 0.02f), Vector3(bandX, y, body.r0 + 0.02f),
              Vector3(bandX, y, body.r1 - 0.02f), Vector3(-bandX, y, body.r1 - 0.02f), assets::LiveryTopBand(),
              Vector3(0, 1, 0));
    }

    // Sills in trim between the arches, and the doors' shut lines.
    const float doorRear = -body.axle + body.archR + 0.08f, doorFront = body.axle - body.archR - 0.06f;
    for (float side : {-1.f, 1.f}) {
        if (far) break;
        Patch(*m, TRIM, body, doorRear - 0.05f, doorFront + 0.03f, Side(0.f, side), Side(0.55f, side), 0.004f, {},
              false, false, 0.4f);
        for (float z : {doorFront - 0.02f, body.c0 + 0.1f})
            Patch(*m, TRIM, body, z, z + 0.014f, Side(0.7f, side), Side(3.2f, side), 0.003f);
    }

    // The livery: stripes over the bonnet and boot, a band along the doors, the number on them and the maker's
    // mark on the nose.
    {
        // Far off, the coarser loft's chords may cut over the surface the patches lie on.
        const float lift = far ? 0.025f : 0.008f;
        const assets::LiveryRect top = assets::LiveryTopBand();
        const float noseEnd = hl - 0.46f;
        if (noseEnd - body.c1 > 0.2f)
            Patch(*m, LIVERY, body, body.c1 + 0.04f, noseEnd, 5.25f, 6.75f, lift, top, false, false, patchStep);
        if (body.c0 - (-hl + 0.12f) > 0.2f)
            Patch(*m, LIVERY, body, -hl + 0.12f, body.c0 - 0.04f, 5.25f, 6.75f, lift, top, false, false, patchStep);
        Patch(*m, LIVERY, body, hl - 0.4f, hl - 0.18f, 5.62f, 6.38f, lift, assets::LiveryMark(), false, false,
              patchStep);
        const float boardZ = (doorRear + doorFront) / 2 - 0.04f;
        for (float side : {-1.f, 1.f}) {
            Patch(*m, LIVERY, body, doorRear, doorFront, Side(1.0f, side), Side(2.2f, side), lift,
                  assets::LiveryDoorBand(), true, false, patchStep);
            // Seen from outside, the left side's text runs toward the tail.
            Patch(*m, NUMBER, body, boardZ - 0.26f, boardZ + 0.26f, Side(1.25f, side), Side(2.35f, side), lift * 1.75f,
                  assets::LiveryNumber(number), true, side < 0.f, patchStep);
        }
    }

    // Nose: grille, head lamps and intake; tail: lamps, plate, mark, diffuser and pipes.
    {
        const float nb = body.Bottom(hl), nt = body.Centre(hl), nw = body.HalfWidth(hl);
        const float nh = nt - nb;
        const float z = hl;
        Box(*m, TRIM, Vector3(-nw * 0.4f, nb + nh * 0.12f, z - 0.03f), Vector3(nw * 0.4f, nb + nh * 0.5f, z + 0.01f));
        for (int slat = 0; slat < 3 && !far; ++slat) {
            const float y = nb + nh * (0.19f + 0.1f * static_cast<float>(slat));
            Quad(*m, GLASS, Vector3(-nw * 0.37f, y, z + 0.012f), Vector3(nw * 0.37f, y, z + 0.012f),
                 Vector3(nw * 0.37f, y + nh * 0.035f, z + 0.012f), Vector3(-nw * 0.37f, y + nh * 0.035f, z + 0.012f),
                 Vector3(0, 0.3f, 1));
        }
        Box(*m, TRIM, Vector3(-nw * 0.8f, nb - 0.005f, z - 0.06f), Vector3(nw * 0.8f, nb + nh * 0.08f, z + 0.012f));
        for (float side : {-1.f, 1.f}) {
            const float x = side * nw * 0.66f;
            switch (s.lamps) {
                case 0:
                    Box(*m, HEAD_LAMP, Vector3(x - 0.15f, nb + nh * 0.52f, z - 0.03f),
                        Vector3(x + 0.15f, nb + nh * 0.8f, z + 0.008f));
                    if (!far)
                        Box(*m, TRIM, Vector3(x - 0.17f, nb + nh * 0.49f, z - 0.035f),
                            Vector3(x + 0.17f, nb + nh * 0.83f, z + 0.004f));
                    break;
                case 1:
                    Box(*m, HEAD_LAMP, Vector3(x - 0.2f, nb + nh * 0.66f, z - 0.03f),
                        Vector3(x + 0.18f, nb + nh * 0.84f, z + 0.008f));
                    Patch(*m, HEAD_LAMP, body, hl - 0.12f, hl, Side(2.2f, side), Side(4.0f, side), 0.004f);
                    break;
                default:
                    // Slits under a dark visor.
                    Box(*m, TRIM, Vector3(x - 0.22f, nb + nh * 0.52f, z - 0.035f),
                        Vector3(x + 0.2f, nb + nh * 0.78f, z + 0.004f));
                    Box(*m, HEAD_LAMP, Vector3(x - 0.19f, nb + nh * 0.6f, z - 0.03f),
                        Vector3(x + 0.17f, nb + nh * 0.7f, z + 0.008f));
                    break;
            }
        }
        if (s.scoop) {
            const float zc = body.c1 + (hl - body.c1) * 0.35f;
            // A wedge rising toward its mouth, which faces the wind.
            const float yr = body.Centre(zc - 0.3f), yf = body.Centre(zc + 0.22f);
            const Vector3 rl(-0.19f, yr + 0.005f, zc - 0.3f), rr(0.19f, yr + 0.005f, zc - 0.3f);
            const Vector3 fl(-0.19f, yf + 0.075f, zc + 0.22f), fr(0.19f, yf + 0.075f, zc + 0.22f);
            const Vector3 bl(-0.19f, yf - 0.01f, zc + 0.22f), br(0.19f, yf - 0.01f, zc + 0.22f);
            Quad(*m, PAINT, rl, fl, fr, rr, Vector3(0, 1, 0));
            Tri(*m, PAINT, rl, bl, fl, Vector3(-1, 0, 0));
            Tri(*m, PAINT, rr, br, fr, Vector3(1, 0, 0));
            Quad(*m, TRIM, bl, br, fr, fl, Vector3(0, 0, 1));
        }

        const float tb = body.Bottom(-hl), tt = body.Centre(-hl), tw = body.HalfWidth(-hl);
        const float th = tt - tb, tz = -hl;
        const float lampY = tb + th * 0.72f;
        for (float side : {-1.f, 1.f}) {
            const float x = side * tw * 0.7f;
            Box(*m, TAIL_LAMP, Vector3(x - 0.2f, lampY - th * 0.1f, tz - 0.008f),
                Vector3(x + 0.2f, lampY + th * 0.12f, tz + 0.03f));
        }
        if (s.lamps >= 1)
            Box(*m, TAIL_LAMP, Vector3(-tw * 0.5f, lampY - th * 0.02f, tz - 0.006f),
                Vector3(tw * 0.5f, lampY + th * 0.03f, tz + 0.03f));
        Box(*m, TRIM, Vector3(-0.26f, tb + th * 0.18f, tz - 0.012f),
            Vector3(0.26f, tb + th * 0.18f + 0.12f, tz + 0.02f));
        Decal(*m, LIVERY, Vector3(0.13f, tb + th * 0.46f, tz - 0.01f), Vector3(-0.13f, tb + th * 0.46f, tz - 0.01f),
              Vector3(-0.13f, tb + th * 0.46f + 0.13f, tz - 0.01f), Vector3(0.13f, tb + th * 0.46f + 0.13f, tz - 0.01f),
              assets::LiveryMark(), Vector3(0, 0, -1));
        Box(*m, TRIM, Vector3(-tw * 0.75f, tb - 0.01f, tz - 0.02f), Vector3(tw * 0.75f, tb + 0.07f, tz + 0.3f));
        for (float side : {-1.f, 1.f}) {
            if (far) break;
            Box(*m, TRIM, Vector3(side * tw * 0.45f - 0.05f, tb + 0.01f, tz - 0.05f),
                Vector3(side * tw * 0.45f + 0.05f, tb + 0.07f, tz + 0.1f));
        }
    }

    // A lip on the boot, or a wing on stands with end plates.
    if (s.spoiler > 0.f) {
        const float z0 = -hl + 0.06f;
        if (s.spoiler < 0.13f) {
            const float y = body.Centre(z0 + 0.15f);
            Box(*m, PAINT, Vector3(-body.hw * 0.8f, y - 0.04f, z0),
                Vector3(body.hw * 0.8f, y + s.spoiler * 0.5f, z0 + 0.22f));
        } else {
            const float z1 = z0 + 0.38f, base = body.Centre(z0 + 0.2f), top = base + s.spoiler;
            for (float side : {-1.f, 1.f})
                Box(*m, TRIM, Vector3(side * body.hw * 0.55f - 0.025f, base - 0.05f, z0 + 0.14f),
                    Vector3(side * body.hw * 0.55f + 0.025f, top, z0 + 0.24f));
            Quad(*m, PAINT, Vector3(-body.hw * 0.94f, top, z0), Vector3(body.hw * 0.94f, top, z0),
                 Vector3(body.hw * 0.94f, top + 0.05f, z1), Vector3(-body.hw * 0.94f, top + 0.05f, z1),
                 Vector3(0, 1, 0));
            Quad(*m, TRIM, Vector3(-body.hw * 0.94f, top - 0.025f, z0), Vector3(body.hw * 0.94f, top - 0.025f, z0),
                 Vector3(body.hw * 0.94f, top + 0.02f, z1), Vector3(-body.hw * 0.94f, top + 0.02f, z1),
                 Vector3(0, -1, 0));
            Quad(*m, TRIM, Vector3(-body.hw * 0.94f, top - 0.025f, z0), Vector3(body.hw * 0.94f, top - 0.025f, z0),
                 Vector3(body.hw * 0.94f, top, z0), Vector3(-body.hw * 0.94f, top, z0), Vector3(0, 0, -1));
            for (float side : {-1.f, 1.f})
                Box(*m, PAINT, Vector3(side * body.hw * 0.94f - 0.02f, top - 0.12f, z0 - 0.02f),
                    Vector3(side * body.hw * 0.94f + 0.02f, top + 0.09f, z1 + 0.02f));
        }
    }
    // The glass darkens toward its foot, as the sky it mirrors gives way to the street.
    for (std::uint32_t i : m->submeshes[GLASS]) {
        MeshVertex& g = m->vertices[i];
        const float f = std::clamp((g.py - body.belt) / std::max(body.roof - body.belt, 0.1f), 0.f, 1.f);
        const auto c = static_cast<std::uint8_t>(110.f + 145.f * f);
        g.r = g.g = g.b = c;
    }
    m->MarkChanged();
    return m;
}

// The body's stand-in for the sun's shadow: the shell lofted through a few stations and every other loop point,
// the cabin as a wedge and the wing as a slab, all in one part. Redrawn into the sun's picture every frame a car
// moves, so it keeps to the outline and drops everything that only shows up close.
std::shared_ptr<Mesh> BuildShadowHull(const CarModelShape& s) {
    auto m = Mesh::Create("BodyShadow");
    m->submeshes.resize(1);
    const BodySurface body(s);
    const float hl = body.hl;
    std::vector<float> stations;
    const int n = 8;
    for (int i = 0; i <= n; ++i) stations.push_back(-hl + s.length * static_cast<float>(i) / static_cast<float>(n));
    constexpr std::array<int, 7> ks{0, 2, 4, 6, 8, 10, 12};
    const auto first = static_cast<std::uint32_t>(m->vertices.size());
    for (float z : stations) {
        const auto sec = body.Section(z);
        for (int k : ks) Push(*m, sec[static_cast<std::size_t>(k)], Vector3(0, 1, 0));
    }
    const auto v = [&](std::size_t i, std::size_t k) { return first + static_cast<std::uint32_t>(i * ks.size() + k); };
    for (std::size_t i = 0; i + 1 < stations.size(); ++i)
        for (std::size_t k = 0; k + 1 < ks.size(); ++k) {
            const MeshVertex& a = m->vertices[v(i, k)];
            const Vector3 out = Vector3(a.px, a.py, a.pz) - Vector3(0.f, body.belt * 0.5f, a.pz);
            Cell(*m, 0, v(i, k), v(i, k + 1), v(i + 1, k + 1), v(i + 1, k), out);
        }
    for (float end : {-hl, hl}) {
        const auto sec = body.Section(end);
        const Vector3 mid(0.f, (body.Bottom(end) + body.Centre(end)) / 2, end);
        for (std::size_t k = 0; k + 1 < ks.size(); ++k)
            Tri(*m, 0, mid, sec[static_cast<std::size_t>(ks[k])], sec[static_cast<std::size_t>(ks[k + 1])],
                Vector3(0, 0, end));
    }
    // The cabin: its two feet on the belt and the roof between them.
    const float wb = body.hw * 0.8f, wt = wb - 0.09f - s.cabinHeight * 0.22f, base = body.belt - 0.05f;
    const std::array<std::array<Vector3, 4>, 4> rings{{
        {Vector3(-wb, base, body.c0), Vector3(-wb, base, body.c0), Vector3(wb, base, body.c0),
         Vector3(wb, base, body.c0)},
        {Vector3(-wb, base, body.r0), Vector3(-wt, body.roof, body.r0), Vector3(wt, body.roof, body.r0),
         Vector3(wb, base, body.r0)},
        {Vector3(-wb, base, body.r1), Vector3(-wt, body.roof, body.r1), Vector3(wt, body.roof, body.r1),
         Vector3(wb, base, body.r1)},
        {Vector3(-wb, base, body.c1), Vector3(-wb, base, body.c1), Vector3(wb, base, body.c1),
         Vector3(wb, base, body.c1)},
    }};
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (std::size_t c = 0; c + 1 < 4; ++c) {
            const Vector3 mid = (rings[r][c] + rings[r][c + 1] + rings[r + 1][c] + rings[r + 1][c + 1]) * 0.25f;
            Quad(*m, 0, rings[r][c], rings[r][c + 1], rings[r + 1][c + 1], rings[r + 1][c],
                 mid - Vector3(0.f, base, mid.z));
        }
    if (s.spoiler >= 0.13f) {
        const float z0 = -hl + 0.06f, z1 = z0 + 0.38f, top = body.Centre(z0 + 0.2f) + s.spoiler;
        const float x = body.hw * 0.94f;
        Quad(*m, 0, Vector3(-x, top, z0), Vector3(x, top, z0), Vector3(x, top + 0.05f, z1),
             Vector3(-x, top + 0.05f, z1), Vector3(0, 1, 0));
        for (float side : {-1.f, 1.f}) {
            const float sx = side * body.hw * 0.55f;
            Quad(*m, 0, Vector3(sx, body.Centre(z0 + 0.2f), z0 + 0.14f),
                 Vector3(sx, body.Centre(z0 + 0.2f), z0 + 0.24f), Vector3(sx, top, z0 + 0.24f),
                 Vector3(sx, top, z0 + 0.14f), Vector3(side, 0, 0));
        }
    }
    m->MarkChanged();
    return m;
}

// A wheel turning about x: tread and sidewalls in dark rubber, on the outer face (toward `outer`, -1 or +1 along
// x) a silver rim with five spokes and a dark hub; the inner face, which the body hides, is one dark cone. A closed
// solid whose triangles all face outward, so back faces are culled. The far wheel keeps the tread, the sidewall
// and a plain rim over eight segments.
std::shared_ptr<Mesh> BuildRimWheel(float radius, float width, float outer, bool far) {
    auto m = Mesh::Create(far ? "WheelFar" : "Wheel");
    m->submeshes.resize(1);
    // A multiple of four, so the wheel's highest and lowest points (its measured radius) are on the tread.
    const int seg = far ? 8 : 20;
    const float hw = width / 2.f;
    // `outward`: any direction on the outer side of the triangle, which picks its winding.
    auto tri = [&](Vector3 a, Vector3 b, Vector3 c, std::uint8_t r, std::uint8_t g, std::uint8_t bl,
                   const Vector3& outward) {
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        if (Vector3::Dot(n, outward) < 0.f) {
            std::swap(b, c);
            n = -n;
        }
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (const Vector3& p : {a, b, c}) {
            MeshVertex v;
            v.px = p.x, v.py = p.y, v.pz = p.z;
            v.nx = n.x, v.ny = n.y, v.nz = n.z;
            v.r = r, v.g = g, v.b = bl, v.a = 255;
            m->vertices.push_back(v);
        }
        for (std::uint32_t k : {0u, 1u, 2u}) m->submeshes[0].push_back(base + k);
    };
    auto at = [&](float x, float r, int i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(seg);
        return Vector3(x, std::sin(a) * r, std::cos(a) * r);
    };
    const float rim = radius * 0.66f, hub = radius * 0.18f;
    const float x = outer * hw, face = x * 1.02f;
    const Vector3 side(x, 0.f, 0.f), inner(-x, 0.f, 0.f);
    for (int i = 0; i < seg; ++i) {
        // Tread.
        const Vector3 out = at(0.f, 1.f, i) + at(0.f, 1.f, i + 1);
        tri(at(-hw, radius, i), at(hw, radius, i), at(hw, radius, i + 1), 28, 28, 30, out);
        tri(at(-hw, radius, i), at(hw, radius, i + 1), at(-hw, radius, i + 1), 28, 28, 30, out);
        // The inner face, its tip as far out as the outer hub's (the wheel's box stays the same both ways).
        tri(Vector3(-face * 1.02f, 0.f, 0.f), at(-x, radius, i), at(-x, radius, i + 1), 40, 40, 43, inner);
        // Sidewall.
        tri(at(x, radius, i), at(x, rim, i), at(x, rim, i + 1), 45, 45, 48, side);
        tri(at(x, radius, i), at(x, rim, i + 1), at(x, radius, i + 1), 45, 45, 48, side);
        if (far) {
            tri(Vector3(face * 1.02f, 0.f, 0.f), at(x, rim, i), at(x, rim, i + 1), 150, 150, 156, side);
            continue;
        }
        // Rim: every fourth pair of segments is a spoke, the rest dark openings toward the brake.
        const bool spoke = (i % 4) < 2;
        const std::uint8_t c = spoke ? 205 : 70;
        const auto cb = static_cast<std::uint8_t>(c + 8);
        tri(at(face, rim, i), at(face, hub, i), at(face, hub, i + 1), c, c, cb, side);
        tri(at(face, rim, i), at(face, hub, i + 1), at(face, rim, i + 1), c, c, cb, side);
        // A bright lip around the rim and the hub cap.
        tri(at(face, rim * 1.06f, i), at(face, rim, i), at(face, rim, i + 1), 225, 225, 230, side);
        tri(at(face, rim * 1.06f, i), at(face, rim, i + 1), at(face, rim * 1.06f, i + 1), 225, 225, 230, side);
        tri(Vector3(face * 1.02f, 0.f, 0.f), at(face, hub, i), at(face, hub, i + 1), 150, 150, 158, side);
    }
    m->MarkChanged();
    return m;
}

GameObject* Part(GameObject& parent, const char* name, Vector3 at) {
    GameObject* o = GameObject::Create(name);
    o->layer = RaceConst::LAYER_CAR;
    o->transform().SetParent(&parent.transform(), false);
    o->transform().SetLocalPosition(at);
    return o;
}

void Draw(GameObject& o, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<engine::Material>> mats) {
    // Unseen, a car keeps only its parts' sizes: the wheels' radius is read off their bounds.
    if (engine::Application::isUnseen()) mesh->KeepOnlyBounds();
    o.AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    o.AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(mats));
}

std::shared_ptr<engine::Material> Colour(const char* shader, engine::Color c) {
    auto m = engine::Material::Create(shader);
    m->SetColor(c);
    return m;
}

void BuildCar(GameObject& root, const CarModelShape& s) {
    root.layer = RaceConst::LAYER_CAR;
    const float hl = s.length / 2, hw = s.width / 2;
    const float axle = s.length * s.wheelbase / 2;
    const float wx = hw - s.wheelWidth / 2 + 0.02f;
    const bool seen = !engine::Application::isUnseen();
    // The left wheels show their -x face, the right ones their +x face; unseen, one mesh gives all four their
    // size (both have the same box).
    std::shared_ptr<Mesh> wheelMesh[2] = {BuildRimWheel(s.wheelRadius, s.wheelWidth, -1.f, false), nullptr};
    wheelMesh[1] = seen ? BuildRimWheel(s.wheelRadius, s.wheelWidth, 1.f, false) : wheelMesh[0];
    std::shared_ptr<Mesh> farWheel[2];
    if (seen)
        for (int k = 0; k < 2; ++k) farWheel[k] = BuildRimWheel(s.wheelRadius, s.wheelWidth, k == 0 ? -1.f : 1.f, true);
    auto tyre = Colour("Diffuse", engine::Color(1.f, 1.f, 1.f));
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vector3 at[4] = {
        {-wx, s.wheelRadius, axle}, {wx, s.wheelRadius, axle}, {-wx, s.wheelRadius, -axle}, {wx, s.wheelRadius, -axle}};
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = Part(root, names[i], at[i]);
        Draw(*wheel, wheelMesh[i % 2], {tyre});
        auto* r = wheel->GetComponent<engine::MeshRenderer>();
        // The body's shadow covers the wheels' own; four more casters a car would double the sun's picture.
        r->castShadows = false;
        r->farMesh = farWheel[i % 2];
        r->farDistance = CarModels::FAR_DISTANCE;
    }

    auto paint = engine::Material::Create("Car/Paint");
    paint->SetColor("_Color", engine::Color(0.8f, 0.8f, 0.8f));
    paint->SetColor("_Color2", engine::Color(0.3f, 0.3f, 0.3f));
    auto glass = Colour("Diffuse", engine::Color(0.15f, 0.19f, 0.25f));
    glass->SetFloat("_Gloss", 1.f);
    auto tailGlass = Colour("Diffuse", engine::Color(0.55f, 0.04f, 0.05f));
    tailGlass->SetFloat("_Gloss", 0.8f);
    // Stripes and badges: cut out of the livery picture, lacquered like the paint under them.
    auto decal = [](engine::Color c) {
        auto m = Colour("Transparent/Cutout/Diffuse", c);
        m->SetMainTexture(assets::LiveryTexture());
        m->SetFloat("_Gloss", 0.8f);
        return m;
    };
    const int number = static_cast<int>(&s - kShapes.data()) + 1;
    GameObject* bodyPart = Part(root, "Body", Vector3::zero());
    Draw(*bodyPart, BuildBody(s, number, false),
         {paint, Colour("Diffuse", engine::Color(0.11f, 0.12f, 0.14f)), glass,
          Colour("Unlit/Color", engine::Color(1.f, 0.97f, 0.85f)), tailGlass, decal(engine::Color(0.96f, 0.96f, 0.94f)),
          decal(engine::Color::white())});
    // What only a drawn car needs: the coarse caster the sun's pass redraws every frame the car moves, and the far
    // body.
    if (seen) {
        auto* r = bodyPart->GetComponent<engine::MeshRenderer>();
        r->shadowMesh = BuildShadowHull(s);
        r->farMesh = BuildBody(s, number, true);
        r->farDistance = CarModels::FAR_DISTANCE;
    }

    const BodySurface body(s);
    const float nb = body.Bottom(hl), nh = body.Centre(hl) - nb, nw = body.HalfWidth(hl);
    const float tb = body.Bottom(-hl), th = body.Centre(-hl) - tb, tw = body.HalfWidth(-hl);
    Part(root, "Nitro1", Vector3(-tw * 0.45f, tb + 0.04f, -hl - 0.05f));
    Part(root, "Nitro2", Vector3(tw * 0.45f, tb + 0.04f, -hl - 0.05f));
    // The head lamps' bright cores, lit whenever the car runs.
    auto core = assets::BuildBox(0.14f, std::max(0.03f, nh * 0.1f), 0.02f);
    const float coreY = nb + nh * (s.lamps == 0 ? 0.66f : s.lamps == 1 ? 0.75f : 0.65f);
    for (int k = 0; k < 2; ++k)
        Draw(*Part(root, k == 0 ? "LightF1" : "LightF2", Vector3((k == 0 ? -nw : nw) * 0.66f, coreY, hl + 0.006f)),
             core, {Colour("Unlit/Color", engine::Color(1.f, 0.98f, 0.9f))});
    // Brake lights: bright lamps over the tail lamps with a soft glow around them, shown while the car brakes.
    auto lamp = assets::BuildBox(0.4f, th * 0.22f, 0.02f);
    const float tailY = tb + th * 0.73f;
    auto glow = assets::BuildPlane(1.1f, 0.6f);
    for (int k = 0; k < 2; ++k) {
        GameObject* brake =
            Part(root, k == 0 ? "LightR1" : "LightR2", Vector3((k == 0 ? -tw : tw) * 0.7f, tailY, -hl - 0.02f));
        Draw(*brake, lamp, {Colour("Unlit/Color", engine::Color(1.f, 0.12f, 0.08f))});
        GameObject* halo = Part(*brake, "Glow", Vector3(0.f, 0.f, -0.02f));
        halo->transform().SetLocalEulerAngles(Vector3(-90.f, 0.f, 0.f));
        auto haloMat = engine::Material::Create("Particles/Additive");
        haloMat->SetMainTexture(assets::GlowTexture());
        haloMat->SetColor(engine::Color(0.5f, 0.06f, 0.04f, 0.5f));
        Draw(*halo, glow, {haloMat});
    }
    Draw(*Part(root, "Shadow", Vector3(0.f, 0.02f, 0.f)), assets::BuildPlane(s.width * 1.1f, s.length * 1.05f),
         {Colour("Transparent/Diffuse", engine::Color(0.f, 0.f, 0.f, 0.45f))});

    GameObject* hull = Part(root, "BodyCollider", Vector3::zero());
    auto* box = hull->AddComponent<engine::BoxCollider>();
    const float bottom = s.wheelRadius * 0.6f, top = s.beltHeight + s.cabinHeight * 0.8f;
    box->SetSize(Vector3(s.width, top - bottom, s.length));
    box->SetCenter(Vector3(0.f, (top + bottom) / 2.f, 0.f));
}

}  // namespace

std::span<const CarModelShape> CarModels::Shapes() {
    return kShapes;
}

const CarModelShape* CarModels::Find(const std::string& alias) {
    for (const CarModelShape& s : kShapes)
        if (alias == s.alias) return &s;
    return nullptr;
}

void CarModels::MarkPlayer(GameObject& car, const std::string& alias) {
    const CarModelShape* s = Find(alias);
    if (!s) return;
    const float hl = s->length / 2, hw = s->width / 2;
    GameObject* mark = Part(car, "PlayerMark", Vector3::zero());
    auto m = Mesh::Create("PlayerMark");
    const BodySurface body(*s);
    const float y = body.Centre(-hl) - 0.02f;
    Box(*m, 0, Vector3(-hw * 0.42f, y - 0.025f, -hl - 0.02f), Vector3(hw * 0.42f, y + 0.025f, -hl + 0.02f));
    // The arrow above the roof points down at the car.
    const float top = body.roof + 0.9f;
    const Vector3 a(-0.35f, top + 0.35f, s->cabinOffset), b(0.35f, top + 0.35f, s->cabinOffset),
        tip(0.f, top, s->cabinOffset);
    for (int side = 0; side < 2; ++side) {
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (const Vector3& p : {a, b, tip}) {
            MeshVertex v;
            v.px = p.x, v.py = p.y, v.pz = p.z;
            v.nx = 0, v.ny = 0, v.nz = side == 0 ? -1.f : 1.f;
            m->vertices.push_back(v);
        }
        auto& idx = m->submeshes[0];
        if (side == 0)
            for (std::uint32_t k : {0u, 1u, 2u}) idx.push_back(base + k);
        else
            for (std::uint32_t k : {0u, 2u, 1u}) idx.push_back(base + k);
    }
    m->MarkChanged();
    Draw(*mark, m, {Colour("Unlit/Color", engine::Color(0.2f, 0.95f, 1.f))});
    mark->GetComponent<engine::MeshRenderer>()->castShadows = false;
}

void CarModels::Register() {
    CarFacotry::ResetForTests();
    for (const CarModelShape& s : kShapes)
        engine::Resources::Register(std::string(CarFacotry::PATH_VIEW) + s.alias,
                                    [&s](GameObject& root) { BuildCar(root, s); });
    engine::Resources::Register("Prefab/Vehicles/Trail", [](GameObject& root) {
        auto* trail = root.AddComponent<engine::TrailRenderer>();
        trail->time = 0.4f;
        trail->startWidth = 0.12f;
        trail->startColor = engine::Color(1.f, 0.2f, 0.2f, 0.8f);
        trail->SetSharedMaterial(engine::Material::Create("Particles/Additive"));
    });
    engine::Resources::Register(CarFacotry::PATH_SHADOW, [](GameObject& root) {
        auto* projector = root.AddComponent<engine::Projector>();
        projector->material = engine::Material::Create("ProjectorShadow/ShadowReceiver");
        projector->nearClipPlane = 0.1f;
        projector->farClipPlane = 6.f;
        auto* shadow = root.AddComponent<ProjectorShadow>();
        shadow->mProjectorSize = 3.f;
        shadow->mLayerCaster = 1 << RaceConst::LAYER_CAR;
    });
}
