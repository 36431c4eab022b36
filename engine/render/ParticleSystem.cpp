#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace engine {
namespace {
std::uint32_t nextSeed = 0x9E3779B9u;
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace

ParticleSystem::ParticleSystem() : mesh(Mesh::Create("Particles")), seed(nextSeed += 0x6D2B79F5u) {
    mesh->dynamic = true;
    mesh->submeshes.resize(1);
}

float ParticleSystem::Random01() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.f;
}

void ParticleSystem::Awake() {
    // Named after its object, so a list of what a frame drew tells the systems apart.
    mesh->name = "Particles " + gameObject()->name;
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (!playing) playTime = 0;
    playing = true;
    paused = false;
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    paused = false;
    emitCarry = 0;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    if (playing) paused = true;
}

void ParticleSystem::Clear() {
    particles.clear();
}

bool ParticleSystem::isEmitting() const {
    return playing && !paused && emissionEnabled && (loop || playTime < duration);
}

void ParticleSystem::Emit(int count) {
    // Nobody sees the particles of a game nobody sees, and nothing else reads them (they draw on their own random
    // numbers), so such a game makes none.
    if (Application::isUnseen()) return;
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        // A direction inside the cone around +z, and a start point on its base disc.
        const float spread = std::tan(std::clamp(shapeAngle, 0.f, 89.f) * 0.017453292f);
        const float a = Random01() * 6.2831853f, r = std::sqrt(Random01());
        const float dx = std::cos(a) * r * spread, dy = std::sin(a) * r * spread;
        Vector3 dir = Vector3(dx, dy, 1.f).normalized();
        Vector3 start(std::cos(a) * r * shapeRadius, std::sin(a) * r * shapeRadius, 0.f);
        if (worldSpace) {
            dir = transform().TransformDirection(dir);
            start = transform().TransformPoint(start);
        }
        const float size = startSizeMax > startSize ? startSize + (startSizeMax - startSize) * Random01() : startSize;
        const float life = startLifetimeMax > startLifetime
                               ? startLifetime + (startLifetimeMax - startLifetime) * Random01()
                               : startLifetime;
        particles.push_back({start, dir * startSpeed, size, life, 0.f, startColor});
    }
}

void ParticleSystem::Emit(const Vector3& position, const Vector3& velocity, float size, float lifetime,
                          const Color& color) {
    if (Application::isUnseen()) return;
    if (static_cast<int>(particles.size()) >= maxParticles || !(lifetime > 0)) return;
    particles.push_back({position, velocity, size, lifetime, 0.f, color});
}

void ParticleSystem::Update() {
    // Unseen there are no particles to move, and the emitter's clock only paces what is drawn.
    if (!paused && !Application::isUnseen()) Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    const Vector3 gravity(0.f, -9.81f * gravityModifier, 0.f);
    for (auto& p : particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles.erase(
        std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles.end());
    if (!playing) return;
    if (isEmitting()) {
        emitCarry += emissionRate * dt;
        const int n = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(n);
        Emit(n);
    }
    playTime += dt;
    if (!loop && playTime >= duration && particles.empty()) playing = false;
}

Vector3 ParticleSystem::ToWorld(const Vector3& p) const {
    return worldSpace ? p : transform().TransformPoint(p);
}

const Mesh* ParticleSystem::meshForDrawing() const {
    return particles.empty() ? nullptr : mesh.get();
}

Bounds ParticleSystem::bounds() const {
    if (particles.empty()) return {transform().position(), {}};
    Vector3 lo = ToWorld(particles[0].position), hi = lo;
    float biggest = 0;
    for (const auto& p : particles) {
        const Vector3 w = ToWorld(p.position);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
        biggest = std::max(biggest, p.size * std::max(1.f, endSizeScale));
    }
    const Vector3 pad(biggest, biggest, biggest);
    return Bounds::FromMinMax(lo - pad, hi + pad);
}

void ParticleSystem::PrepareForCamera(const Camera& camera) {
    const Transform& view = camera.transform();
    const Vector3 right = view.right(), up = view.up(), forward = view.forward(), eye = view.position();
    // How tall the view is at a distance of one metre, for the screen-size limit.
    const float viewHeight =
        camera.orthographic ? 0.f : 2.f * std::tan(std::clamp(camera.fieldOfView, 1.f, 179.f) * 0.00872665f);
    const float fadeFrom = std::max(0.f, nearFadeDistance), fadeTo = fadeFrom * 0.2f;
    // Behind the camera (or inside its near plane, where the fade ends) nothing is drawn; the rest farthest first,
    // so a blended system's puffs lie over one another the way they stand.
    const float nearest = std::max(fadeTo, camera.orthographic ? -1e30f : camera.nearClipPlane * 0.5f);
    // What the material adds to each particle's colour: a particle it leaves below one step of the 8-bit picture
    // is not drawn at all (a puff at the end of its life is at its largest and all but gone).
    const std::shared_ptr<Material> material = sharedMaterial();
    const BlendMode blendMode = material ? material->shader()->blend : BlendMode::Alpha;
    const Color tint = material ? material->color() * (material->shader()->brightness) : Color::white();
    const auto faint = [&](const Color& c) {
        const float a = c.a * tint.a;
        if (blendMode == BlendMode::Additive)
            return a * std::max({c.r * tint.r, c.g * tint.g, c.b * tint.b}) < 1.f / 255.f;
        return a < 1.f / 255.f;
    };
    order.clear();
    for (const Particle& p : particles) {
        const Vector3 centre = ToWorld(p.position);
        const float depth = Vector3::Dot(centre - eye, forward);
        if (depth <= nearest) continue;
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        Color c = p.color * Color::Lerp(Color::white(), endColor, t);
        if (fadeFrom > 0.f && depth < fadeFrom) c.a *= (depth - fadeTo) / (fadeFrom - fadeTo);
        if (faint(c)) continue;
        float half = p.size * (1.f + (endSizeScale - 1.f) * t) * 0.5f;
        if (viewHeight > 0.f && maxScreenSize > 0.f) half = std::min(half, 0.5f * maxScreenSize * viewHeight * depth);
        order.push_back({depth, half, centre, c});
    }
    if (blendMode == BlendMode::Alpha)
        std::sort(order.begin(), order.end(), [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });
    // A square, or the octagon around the picture's circle when all outside it is clear; corners in (u, v), wound
    // alike: up the left side first, then across.
    static constexpr float SQUARE_U[4] = {0, 0, 1, 1}, SQUARE_V[4] = {0, 1, 1, 0};
    static constexpr std::uint32_t SQUARE_TRIANGLES[6] = {0u, 1u, 2u, 0u, 2u, 3u};
    // The octagon's corners lie on the square's sides, 0.2071 (half of tan 22.5 degrees) from the centre line.
    static constexpr float E = 0.5f - 0.20710678f, F = 0.5f + 0.20710678f;
    static constexpr float OCTAGON_U[8] = {0, 0, E, F, 1, 1, F, E}, OCTAGON_V[8] = {E, F, 1, 1, F, E, 0, 0};
    static constexpr std::uint32_t OCTAGON_TRIANGLES[18] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7};
    const std::shared_ptr<Texture> picture = material ? material->mainTexture() : nullptr;
    const bool round = picture && picture->clearOutsideCircle && material->mainTextureScale == Vector2(1.f, 1.f) &&
                       material->mainTextureOffset == Vector2(0.f, 0.f);
    const std::size_t corners = round ? 8 : 4, indices = round ? 18 : 6;
    const float* us = round ? OCTAGON_U : SQUARE_U;
    const float* vs = round ? OCTAGON_V : SQUARE_V;
    const std::uint32_t* pattern = round ? OCTAGON_TRIANGLES : SQUARE_TRIANGLES;
    mesh->vertices.resize(order.size() * corners);
    auto& idx = mesh->submeshes[0];
    idx.resize(order.size() * indices);
    std::size_t at = 0;
    for (const Drawn& d : order) {
        const float half = d.half;
        const Color& c = d.color;
        const Vector3& centre = d.centre;
        const auto base = static_cast<std::uint32_t>(at * corners);
        for (std::size_t k = 0; k < corners; ++k) {
            const Vector3 corner = centre + right * (half * (2.f * us[k] - 1.f)) + up * (half * (2.f * vs[k] - 1.f));
            MeshVertex& v = mesh->vertices[at * corners + k];
            v.px = corner.x;
            v.py = corner.y;
            v.pz = corner.z;
            v.u = us[k];
            v.v = vs[k];
            v.r = Byte(c.r);
            v.g = Byte(c.g);
            v.b = Byte(c.b);
            v.a = Byte(c.a);
        }
        for (std::size_t k = 0; k < indices; ++k) idx[at * indices + k] = base + pattern[k];
        ++at;
    }
    mesh->MarkChanged();
}

}  // namespace engine
