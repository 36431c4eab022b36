// The player's two drivers: DriverScreen (touch keys) and DriverSensor (tilt). Both pass steer and brake from the
// HUD input to the car every frame; their states decide only the drift: when it starts and how the drift angle
// rises, holds, falls and unwinds. Check runs every rendered frame; Update every physics step, but only while the
// car drifts and its drift time is above 0.1 s.
#pragma once

#include "race/car/AbstractDriver.h"

class DriverScreen : public AbstractDriver {
public:
    static constexpr float SMOOTH_STEP_TIME = 0.1f;
    static constexpr float DRIFT_STOP_ANGLE = 10.f;
    static constexpr float DRIFT_STOP_TIME = 0.4f;
    static constexpr float DRIFT_ANGLE_DEC_RATIO = 0.3f;
    static constexpr float DRIFT_ANGLE_INC_RATIO = 0.8f;
    static constexpr float DRIFT_ANGLE_HOLD_RATIO = 0.5f;

    DriverScreen(ZorH1& car, ZorRaceWayAwareness* wayKnow, PE_IUserInput* userInput);
    void Reset() override;
    void FixedUpdate() override;
    void Update() override;

    // A new linear ramp of the per-step drift increment from its present value to stepTo over duration seconds.
    void SetStepChangedInformation(float stepTo, float duration);
    void ResetStepChangedInformation() { moveStep = 0.f; }

    float moveStep = 0.f;
    float stepFrom = 0.f;
    float stepChanged = 0.f;
    float stepChangedDuration = 0.f;
};

class DriverSensor : public AbstractDriver {
public:
    static constexpr float STEER_SENSITIVE_TIME = 0.1f;
    static constexpr float STEER_SENSITIVE_STEP = 0.1f;
    static constexpr float STEER_SENSITIVE_DRIFT_RATIO = 1.5f;
    static constexpr float DRIFT_STOP_STEER = 0.3f;
    static constexpr float DRIFT_REVERSE_STEER = 0.9f;
    static constexpr float DRIFT_STOP_ANGLE = 12.f;
    static constexpr float DRIFT_STOP_TIME = 0.3f;

    DriverSensor(ZorH1& car, ZorRaceWayAwareness* wayKnow, PE_IUserInput* userInput);
    void FixedUpdate() override;
    void Update() override;

    float steerCurrent = 0.f;
    float steerTarget = 0.f;
    float steerHoldTime = 0.f;
};

// Touch states. The base keeps the step ramp independent of the physics step length: a step of 0.8 is 80 degrees
// a second at any step.
class ScreenStateD : public AbstractDriverState {
public:
    explicit ScreenStateD(AbstractDriver& driver);
    void SetStepChangedInformation(float stepTo, float duration);
    void ResetStepChangedInformation();
    int Pressed() const;
    DriverScreen& screen() const { return static_cast<DriverScreen&>(driver); }

    float deltaTimeRatio = 1.f;
};

class ScreenStateLF : public ScreenStateD {
public:
    using ScreenStateD::ScreenStateD;
    bool Check(float time) override;
};

class ScreenStateDI : public ScreenStateD {
public:
    using ScreenStateD::ScreenStateD;
    void OnEnter(int from, float a, float b, float c) override;
    void Update(float step) override;
    bool Check(float time) override;

    float angleTarget = 0.f;
    float angleMax = 0.f;
    float angleStart = 0.f;
    int savedSteerPressed = 0;
    bool firstIncPhase = false;
};

class ScreenStateDH : public ScreenStateD {
public:
    using ScreenStateD::ScreenStateD;
    void OnEnter(int from, float a, float b, float c) override;
    void Update(float step) override;
    bool Check(float time) override;
};

class ScreenStateDD : public ScreenStateD {
public:
    using ScreenStateD::ScreenStateD;
    // a: the decay speed (degrees per 0.01 s step).
    void OnEnter(int from, float a, float b, float c) override;
    void Update(float step) override;
    bool Check(float time) override;
};

class ScreenStateDS : public ScreenStateD {
public:
    using ScreenStateD::ScreenStateD;
    void OnEnter(int from, float a, float b, float c) override;
    void Update(float step) override;
    void OnLeave(int to) override;

    float stopAngle = 0.f;
};

// Tilt states.
class SensorStateLF : public AbstractDriverState {
public:
    using AbstractDriverState::AbstractDriverState;
    bool Check(float steer) override;
};

class SensorStateDI : public AbstractDriverState {
public:
    using AbstractDriverState::AbstractDriverState;
    void OnEnter(int from, float a, float b, float c) override;
    void Update(float time) override;
    bool Check(float steer) override;

    float angleMax = 0.f;
};

class SensorStateDD : public AbstractDriverState {
public:
    using AbstractDriverState::AbstractDriverState;
    void Update(float time) override;
    bool Check(float steer) override;
};

class SensorStateDH : public AbstractDriverState {
public:
    using AbstractDriverState::AbstractDriverState;
    void Update(float time) override;
    bool Check(float steer) override;
};

class SensorStateDS : public AbstractDriverState {
public:
    using AbstractDriverState::AbstractDriverState;
    void OnEnter(int from, float a, float b, float c) override;
    void Update(float time) override;
    void OnLeave(int to) override;

    float stopAngle = 0.f;
    float stopTime = 0.f;
};
