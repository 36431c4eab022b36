#include "race/car/CarModels.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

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
// wheelbase, clearance
constexpr std::array<CarModelShape, 16> kShapes{{
    {"V01", 3.8f, 1.70f, 0.86f, 0.14f, 0.10f, 2.10f, 0.58f, -0.25f, 0.30f, 0.22f, 0.00f, 0.31f, 0.20f, 0.64f, 0.16f},
    {"V02", 4.2f, 1.76f, 0.84f, 0.16f, 0.06f, 2.00f, 0.55f, -0.10f, 0.32f, 0.30f, 0.00f, 0.32f, 0.21f, 0.62f, 0.16f},
    {"V03", 3.9f, 1.74f, 0.92f, 0.16f, 0.04f, 2.40f, 0.56f, -0.35f, 0.28f, 0.10f, 0.10f, 0.33f, 0.21f, 0.66f, 0.18f},
    {"V04", 4.4f, 1.84f, 0.80f, 0.18f, 0.08f, 1.90f, 0.48f, -0.30f, 0.38f, 0.40f, 0.14f, 0.34f, 0.23f, 0.62f, 0.14f},
    {"V05", 4.7f, 1.90f, 0.86f, 0.10f, 0.06f, 1.90f, 0.46f, -0.45f, 0.34f, 0.36f, 0.10f, 0.36f, 0.25f, 0.60f, 0.15f},
    {"V06", 4.5f, 1.86f, 1.00f, 0.18f, 0.06f, 2.60f, 0.62f, -0.30f, 0.30f, 0.12f, 0.00f, 0.38f, 0.24f, 0.64f, 0.24f},
    {"V07", 4.5f, 1.88f, 0.76f, 0.20f, 0.10f, 1.80f, 0.44f, -0.35f, 0.42f, 0.44f, 0.00f, 0.35f, 0.24f, 0.60f, 0.13f},
    {"V08", 4.4f, 1.90f, 0.74f, 0.22f, 0.06f, 1.70f, 0.42f, -0.25f, 0.44f, 0.46f, 0.22f, 0.35f, 0.25f, 0.62f, 0.12f},
    {"V09", 4.6f, 1.92f, 0.78f, 0.16f, 0.12f, 1.90f, 0.45f, -0.40f, 0.40f, 0.50f, 0.00f, 0.36f, 0.25f, 0.61f, 0.13f},
    {"V10", 4.3f, 1.86f, 0.72f, 0.24f, 0.04f, 1.60f, 0.42f, -0.15f, 0.46f, 0.40f, 0.30f, 0.34f, 0.26f, 0.63f, 0.12f},
    {"V11", 4.8f, 1.94f, 0.80f, 0.14f, 0.08f, 2.00f, 0.44f, -0.55f, 0.40f, 0.42f, 0.12f, 0.37f, 0.26f, 0.60f, 0.13f},
    {"V12", 4.6f, 2.00f, 0.66f, 0.22f, 0.06f, 1.60f, 0.40f, 0.05f, 0.50f, 0.44f, 0.34f, 0.36f, 0.28f, 0.60f, 0.11f},
    {"V13", 4.7f, 2.02f, 0.64f, 0.24f, 0.04f, 1.50f, 0.38f, 0.10f, 0.52f, 0.40f, 0.00f, 0.37f, 0.29f, 0.58f, 0.10f},
    {"V14", 4.5f, 2.04f, 0.62f, 0.26f, 0.02f, 1.45f, 0.38f, 0.00f, 0.50f, 0.46f, 0.40f, 0.36f, 0.30f, 0.59f, 0.10f},
    {"V15", 4.9f, 2.06f, 0.66f, 0.20f, 0.08f, 1.70f, 0.40f, -0.10f, 0.48f, 0.48f, 0.26f, 0.38f, 0.30f, 0.57f, 0.10f},
    {"V16", 4.8f, 2.10f, 0.60f, 0.28f, 0.03f, 1.40f, 0.36f, 0.15f, 0.54f, 0.42f, 0.46f, 0.38f, 0.31f, 0.58f, 0.09f},
}};

// One flat-shaded quad (a, b, c, d counter-clockwise seen from outside).
void Quad(Mesh& m, int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Vector3 n = Vector3::Cross(b - a, d - a);
    if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(c - b, a - b);
    n = n.normalized();
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vector3& p : {a, b, c, d}) {
        MeshVertex v;
        v.px = p.x, v.py = p.y, v.pz = p.z;
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
        m.vertices.push_back(v);
    }
    if (static_cast<int>(m.submeshes.size()) <= sub) m.submeshes.resize(static_cast<std::size_t>(sub) + 1);
    auto& idx = m.submeshes[static_cast<std::size_t>(sub)];
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) idx.push_back(base + i);
}

// A cross-section: half width at the bottom and top, bottom and top heights, with a chamfer at the top corners.
struct Ring {
    float z, hwBottom, hwTop, bottom, top;
};

std::array<Vector3, 6> Outline(const Ring& r) {
    const float ch = std::min(0.12f, (r.top - r.bottom) * 0.35f);
    return {Vector3(-r.hwBottom, r.bottom, r.z), Vector3(r.hwBottom, r.bottom, r.z),
            Vector3(r.hwTop, r.top - ch, r.z),   Vector3(r.hwTop - ch, r.top, r.z),
            Vector3(-r.hwTop + ch, r.top, r.z),  Vector3(-r.hwTop, r.top - ch, r.z)};
}

// Joins the rings from tail to nose and closes both ends.
void Loft(Mesh& m, int sub, const std::vector<Ring>& rings) {
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const auto a = Outline(rings[i]);
        const auto b = Outline(rings[i + 1]);
        for (std::size_t k = 0; k < 6; ++k) {
            const std::size_t n = (k + 1) % 6;
            Quad(m, sub, a[k], a[n], b[n], b[k]);
        }
    }
    const auto tail = Outline(rings.front());
    Quad(m, sub, tail[0], tail[5], tail[2], tail[1]);
    Quad(m, sub, tail[5], tail[4], tail[3], tail[2]);
    const auto nose = Outline(rings.back());
    Quad(m, sub, nose[0], nose[1], nose[2], nose[5]);
    Quad(m, sub, nose[5], nose[2], nose[3], nose[4]);
}

void Box(Mesh& m, int sub, Vector3 lo, Vector3 hi) {
    const Vector3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Quad(m, sub, p[0], p[3], p[2], p[1]);  // back (-z)
    Quad(m, sub, p[4], p[5], p[6], p[7]);  // front (+z)
    Quad(m, sub, p[0], p[4], p[7], p[3]);  // left
    Quad(m, sub, p[1], p[2], p[6], p[5]);  // right
    Quad(m, sub, p[3], p[7], p[6], p[2]);  // top
    Quad(m, sub, p[0], p[1], p[5], p[4]);  // bottom
}

std::shared_ptr<Mesh> BuildBody(const CarModelShape& s) {
    auto m = Mesh::Create("Body");
    const float hl = s.length / 2, hw = s.width / 2;
    const float b = s.clearance, t = s.beltHeight;
    // Lower body, tail to nose.
    Loft(*m, 0,
         {{-hl, hw * 0.92f, hw * 0.86f, b + 0.08f, t - s.tailDrop},
          {-hl + 0.25f, hw, hw * 0.95f, b, t},
          {hl - s.length * 0.28f, hw, hw * 0.95f, b, t - s.noseDrop * 0.15f},
          {hl - 0.3f, hw * 0.98f, hw * 0.9f, b, t - s.noseDrop * 0.75f},
          {hl, hw * 0.9f, hw * 0.8f, b + 0.06f, t - s.noseDrop}});
    // Cabin (glass and roof in the trim material).
    const float c0 = s.cabinOffset - s.cabinLength / 2, c1 = s.cabinOffset + s.cabinLength / 2;
    const float roof = t + s.cabinHeight;
    const float r0 = c0 + s.cabinLength * s.rearScreen, r1 = c1 - s.cabinLength * s.windscreen;
    Loft(*m, 2,
         {{c0, hw * 0.88f, hw * 0.86f, t - 0.01f, t + 0.005f},
          {r0, hw * 0.88f, hw * 0.72f, t - 0.01f, roof},
          {r1, hw * 0.88f, hw * 0.72f, t - 0.01f, roof},
          {c1, hw * 0.88f, hw * 0.86f, t - 0.01f, t + 0.005f}});
    // Roof panel in paint, a little inside the glass.
    Box(*m, 0, Vector3(-hw * 0.6f, roof - 0.005f, r0 + 0.05f), Vector3(hw * 0.6f, roof + 0.02f, r1 - 0.05f));
    // Underbody skirt and grille in trim.
    Box(*m, 1, Vector3(-hw * 0.97f, b - 0.02f, -hl + 0.05f), Vector3(hw * 0.97f, b + 0.1f, hl - 0.05f));
    Box(*m, 1, Vector3(-hw * 0.5f, b + 0.12f, hl - 0.02f), Vector3(hw * 0.5f, b + 0.26f, hl + 0.01f));
    // Lamp glass: head lamps on the nose (lit whenever the car runs), tail lamps whose brake glow the race
    // switches on over them.
    const float lampY = t - s.noseDrop * 0.9f;
    for (float side : {-1.f, 1.f}) {
        const float x = side * hw * 0.62f;
        Box(*m, 3, Vector3(x - 0.2f, lampY - 0.06f, hl - 0.03f), Vector3(x + 0.2f, lampY + 0.06f, hl + 0.005f));
        const float tailY = t - s.tailDrop * 0.8f - 0.06f;
        Box(*m, 4, Vector3(x - 0.22f, tailY - 0.06f, -hl - 0.005f), Vector3(x + 0.22f, tailY + 0.07f, -hl + 0.03f));
    }
    // A number plate between the tail lamps.
    Box(*m, 1, Vector3(-0.26f, b + 0.16f, -hl - 0.012f), Vector3(0.26f, b + 0.28f, -hl + 0.02f));
    if (s.spoiler > 0.f) {
        const float z0 = -hl + 0.08f, z1 = -hl + 0.42f, top = t - s.tailDrop * 0.5f + s.spoiler;
        Box(*m, 1, Vector3(-hw * 0.62f - 0.03f, t - 0.05f, z0 + 0.12f), Vector3(-hw * 0.62f + 0.03f, top, z0 + 0.2f));
        Box(*m, 1, Vector3(hw * 0.62f - 0.03f, t - 0.05f, z0 + 0.12f), Vector3(hw * 0.62f + 0.03f, top, z0 + 0.2f));
        Box(*m, 0, Vector3(-hw * 0.95f, top, z0), Vector3(hw * 0.95f, top + 0.05f, z1));
    }
    m->MarkChanged();
    return m;
}

// A wheel turning about x: tread and sidewalls in dark rubber, a silver rim with five spokes and a dark hub on
// both faces. A closed solid whose triangles all face outward, so back faces are culled and the left and right
// wheels can share the mesh.
std::shared_ptr<Mesh> BuildRimWheel(float radius, float width) {
    auto m = Mesh::Create("Wheel");
    m->submeshes.resize(1);
    const int seg = 20;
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
    for (int i = 0; i < seg; ++i) {
        // Tread.
        const Vector3 out = at(0.f, 1.f, i) + at(0.f, 1.f, i + 1);
        tri(at(-hw, radius, i), at(hw, radius, i), at(hw, radius, i + 1), 28, 28, 30, out);
        tri(at(-hw, radius, i), at(hw, radius, i + 1), at(-hw, radius, i + 1), 28, 28, 30, out);
        for (float x : {-hw, hw}) {
            const float face = x * 1.02f;
            const Vector3 side(x, 0.f, 0.f);
            // Sidewall.
            tri(at(x, radius, i), at(x, rim, i), at(x, rim, i + 1), 45, 45, 48, side);
            tri(at(x, radius, i), at(x, rim, i + 1), at(x, radius, i + 1), 45, 45, 48, side);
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
    auto wheelMesh = BuildRimWheel(s.wheelRadius, s.wheelWidth);
    auto tyre = Colour("Diffuse", engine::Color(1.f, 1.f, 1.f));
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vector3 at[4] = {
        {-wx, s.wheelRadius, axle}, {wx, s.wheelRadius, axle}, {-wx, s.wheelRadius, -axle}, {wx, s.wheelRadius, -axle}};
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = Part(root, names[i], at[i]);
        Draw(*wheel, wheelMesh, {tyre});
        // The body's shadow covers the wheels' own; four more casters a car would double the sun's picture.
        wheel->GetComponent<engine::MeshRenderer>()->castShadows = false;
    }

    auto paint = engine::Material::Create("Car/Paint");
    paint->SetColor("_Color", engine::Color(0.8f, 0.8f, 0.8f));
    paint->SetColor("_Color2", engine::Color(0.3f, 0.3f, 0.3f));
    auto glass = Colour("Diffuse", engine::Color(0.1f, 0.13f, 0.18f));
    glass->SetFloat("_Gloss", 1.f);
    auto tailGlass = Colour("Diffuse", engine::Color(0.45f, 0.04f, 0.05f));
    tailGlass->SetFloat("_Gloss", 0.8f);
    Draw(*Part(root, "Body", Vector3::zero()), BuildBody(s),
         {paint, Colour("Diffuse", engine::Color(0.17f, 0.19f, 0.22f)), glass,
          Colour("Unlit/Color", engine::Color(1.f, 0.97f, 0.85f)), tailGlass});

    Part(root, "Nitro1", Vector3(-hw * 0.45f, s.clearance + 0.12f, -hl));
    Part(root, "Nitro2", Vector3(hw * 0.45f, s.clearance + 0.12f, -hl));
    auto lamp = assets::BuildBox(0.36f, 0.1f, 0.04f);
    const float lampY = s.beltHeight - s.noseDrop * 0.9f;
    Draw(*Part(root, "LightF1", Vector3(-hw * 0.62f, lampY, hl - 0.01f)), lamp,
         {Colour("Unlit/Color", engine::Color(1.f, 0.97f, 0.8f))});
    Draw(*Part(root, "LightF2", Vector3(hw * 0.62f, lampY, hl - 0.01f)), lamp,
         {Colour("Unlit/Color", engine::Color(1.f, 0.97f, 0.8f))});
    const float tailY = s.beltHeight - s.tailDrop * 0.8f - 0.06f;
    // Brake lights: bright lamps with a soft glow around them, shown while the car brakes.
    auto glow = assets::BuildPlane(1.1f, 0.6f);
    for (int k = 0; k < 2; ++k) {
        GameObject* brake = Part(root, k == 0 ? "LightR1" : "LightR2",
                                 Vector3((k == 0 ? -hw : hw) * 0.62f, tailY + 0.005f, -hl - 0.03f));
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
    const float y = s->beltHeight - s->tailDrop * 0.8f + 0.06f;
    Box(*m, 0, Vector3(-hw * 0.42f, y - 0.025f, -hl - 0.02f), Vector3(hw * 0.42f, y + 0.025f, -hl + 0.02f));
    // The arrow above the roof points down at the car.
    const float top = s->beltHeight + s->cabinHeight + 0.9f;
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
