// Simple CPU particles drawn as camera-facing quads: sparks, smoke, nitro flames. Emission by rate while playing
// and emitting, bursts with Emit(count), and single particles placed by the caller with Emit(position, velocity,
// size, lifetime, colour) for skid smoke. Simulated on game time in Update; its own random numbers, so particles
// never disturb the game's seeded sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    // Seconds of one cycle; a non-looping system stops emitting after it.
    float duration = 5.f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1.f;  // seconds
    float startSpeed = 5.f;     // metres per second along the emission cone
    float startSize = 1.f;      // metres
    // When above the start value, each new particle picks its size / lifetime at random between the two
    // (the older min/max style of emitter).
    float startSizeMax = 0.f;
    float startLifetimeMax = 0.f;
    Color startColor = Color::white();
    // Colour multiplier reached at the end of each particle's life (alpha 0 fades out).
    Color endColor{1.f, 1.f, 1.f, 0.f};
    // Size multiplier reached at the end of each particle's life.
    float endSizeScale = 1.f;
    float gravityModifier = 0.f;  // times 9.81 m/s^2 downwards
    int maxParticles = 1000;
    float emissionRate = 10.f;  // particles a second while emitting
    // The emission switch ("emit"): off keeps live particles going but makes no new ones.
    bool emissionEnabled = true;
    // Emission cone around the object's forward axis: half-angle in degrees, and the radius of its base.
    float shapeAngle = 25.f;
    float shapeRadius = 0.f;
    // World-space particles stay behind when the emitter moves; local ones move with it.
    bool worldSpace = true;
    // The largest a particle may look, as a share of the view's height (0.5: half of it): one that passes right in
    // front of the camera is held to that size instead of covering the whole picture.
    float maxScreenSize = 0.5f;
    // Particles nearer the camera than this (metres, along its view) fade out, to nothing at a fifth of it, and are
    // not drawn nearer; 0 keeps them all. Soft translucent puffs the camera drives through want it.
    float nearFadeDistance = 0.f;

    void Play();
    // Stops emitting; live particles die out unless `clear`.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    bool isPlaying() const { return playing && !paused; }
    bool isPaused() const { return paused; }
    // Playing with emission on, within its duration (or looping).
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles.size()); }

    // A burst from the emission cone.
    void Emit(int count);
    // One particle where and how the caller says (world space, or local space for a local system).
    void Emit(const Vector3& position, const Vector3& velocity, float size, float lifetime, const Color& color);
    // Moves the system forward by `seconds` (Update does this with the game's frame time).
    void Simulate(float seconds);

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float size;
        float lifetime;
        float age;
        Color color;
    };
    const std::vector<Particle>& liveParticles() const { return particles; }

    void Awake() override;
    void Update() override;

    const Mesh* meshForDrawing() const override;
    bool meshInWorldSpace() const override { return true; }
    void PrepareForCamera(const Camera& camera) override;
    Bounds bounds() const override;

private:
    float Random01();
    Vector3 ToWorld(const Vector3& p) const;

    std::vector<Particle> particles;
    std::shared_ptr<Mesh> mesh;
    // The particles drawn this frame (farthest first when blended): distance along the view, half size, centre
    // and colour. Kept from frame to frame for its memory.
    struct Drawn {
        float depth;
        float half;
        Vector3 centre;
        Color color;
    };
    std::vector<Drawn> order;
    bool playing = false;
    bool paused = false;
    float playTime = 0;
    float emitCarry = 0;
    std::uint32_t seed;
};

}  // namespace engine
