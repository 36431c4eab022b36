// The car of a replay or ghost game: a race car that the motion model does not move. Every playback step the race
// controller hands it its sample of the current frame, and it takes position, rotation, body yaw, steer, speed,
// brake lights, nitro flames and drift from it. The rest of the race car stays at work: the track awareness counts
// its laps and places it in the standings, skid marks and smoke follow its drifts. The replayed player's car (the
// one ghost that is not auto-driven) also shows the recording's lap times and ends the playback at its finish.
//
// Lifecycle: made by the race controller with the car factory, Setup (paused), then SetCarPBdata every playback
// step; deactivated at its last lap in a replay, hidden when the playback ends, sunk when eliminated.
#pragma once

#include <vector>

#include "race/car/ZorCar.h"
#include "race/replay/GhostSampleState.h"
#include "race/replay/PBData.h"

class ZorCar_Ghost : public ZorCar {
public:
    static constexpr float LAP_FONT_DISTANCE = 600.f;  // metres into the lap before the lap banner shows

    // One sample; a null one, or one meant for the other kind of car (isAI against the car's auto-driven flag), is
    // ignored.
    void SetCarPBdata(const PBData* sample, bool isAI);
    // 100 m straight down from where the car stands.
    void HideGhostCar();

    void Setup(int id, std::shared_ptr<VehicleInfo> info, RaceCarHost* raceMgr, bool autoDrive) override;
    void CreateVisualObjects() override;
    void Restart(const engine::Vector3& position, const engine::Quaternion& rotation) override;
    void Reset() override;
    void CalculateState() override;
    bool CastsGroundRay(const Wheel& wheel) const override;
    void OnWheelGrounded(Wheel& wheel, int index, const engine::RaycastHit& hit) override;
    void ApplyAction1() override {}
    void OnSectionChanged(bool next) override;
    void OnNewLap(bool finished) override;
    void OnKickout() override;

    // Contacts of the replayed player's car make its sparks and crash sounds and count its road-side crashes; an
    // auto-driven ghost ignores them.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void RotateBodyOnCrash(int layer, float angle, const engine::Vector3& point);
    void PlayCrashFire(const engine::Vector3& point);
    void StopCrashFire();
    bool IsCrashFireOn() const;
    void SetIsCrashFireOn(bool on);
    engine::GameObject* crashEmitter = nullptr;
    engine::GameObject* crashEmitterLight = nullptr;
    std::vector<engine::ParticleSystem*> crashParticleEmitters;

    float carSpeed = 0.f;      // km/h from the last sample (0 for every ghost but the replayed player)
    float playbackTime = 0.f;  // seconds since set-up or reset; the controller reads the frame for the player's
    GhostSampleState sampleState;

private:
    void SetupCrashFire();
    void HandleContacts(const engine::Collision& collision);
    bool crashFireOn = false;               // the sparks' state when the effect has no emitters
    float lastCrashRoadSideTime = -1000.f;  // real time of the last counted road-side crash
    float crashRoadSideTime = -1000.f;      // game time of the last crash handling
};
