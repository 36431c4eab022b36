// The player's car: a race car driven through touch or tilt (the manual branch of the motion model). It adds the
// crash handling against walls and opponents, the landing thump, the near-finish music, the drift events that
// charge the drift nitro, the nitro events for the AI strategy, the HUD and the camera, the lap and finish reports,
// and the hand-over to the auto-pilot when the race stops.
#pragma once

#include <memory>
#include <vector>

#include "race/car/ZorCar.h"

namespace engine {
class ParticleSystem;
}

class ZorCar_Hero : public ZorCar {
public:
    void Setup(int id, std::shared_ptr<VehicleInfo> info, RaceCarHost* raceMgr, bool autoDrive) override;
    void Reset() override;
    void CalculateState() override;
    void OnSectionChanged(bool next) override;
    void OnNewLap(bool finished) override;
    void OnKickout() override;
    void OnRaceStoped() override;
    void OnDriftStart() override;
    void OnDriftStop() override;
    void OnFireNitro(int id, bool fired) override;
    void OnFollowChanged(FollowMode mode) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    void RotateBodyOnCrash(int layer, float angle, const engine::Vector3& point);
    void RotateOtherCarOnCrash(engine::Collider& other, float angle);
    void PlayCrashFire(const engine::Vector3& position);
    void StopCrashFire();
    bool IsCrashFireOn() const;
    void SetIsCrashFireOn(bool on);

    std::unique_ptr<AbstractDriver> savedDriver;
    engine::GameObject* crashEmitter = nullptr;
    engine::GameObject* crashEmitterLight = nullptr;
    std::vector<engine::ParticleSystem*> crashParticleEmitters;
    bool crashFireOn = false;  // the sparks' state when the effect has no emitters
    float savedFlyTime = 0.f;
    float nearFinishDistance = 0.f;
    bool isEnterSectionFinish = false;
    float driftStartDistance = 0.f;
    float driftDistanceSetp = 0.f;
    int crashRoadSideCountOnDrift = 0;
    float lastCrashRoadSideTime = -1000.f;  // real time
    float crashRoadSideTime = -1000.f;      // game time

private:
    void HandleContacts(const engine::Collision& collision);
};
