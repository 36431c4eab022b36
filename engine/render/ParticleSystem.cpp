#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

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
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    mesh->vertices.clear();
    auto& idx = mesh->submeshes[0];
    idx.clear();
    for (const auto& p : particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const float half = p.size * (1.f + (endSizeScale - 1.f) * t) * 0.5f;
        const Color c = p.color * Color::Lerp(Color::white(), endColor, t);
        const Vector3 centre = ToWorld(p.position);
        const Vector3 corners[4] = {centre - right * half - up * half, centre - right * half + up * half,
                                    centre + right * half + up * half, centre + right * half - up * half};
        const float us[4] = {0, 0, 1, 1}, vs[4] = {0, 1, 1, 0};
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (int k = 0; k < 4; ++k) {
            MeshVertex v;
            v.px = corners[k].x;
            v.py = corners[k].y;
            v.pz = corners[k].z;
            v.u = us[k];
            v.v = vs[k];
            v.r = Byte(c.r);
            v.g = Byte(c.g);
            v.b = Byte(c.b);
            v.a = Byte(c.a);
            mesh->vertices.push_back(v);
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
    }
    mesh->MarkChanged();
}

}  // namespace engine
