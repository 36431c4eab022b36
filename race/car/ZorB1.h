// The body layer of every racing car: the rigid body with four frictionless wheel spheres, the ground rays that
// tell which wheels touch the road, the measured speed, the time spent with a wheel off the road, and the wheel and
// body-roll graphics. The body is never driven by wheel physics: the motion layer above (ZorA1) writes its velocity
// every physics step and sets its rotations itself.
//
// Lifecycle: the car factory makes the root with the model as its first child, the race adds a car kind (ZorCar_AI,
// ZorCar_Hero ...) to it and the body set-up runs at once, inside AddComponent; then ZorCar::Setup. Every rendered
// frame while not paused: CalculateState, UpdateWheelGraphics, the driver's frame update.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "race/car/AbstractDriver.h"
#include "race/car/CachedTurn.h"

namespace engine {
class GameObject;
class Rigidbody;
class SphereCollider;
class Transform;
}  // namespace engine

class ZorB1 : public engine::Component {
public:
    static constexpr int INDEX_WheelFL = 0;
    static constexpr int INDEX_WheelFR = 1;
    static constexpr int INDEX_WheelRL = 2;
    static constexpr int INDEX_WheelRR = 3;
    static constexpr float MASS = 1500.f;
    static constexpr float GROUND_RAY_EXTRA = 0.2f;  // metres beyond the wheel radius

    struct Wheel {
        engine::SphereCollider* spcollider = nullptr;
        bool onGrounded = false;
        engine::RaycastHit hit;
        engine::Transform* steerColumn = nullptr;
        engine::Transform* wheelGraphic = nullptr;
        bool driveWheel = false;
        engine::Vector3 wheelVelo;
        engine::Vector3 groundSpeed;
        int lastSkidmark = -1;
        engine::Vector3 lastEmitPosition;
        float lastEmitTime = 0.f;
        CachedTurn steerTurn;  // the steering column's
    };

    ZorB1();
    ~ZorB1() override;

    void Awake() override;
    void Update() override;

    virtual void OnSetupComponent(engine::Transform& t);
    virtual void RotateTireGraphic(engine::Transform& tyre, const engine::Vector3& groundSpeed);
    virtual void SteerTireGraphic(engine::Transform& steerColumn, float degrees);
    virtual void OnWheelGrounded(Wheel& /*wheel*/, int /*index*/, const engine::RaycastHit& /*hit*/) {}
    virtual void CalculateState();
    // Whether CalculateState casts this wheel's ground ray now; a wheel left out is taken for off the ground.
    virtual bool CastsGroundRay(const Wheel& /*wheel*/) const { return true; }
    void UpdateWheelGraphics();
    virtual void OnPauseGame();
    virtual void OnResumeGame();

    // Locks the rotation about Y (racing starts).
    void Freeze();
    // Upright along the current forward, 0.5 m higher, at rest.
    void FlipCar();

    bool IsDrift() const { return driftState; }
    bool IsPaused() const { return paused; }
    AbstractDriver* CarDriver() const { return carDriver.get(); }
    // The car owns its driver; the previous one is destroyed (take it first with TakeDriver to keep it).
    void SetCarDriver(std::unique_ptr<AbstractDriver> driver);
    std::unique_ptr<AbstractDriver> TakeDriver();

    engine::Transform* carTransform = nullptr;
    engine::Transform* bodyTransform = nullptr;
    engine::Rigidbody* carRigidbody = nullptr;
    engine::GameObject* carObject = nullptr;
    engine::Transform* carBody = nullptr;
    float wheelRadius = 0.f;
    std::array<Wheel, 4> wheels{};
    engine::Vector3 frontWheelCenter;
    engine::Vector3 rearWheelCenter;
    float carSteer = 0.f;
    bool carBrake = false;
    bool carNitro = false;
    bool driftState = false;
    bool paused = false;
    bool isGrounded = false;
    engine::Vector3 velocity;
    engine::Vector3 relativeVelocity;
    float carSpeedKM = 0.f;
    float carSpeedM = 0.f;
    float flyTime = 0.f;
    engine::Vector3 bodySwiftAngels;

protected:
    std::unique_ptr<AbstractDriver> carDriver;

private:
    void SetupWheel(engine::Transform& tyre, int index, bool front);

    CachedTurn bodyRollTurn;  // carBody's
};

// A wheel size that a car model may carry as plain data. The body measures its wheels from the tyre models
// instead, so the race never reads it.
class ZorWheelRadius : public engine::Component {
public:
    float radius = 1.f;
};
