// The race's particles beyond the cars' own (skid marks, nitro flames, the player's crash sparks): tyre smoke
// billowing from the rear wheels on drifts and hard braking, sparks where a car hits a wall or another car, and
// dust (or sand or snow spray, by the track's ground) thrown up behind fast cars. One object watches every car
// of the scene and only reads their poses and state, with its own random numbers, so a race runs the same with
// or without it; it is never made in a game nobody sees, nor at the fastest quality level, where the race keeps
// only the smoke of its skid marks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

class ZorB1;

namespace engine {
class ParticleSystem;
class Texture;
class Transform;
}  // namespace engine

namespace ringroad::racepresentation::effects {

// The soft, slightly lumpy puff the race's smoke and dust are drawn with (64 x 64, made once).
const std::shared_ptr<engine::Texture>& SmokePuffTexture();

// Metres from the camera within which the race's smoke and dust fade out (gone at a fifth of it): the chase
// camera drives through the puffs its car leaves, and a puff that close would only be a grey veil over the whole
// picture, every pixel of it blended.
inline constexpr float SMOKE_NEAR_FADE = 4.f;
// The largest a puff may look, as a share of the view's height. The puffs held to it are the ones just ahead of the
// chase camera, and they are most of what the smoke costs: at 0.3 each blended over a twentieth of the screen,
// layer on layer; at 0.2 the drift cloud around the car looks the same and those puffs take under half the pixels.
inline constexpr float SMOKE_MAX_SCREEN_SIZE = 0.2f;

class CarParticles : public engine::Component {
public:
    // Makes the watcher for the current scene once (nothing when unseen or at the fastest quality level).
    static void EnsureInScene();

    // What one car did over a frame, as the watcher reads it.
    struct Motion {
        float seconds = 0.f;
        engine::Vector3 velocity;  // metres a second
        engine::Vector3 change;    // velocity change over the frame
        bool braking = false;
        bool drifting = false;
        bool grounded = true;
    };
    struct Output {
        int smoke = 0;   // puffs a rear wheel
        int dust = 0;    // puffs a rear wheel
        int sparks = 0;  // sparks at the hit
    };
    // How much of each a frame of that motion makes: smoke from drifts and hard braking above walking pace, dust
    // growing with speed, sparks for a jolt no brake or drift gives (a hit) above 60 km/h. `carry` keeps the
    // fractions between frames, one a kind.
    static Output Emission(const Motion& m, float carry[3]);
    // A jolt this big (metres a second within one frame) is taken for a hit.
    static constexpr float HIT_JOLT = 2.2f;

    void Awake() override;
    void Update() override;

private:
    struct Watched {
        ZorB1* car = nullptr;
        engine::Transform* rearLeft = nullptr;
        engine::Transform* rearRight = nullptr;
        engine::Vector3 lastPosition;
        engine::Vector3 lastVelocity;
        bool tracked = false;
        float carry[3] = {0.f, 0.f, 0.f};
        float sparkCooldown = 0.f;
    };
    void Refresh();
    float Random01();
    engine::Vector3 Jitter(float r);

    std::vector<Watched> cars;
    // The cars the last search found, and the world's objects stamp it was made at (see Refresh).
    std::vector<ZorB1*> found;
    std::uint64_t foundAt = 0;
    engine::ParticleSystem* smoke = nullptr;
    engine::ParticleSystem* dust = nullptr;
    engine::ParticleSystem* sparks = nullptr;
    engine::ParticleSystem* flashes = nullptr;
    engine::Color dustColour{0.62f, 0.58f, 0.52f, 0.35f};
    std::uint32_t seed = 0x2545F491u;
};

}  // namespace ringroad::racepresentation::effects
