#include "race/replay/ZorCar_Ghost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Skidmarks.h"
#include "race/car/AbstractDriver.h"
#include "race/car/CarFacotry.h"
#include "race/common/RaceRegister.h"
#include "race/replay/RaceGhostManager.h"
#include "race/track/ZorRaceWayAwareness.h"

void ZorCar_Ghost::SetCarPBdata(const PBData* sample, bool isAI) {
    if (sample == nullptr || carTransform == nullptr) {
        return;
    }
    // The sample state mirrors the car's effect states, so it switches only on a recorded change.
    sampleState.currentEffectNitros = currentEffectNitros;
    sampleState.drifting = driftState;
    sampleState.driftTime = driftTime;
    const GhostSampleState::Changes c =
        sampleState.Apply(*sample, isAI, IsAutoDriver(), *carTransform, engine::Time::fixedDeltaTime());
    if (!c.applied || sample->hide) {
        return;
    }
    SetBodyRotationAngle(sampleState.bodyRotationAngle);
    carSteer = sampleState.carSteer;
    carSpeed = sampleState.carSpeed;
    if (c.brakeChanged) {
        TurnOnBlackLights(sampleState.carBrakeState);
    }
    if (c.nitroChanged) {
        currentEffectNitros = sampleState.currentEffectNitros;
        ShowNitroEffect(sampleState.carNitro);
        carNitro = sampleState.carNitro;
    }
    if (c.driftStarted) {
        TurnOnBlackTrail(true);
    } else if (c.driftStopped) {
        TurnOnBlackTrail(false);
    }
    driftState = sampleState.drifting;
    driftTime = sampleState.driftTime;
}

void ZorCar_Ghost::HideGhostCar() {
    if (carTransform) {
        carTransform->SetPosition(carTransform->position() - engine::Vector3(0.f, GhostSampleState::HIDE_DEPTH, 0.f));
    }
}

void ZorCar_Ghost::Setup(int id, std::shared_ptr<VehicleInfo> info, RaceCarHost* host_, bool autoDrive_) {
    ZorCar::Setup(id, std::move(info), host_, autoDrive_);
    // A ghost is placed from its frames and pushed by nothing, so physics only moves it by hand: the world's step
    // then has no contacts of the ghosts to solve (the gates and bottles still see them).
    if (carRigidbody) {
        carRigidbody->SetIsKinematic(true);
    }
    // A plain driver on the car's track awareness: it steers nothing.
    SetCarDriver(std::make_unique<AbstractDriver>(*this, wayKnow, nullptr));
    playbackTime = 0.f;
    if (!autoDrive_) {
        SetTrailRenderer();
        // The replayed player's car casts the projected shadow the player's car has, instead of its blob.
        if (shadowTransform) {
            shadowTransform->gameObject()->SetActive(false);
        }
        if (carBody && carBody->parent()) {
            CarFacotry::SetupShadow(*carBody->parent(), 0);
        }
    }
}

void ZorCar_Ghost::CreateVisualObjects() {
    if (engine::GameObject* existing = engine::GameObject::Find("Skidmarks(Clone)")) {
        skidmarks = existing->GetComponent<engine::Skidmarks>();
    } else if (host().skidmarks) {
        if (engine::GameObject* made = engine::Instantiate(host().skidmarks)) {
            skidmarks = made->GetComponent<engine::Skidmarks>();
        }
    }
    if (skidmarks) {
        skidSmoke = skidmarks->gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
    }
    SetupNitro();
    // The card goes over the watched racer, not over the opponents.
    SetupRacerCard(false);
    if (host().particleEatNitro && bodyTransform) {
        ringsEmiiter = engine::Instantiate(host().particleEatNitro, bodyTransform);
        if (ringsEmiiter) {
            ringsEmiiter->SetActive(false);
        }
    }
}

void ZorCar_Ghost::Restart(const engine::Vector3& position, const engine::Quaternion& rotation) {
    if (carRigidbody) {
        carRigidbody->SetUseGravity(true);
    }
    if (carTransform) {
        carTransform->SetPositionAndRotation(position, rotation);
    }
    if (engine::GameObject* m = mapIndicator.Get()) {
        m->SetActive(true);
    }
}

void ZorCar_Ghost::Reset() {
    ZorA1::Reset();
    isRaceFinished = false;
    currentLap = 0;
    totalTime = 0.f;
    standing = 0;
    timeRecords.fill(0.f);
    if (engine::GameObject* m = mapIndicator.Get()) {
        m->SetActive(true);
    }
    // During Setup this runs before the register exists.
    if (registerInfo) {
        registerInfo->Reset();
    }
    sampleState.Reset();
    playbackTime = 0.f;
}

void ZorCar_Ghost::CalculateState() {
    ZorCar::CalculateState();
    flyTime = 0.f;  // a ghost is never put back on the road for flying
    carSpeedKM = carSpeed;
    carSpeedM = carSpeed * 0.2777778f;
    playbackTime += engine::Time::deltaTime();
    totalTime = RaceGhostManager::TotalTime;
    if (!IsAutoDriver()) {
        GhostLapTimes(RaceGhostManager::pbCirclesTime, currentLap, totalTime, timeRecords);
    }
}

void ZorCar_Ghost::OnWheelGrounded(Wheel& wheel, int index, const engine::RaycastHit& hit) {
    // The race car's marks and smoke, wherever the wheels' rays hit the road: a ghost need not be on the ground.
    const bool grounded = isGrounded;
    isGrounded = true;
    ZorCar::OnWheelGrounded(wheel, index, hit);
    isGrounded = grounded;
}

void ZorCar_Ghost::OnSectionChanged(bool) {
    if (IsAutoDriver() || wayKnow == nullptr) {
        return;
    }
    if (wayKnow->reachCounter >= 0 && wayKnow->lapDistance > LAP_FONT_DISTANCE) {
        host().LapFontShow(wayKnow->currentLap + 1);
    }
}

void ZorCar_Ghost::OnNewLap(bool finished) {
    if (!IsAutoDriver()) {
        if (finished) {
            host().Finished(RaceConst::RACE_FINISHED_SUCCESS);  // the playback ends with the replayed finish
            return;
        }
        host().NewLap(currentLap);
    }
    host().OnPassLap(*this);
}

void ZorCar_Ghost::OnKickout() {
    ZorCar::OnKickout();
    // The first elimination a replay shows ends it.
    host().Finished(RaceConst::RACE_FINISHED_OUT);
}
