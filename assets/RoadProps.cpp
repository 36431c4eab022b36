#include "assets/RoadProps.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "assets/Canvas.h"
#include "assets/MeshBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace assets {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Rgba8;
using engine::Vector3;

namespace {

GameObject* Part(GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                 std::shared_ptr<Material> material, int layer, const Vector3& at) {
    auto* go = GameObject::Create(name);
    go->layer = layer;
    go->transform().SetParent(&parent.transform(), false);
    go->transform().SetLocalPosition(at);
    go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

std::shared_ptr<Material> Solid(const char* shader, const Color& c) {
    auto m = Material::Create(shader);
    m->SetColor(c);
    return m;
}

// A vertical quad facing +z, the whole picture on it.
std::shared_ptr<engine::Mesh> Banner(float w, float h) {
    auto m = engine::Mesh::Create("Banner");
    auto v = [](float x, float y, float u, float vv) {
        engine::MeshVertex r;
        r.px = x;
        r.py = y;
        r.nx = 0.f;
        r.ny = 0.f;
        r.nz = 1.f;
        r.u = u;
        r.v = vv;
        return r;
    };
    // Seen from +z, +x is on the viewer's left: u runs the other way so the picture reads the right way round.
    m->vertices = {v(w / 2, -h / 2, 0.f, 0.f), v(-w / 2, -h / 2, 1.f, 0.f), v(-w / 2, h / 2, 1.f, 1.f),
                   v(w / 2, h / 2, 0.f, 1.f)};
    m->submeshes = {{0, 2, 1, 0, 3, 2}};
    m->MarkChanged();
    return m;
}

// "N2O" in white on the bottle's band: an N of three strokes, a seven-segment 2, an O ring.
std::shared_ptr<engine::Texture> BottleBand() {
    static std::shared_ptr<engine::Texture> tex;
    if (tex) return tex;
    engine::Image img(256, 64, {20, 90, 220, 255});
    Canvas c(img);
    c.FillRect(0.f, 0.f, 256.f, 6.f, {240, 245, 255, 255});
    c.FillRect(0.f, 58.f, 256.f, 6.f, {240, 245, 255, 255});
    // Twice round the band, so it reads from any side.
    for (int k = 0; k < 2; ++k) {
        const float x = 20.f + 128.f * static_cast<float>(k);
        const Rgba8 ink{255, 255, 255, 255};
        c.FillRect(x, 12.f, 7.f, 40.f, ink);
        c.FillRect(x + 23.f, 12.f, 7.f, 40.f, ink);
        c.FillPolygon({{x, 52.f}, {x + 8.f, 52.f}, {x + 30.f, 12.f}, {x + 22.f, 12.f}}, ink);
        c.Digit(2, x + 38.f, 22.f, 14.f, 24.f, ink);
        c.Ring(x + 74.f, 32.f, 17.f, 7.f, ink);
    }
    tex = engine::Texture::Create(std::move(img), "n2o_band");
    return tex;
}

// Black and amber chevrons either side of a stopwatch, on a dark board with an amber rim.
std::shared_ptr<engine::Texture> GateBanner() {
    static std::shared_ptr<engine::Texture> tex;
    if (tex) return tex;
    engine::Image img(512, 64, {24, 26, 32, 255});
    Canvas c(img);
    const Rgba8 amber{255, 186, 20, 255};
    c.FillRect(0.f, 0.f, 512.f, 5.f, amber);
    c.FillRect(0.f, 59.f, 512.f, 5.f, amber);
    for (int i = 0; i < 5; ++i) {
        const float l = 18.f + 40.f * static_cast<float>(i);
        const float r = 494.f - 40.f * static_cast<float>(i);
        c.FillPolygon({{l, 12.f}, {l + 14.f, 12.f}, {l + 30.f, 32.f}, {l + 14.f, 52.f}, {l, 52.f}, {l + 16.f, 32.f}},
                      amber);
        c.FillPolygon({{r, 12.f}, {r - 14.f, 12.f}, {r - 30.f, 32.f}, {r - 14.f, 52.f}, {r, 52.f}, {r - 16.f, 32.f}},
                      amber);
    }
    // The stopwatch: face, crown and hands.
    c.FillCircle(256.f, 30.f, 22.f, {245, 245, 240, 255});
    c.Ring(256.f, 30.f, 22.f, 4.f, amber);
    c.FillRect(251.f, 52.f, 10.f, 7.f, amber);
    c.FillRect(254.f, 30.f, 4.f, 17.f, {24, 26, 32, 255});
    c.FillPolygon({{254.f, 31.f}, {258.f, 29.f}, {268.f, 20.f}, {265.f, 18.f}}, {220, 40, 30, 255});
    tex = engine::Texture::Create(std::move(img), "time_gate");
    return tex;
}

std::shared_ptr<engine::Texture> HaloRing() {
    static std::shared_ptr<engine::Texture> tex;
    if (tex) return tex;
    engine::Image img(64, 64);
    Canvas c(img);
    c.Ring(32.f, 32.f, 26.f, 7.f, {255, 255, 255, 255});
    c.FillCircle(32.f, 32.f, 14.f, {255, 255, 255, 90});
    tex = engine::Texture::Create(std::move(img), "n2o_halo");
    return tex;
}

}  // namespace

void PropSpin::Update() {
    transform().Rotate(Vector3(0.f, degreesPerSecond * engine::Time::deltaTime(), 0.f));
}

void BuildNitroBottle(GameObject& parent) {
    // Nobody sees the bottle: its trigger, on `parent`'s own object, is all the race needs.
    if (engine::Application::isUnseen()) return;
    static const std::shared_ptr<engine::Mesh> body = BuildCylinder(0.3f, 0.8f, 20);
    static const std::shared_ptr<engine::Mesh> shoulder = BuildCylinder(0.2f, 0.16f, 16);
    static const std::shared_ptr<engine::Mesh> valve = BuildCylinder(0.09f, 0.2f, 12);
    static const std::shared_ptr<engine::Mesh> halo = BuildPlane(1.8f, 1.8f);
    auto* spin = GameObject::Create("Spin");
    spin->layer = PROP_LAYER_BOTTLE;
    spin->transform().SetParent(&parent.transform(), false);
    spin->transform().SetLocalPosition({0.f, 0.25f, 0.f});
    spin->AddComponent<PropSpin>();
    auto band = Material::Create("Car/Paint");
    band->SetMainTexture(BottleBand());
    Part(*spin, "Body", body, band, PROP_LAYER_BOTTLE, {0.f, 0.4f, 0.f});
    Part(*spin, "Shoulder", shoulder, Solid("Car/Paint", Color(0.85f, 0.87f, 0.9f)), PROP_LAYER_BOTTLE,
         {0.f, 0.88f, 0.f});
    Part(*spin, "Valve", valve, Solid("Car/Paint", Color(0.9f, 0.15f, 0.1f)), PROP_LAYER_BOTTLE, {0.f, 1.05f, 0.f});
    // The glow on the road under it, which shows the bottle's spot from afar.
    auto glow = Material::Create("Particles/Additive");
    glow->SetColor("_TintColor", Color(0.15f, 0.55f, 1.f, 0.55f));
    glow->SetMainTexture(HaloRing());
    auto* ground = Part(parent, "Halo", halo, glow, PROP_LAYER_BOTTLE, {0.f, 0.05f, 0.f});
    ground->GetComponent<engine::MeshRenderer>()->castShadows = false;
}

void BuildTimeGate(GameObject& parent, float span) {
    // Nobody sees the gate: its trigger, on `parent`'s own object, is all the race needs.
    if (engine::Application::isUnseen()) return;
    const float half = span * 0.5f + 0.4f;
    const float height = 6.2f;
    const float bannerHeight = span / 8.f;
    const float beamY = height - bannerHeight * 0.5f - 0.1f;
    auto post = BuildBox(0.5f, height, 0.5f);
    auto metal = Solid("Mobile/Diffuse", Color(0.92f, 0.72f, 0.12f));
    Part(parent, "PostL", post, metal, PROP_LAYER_GATE, {-half, height * 0.5f, 0.f});
    Part(parent, "PostR", post, metal, PROP_LAYER_GATE, {half, height * 0.5f, 0.f});
    Part(parent, "Beam", BuildBox(span + 1.3f, bannerHeight + 0.2f, 0.35f),
         Solid("Mobile/Diffuse", Color(0.1f, 0.11f, 0.13f)), PROP_LAYER_GATE, {0.f, beamY, 0.f});
    auto face = Material::Create("Unlit/Texture");
    face->SetMainTexture(GateBanner());
    // Both faces: the banner reads to the cars coming and, in a reverse race, from the other side too.
    for (const bool back : {false, true}) {
        auto* b = Part(parent, back ? "BannerBack" : "Banner", Banner(span, bannerHeight), face, PROP_LAYER_GATE,
                       {0.f, beamY, back ? -0.2f : 0.2f});
        if (back) b->transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
        b->GetComponent<engine::MeshRenderer>()->castShadows = false;
    }
}

}  // namespace assets
