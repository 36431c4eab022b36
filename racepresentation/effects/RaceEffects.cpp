#include "racepresentation/effects/RaceEffects.h"

#include <algorithm>
#include <cmath>

#include "assets/Canvas.h"
#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "assets/MeshBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skidmarks.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "race/car/RaceCarHost.h"
#include "race/control/RaceResource.h"
#include "race/presentation/LapFont.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/effects/CarParticles.h"
#include "racepresentation/effects/NitroFire.h"
#include "racepresentation/effects/SmallEffects.h"
#include "racepresentation/hud/ScreenEffects.h"

namespace ringroad::racepresentation::effects {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Rgba8;
using engine::Vector3;

namespace {

bool registered = false;

GameObject* Child(GameObject& parent, const char* name, const Vector3& at = Vector3::zero()) {
    auto* go = GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    go->transform().SetLocalPosition(at);
    return go;
}

// The soft round puff of the game's atlas, for every particle.
std::shared_ptr<Material> PuffMaterial(const char* shader, const Color& tint) {
    auto m = Material::Create(shader);
    m->SetMainTexture(assets::SharedGameAtlas()->texture());
    if (const engine::SpriteFrame* puff = assets::SharedGameAtlas()->Find("particle")) {
        m->mainTextureScale = {puff->u1 - puff->u0, puff->v1 - puff->v0};
        m->mainTextureOffset = {puff->u0, puff->v0};
    }
    m->SetColor("_TintColor", tint);
    return m;
}

engine::ParticleSystem* Emitter(GameObject& go, const std::shared_ptr<Material>& m) {
    auto* p = go.AddComponent<engine::ParticleSystem>();
    p->SetSharedMaterial(m);
    p->castShadows = false;
    return p;
}

// A flat quad lying along +z from the pipe (x across), `length` long: the flame sheet's cells run along it.
std::shared_ptr<engine::Mesh> FlameQuad(float width, float length) {
    auto m = engine::Mesh::Create("Flame");
    const float x = width / 2.f;
    auto v = [](float px, float pz, float u, float vv) {
        engine::MeshVertex r;
        r.px = px;
        r.pz = pz;
        r.u = u;
        r.v = vv;
        return r;
    };
    m->vertices = {v(-x, 0.f, 0.f, 0.f), v(x, 0.f, 1.f, 0.f), v(x, length, 1.f, 1.f), v(-x, length, 0.f, 1.f)};
    m->submeshes = {{0, 2, 1, 0, 3, 2}};
    m->MarkChanged();
    return m;
}

// A quad facing -z (what the cards show toward the camera), with its own cut of a picture.
std::shared_ptr<engine::Mesh> CardQuad(float w, float h, float u0, float v0, float u1, float v1) {
    auto m = engine::Mesh::Create("Card");
    auto v = [](float px, float py, float u, float vv) {
        engine::MeshVertex r;
        r.px = px;
        r.py = py;
        r.nx = 0.f;
        r.ny = 0.f;
        r.nz = -1.f;
        r.u = u;
        r.v = vv;
        return r;
    };
    m->vertices = {v(-w / 2, -h / 2, u0, v0), v(w / 2, -h / 2, u1, v0), v(w / 2, h / 2, u1, v1),
                   v(-w / 2, h / 2, u0, v1)};
    m->submeshes = {{0, 1, 2, 0, 2, 3}};
    m->MarkChanged();
    return m;
}

// One flame of the sheet: a tongue, wide and hot at the pipe (v = 0), thinning and flickering to its tip.
void PaintFlame(engine::Image& img, int x0, int y0, int size, int variant) {
    const float wobble[4] = {0.f, 0.9f, 1.8f, 2.7f};
    for (int y = 0; y < size; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(size - 1);
        const float half = 0.42f * (1.f - t * t) * (1.f + 0.08f * std::sin(t * 11.f + wobble[variant]));
        const float centre = 0.5f + 0.05f * std::sin(t * 7.f + wobble[variant] * 2.f) * t;
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size - 1);
            const float d = half > 0.f ? std::abs(u - centre) / half : 2.f;
            if (d >= 1.f) continue;
            const float core = std::clamp(1.f - d, 0.f, 1.f);
            const float fade = std::clamp(1.f - t, 0.f, 1.f);
            const float a = std::clamp(core * 1.6f * fade, 0.f, 1.f);
            const auto c = static_cast<std::uint8_t>(std::clamp(170.f + 85.f * core, 0.f, 255.f));
            img.Set(x0 + x, y0 + y, {c, c, c, static_cast<std::uint8_t>(a * 255.f)});
        }
    }
}

// The pops switch themselves off when done; each time the fire they belong to comes on they pop again.
class PopsOnEnable : public engine::Component {
public:
    std::vector<GameObject*> pops;
    void OnEnable() override {
        for (GameObject* p : pops) p->SetActive(true);
    }
};

// Two bursts side by side (u 0 and 0.5): the flash at the pipe's mouth flips between them.
const std::shared_ptr<engine::Texture>& FlashSheet() {
    static std::shared_ptr<engine::Texture> sheet;
    if (!sheet) {
        engine::Image img(128, 64);
        for (int f = 0; f < 2; ++f)
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const float dx = (x + 0.5f) / 32.f - 1.f, dy = (y + 0.5f) / 32.f - 1.f;
                    const float r = std::sqrt(dx * dx + dy * dy);
                    const float rays = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * (f == 0 ? 6.f : 8.f) + f * 0.4f);
                    const float a = std::clamp((1.f - r) * (0.55f + 0.45f * rays) * 1.6f, 0.f, 1.f);
                    img.Set(f * 64 + x, y, {255, 255, 255, static_cast<std::uint8_t>(a * a * 255.f)});
                }
        sheet = engine::Texture::Create(std::move(img), "nitro_flash");
    }
    return sheet;
}

// Five soft bands of heat along the pipe (v), which the streak scrolls through one fifth at a time.
const std::shared_ptr<engine::Texture>& StreakTexture() {
    static std::shared_ptr<engine::Texture> tex;
    if (!tex) {
        engine::Image img(16, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 16; ++x) {
                const float across = 1.f - std::abs((x + 0.5f) / 8.f - 1.f);
                const float band = 0.5f + 0.5f * std::sin(static_cast<float>(y) / 80.f * 6.2832f * 5.f);
                const float a = std::clamp(across * (0.25f + 0.75f * band), 0.f, 1.f);
                img.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.f)});
            }
        tex = engine::Texture::Create(std::move(img), "nitro_streak");
    }
    return tex;
}

std::shared_ptr<Material> PlaceMaterial();

void BuildSkidmarks(GameObject& root) {
    // The fastest level keeps the race's short ring of marks.
    const bool fastest = QualityManager::IsFastest();
    auto* marks = root.AddComponent<engine::Skidmarks>(fastest ? QualityManager::MAX_MARKS_FASTEST : 2048);
    auto m = Material::Create("Unlit/Transparent");
    m->SetColor("_Color", Color(0.05f, 0.05f, 0.06f, 0.55f));
    marks->SetSharedMaterial(m);
    marks->castShadows = false;
    // Unseen, the cars still lay their marks (the strip's bookkeeping is theirs) but no strip mesh is rebuilt from
    // them each frame.
    if (engine::Application::isUnseen()) marks->SetEnabled(false);
    // The car places every smoke puff itself. The puff is the soft one of the tyre smoke (the atlas's round
    // sprite shows its rings when a puff grows metres wide), faded where the camera drives through it.
    auto smokeMaterial = Material::Create("Particles/Alpha Blended");
    smokeMaterial->SetMainTexture(SmokePuffTexture());
    smokeMaterial->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    auto* smoke = Emitter(*Child(root, "Smoke"), smokeMaterial);
    smoke->emissionEnabled = false;
    smoke->emissionRate = 0.f;
    smoke->endSizeScale = 2.5f;
    smoke->endColor = Color(0.9f, 0.9f, 0.9f, 0.f);
    smoke->maxParticles = fastest ? 150 : 600;
    smoke->worldSpace = true;
    smoke->nearFadeDistance = SMOKE_NEAR_FADE;
    smoke->maxScreenSize = SMOKE_MAX_SCREEN_SIZE;
}

void BuildNitroFire(GameObject& root) {
    auto flameMat = [](const Color& tint) {
        auto m = Material::Create("Particles/Additive");
        m->SetMainTexture(FlameSheet());
        m->mainTextureScale = {0.5f, 0.5f};
        m->SetColor("_TintColor", tint);
        return m;
    };
    GameObject* flame = Child(root, "Flame");
    auto* mf = flame->AddComponent<engine::MeshFilter>();
    mf->mesh = FlameQuad(0.42f, 1.5f);
    auto* mr = flame->AddComponent<engine::MeshRenderer>();
    mr->SetSharedMaterial(flameMat(NitroFire::color_normal));
    mr->castShadows = false;
    GameObject* inner = Child(*flame, "Fire2", {0.f, 0.f, 0.02f});
    inner->AddComponent<engine::MeshFilter>()->mesh = FlameQuad(0.22f, 0.8f);
    auto* ir = inner->AddComponent<engine::MeshRenderer>();
    ir->SetSharedMaterial(flameMat(NitroFire::color_normal_fire2));
    ir->castShadows = false;
    // The flash at the pipe's mouth: a card facing back along the pipe that flips between two bursts every frame
    // and takes the colour of the nitro that burns, with a soft glow around it.
    GameObject* flash = Child(root, "Flash", {0.f, 0.f, 0.05f});
    flash->AddComponent<engine::MeshFilter>()->mesh = CardQuad(0.55f, 0.55f, 0.f, 0.f, 1.f, 1.f);
    auto* fr = flash->AddComponent<engine::MeshRenderer>();
    auto flashMat = Material::Create("Particles/Additive");
    flashMat->SetMainTexture(FlashSheet());
    flashMat->mainTextureScale = {0.5f, 1.f};
    flashMat->SetColor("_TintColor", NitroFire::color_normal_fire1);
    fr->SetSharedMaterial(flashMat);
    fr->castShadows = false;
    flash->AddComponent<FlashFire>();
    GameObject* halo = Child(*flash, "Glow");
    auto* glow = Emitter(*halo, PuffMaterial("Particles/Additive", NitroFire::color_normal_fire1));
    glow->startSpeed = 0.4f;
    glow->startSize = 0.45f;
    glow->startLifetime = 0.08f;
    glow->emissionRate = 60.f;
    glow->shapeAngle = 5.f;
    glow->worldSpace = false;
    auto* script = flame->AddComponent<NitroFire>();
    script->fire2 = inner;
    script->flashFire = flash;
}

void BuildTireFire(GameObject& root) {
    // Backwards out of the pipe (the exhaust point faces the car's rear), short hot tongues of orange.
    auto* fire = Emitter(root, PuffMaterial("Particles/Additive", Color(1.f, 0.55f, 0.15f, 0.6f)));
    fire->startSpeed = 6.f;
    fire->startSize = 0.22f;
    fire->startSizeMax = 0.38f;
    fire->startLifetime = 0.12f;
    fire->startLifetimeMax = 0.2f;
    fire->endSizeScale = 0.3f;
    fire->startColor = Color(1.f, 0.85f, 0.45f, 1.f);
    fire->endColor = Color(1.f, 0.25f, 0.05f, 0.f);
    fire->emissionRate = 90.f;
    fire->shapeAngle = 8.f;
    // As the nitro kicks in: a long tongue and a short burst pop out of the pipe and are gone within 0.2 s, and a
    // streak of heat scrolls along the pipe while the nitro burns.
    auto popMat = Material::Create("Particles/Additive");
    popMat->SetMainTexture(FlameSheet());
    popMat->mainTextureScale = {0.5f, 0.5f};
    popMat->SetColor("_TintColor", Color(1.f, 0.6f, 0.2f, 0.6f));
    auto pop = [&](const char* name, float width, float length) {
        GameObject* o = Child(root, name);
        o->AddComponent<engine::MeshFilter>()->mesh = FlameQuad(width, length);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(popMat);
        r->castShadows = false;
        return o;
    };
    auto* pops = root.AddComponent<PopsOnEnable>();
    pops->pops.push_back(pop("ShiftFire", 0.3f, 0.9f));
    pops->pops.back()->AddComponent<EffectShiftFire>();
    pops->pops.push_back(pop("ShiftFire2", 0.5f, 0.5f));
    pops->pops.back()->AddComponent<EffectShiftFire2>();
    GameObject* streak = Child(root, "NitroBackground", {0.f, 0.01f, 0.f});
    streak->AddComponent<engine::MeshFilter>()->mesh = FlameQuad(0.16f, 1.2f);
    auto* sr = streak->AddComponent<engine::MeshRenderer>();
    auto streakMat = Material::Create("Particles/Additive");
    streakMat->SetMainTexture(StreakTexture());
    streakMat->SetColor("_TintColor", Color(1.f, 0.75f, 0.35f, 0.45f));
    sr->SetSharedMaterial(streakMat);
    sr->castShadows = false;
    streak->AddComponent<NitroBackground>();
}

void BuildEatNitro(GameObject& root) {
    // Bright rings rising around the car for the half second the car keeps them on.
    auto* rings = Emitter(root, PuffMaterial("Particles/Additive", Color(0.35f, 0.9f, 1.f, 0.7f)));
    rings->startSpeed = 3.f;
    rings->startSize = 0.6f;
    rings->endSizeScale = 3.5f;
    rings->startLifetime = 0.45f;
    rings->emissionRate = 50.f;
    rings->shapeAngle = 70.f;
    rings->shapeRadius = 0.6f;
    rings->startColor = Color(0.6f, 1.f, 1.f, 1.f);
    rings->endColor = Color(0.1f, 0.6f, 1.f, 0.f);
    rings->worldSpace = false;
    // Around the player's car, right under the chase camera: held to the share of the view the smoke is held to,
    // so a pick-up does not lay screens of additive fill over the frame.
    rings->maxScreenSize = SMOKE_MAX_SCREEN_SIZE;
    rings->nearFadeDistance = SMOKE_NEAR_FADE;
    root.transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
}

// Fades a rival's name card out while it would be drawn over the HUD's top corners (the position box and race
// time on the left, the map on the right) and back in once it stands clear, on real time like the lap banners.
// The place badge shares one material among all cards, so it is shown only while the name is.
class RacerCardFade : public engine::Component {
public:
    void LateUpdate() override {
        if (!name) {
            name = gameObject()->GetComponentInChildren<engine::TextMesh>(true);
            place = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
            if (name) full = name->color.a;
        }
        const engine::Camera* cam = LapFont::DrawingCamera();
        if (!name || !cam) return;
        alpha = LapFont::FadeStep(alpha, LapFont::ClearOfHudCorners(*cam, *gameObject()));
        name->color.a = full * alpha;
        if (name->enabled() != (alpha > 0.f)) name->SetEnabled(alpha > 0.f);
        if (place && place->enabled() != (alpha > 0.5f)) place->SetEnabled(alpha > 0.5f);
    }

private:
    engine::TextMesh* name = nullptr;
    engine::MeshRenderer* place = nullptr;
    float full = 1.f;
    float alpha = -1.f;
};

void BuildRacerCard(GameObject& root) {
    GameObject* name = Child(root, "Name", {0.f, 0.32f, 0.f});
    auto* text = name->AddComponent<engine::TextMesh>();
    text->font = assets::GameFont(64);
    text->characterSize = 0.32f;
    text->color = Color(1.f, 1.f, 1.f, 1.f);
    GameObject* place = Child(root, "Place", {0.f, -0.1f, 0.f});
    place->AddComponent<engine::MeshFilter>()->mesh = PlaceMeshes().front();
    auto* r = place->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(PlaceMaterial());
    r->castShadows = false;
    root.AddComponent<RacerCardFade>();
}

void BuildCrashFire(GameObject& root) {
    GameObject* lamp = Child(root, "Light", {0.f, 0.2f, 0.f});
    auto* light = lamp->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = Color(1.f, 0.7f, 0.3f, 1.f);
    light->intensity = 2.f;
    light->range = 5.f;
    auto spark = PuffMaterial("Particles/Additive", Color(1.f, 0.8f, 0.4f, 0.8f));
    auto* sparks = Emitter(*Child(root, "Sparks"), spark);
    sparks->startSpeed = 7.f;
    sparks->startSize = 0.08f;
    sparks->startSizeMax = 0.16f;
    sparks->startLifetime = 0.25f;
    sparks->startLifetimeMax = 0.45f;
    sparks->gravityModifier = 1.f;
    sparks->emissionRate = 240.f;
    sparks->shapeAngle = 40.f;
    sparks->startColor = Color(1.f, 0.95f, 0.6f, 1.f);
    sparks->endColor = Color(1.f, 0.35f, 0.05f, 0.f);
    sparks->emissionEnabled = false;
    auto* glow = Emitter(*Child(root, "Glow"), spark);
    glow->startSpeed = 0.5f;
    glow->startSize = 0.5f;
    glow->startLifetime = 0.1f;
    glow->emissionRate = 40.f;
    glow->emissionEnabled = false;
}

std::shared_ptr<engine::Texture> PlacePicture() {
    // Four by four cells of 64 pixels, the first ten used: a dark badge with the number, gold for the leader.
    engine::Image img(256, 256);
    for (int i = 0; i < PLACE_NUMBERS; ++i) {
        const int cx = (i % 4) * 64;
        const int cy = (i / 4) * 64;
        assets::Canvas c(img, cx, cy, 64, 64);
        c.FillRoundRect(4.f, 4.f, 56.f, 56.f, 10.f, {16, 20, 30, 210});
        const Rgba8 ink = i == 0 ? Rgba8{255, 206, 60, 255} : Rgba8{240, 244, 250, 255};
        const int n = i + 1;
        if (n < 10) {
            c.Digit(n, 20.f, 12.f, 24.f, 40.f, ink);
        } else {
            c.Digit(n / 10, 8.f, 12.f, 22.f, 40.f, ink);
            c.Digit(n % 10, 34.f, 12.f, 22.f, 40.f, ink);
        }
    }
    return engine::Texture::Create(std::move(img), "racer_places");
}

std::shared_ptr<Material> PlaceMaterial() {
    // Unseen (engine::Application::isUnseen), the badges are one unpainted pixel; each kind is kept on its own.
    const bool unseen = engine::Application::isUnseen();
    static std::shared_ptr<Material> painted, unpainted;
    std::shared_ptr<Material>& m = unseen ? unpainted : painted;
    if (!m) {
        m = Material::Create("Unlit/Transparent");
        m->SetMainTexture(unseen ? engine::Texture::Create(engine::Image(1, 1), "racer_places") : PlacePicture());
    }
    return m;
}

}  // namespace

const std::shared_ptr<engine::Texture>& FlameSheet() {
    static std::shared_ptr<engine::Texture> sheet;
    if (!sheet) {
        engine::Image img(128, 128);
        for (int i = 0; i < 4; ++i) PaintFlame(img, (i % 2) * 64, (i / 2) * 64, 64, i);
        sheet = engine::Texture::Create(std::move(img), "nitro_flame");
    }
    return sheet;
}

const std::vector<std::shared_ptr<engine::Mesh>>& PlaceMeshes() {
    static std::vector<std::shared_ptr<engine::Mesh>> meshes;
    if (meshes.empty()) {
        for (int i = 0; i < PLACE_NUMBERS; ++i) {
            const float u0 = static_cast<float>(i % 4) * 0.25f;
            const float v0 = static_cast<float>(i / 4) * 0.25f;
            meshes.push_back(CardQuad(0.5f, 0.5f, u0, v0, u0 + 0.25f, v0 + 0.25f));
        }
    }
    return meshes;
}

void RegisterEffectTemplates() {
    engine::Resources::Register(RES_SKIDMARKS, BuildSkidmarks);
    engine::Resources::Register(RES_NITRO_FIRE, BuildNitroFire);
    engine::Resources::Register(RES_TIRE_FIRE, BuildTireFire);
    engine::Resources::Register(RES_EAT_NITRO, BuildEatNitro);
    engine::Resources::Register(RES_RACER_CARD, BuildRacerCard);
    engine::Resources::Register(RES_CRASH_FIRE, BuildCrashFire);
    registered = true;
}

void FillHost(RaceCarHost& host) {
    if (!registered || !engine::Resources::Load(RES_SKIDMARKS)) RegisterEffectTemplates();
    host.skidmarks = engine::Resources::Load(RES_SKIDMARKS);
    host.nitroParticle = engine::Resources::Load(RES_NITRO_FIRE);
    host.tireParticle = engine::Resources::Load(RES_TIRE_FIRE);
    host.particleEatNitro = engine::Resources::Load(RES_EAT_NITRO);
    host.racerCard = engine::Resources::Load(RES_RACER_CARD);
    host.crashEmitter = engine::Resources::Load(RES_CRASH_FIRE);
    host.meshPositions = PlaceMeshes();
    CarParticles::EnsureInScene();
}

void FillParts(RacePresentation& parts) {
    parts.carEffects = [](RaceCarHost& host) { FillHost(host); };
}

}  // namespace ringroad::racepresentation::effects
