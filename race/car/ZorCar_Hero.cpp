/*
 * Reports what happens to the player's car to the race host and answers it with sound, sparks and
 * small turns of the car. Each state update compares the present step with values saved in the one
 * before, which yields landings, the approach to the finish and drifted distance. Both collision
 * callbacks end in one contact handler, whose wall-hit count decides how a drift is judged when it
 * stops. When the race stops, the driver is parked in savedDriver until Reset puts it back.
 */
#include "race/car/ZorCar_Hero.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "race/car/AbstractDriver.h"
#include "race/car/CarFacotry.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"

using engine::GameObject;
using engine::Vector3;
using HeroEvent = StrategyManager::HeroEvent;

void ZorCar_Hero::Setup(int id, std::shared_ptr<VehicleInfo> info, RaceCarHost* host_, bool autoDrive_) {
    ZorCar::Setup(id, std::move(info), host_, autoDrive_);
    if (host().crashEmitter && bodyTransform) {
        crashEmitter = engine::Instantiate(host().crashEmitter, bodyTransform);
        if (crashEmitter) {
            crashEmitter->transform().SetLocalEulerAngles(Vector3(0.f, 180.f, 0.f));
            if (auto* light = crashEmitter->GetComponentInChildren<engine::Light>(true))
                crashEmitterLight = light->gameObject();
            // The effect object stays active from here on; whether sparks show is decided by the
            // light and the emission flags, which start off.
            crashEmitter->SetActive(true);
            crashParticleEmitters = crashEmitter->GetComponentsInChildren<engine::ParticleSystem>(true);
            SetIsCrashFireOn(false);
        }
    }
    if (carBody && carBody->parent()) {
        GameObject* vp = GameObject::Create("ViewPoint");
        vp->transform().SetParent(carBody->parent(), false);
        viewPoint = &vp->transform();
    }
    if (shadowTransform) shadowTransform->gameObject()->SetActive(false);
    if (carBody && carBody->parent()) CarFacotry::SetupShadow(*carBody->parent(), 0);
    const float road = wayKnow && wayKnow->raceWay ? wayKnow->raceWay->RoadLength() : 0.f;
    // On a road of 3000 the finish stretch begins at 2800.
    nearFinishDistance = road - 200.f;
    isEnterSectionFinish = false;
    if (stockNitro) stockNitro->Refresh(host().HeroN2OStock());
}

void ZorCar_Hero::Reset() {
    ZorCar::Reset();
    // The base reset has already run on whichever driver was installed, so the returning one needs
    // a reset of its own.
    if (savedDriver) {
        SetCarDriver(std::move(savedDriver));
        carDriver->Reset();
    }
    if (crashEmitter) {
        crashEmitter->SetActive(false);
        SetIsCrashFireOn(false);
    }
    crashFireOn = false;
    // A stop still pending from before the reset could otherwise cut short the sparks of a new
    // crash.
    CancelInvoke("StopCrashFire");
    savedFlyTime = 0.f;
    isEnterSectionFinish = false;
}

void ZorCar_Hero::CalculateState() {
    ZorCar::CalculateState();
    // savedFlyTime still holds the air time of the previous update, so this is true on touching
    // down after more than 1 s in the air. Saving flyTime before the test would lose that value.
    if (savedFlyTime > 1.f && isGrounded)
        if (RaceCarSound* s = host().Sound()) s->PlayToolSound(RaceCarSound::Clip::CrashRoadHeavy);
    savedFlyTime = flyTime;
    // The flag lets the volume change happen once; it stays set until Setup or Reset clears it.
    if (!isEnterSectionFinish && wayKnow && wayKnow->reachCounter >= 0 && wayKnow->lapDistance > nearFinishDistance) {
        isEnterSectionFinish = true;
        if (RaceCarSound* s = host().Sound()) s->SetBackgroundMusicVol(0.8f);
    }
    if (driftState && driftNitro) {
        // Passes on only the stretch covered since the last update, then moves the mark. If the
        // mark stood still, the same metres would be counted again in each update.
        driftNitro->RefreshProgressTime(PassDistance() - driftDistanceSetp);
        driftDistanceSetp = PassDistance();
    }
}

void ZorCar_Hero::OnSectionChanged(bool) {
    if (wayKnow && wayKnow->reachCounter >= 0 && wayKnow->lapDistance > 600.f) host().LapFontShow(currentLap + 1);
}

void ZorCar_Hero::OnNewLap(bool finished) {
    // The finishing lap reports only the finish; the host gets no new-lap call for it.
    if (finished) {
        host().Finished(RaceConst::RACE_FINISHED_SUCCESS);
        return;
    }
    host().NewLap(currentLap);
    host().OnPassLap(*this);
}

void ZorCar_Hero::OnKickout() {
    ZorCar::OnKickout();
    host().Finished(RaceConst::RACE_FINISHED_OUT);
}

void ZorCar_Hero::OnRaceStoped() {
    ZorCar::OnRaceStoped();
    if (sound) {
        sound->StopToolSound();
        // Undoes the 0.8 volume set on the approach to the finish.
        sound->SetBackgroundMusicVol(sound->BackgroundVolume());
        sound->SetEngineAudioVol(0.f);
    }
    // Stopping twice must not lose the player's driver under a second auto-pilot.
    if (!savedDriver) savedDriver = TakeDriver();
    SetDriver(RaceConst::DriverMode::AutoMode, nullptr);
}

void ZorCar_Hero::OnDriftStart() {
    ZorCar::OnDriftStart();
    if (RaceRegister::LapInfo* lap = CurrentLapInfo()) lap->driftCount += 1;
    crashRoadSideCountOnDrift = 0;
    // Two marks start at the same point: driftStartDistance stays put to measure the whole drift,
    // while driftDistanceSetp moves along with each update.
    driftStartDistance = driftDistanceSetp = PassDistance();
    host().OnHeroEvent(HeroEvent::DriftStart);
    host().AnalyticsFirstDrift();
}

void ZorCar_Hero::OnDriftStop() {
    ZorCar::OnDriftStop();
    // The praise needs a drift without a wall hit and longer than 150: from 1000 to 1160 earns it,
    // from 1000 to 1140 does not.
    if (host().IsRacing() && crashRoadSideCountOnDrift == 0 && PassDistance() - driftStartDistance > 150.f && sound)
        sound->PlayToolSound(RaceCarSound::Clip::Perfect);
    host().OnHeroEvent(HeroEvent::DriftStop);
}

void ZorCar_Hero::OnFireNitro(int id, bool fired) {
    host().OnHeroNitroFired(fired);
    // host() falls back to a default when no race is set, so the call above is still made; the
    // events, flames and sounds below need a real race.
    if (!raceMgr) return;
    if (id == RaceConst::N2O_ID_DRIFT) {
        if (fired) {
            // A drift nitro reported as fired while CouldFire() is false is ended at once, and no
            // event goes out.
            if (driftNitro && driftNitro->CouldFire())
                host().OnHeroEvent(HeroEvent::DriftNitro);
            else if (driftNitro)
                driftNitro->EndProp();
        } else {
            host().OnHeroEvent(HeroEvent::DriftNitroEnd);
            TireFireStop();
            if (sound) sound->StopNitroBuy();
        }
    } else if (id == RaceConst::N2O_ID_BUY) {
        if (fired) {
            host().AnalyticsItemUse("N2O", 1, 200);
            host().OnHeroEvent(HeroEvent::FireNitro);
            TireFireStart();
            if (sound) sound->PlayNitroBuy();
        } else {
            host().OnHeroEvent(HeroEvent::FireNitroEnd);
            // The drift nitro is chained to the bought one: it is asked to fire as the bought one
            // ends.
            if (driftNitro) driftNitro->FireProp();
        }
    } else if (sound) {
        if (fired)
            sound->PlayNitroTemp();
        else
            sound->StopNitroTemp();
    }
}

void ZorCar_Hero::OnFollowChanged(FollowMode mode) {
    followMode = mode;
    if (!vehicle) return;
    const ZorEngineData& e = vehicle->engineData;
    // Both cases start from the engine data, not the current limits, so repeated calls don't add
    // up. Behind another car, a top speed of 200 becomes 210 and an accel100 of 6 becomes 4; any
    // other mode restores the plain figures.
    if (mode == FollowMode::BEHIND)
        SetTopSpeed(e.topSpeed * 1.05f, e.accel100 / 1.5f);
    else
        SetTopSpeed(e.topSpeed, e.accel100);
}

void ZorCar_Hero::OnCollisionEnter(const engine::Collision& collision) {
    HandleContacts(collision);
}

void ZorCar_Hero::OnCollisionStay(const engine::Collision& collision) {
    // Lasting contact is handled again only after 0.1 s of game time, counted from the last
    // handled crash with a wall or a car. A new contact through OnCollisionEnter does not wait.
    if (engine::Time::time() - crashRoadSideTime > 0.1f) HandleContacts(collision);
}

void ZorCar_Hero::HandleContacts(const engine::Collision& collision) {
    // Runs from the last contact to the first and returns after the first car or roadside hit, so
    // one callback gives at most one response however many points touch.
    for (int i = collision.contactCount() - 1; i >= 0; --i) {
        const engine::ContactPoint& c = collision.GetContact(i);
        if (!c.otherCollider) continue;
        const int layer = c.otherCollider->gameObject()->layer;
        if (layer == RaceConst::LAYER_CAR) {
            const float x = carTransform->InverseTransformPoint(c.point).x;
            // The side of the hit picks the sign, and the two cars turn in opposite senses: at x =
            // -0.8 this car turns by 0.5 degrees and the other by -1.
            RotateBodyOnCrash(RaceConst::LAYER_CAR, x < 0.f ? 0.5f : -0.5f, c.point);
            RotateOtherCarOnCrash(*c.otherCollider, x < 0.f ? -1.f : 1.f);
            host().OnHeroEvent(HeroEvent::CrashAI);
        } else if (layer == RaceConst::LAYER_ROADSIDE) {
            // Applied again for each handled touch, so a long scrape keeps taking speed until the
            // car is down to the minimum.
            if (carSpeedKM > RaceConst::CRASH_ROADSIDE_SPEED_MIN) addVelocity *= RaceConst::CRASH_ROADSIDE_SPEED_DECAY;
            const bool leftNearer = wayKnow && wayKnow->posInfo.left < wayKnow->posInfo.right;
            RotateBodyOnCrash(RaceConst::LAYER_ROADSIDE, leftNearer ? 5.f : -5.f, c.point);
            host().OnHeroEvent(HeroEvent::CrashRoadSide);
            if (host().IsRacing()) {
                if (driftState) crashRoadSideCountOnDrift += 1;
                host().Vibrate(100);
                const float now = engine::Time::realtimeSinceStartup();
                // Real time spaces the counted hits by more than 3 s. The stamp moves only when
                // that time has passed, so an unbroken scrape is counted again later.
                if (now - lastCrashRoadSideTime > 3.f) {
                    if (RaceRegister::LapInfo* lap = CurrentLapInfo()) lap->crashRoadSideCount += 1;
                    lastCrashRoadSideTime = now;
                }
            }
            return;
        }
    }
}

void ZorCar_Hero::RotateBodyOnCrash(int layer, float angle, const Vector3& point) {
    crashRoadSideTime = engine::Time::time();
    // Turning about the rear wheels' centre swings the nose while the rear stays in place.
    carTransform->RotateAround(carTransform->TransformPoint(rearWheelCenter), carTransform->up(), angle);
    const Vector3 p = bodyTransform ? bodyTransform->InverseTransformPoint(point) : point;
    PlayCrashFire(p);
    if (sound) {
        RaceCarSound::Clip clip = RaceCarSound::Clip::CrashCar;
        if (layer != RaceConst::LAYER_CAR)
            clip = std::fabs(p.x) < 0.75f ? RaceCarSound::Clip::CrashRoadHeavy : RaceCarSound::Clip::CrashRoadLight;
        sound->PlayCrash(clip, 1.f);
    }
}

void ZorCar_Hero::RotateOtherCarOnCrash(engine::Collider& other, float angle) {
    engine::Transform* parent = other.transform().parent();
    engine::Transform* root = parent ? parent->parent() : nullptr;
    // The object turned is the collider's grandparent; with a shallower hierarchy nothing moves.
    if (root) root->Rotate(0.f, angle, 0.f);
}

void ZorCar_Hero::PlayCrashFire(const Vector3& p) {
    // This gate concerns the sparks alone; the caller plays the crash sound in either case.
    if (host().IsFastest() || carSpeedKM <= RaceConst::CRASH_PLAYFIRE_SPEED_MIN) return;
    if (crashEmitter) crashEmitter->transform().SetLocalPosition(Vector3(p.x, rightPosition.y, p.z));
    // A scrape along a wall touches it every physics step: the sparks and their log line start once, and each
    // touch only holds them on for another 0.1 s.
    if (!IsCrashFireOn()) engine::Log("PlayCrashFire ====================");
    SetIsCrashFireOn(true);
    CancelInvoke("StopCrashFire");
    Invoke("StopCrashFire", 0.1f, &ZorCar_Hero::StopCrashFire);
}

void ZorCar_Hero::StopCrashFire() {
    if (IsCrashFireOn()) engine::Log("StopCrashFire ====================");
    SetIsCrashFireOn(false);
}

bool ZorCar_Hero::IsCrashFireOn() const {
    // The first emitter can answer for the rest because SetIsCrashFireOn gives them all the same
    // state.
    if (!crashParticleEmitters.empty()) return crashParticleEmitters.front()->emissionEnabled;
    return crashFireOn;
}

void ZorCar_Hero::SetIsCrashFireOn(bool on) {
    crashFireOn = on;
    if (crashEmitterLight) crashEmitterLight->SetActive(on);
    // Reset deactivates the whole effect, so switching on must wake it first. Switching off leaves
    // the object active.
    if (on && crashEmitter && !crashEmitter->activeSelf()) crashEmitter->SetActive(true);
    for (engine::ParticleSystem* p : crashParticleEmitters) p->emissionEnabled = on;
}
