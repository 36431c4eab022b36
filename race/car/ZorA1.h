// The motion layer: the game's own velocity model. Every physics step it advances one scalar speed (addVelocity)
// from the engine curve, brake, drift decay and nitro, turns it into a horizontal velocity along the track section
// the car is on, writes it into the rigid body with a constant -10 m/s downward part, and sets the car's heading.
// This is the auto-driven branch; the manual branch (ZorH1) shares the speed update and the velocity writer.
//
// Per physics step, in this order: the track tracker's update, ApplyAction1, the driver's step update.
#pragma once

#include "engine/core/Vector3.h"
#include "race/car/ZorB1.h"

class ZorEngineData;
class ZorRaceWayAwareness;

class ZorA1 : public ZorB1 {
public:
    static inline const engine::Vector3 gVelocity{0.f, 10.f, 0.f};

    void FixedUpdate() override;

    // Adds the track tracker, copies the turn limits, derives the speeds and resets the car.
    virtual void SetEngineData(const ZorEngineData& data);
    void SetTopSpeed(float speedKmh, float accelSeconds);
    virtual void Steer(float steer);
    void StartDrift();
    void StopDrift();
    virtual void OnDriftStart();
    virtual void OnDriftStop();
    // Stops the car dead (and ends a drift).
    void CoolDown();
    virtual void Reset();
    virtual void ApplyAction1();
    void UpdateVelocity();
    float CalcEngineTorque() const;
    void SetVelocity(const engine::Vector3& v);

    float CurrentVelocity() const { return addVelocity; }
    void SetCurrentVelocity(float v) { addVelocity = v; }
    float VelocityRatio() const { return velocityRatio; }
    void SetVelocityRatio(float v) { velocityRatio = v; }
    ZorRaceWayAwareness* WayAwareness() const { return wayKnow; }
    float BodyRotationAngle() const { return driftBodyRotationAngles.y; }
    void SetBodyRotationAngle(float degrees);

    // The track direction at the car flattened onto the car's own plane (world).
    engine::Vector3 TrackForwardOnCarPlane() const;

    float maximumTurn = 15.f;
    float minimumTurn = 10.f;
    float topSpeed = 200.f;  // km/h
    float topSpeedMS = 0.f;
    float topSpeedMSLimited = 0.f;
    float turnSpeed = 20.f;
    float accelStart = 2.f;
    float accelK = 0.f;
    float accelMax = 0.f;
    float addVelocity = 0.f;
    float velocityRatio = 1.f;
    float nitroAccel = 30.f;
    float driftTime = 0.f;
    float driftStopTime = -1.f;
    ZorRaceWayAwareness* wayKnow = nullptr;
    engine::Vector3 driftBodyRotationAngles;
    engine::Vector3 driftVelocityRotationAngles;
    float driftDecay = 1.f;

private:
    CachedTurn bodyTurn;  // bodyTransform's, written on every step
};
