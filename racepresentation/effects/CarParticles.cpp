#include "racepresentation/effects/CarParticles.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "assets/TrackTextures.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "race/car/ZorB1.h"
#include "race/common/RaceConst.h"
#include "race/control/RaceResource.h"
#include "race/track/TrackArt.h"

namespace ringroad::racepresentation::effects {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Texture> MakePuffTexture() {
    const int W = 64;
    engine::Image img(W, W);
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < W; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / W * 2.f - 1.f;
            const float dy = (static_cast<float>(y) + 0.5f) / W * 2.f - 1.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float lumps = 0.78f + 0.22f * std::sin(dx * 7.1f + std::cos(dy * 5.3f) * 2.f) *
                                            std::cos(dy * 6.7f - std::sin(dx * 4.1f) * 2.f);
            const float edge = std::clamp((1.f - d) / 0.75f, 0.f, 1.f);
            const float a = edge * edge * (3.f - 2.f * edge) * lumps;
            const auto shade = static_cast<std::uint8_t>(std::clamp(215.f + 40.f * (1.f - d) - 25.f * dy, 0.f, 255.f));
            img.Set(x, y, {shade, shade, shade, static_cast<std::uint8_t>(std::clamp(a, 0.f, 1.f) * 255.f)});
        }
    auto made = engine::Texture::Create(std::move(img), "puff");
    made->wrapMode = engine::TextureWrapMode::Clamp;
    // Clear wherever d reaches 1 (edge is 0 there), and sampled without mip levels that could blur it outward.
    made->clearOutsideCircle = true;
    return made;
}

engine::ParticleSystem* System(GameObject& parent, const char* name, const char* shader,
                               const std::shared_ptr<engine::Texture>& texture, const Color& tint, int most) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    auto* p = go->AddComponent<engine::ParticleSystem>();
    auto m = engine::Material::Create(shader);
    m->SetMainTexture(texture);
    m->SetColor("_TintColor", tint);
    p->SetSharedMaterial(m);
    p->castShadows = false;
    p->worldSpace = true;
    p->emissionEnabled = false;
    p->emissionRate = 0.f;
    p->maxParticles = most;
    p->Play();
    return p;
}

Vector3 Flat(const Vector3& v) {
    return {v.x, 0.f, v.z};
}

int Take(float& carry, float amount) {
    carry += amount;
    const int n = static_cast<int>(carry);
    carry -= static_cast<float>(n);
    return n;
}

}  // namespace

const std::shared_ptr<engine::Texture>& SmokePuffTexture() {
    static const std::shared_ptr<engine::Texture> kept = MakePuffTexture();
    return kept;
}

void CarParticles::EnsureInScene() {
    // At the fastest level the race's own skid smoke is all the smoke there is: these extras are the first thing
    // a slow device is spared.
    if (engine::Application::isUnseen() || QualityManager::IsFastest()) return;
    if (GameObject::FindObjectOfType<CarParticles>()) return;
    GameObject::Create("CarParticles")->AddComponent<CarParticles>();
}

CarParticles::Output CarParticles::Emission(const Motion& m, float carry[3]) {
    Output out;
    if (m.seconds <= 0.f) return out;
    const float speed = Flat(m.velocity).magnitude();
    float smokeRate = 0.f, dustRate = 0.f;
    if (m.grounded) {
        if (m.drifting && speed > 8.f) smokeRate = 13.f;
        if (m.braking && speed > 16.f)
            smokeRate = std::max(smokeRate, 9.f * std::clamp((speed - 16.f) / 20.f, 0.3f, 1.f));
        if (speed > 15.f) dustRate = 3.5f * std::clamp((speed - 15.f) / 30.f, 0.f, 1.f) + (m.drifting ? 3.f : 0.f);
    }
    out.smoke = Take(carry[0], smokeRate * m.seconds);
    out.dust = Take(carry[1], dustRate * m.seconds);
    // As with the player's own crash sparks, a hit at town speed only scrapes: no sparks at 60 km/h or less,
    // going into the hit or coming out of it.
    const float jolt = Flat(m.change).magnitude();
    const float hitSpeedKm = std::max(speed, Flat(m.velocity - m.change).magnitude()) * 3.6f;
    if (jolt > HIT_JOLT && hitSpeedKm > RaceConst::CRASH_PLAYFIRE_SPEED_MIN)
        out.sparks = std::clamp(static_cast<int>(8.f + jolt * 5.f), 8, 48);
    carry[2] = 0.f;
    return out;
}

void CarParticles::Awake() {
    GameObject& root = *gameObject();
    smoke =
        System(root, "TyreSmoke", "Particles/Alpha Blended", SmokePuffTexture(), Color(0.44f, 0.44f, 0.46f, 0.8f), 250);
    smoke->endSizeScale = 3.8f;
    smoke->endColor = Color(1.f, 1.f, 1.f, 0.f);
    smoke->gravityModifier = -0.02f;
    smoke->nearFadeDistance = SMOKE_NEAR_FADE;
    smoke->maxScreenSize = SMOKE_MAX_SCREEN_SIZE;
    dust = System(root, "Dust", "Particles/Alpha Blended", SmokePuffTexture(), dustColour, 150);
    dust->endSizeScale = 2.6f;
    dust->endColor = Color(1.f, 1.f, 1.f, 0.f);
    dust->nearFadeDistance = SMOKE_NEAR_FADE;
    dust->maxScreenSize = SMOKE_MAX_SCREEN_SIZE;
    sparks = System(root, "Sparks", "Particles/Additive", assets::GlowTexture(), Color(1.f, 0.78f, 0.4f, 1.f), 400);
    sparks->gravityModifier = 1.f;
    sparks->endColor = Color(1.f, 0.35f, 0.08f, 0.f);
    sparks->endSizeScale = 0.5f;
    flashes = System(root, "HitFlash", "Particles/Additive", assets::GlowTexture(), Color(1.f, 0.7f, 0.35f, 0.8f), 32);
    flashes->endSizeScale = 1.8f;
    flashes->endColor = Color(1.f, 0.5f, 0.2f, 0.f);
    // The dust takes the colour of the track's ground: sand, snow spray, or grey-brown street dust.
    if (const TrackArt* art = GameObject::FindObjectOfType<TrackArt>()) {
        const TrackTheme& t = art->description.theme;
        if (t.groundLook == GroundLook::Sand) dustColour = Color(0.47f, 0.39f, 0.28f, 0.48f);
        if (t.groundLook == GroundLook::Snow) dustColour = Color(0.49f, 0.5f, 0.52f, 0.5f);
        if (t.night) dustColour = Color(0.26f, 0.25f, 0.27f, 0.35f);
        if (const auto m = dust->sharedMaterial()) m->SetColor("_TintColor", dustColour);
    }
}

float CarParticles::Random01() {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    return static_cast<float>(seed & 0xffffffu) / 16777216.f;
}

Vector3 CarParticles::Jitter(float r) {
    return {(Random01() * 2.f - 1.f) * r, (Random01() * 2.f - 1.f) * r, (Random01() * 2.f - 1.f) * r};
}

void CarParticles::Refresh() {
    // The cars' parts are read afresh each frame. The search for the cars walks every object of the race, so it
    // runs again only once an object or component came or went or an object's activity changed (in between it
    // would find the same cars): a car taken out of the scene is never touched again.
    const std::uint64_t stamp = engine::World::ObjectsStamp();
    if (stamp != foundAt) {
        found = GameObject::FindObjectsOfType<ZorB1>();
        foundAt = stamp;
    }
    std::vector<Watched> next;
    for (ZorB1* car : found) {
        if (!car->carTransform) continue;
        Watched w;
        for (const Watched& old : cars)
            if (old.car == car) w = old;
        w.car = car;
        w.rearLeft = car->wheels[ZorB1::INDEX_WheelRL].wheelGraphic;
        w.rearRight = car->wheels[ZorB1::INDEX_WheelRR].wheelGraphic;
        next.push_back(w);
    }
    cars = std::move(next);
}

void CarParticles::Update() {
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.f) return;
    Refresh();
    const Vector3 up(0.f, 1.f, 0.f);
    for (Watched& w : cars) {
        ZorB1& car = *w.car;
        const Vector3 at = car.carTransform->position();
        if (!w.tracked || (at - w.lastPosition).magnitude() > 12.f) {
            // New, or put back on the road: nothing to compare with yet.
            w.tracked = true;
            w.lastPosition = at;
            w.lastVelocity = Vector3::zero();
            w.sparkCooldown = 0.5f;
            continue;
        }
        Motion m;
        m.seconds = dt;
        // A driven car's own velocity; a replayed one (moved, not pushed) by its path, smoothed over the frames
        // the physics steps fall in unevenly, and no hits read from it.
        const bool driven = car.carRigidbody && !car.carRigidbody->isKinematic();
        if (driven) {
            m.velocity = car.velocity;
            m.change = m.velocity - w.lastVelocity;
        } else {
            m.velocity = Vector3::Lerp(w.lastVelocity, (at - w.lastPosition) / dt, std::min(1.f, dt * 8.f));
        }
        m.braking = car.carBrake;
        m.drifting = car.driftState;
        m.grounded = car.isGrounded;
        // A jolt needs a frame of settled speed before it, and a pause between showers.
        w.sparkCooldown = std::max(0.f, w.sparkCooldown - dt);
        if (w.sparkCooldown > 0.f) m.change = Vector3::zero();
        const Output out = Emission(m, w.carry);
        w.lastPosition = at;
        w.lastVelocity = m.velocity;

        const float wheel = car.wheelRadius > 0.f ? car.wheelRadius : 0.3f;
        for (engine::Transform* t : {w.rearLeft, w.rearRight}) {
            const Vector3 foot = (t ? t->position() : at) - up * (wheel * 0.7f);
            for (int i = 0; i < out.smoke; ++i)
                smoke->Emit(foot + Jitter(0.25f), m.velocity * 0.22f + up * (0.5f + Random01()) + Jitter(0.6f),
                            1.f + 0.6f * Random01(), 1.1f + 0.8f * Random01(), Color::white());
            for (int i = 0; i < out.dust; ++i)
                dust->Emit(foot - up * (wheel * 0.2f) + Jitter(0.3f), m.velocity * 0.12f + up * 0.35f + Jitter(0.9f),
                           0.9f + 0.6f * Random01(), 0.8f + 0.7f * Random01(), Color::white());
        }
        if (out.sparks > 0) {
            // The jolt points away from what was hit: the sparks fly from the side that touched it.
            Vector3 away = Flat(m.change).normalized();
            const Vector3 contact = at - away * 0.9f + up * 0.35f;
            for (int i = 0; i < out.sparks; ++i) {
                const Vector3 v =
                    m.velocity * 0.6f - away * (1.f + 3.f * Random01()) + up * (1.f + 3.f * Random01()) + Jitter(3.5f);
                sparks->Emit(contact + Jitter(0.3f), v, 0.07f + 0.08f * Random01(), 0.25f + 0.3f * Random01(),
                             Color::white());
            }
            flashes->Emit(contact, m.velocity * 0.8f, 1.2f, 0.14f, Color::white());
            w.sparkCooldown = 0.2f;
        }
    }
}

}  // namespace ringroad::racepresentation::effects
