#include "race/replay/ZorCar_Ghost.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Skidmarks.h"
#include "race/car/AbstractDriver.h"
#include "race/car/CarFacotry.h"
#include "race/common/RaceConst.h"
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
    // then has no contacts of the ghosts to solve (the gates and bottles still see them). The replayed player's
    // car still reports what it touches, walls and cars, for its sparks, sounds and crash count; in an after-race
    // replay nobody sees or hears, nothing needs them: its crash count goes to the ghost's own register, which the
    // race's results replace at the replay's end, and contacts draw no random numbers.
    if (carRigidbody) {
        carRigidbody->SetIsKinematic(true);
        carRigidbody->SetKinematicContacts(!autoDrive_ && !(engine::Application::isUnseen() && host().AfterGame()));
    }
    // A plain driver on the car's track awareness: it steers nothing.
    SetCarDriver(std::make_unique<AbstractDriver>(*this, wayKnow, nullptr));
    SetupCrashFire();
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
    SetupSkidmarks();
    SetupNitro();
    // The card goes over the watched racer, not over the opponents.
    SetupRacerCard(false);
    SetupEatNitro();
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
    if (crashEmitter) {
        crashEmitter->SetActive(false);
        SetIsCrashFireOn(false);
        CancelInvoke("StopCrashFire");
    }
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

bool ZorCar_Ghost::CastsGroundRay(const Wheel& wheel) const {
    // A ghost stands where its frames put it, so its wheels' rays only pose the tyres and feed the grounded
    // callback. Unseen nothing is posed, and the callback does nothing for a wheel on the ground, outside a drift,
    // that has no skid mark to end (it only clears that mark and quiets the skid sound): such a wheel's ray can
    // change nothing, the random numbers the marks' smoke draws included.
    return !engine::Application::isUnseen() || driftState || wheel.lastSkidmark != -1;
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

void ZorCar_Ghost::SetupCrashFire() {
    if (crashEmitter || !host().crashEmitter || !bodyTransform) {
        return;
    }
    crashEmitter = engine::Instantiate(host().crashEmitter, bodyTransform);
    if (!crashEmitter) {
        return;
    }
    crashEmitter->transform().SetLocalEulerAngles(engine::Vector3(0.f, 180.f, 0.f));
    if (auto* light = crashEmitter->GetComponentInChildren<engine::Light>(true)) {
        crashEmitterLight = light->gameObject();
    }
    crashEmitter->SetActive(true);
    crashParticleEmitters = crashEmitter->GetComponentsInChildren<engine::ParticleSystem>(true);
    SetIsCrashFireOn(false);
}

void ZorCar_Ghost::OnCollisionEnter(const engine::Collision& collision) {
    HandleContacts(collision);
}

void ZorCar_Ghost::OnCollisionStay(const engine::Collision& collision) {
    if (engine::Time::time() - crashRoadSideTime > 0.1f) {
        HandleContacts(collision);
    }
}

void ZorCar_Ghost::HandleContacts(const engine::Collision& collision) {
    if (IsAutoDriver()) {
        return;
    }
    for (int i = collision.contactCount() - 1; i >= 0; --i) {
        const engine::ContactPoint& c = collision.GetContact(i);
        if (!c.otherCollider) {
            continue;
        }
        const int layer = c.otherCollider->gameObject()->layer;
        if (layer == RaceConst::LAYER_CAR) {
            // The replay shows the recorded poses: neither car is turned.
            RotateBodyOnCrash(RaceConst::LAYER_CAR, 0.f, c.point);
        } else if (layer == RaceConst::LAYER_ROADSIDE) {
            if (carSpeedKM > RaceConst::CRASH_ROADSIDE_SPEED_MIN) {
                addVelocity *= RaceConst::CRASH_ROADSIDE_SPEED_DECAY;
            }
            RotateBodyOnCrash(RaceConst::LAYER_ROADSIDE, 0.f, c.point);
            // The replay goes on under the results, and its crashes still count there.
            const RaceManager* mgr = RaceManager::instance;
            const bool counting =
                mgr ? mgr->Status() == RaceStatus::Racing || mgr->Status() == RaceStatus::StopAfterGamePB
                    : host().IsRacing();
            if (counting) {
                host().Vibrate(100);
                const float now = engine::Time::realtimeSinceStartup();
                if (now - lastCrashRoadSideTime > 3.f) {
                    if (RaceRegister::LapInfo* lap = CurrentLapInfo()) {
                        lap->crashRoadSideCount += 1;
                    }
                    lastCrashRoadSideTime = now;
                }
            }
            return;
        }
    }
}

void ZorCar_Ghost::RotateBodyOnCrash(int layer, float, const engine::Vector3& point) {
    crashRoadSideTime = engine::Time::time();
    const engine::Vector3 p = bodyTransform ? bodyTransform->InverseTransformPoint(point) : point;
    PlayCrashFire(p);
    if (sound) {
        RaceCarSound::Clip clip = RaceCarSound::Clip::CrashCar;
        if (layer != RaceConst::LAYER_CAR) {
            clip = std::fabs(p.x) < 0.75f ? RaceCarSound::Clip::CrashRoadHeavy : RaceCarSound::Clip::CrashRoadLight;
        }
        sound->PlayCrash(clip, 1.f);
    }
}

void ZorCar_Ghost::PlayCrashFire(const engine::Vector3& p) {
    if (host().IsFastest() || carSpeedKM <= RaceConst::CRASH_PLAYFIRE_SPEED_MIN) {
        return;
    }
    if (crashEmitter) {
        crashEmitter->transform().SetLocalPosition(engine::Vector3(p.x, rightPosition.y, p.z));
    }
    SetIsCrashFireOn(true);
    CancelInvoke("StopCrashFire");
    Invoke("StopCrashFire", 0.1f, &ZorCar_Ghost::StopCrashFire);
}

void ZorCar_Ghost::StopCrashFire() {
    SetIsCrashFireOn(false);
}

bool ZorCar_Ghost::IsCrashFireOn() const {
    if (!crashParticleEmitters.empty()) {
        return crashParticleEmitters.front()->emissionEnabled;
    }
    return crashFireOn;
}

void ZorCar_Ghost::SetIsCrashFireOn(bool on) {
    crashFireOn = on;
    if (crashEmitterLight) {
        crashEmitterLight->SetActive(on);
    }
    if (on && crashEmitter && !crashEmitter->activeSelf()) {
        crashEmitter->SetActive(true);
    }
    for (engine::ParticleSystem* ps : crashParticleEmitters) {
        ps->emissionEnabled = on;
    }
}
