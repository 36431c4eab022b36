/*
 * Turns the player's steer and brake into a drift angle, with one set of states per kind of input.
 * Each frame the input goes to the car first, then the current state's Check may switch; each
 * physics step the state's Update moves the angle. Touch states control the rate: they set a ramp
 * on the driver's moveStep, which is added to the angle step by step. Tilt states ease the angle
 * itself toward a multiple of the steer. In both, leaving DS ends the drift.
 */
#include "race/car/DriverPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "race/car/RaceCarHost.h"
#include "race/car/ZorH1.h"

using engine::Mathf;

namespace {
// Tested only on entry, so a drift goes on when the speed falls below it.
constexpr float DRIFT_SPEED_MIN = 75.f;  // km/h
}

// ---- touch ----

DriverScreen::DriverScreen(ZorH1& car, ZorRaceWayAwareness* wayKnow, PE_IUserInput* userInput)
    : AbstractDriver(car, wayKnow, userInput) {
    SetState(LF, std::make_unique<ScreenStateLF>(*this));
    SetState(DI, std::make_unique<ScreenStateDI>(*this));
    SetState(DD, std::make_unique<ScreenStateDD>(*this));
    SetState(DH, std::make_unique<ScreenStateDH>(*this));
    SetState(DS, std::make_unique<ScreenStateDS>(*this));
    // A car taken over in mid-drift starts by unwinding its angle; a held steer key can pick the
    // drift up again.
    if (car.IsDrift())
        Switch2State(DD, 0.5f);
    else
        Switch2State(LF);
}

void DriverScreen::Reset() {
    AbstractDriver::Reset();
    moveStep = 0.f;
}

// Starts from the present moveStep, so a change in mid-ramp gives no jump: from 0.8 to -0.5, the
// step is 0.15 halfway through.
void DriverScreen::SetStepChangedInformation(float stepTo, float duration) {
    stepFrom = moveStep;
    stepChanged = stepTo - moveStep;
    stepChangedDuration = duration;
}

void DriverScreen::Update() {
    if (userInput) {
        car.Steer(userInput->CarSteer());
        car.carBrake = userInput->BrakeKey();
    }
    if (currentStateHolder) currentStateHolder->Check(currentTime);
}

void DriverScreen::FixedUpdate() {
    // Both tests are needed, as driftTime also runs on while the car is not drifting.
    if (!car.IsDrift() || !(car.driftTime > 0.1f)) return;
    currentTime += engine::Time::fixedDeltaTime();
    // The ramp ends exactly on its target: stopping at the last step inside the ramp would leave a coarse step
    // (0.018 s) short of it and make the drift angle move slower per second than at 0.01 s.
    if (currentTime <= stepChangedDuration)
        moveStep = stepFrom + stepChanged * currentTime / stepChangedDuration;
    else
        moveStep = stepFrom + stepChanged;
    // The touch states receive the angle increment for this step here, not a time.
    if (currentStateHolder) currentStateHolder->Update(moveStep);
}

ScreenStateD::ScreenStateD(AbstractDriver& driver) : AbstractDriverState(driver) {
    // Taken once, so the physics step length must be set before the driver is built. At 0.018 s
    // the ratio is 1.8, and a step of 0.8 becomes 1.44 degrees.
    deltaTimeRatio = engine::Time::fixedDeltaTime() * 100.f;
    engine::Log("deltaTimeRatio: " + std::to_string(deltaTimeRatio));
}

void ScreenStateD::SetStepChangedInformation(float stepTo, float duration) {
    screen().SetStepChangedInformation(deltaTimeRatio * stepTo, duration);
}

void ScreenStateD::ResetStepChangedInformation() {
    screen().ResetStepChangedInformation();
}

int ScreenStateD::Pressed() const {
    return userInput ? userInput->CarSteerPressed() : 0;
}

bool ScreenStateLF::Check(float) {
    // The brake is needed only to start; the later touch states look at the steer key alone.
    if (Pressed() != 0 && car.carSpeedKM >= DRIFT_SPEED_MIN && car.carBrake) {
        Switch2State(AbstractDriver::DI);
        return true;
    }
    return false;
}

void ScreenStateDI::OnEnter(int from, float, float, float) {
    // Does nothing in mid-drift. It comes before the angle is read because starting a drift can
    // change the body angle.
    car.StartDrift();
    const int p = Pressed();
    savedSteerPressed = p;
    angleStart = Angle();
    angleTarget = static_cast<float>(p) * 40.f;
    // The swing overshoots its 40 degree target by half the way travelled, up to 80: from 0 it
    // peaks at 60, from -40 at 80, and from 30 at 45, which Update treats as no overshoot.
    angleMax = std::min(80.f, std::fabs(angleTarget + (angleTarget - angleStart) * 0.5f));
    if (std::fabs(angleTarget - angleStart) > 30.f)
        SetStepChangedInformation(static_cast<float>(p) * DriverScreen::DRIFT_ANGLE_INC_RATIO,
                                  DriverScreen::SMOOTH_STEP_TIME);
    else
        SetStepChangedInformation(static_cast<float>(p) * DriverScreen::DRIFT_ANGLE_HOLD_RATIO, 0.5f);
    firstIncPhase = from == AbstractDriver::LF;
}

void ScreenStateDI::Update(float step) {
    const float next = Angle() + step;
    // A large swing runs to its peak and then falls back through DD; a small one stops at 40 and
    // holds.
    if (angleMax > 45.f) {
        if (std::fabs(next) >= angleMax) {
            Switch2State(AbstractDriver::DD, DriverScreen::DRIFT_ANGLE_DEC_RATIO);
            return;
        }
    } else if (std::fabs(next) >= std::fabs(angleTarget)) {
        Switch2State(AbstractDriver::DH);
        return;
    }
    SetAngle(next);
}

bool ScreenStateDI::Check(float) {
    const int p = Pressed();
    if (p != 0) {
        if (p == savedSteerPressed) return false;
        Switch2State(AbstractDriver::DI);
        return true;
    }
    // A short tap from straight driving still builds up 15 degrees. Released below 10, DD would
    // pass to DS at once.
    if (firstIncPhase && std::fabs(Angle()) <= 15.f) return false;
    Switch2State(AbstractDriver::DD, DriverScreen::DRIFT_ANGLE_HOLD_RATIO);
    return true;
}

void ScreenStateDH::OnEnter(int, float, float, float) {
    // Fades the step to zero, so the angle coasts slightly past its limit before it stands still.
    SetStepChangedInformation(0.f, DriverScreen::SMOOTH_STEP_TIME);
}

void ScreenStateDH::Update(float step) {
    SetAngle(Angle() + step);
}

bool ScreenStateDH::Check(float) {
    const int p = Pressed();
    if (p == 0) {
        Switch2State(AbstractDriver::DD, DriverScreen::DRIFT_ANGLE_HOLD_RATIO);
        return true;
    }
    if (static_cast<float>(p) * Angle() < 0.f) {
        Switch2State(AbstractDriver::DI);
        return true;
    }
    return false;
}

void ScreenStateDD::OnEnter(int, float v, float, float) {
    // The sign opposes the angle, so the step always leads back toward zero.
    SetStepChangedInformation(-Mathf::Sign(Angle()) * v, DriverScreen::SMOOTH_STEP_TIME);
}

void ScreenStateDD::Update(float step) {
    SetAngle(Angle() + step);
    if (std::fabs(Angle()) < DriverScreen::DRIFT_STOP_ANGLE) Switch2State(AbstractDriver::DS);
}

bool ScreenStateDD::Check(float) {
    const int p = Pressed();
    if (p == 0) return false;
    // With the key held on the same side, the overshoot may fall undisturbed to 40. Below that DI
    // takes over, finds its target close and passes to DH, so a held key goes 0, 60, 40, hold.
    if (static_cast<float>(p) * Angle() <= 0.f || std::fabs(Angle()) < 40.f) {
        Switch2State(AbstractDriver::DI);
        return true;
    }
    return false;
}

void ScreenStateDS::OnEnter(int, float, float, float) {
    car.driftStopTime = 0.f;
    stopAngle = Angle();
}

void ScreenStateDS::Update(float) {
    car.driftStopTime += engine::Time::fixedDeltaTime();
    // The return matters: the drift has ended, and a time past 0.4 s would give an angle on the
    // other side.
    if (car.driftStopTime >= DriverScreen::DRIFT_STOP_TIME) {
        Switch2State(AbstractDriver::LF);
        return;
    }
    SetAngle(stopAngle * (1.f - car.driftStopTime / DriverScreen::DRIFT_STOP_TIME));
}

void ScreenStateDS::OnLeave(int) {
    car.StopDrift();
    // Without this the next drift's ramp would start from the decay step left by DD.
    ResetStepChangedInformation();
}

// ---- tilt ----

DriverSensor::DriverSensor(ZorH1& car, ZorRaceWayAwareness* wayKnow, PE_IUserInput* userInput)
    : AbstractDriver(car, wayKnow, userInput) {
    SetState(LF, std::make_unique<SensorStateLF>(*this));
    SetState(DI, std::make_unique<SensorStateDI>(*this));
    SetState(DD, std::make_unique<SensorStateDD>(*this));
    SetState(DH, std::make_unique<SensorStateDH>(*this));
    SetState(DS, std::make_unique<SensorStateDS>(*this));
    Switch2State(car.IsDrift() ? DI : LF);
}

void DriverSensor::Update() {
    if (userInput) {
        car.Steer(userInput->CarSteer());
        car.carBrake = userInput->BrakeKey();
    }
    // Filters a shaky tilt: steerTarget takes a new value only after the steer has stayed within
    // 0.1 of it for over 0.1 s. A jump from 0 to 0.5 restarts the wait, and Check sees the old
    // value meanwhile.
    if (std::fabs(steerCurrent - car.carSteer) < STEER_SENSITIVE_STEP) {
        steerHoldTime += engine::Time::deltaTime();
        if (steerHoldTime > STEER_SENSITIVE_TIME) steerTarget = steerCurrent;
    } else {
        steerHoldTime = 0.f;
        steerCurrent = car.carSteer;
    }
    if (currentStateHolder) currentStateHolder->Check(steerTarget);
}

void DriverSensor::FixedUpdate() {
    if (!car.IsDrift() || !(car.driftTime > 0.1f)) return;
    currentTime += engine::Time::fixedDeltaTime();
    if (currentStateHolder) currentStateHolder->Update(currentTime);
}

bool SensorStateLF::Check(float) {
    // Uses the raw steer, not the filtered one, so the start of a drift does not wait for the
    // filter.
    if (car.carBrake && std::fabs(car.carSteer) > DriverSensor::DRIFT_STOP_STEER && car.carSpeedKM >= DRIFT_SPEED_MIN) {
        Switch2State(AbstractDriver::DI);
        return true;
    }
    return false;
}

void SensorStateDI::OnEnter(int, float, float, float) {
    car.StartDrift();
}

void SensorStateDI::Update(float) {
    angleMax = car.carSteer * 80.f;
    SetAngle(
        Mathf::Lerp(Angle(), angleMax, engine::Time::fixedDeltaTime() * DriverSensor::STEER_SENSITIVE_DRIFT_RATIO));
    // Easing only closes a share of the gap each step, so coming within 1 degree counts as
    // arrival: a steer of 0.5 aims at 40 and leaves above 39.
    if (std::fabs(Angle()) > std::fabs(angleMax) - 1.f) Switch2State(AbstractDriver::DD);
}

bool SensorStateDI::Check(float st) {
    // The angle alone would not do, since a fresh drift also begins with a small one.
    if (std::fabs(st) < DriverSensor::DRIFT_STOP_STEER && std::fabs(Angle()) < DriverSensor::DRIFT_STOP_ANGLE) {
        Switch2State(AbstractDriver::DS);
        return true;
    }
    return false;
}

namespace {
// A counter-steer: a strong one swings into a new drift, a weak one stops the drift.
bool CounterSteer(AbstractDriverState& s, float st) {
    if (s.Angle() * st < 0.f) {
        // At an angle of 30, a steer of -0.5 stops the drift, while -0.95 swings over toward -76.
        s.Switch2State(std::fabs(st) < DriverSensor::DRIFT_REVERSE_STEER ? AbstractDriver::DS : AbstractDriver::DI);
        return true;
    }
    return false;
}
}  // namespace

void SensorStateDD::Update(float) {
    const float target = car.carSteer * 40.f;
    SetAngle(Mathf::Lerp(Angle(), target, engine::Time::fixedDeltaTime()));
    // At a steady steer the angle sinks toward the target from above and stays in DD. DH follows
    // when the player tilts further: at 25 degrees, a steer going from 0.5 to 1 lifts the target
    // from 20 to 40.
    if (std::fabs(Angle()) < std::fabs(target) - 1.f) Switch2State(AbstractDriver::DH);
}

bool SensorStateDD::Check(float st) {
    return CounterSteer(*this, st);
}

void SensorStateDH::Update(float) {
    SetAngle(Mathf::Lerp(Angle(), car.carSteer * 40.f,
                         engine::Time::fixedDeltaTime() * DriverSensor::STEER_SENSITIVE_DRIFT_RATIO));
}

bool SensorStateDH::Check(float st) {
    // A steer held under 0.3 aims below 12 degrees (0.3 * 40), so it ends the drift in time.
    if (std::fabs(Angle()) < DriverSensor::DRIFT_STOP_ANGLE) {
        Switch2State(AbstractDriver::DS);
        return true;
    }
    return CounterSteer(*this, st);
}

void SensorStateDS::OnEnter(int, float, float, float) {
    car.driftStopTime = 0.f;
    stopAngle = Angle();
    // A counter-steer can enter at a large angle, so the time grows with it and the rate stays 40
    // degrees a second: 12 degrees take 0.3 s, 40 take 1 s.
    stopTime = std::fabs(stopAngle) / DriverSensor::DRIFT_STOP_ANGLE * DriverSensor::DRIFT_STOP_TIME;
}

void SensorStateDS::Update(float t) {
    // Here t must count from the entry into DS, unlike the touch version, which adds up its own
    // time.
    car.driftStopTime = t;
    if (t > stopTime) {
        Switch2State(AbstractDriver::LF);
        return;
    }
    SetAngle(stopAngle * (1.f - t / stopTime));
}

void SensorStateDS::OnLeave(int) {
    car.StopDrift();
}
