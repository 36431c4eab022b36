// One car's sample of a recorded race frame, as the recording's reader hands it out to the replay and the ghost cars.
// The shown-only fields stay 0 in a hidden sample; the player-block fields and the clock are set only in the sample of
// the last car (the recorded player) and stay 0 in all others.
#pragma once

#include "engine/core/Vector3.h"

class PBData {
public:
    engine::Vector3 world;       // root position, metres
    engine::Vector3 rotate;      // root world Euler angles, degrees
    float driftAngle = 0.f;      // body rotation angle, degrees
    float carSteer = 0.f;        // -1 (left) .. 1 (right)
    bool carBrake = false;       // brake lights on
    bool carRadialBlur = false;  // the chase camera's radial blur was on
    bool isDrift = false;
    int flagNitro = 0;               // nitro effects shown: 1 picked bottle, 2 stock, 4 drift
    float driftNitroProgress = 0.f;  // the player's gauges, 0 .. 1
    float nitroCoolTime = 0.f;
    float stockNitroProgress = 0.f;
    float currentSpeed = 0.f;  // the player's speed, km/h
    float currentTime = 0.f;   // the player's race clock of the frame, seconds
    bool hide = false;         // the car was too far from the player to be drawn: only `world` is set

    const engine::Vector3& World() const { return world; }
    void SetWorld(const engine::Vector3& v) { world = v; }
    const engine::Vector3& Rotate() const { return rotate; }
    void SetRotate(const engine::Vector3& v) { rotate = v; }
    float DriftAngle() const { return driftAngle; }
    void SetDriftAngle(float v) { driftAngle = v; }
    float CarSteer() const { return carSteer; }
    void SetCarSteer(float v) { carSteer = v; }
    bool CarBrake() const { return carBrake; }
    void SetCarBrake(bool v) { carBrake = v; }
    bool CarRadialBlur() const { return carRadialBlur; }
    void SetCarRadialBlur(bool v) { carRadialBlur = v; }
    bool IsDrift() const { return isDrift; }
    void SetIsDrift(bool v) { isDrift = v; }
    int FlagNitro() const { return flagNitro; }
    void SetFlagNitro(int v) { flagNitro = v; }
    float DriftNitroProgress() const { return driftNitroProgress; }
    void SetDriftNitroProgress(float v) { driftNitroProgress = v; }
    float NitroCoolTime() const { return nitroCoolTime; }
    void SetNitroCoolTime(float v) { nitroCoolTime = v; }
    float StockNitroProgress() const { return stockNitroProgress; }
    void SetStockNitroProgress(float v) { stockNitroProgress = v; }
    float CurrentSpeed() const { return currentSpeed; }
    void SetCurrentSpeed(float v) { currentSpeed = v; }
    float CurrentTime() const { return currentTime; }
    void SetCurrentTime(float v) { currentTime = v; }
    bool Hide() const { return hide; }
    void SetHide(bool v) { hide = v; }
};
