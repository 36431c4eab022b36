// The manual-drive layer: the player's car (autoDrive false) turns its whole root about the rear axle by the steer,
// and while drifting turns its velocity by the difference between the body's drift yaw and the section's drift
// angle. Auto-driven cars take the motion layer's branch unchanged.
#pragma once

#include "race/car/ZorA1.h"

class ZorH1 : public ZorA1 {
public:
    static constexpr float LOWTURN_SPEED_MAX = 10.f;  // m/s of addVelocity
    // The manual drift divides by the measured speed; below this (km/h) it divides by this instead.
    static constexpr float DRIFT_SPEED_FLOOR_KMH = 1.f;

    void SetEngineData(const ZorEngineData& data) override;
    float EvaluateSpeedToTurn(float speedKmh) const;
    void ApplyAction1() override;
    virtual void OnSectionChanged(bool /*next*/) {}

    bool IsAutoDriver() const { return autoDrive; }
    void SetIsAutoDriver(bool v) { autoDrive = v; }

    bool autoDrive = true;
    float angleTurnSpeed = 0.7f;  // rad/s
    float currentMaxSteerAngle = 0.f;
};
