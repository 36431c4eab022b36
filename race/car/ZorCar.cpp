/*
 * Turns the body and motion layers below into a racer with a driver, lap timing, standing, nitro,
 * lights, trails and skid marks. While the model is walked, OnSetupComponent collects the named
 * parts; Setup then hangs effects on them, builds the nitro props and connects the lap callback.
 * On each unpaused frame CalculateState advances the clocks and props, and wheels that touch the
 * road arrive in OnWheelGrounded. Lap changes come in through OnLapChanged, and the race totals
 * they leave behind are copied to the register by UpdateRegister. Much of the behaviour branches
 * on autoDrive, so that flag and the host must be in place before the visual objects are made.
 */
#include "race/car/ZorCar.h"

#include <algorithm>
#include <cmath>

#include "catalogue/AIInfo.h"
#include "catalogue/CarInfo.h"
#include "catalogue/PaintInfo.h"
#include "catalogue/RoleInfo.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skidmarks.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "race/car/DriverAuto.h"
#include "race/car/DriverPlayer.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/presentation/NitroFlame.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "race/track/ZorSection.h"

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// Searching backwards from position 0 can match only at the start, so a long name is not scanned
// to its end.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
}  // namespace

ZorCar::ZorCar() = default;
ZorCar::~ZorCar() = default;

float ZorCar::PassDistance() const {
    return wayKnow ? wayKnow->passDistance : 0.f;
}
// The fraction is cut off, so 12.9 gives 12.
int ZorCar::LapDistance() const {
    return wayKnow ? static_cast<int>(wayKnow->lapDistance) : 0;
}

// The order matters: the speed ratio is applied to the vehicle's engine data before SetEngineData
// receives it, and autoDrive and raceMgr are set before CreateVisualObjects, whose steps read
// both. A missing vehicle is allowed and gives default engine data. A computer car gets its driver
// here; another car gets only its sound, and its driver has to come from a separate SetDriver
// call.
void ZorCar::Setup(int id, std::shared_ptr<VehicleInfo> info, RaceCarHost* host_, bool autoDrive_) {
    carId = id;
    vehicle = std::move(info);
    if (vehicle) {
        carPaint = vehicle->paintInfo ? vehicle->paintInfo->Id() : 0;
        carGid = vehicle->carInfo ? vehicle->carInfo->GID() : 0;
        playerName = vehicle->namePlayer;
        vehicle->engineData.AdjustSpeedByGlobalRatio(autoDrive_);
        SetEngineData(vehicle->engineData);
    } else {
        SetEngineData(ZorEngineData{});
    }
    autoDrive = autoDrive_;
    raceMgr = host_;
    registerInfo = std::make_shared<RaceRegister>(vehicle);
    CreateVisualObjects();
    if (autoDrive) {
        SetDriver(RaceConst::DriverMode::AutoMode, nullptr);
    } else if (RaceCarSound* s = host().Sound()) {
        s->Setup(*this);
        sound = s;
    }
    if (wayKnow) wayKnow->SetLapChangedCallback([this](int lap) { OnLapChanged(lap); });
    if (autoDrive) SetTrailRenderer();
}

// Asking for the sensor or screen driver while one of that kind is already in place keeps it, so
// the new input is not handed over. Any other mode builds a fresh DriverAuto even if one is
// present. The replaced driver is destroyed, so pointers from CarDriver must not be kept across
// this call.
void ZorCar::SetDriver(RaceConst::DriverMode mode, PE_IUserInput* input) {
    switch (mode) {
        case RaceConst::DriverMode::SensorMode:
            if (!dynamic_cast<DriverSensor*>(carDriver.get()))
                carDriver = std::make_unique<DriverSensor>(*this, wayKnow, input);
            break;
        case RaceConst::DriverMode::ScreenMode:
            if (!dynamic_cast<DriverScreen*>(carDriver.get()))
                carDriver = std::make_unique<DriverScreen>(*this, wayKnow, input);
            break;
        default:
            carDriver = std::make_unique<DriverAuto>(*this, wayKnow, input);
            break;
    }
}

void ZorCar::Restart(const Vector3& position, const Quaternion& rotation) {
    // OnKickout switches gravity off for a computer car, so a car put back on the track needs it
    // on again.
    carRigidbody->SetUseGravity(true);
    Reset();
    carTransform->SetPositionAndRotation(position, rotation);
    if (GameObject* m = mapIndicator.Get()) m->SetActive(true);
}

void ZorCar::Reset() {
    ZorA1::Reset();
    if (carDriver) carDriver->Reset();
    isRaceFinished = false;
    currentLap = 0;
    totalTime = 0.f;
    standing = 0;
    timeRecords.fill(0.f);
    if (racerCard) racerCard->transform().SetLocalEulerAngles(Vector3::zero());
    if (GameObject* m = mapIndicator.Get()) m->SetActive(true);
    // During Setup this runs before the register and the props exist.
    if (registerInfo) registerInfo->Reset();
    if (stockNitro) {
        stockNitro->Reset();
        if (tempNitro) tempNitro->Reset();
    }
    if (driftNitro) driftNitro->Reset();
}

// The position counts from zero, as it indexes the host's meshes. One outside the list is still
// stored as the standing, but the card keeps the mesh it had: with six meshes, position 6 changes
// only the number.
void ZorCar::UpdateStanding(int position) {
    standing = position;
    if (positionMat && position >= 0 && position < static_cast<int>(host().meshPositions.size()))
        positionMat->mesh = host().meshPositions[static_cast<std::size_t>(position)];
}

// Finished cars rank by total time, a finished car is ahead of one still racing, and two racing
// cars compare distance. For example, a finisher with 95 s is behind one with 90 s. The
// comparisons are strict, so of two equal cars neither is behind the other.
bool ZorCar::Behind(const ZorCar& other) const {
    if (isRaceFinished) return other.isRaceFinished && other.totalTime < totalTime;
    return other.isRaceFinished || PassDistance() < other.PassDistance();
}

// Called for each transform below the root during the body set-up, hence before Setup. Names this
// layer does not claim go on to ZorB1, which needs them to find the wheels and the body.
void ZorCar::OnSetupComponent(Transform& t) {
    GameObject* o = t.gameObject();
    const std::string& n = o->name;
    for (int i = 0; i < NITRO_COUNT_MAX; ++i)
        if (n == NAME_Nitro[i]) {
            nitroTransforms[static_cast<std::size_t>(i)] = &t;
            return;
        }
    if (n == NAME_Shadow) {
        shadowTransform = &t;
    } else if (StartsWith(n, NAME_LightF)) {
        o->SetActive(false);
        engine::Destroy(o);
    } else if (StartsWith(n, NAME_LightR)) {
        // A rear light beyond the limit stays as the model has it: not listed, not moved and not
        // switched off.
        if (static_cast<int>(blackLights.size()) >= LIGHT_COUNT_MAX) return;
        blackLights.push_back(o);
        o->SetActive(false);
        t.SetLocalPosition(t.localPosition() + blackLightsPositionAdjust);
        if (autoDrive || !host().IsNormal()) {
            // The holder is made after the light has been shifted, so it copies the adjusted
            // place. Holders are added in the same order as the lights, which lets
            // SetTrailRenderer match the two lists by index.
            GameObject* holder = GameObject::Create(n + " Trail");
            holder->layer = o->layer;
            holder->transform().SetParent(t.parent(), false);
            holder->transform().SetLocalPosition(t.localPosition());
            holder->transform().SetLocalScale(t.localScale());
            holder->transform().SetLocalEulerAngles(t.localEulerAngles());
            blackTrail.push_back(&holder->transform());
        }
    } else if (StartsWith(n, NAME_WheelReal)) {
        o->SetActive(false);
        engine::Destroy(o);
    } else {
        ZorB1::OnSetupComponent(t);
    }
}

// Rolls by the share of top speed instead of the ground speed, with an angle per call that ignores
// the frame time. Up to 0.8 the angle grows to 90 degrees, so a share of 0.4 gives 45; above that
// the tyre turns backwards, and a share of 1 gives -150.
void ZorCar::RotateTireGraphic(Transform& tyre, const Vector3&) {
    const float r = carSpeedKM / topSpeed;
    const float angle = r <= 0.8f ? r * 90.f / 0.8f : -60.f - r * 90.f;
    // The four tyres take the same roll: one Euler for all of them, then what tyre.Rotate(angle, 0, 0) does.
    if (!tyreRollKnown || !CachedTurn::SameBits(angle, tyreRollAngle)) {
        tyreRollKnown = true;
        tyreRollAngle = angle;
        tyreRoll = Quaternion::Euler(angle, 0.f, 0.f);
    }
    tyre.SetLocalRotation(tyre.localRotation() * tyreRoll);
}

void ZorCar::SteerTireGraphic(Transform& steerColumn, float degrees) {
    ZorB1::SteerTireGraphic(steerColumn, degrees);
}

void ZorCar::CalculateState() {
    ZorB1::CalculateState();
    // Too long with a wheel off the road puts the car back on the track. The fly time is cleared
    // first, otherwise the next frame could trigger this again at once. The early return leaves
    // this frame out of the lap time, the total time and the nitro props.
    if (flyTime > RESET_TIMER) {
        flyTime = 0.f;
        RepositionCar();
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (!isRaceFinished) {
        // A lap number without a slot in the table still counts towards the total time.
        if (currentLap >= 0 && currentLap < RaceConst::MAX_CIRCLES)
            timeRecords[static_cast<std::size_t>(currentLap)] += dt;
        totalTime += dt;
    }
    if (stockNitro) stockNitro->UpdateStatus(dt);
    if (tempNitro) tempNitro->UpdateStatus(dt);
    if (driftNitro) driftNitro->UpdateStatus(dt);
    if (racerCard && !engine::Application::isUnseen()) {
        // The card faces the camera shown now (a trackside camera in a replay); only the picture shows it.
        if (Transform* eye = host().CurrentCamera()) {
            // Runs from the eye to the card, so the card's forward points away from the viewer. At
            // zero length there is no direction to look along, and the card keeps its rotation.
            const Vector3 away = racerCard->transform().position() - eye->position();
            if (away.sqrMagnitude() > 0.f) racerCard->transform().SetRotation(Quaternion::LookRotation(away));
        }
    }
}

// The count and CoolDown take effect even when no track section is known; in that case the car
// stays where it is.
void ZorCar::RepositionCar() {
    ++repositionCount;
    CoolDown();
    if (!wayKnow || !wayKnow->current || !wayKnow->raceWay) return;
    Transform* p = wayKnow->current->StartPoint();
    if (!p) return;
    const float sign = static_cast<float>(wayKnow->raceWay->racingReverse);
    carTransform->SetRotation(Quaternion::LookRotation(p->forward() * sign, Vector3::up()));
    // Half a road width to the point's left: a width of 12 moves the car 6 units. The side vector
    // is not multiplied by the sign, so driving the track in reverse turns the heading but leaves
    // the place the same.
    carTransform->SetPosition(p->position() - p->right() * wayKnow->raceWay->RoadWidth() * 0.5f);
}

// Laps count from zero, so reaching the host's lap count means the finish: in a three-lap race, 1
// and 2 begin new laps and 3 ends it. At the finish currentLap is left alone and still names the
// last lap driven. Later calls are ignored.
void ZorCar::OnLapChanged(int lap) {
    if (isRaceFinished) return;
    if (lap < host().Circles()) {
        currentLap = lap;
        OnNewLap(false);
        return;
    }
    // Set before OnNewLap, so that the host already sees a finished car when OnPassLap reaches it.
    isRaceFinished = true;
    OnNewLap(true);
    if (!host().IsNormal()) {
        if (bodyTransform) bodyTransform->gameObject()->SetActive(false);
        if (GameObject* m = mapIndicator.Get()) m->SetActive(false);
    }
}

void ZorCar::OnNewLap(bool) {
    host().OnPassLap(*this);
}

void ZorCar::OnKickout() {
    if (autoDrive) {
        SetEnabled(false);
        carTransform->SetPosition(carTransform->position() - Vector3(0.f, 100.f, 0.f));
        // Without this the car would go on falling from the place 100 units down where it was just
        // put.
        carRigidbody->SetUseGravity(false);
        CoolDown();
    }
    if (GameObject* m = mapIndicator.Get()) m->SetActive(false);
}

void ZorCar::UpdateRegister() {
    if (!registerInfo) return;
    RaceRegister::RacerResult r;
    r.isHero = vehicle && vehicle->isHero;
    r.currentLap = currentLap;
    r.raceFinished = isRaceFinished;
    r.passDistance = PassDistance();
    r.standing = standing;
    r.lapTimes = timeRecords;
    r.totalTime = totalTime;
    registerInfo->UpdateResult(r, host().Rules());
}

void ZorCar::OnRaceStoped() {
    // The register is filled before the flag changes, so a car stopped on the way is recorded as
    // not finished. From then on the flag halts its clocks and makes it ignore laps and triggers.
    UpdateRegister();
    isRaceFinished = true;
}

void ZorCar::CreateVisualObjects() {
    SetupSkidmarks();
    SetupNitro();
    SetupRacerCard(true);
    SetupEatNitro();
}

void ZorCar::SetupSkidmarks() {
    // One skid-mark renderer serves every car of the race: the first car makes it, the others find it.
    if (GameObject* existing = GameObject::Find("Skidmarks(Clone)")) {
        skidmarks = existing->GetComponent<engine::Skidmarks>();
    } else if (host().skidmarks) {
        if (GameObject* made = engine::Instantiate(host().skidmarks))
            skidmarks = made->GetComponent<engine::Skidmarks>();
    }
    if (skidmarks) skidSmoke = skidmarks->gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
}

void ZorCar::SetupEatNitro() {
    if (host().particleEatNitro && bodyTransform) {
        // One hidden copy is reused for each pick-up: OnTriggerEnter moves it to the prop and
        // shows it, and StopNitroEatParticle hides it again.
        ringsEmiiter = engine::Instantiate(host().particleEatNitro, bodyTransform);
        if (ringsEmiiter) ringsEmiiter->SetActive(false);
    }
}

void ZorCar::SetupNitro() {
    for (int i = 0; i < NITRO_COUNT_MAX; ++i) {
        Transform* point = nitroTransforms[static_cast<std::size_t>(i)];
        if (!point) continue;
        // The effects made below are children of this point, so they take on its half turn.
        point->SetLocalEulerAngles(Vector3(0.f, 180.f, 0.f));
        if (host().nitroParticle) {
            GameObject* flame = engine::Instantiate(host().nitroParticle, point);
            if (flame) {
                flame->transform().SetLocalPosition(Vector3::zero());
                if (flame->transform().childCount() > 0)
                    scriptNitroFile[static_cast<std::size_t>(i)] =
                        flame->transform().GetChild(0)->gameObject()->GetComponent<NitroFlame>();
                if (autoDrive && flame->transform().childCount() > 0) {
                    Transform* first = flame->transform().GetChild(0);
                    Vector3 s = first->localScale();
                    s.z = 0.3f;
                    first->SetLocalScale(s);
                    // A computer car's shorter flame burns longer before it fades.
                    if (NitroFlame* script = scriptNitroFile[static_cast<std::size_t>(i)]) script->alphaTime = 6.f;
                }
                flame->SetActive(false);
            }
            nitroEmitters[static_cast<std::size_t>(i)] = flame;
        }
        if (!autoDrive && host().tireParticle) {
            GameObject* fire = engine::Instantiate(host().tireParticle, point);
            if (fire) {
                fire->transform().SetLocalPosition(Vector3::zero());
                fire->transform().SetLocalEulerAngles(Vector3::zero());
                fire->SetActive(false);
            }
            tireEmitters[static_cast<std::size_t>(i)] = fire;
        }
    }
    CreateNitroProp();
}

// A computer car has no drift nitro, so driftNitro is null for it and must be tested before use.
// The id given to each prop belongs to the same set of kinds that the power and effect methods
// take.
void ZorCar::CreateNitroProp() {
    if (autoDrive)
        stockNitro = std::make_unique<Prop_NitroAI>(this, 10, 5.f, 5.f, 5.f, RaceConst::N2O_ID_BUY);
    else
        stockNitro = std::make_unique<Prop_Nitro>(this, 10, 5.f, 5.f, 5.f, RaceConst::N2O_ID_BUY);
    tempNitro = std::make_unique<Prop_Nitro>(this, 0, 3.f, 0.f, 0.f, RaceConst::N2O_ID_PICK);
    if (!autoDrive)
        driftNitro = std::make_unique<Prop_NitroDrift>(this, 1, 3.f, 0.f, 0.f, RaceConst::N2O_ID_DRIFT);
    else
        driftNitro.reset();
}

void ZorCar::PowerNitro(int id) {
    if (IsPowerNtroActived(id)) return;
    carNitro = true;
    SetPowerNitro(id);
    UpdateNitroPower();
}

// Several kinds can be active together. When one ends, the boost is worked out again for those
// left, and carNitro drops only with the last of them.
void ZorCar::PowerOffNitro(int id) {
    if (!IsPowerNtroActived(id)) return;
    ClearPowerNitro(id);
    if (currentPowerNitros != 0)
        UpdateNitroPower();
    else
        carNitro = false;
}

void ZorCar::UpdateNitroPower() {
    const float div = RaceConst::GLOBAL_SPEED_RATIO_DIV;
    // Boosts do not add up: bought or drift nitro takes precedence, and picked-up nitro sets the
    // values only when neither of those is active.
    if (IsPowerNtroActived(RaceConst::N2O_ID_BUY) || IsPowerNtroActived(RaceConst::N2O_ID_DRIFT)) {
        const float B = autoDrive ? RaceConst::N2O_BUY_TOPSPEED_ADD : host().HeroN2OAddon();
        // The factor is 1/3.6, from km/h to m/s. With B at 36 and div at 1, b is 10: the limit
        // rises by 10 m/s, and the acceleration is what gains those 10 m/s within the given time.
        const float b = B / div * 0.2777778f;
        topSpeedMSLimited = topSpeedMS + b;
        nitroAccel = b / RaceConst::N2O_BUY_ACCEL_TIME;
    } else if (IsPowerNtroActived(RaceConst::N2O_ID_PICK)) {
        const float b = RaceConst::N2O_PICK_TOPSPEED_ADD / div * 0.2777778f;
        topSpeedMSLimited = topSpeedMS + b;
        nitroAccel = b / RaceConst::N2O_PICK_ACCEL_TIME;
    }
}

void ZorCar::FireNitro(int id) {
    // Marked before the flames are shown, because ShowNitroEffect passes the current set of kinds
    // on to them.
    SetEffectNitro(id);
    ShowNitroEffect(true);
    OnFireNitro(id, true);
}

void ZorCar::StopNitro(int id) {
    ClearEffectNitro(id);
    // The flames stay lit while another kind still burns, and also when bought nitro ends but
    // drift nitro could fire. OnFireNitro is told of the stop either way.
    const bool keep =
        currentEffectNitros != 0 || (id == RaceConst::N2O_ID_BUY && driftNitro && driftNitro->CouldFire());
    if (!keep) ShowNitroEffect(false);
    OnFireNitro(id, false);
}

// The result points into the register, which keeps ownership. It is null when there is no register
// or the lap has no slot, so callers must test it.
RaceRegister::LapInfo* ZorCar::CurrentLapInfo() {
    if (!registerInfo || currentLap < 0 || currentLap >= RaceConst::MAX_CIRCLES) return nullptr;
    return &registerInfo->laps[static_cast<std::size_t>(currentLap)];
}

void ZorCar::ShowNitroEffect(bool fire) {
    nitroEffectShown = fire;
    for (GameObject* f : nitroEmitters) {
        if (!f) continue;
        f->SetActive(fire);
        // Enabling restarts the flame's fade; the colours follow the kinds that burn now.
        if (fire)
            if (auto* flame = f->GetComponentInChildren<NitroFlame>(true))
                flame->SetCurrentActiveNitros(currentEffectNitros, autoDrive);
    }
}

void ZorCar::TireFireStart() {
    if (host().IsFastest()) return;
    tireFireShown = true;
    for (GameObject* f : tireEmitters)
        if (f) f->SetActive(true);
}

void ZorCar::TireFireStop() {
    if (host().IsFastest()) return;
    tireFireShown = false;
    for (GameObject* f : tireEmitters)
        if (f) f->SetActive(false);
    host().OnHeroNitroFired(false);
}

void ZorCar::TurnOnBlackLights(bool on) {
    IsBlackLightOn = on;
    for (GameObject* l : blackLights) l->SetActive(on);
}

void ZorCar::TurnOnBlackTrail(bool on) {
    // The reverse of the condition under which OnSetupComponent makes trail holders: such a car
    // has none to switch.
    if (!autoDrive && host().IsNormal()) return;
    for (engine::TrailRenderer* t : blackTrailRenderer)
        if (t) t->SetEnabled(on);
}

void ZorCar::SetTrailRenderer() {
    const engine::Template* trail = engine::Resources::Load(PATH_TRAIL);
    if (!trail) return;
    for (std::size_t i = 0; i < blackTrail.size(); ++i) {
        GameObject* made = engine::Instantiate(trail, blackTrail[i]);
        if (!made) continue;
        const std::string light = i < blackLights.size() ? blackLights[i]->name : std::string(NAME_LightR);
        made->name = light + " Trail Renderer";
        made->transform().SetLocalPosition(Vector3::zero());
        made->transform().SetLocalEulerAngles(Vector3::zero());
        made->transform().SetLocalScale(Vector3::one());
        auto* r = made->GetComponent<engine::TrailRenderer>();
        if (r) r->SetEnabled(false);
        // Added even when null, which is why TurnOnBlackTrail tests each entry.
        blackTrailRenderer.push_back(r);
    }
}

void ZorCar::OnDriftStart() {
    ZorA1::OnDriftStart();
    ++driftStartCount;
    TurnOnBlackTrail(true);
}

void ZorCar::OnDriftStop() {
    ZorA1::OnDriftStop();
    TurnOnBlackTrail(false);
}

void ZorCar::SetupRacerCard(bool forAutoDriven) {
    // The argument names the kind of car the card is meant for. CreateVisualObjects passes true,
    // so there a car that is not computer-driven gets no card.
    if (autoDrive != forAutoDriven || !host().racerCard || !carBody || !carBody->parent()) return;
    // Hung beside the body and not below it, so the lean that UpdateWheelGraphics gives carBody
    // does not tilt the card.
    racerCard = engine::Instantiate(host().racerCard, carBody->parent());
    if (!racerCard) return;
    racerCard->transform().SetLocalPosition(Vector3(0.f, 2.f, 0.f));
    racerCard->transform().SetLocalScale(Vector3(0.9f, 0.9f, 0.9f));
    racerCard->transform().SetLocalEulerAngles(Vector3::zero());
    positionMat = racerCard->GetComponentInChildren<engine::MeshFilter>(true);
    if (racerCard->transform().childCount() > 0)
        if (auto* label = racerCard->transform().GetChild(0)->gameObject()->GetComponent<engine::TextMesh>()) {
            std::string shown = playerName;
            if ((host().IsNormal() || host().AfterGame()) && vehicle && vehicle->aiInfo)
                if (const RoleInfo* role = vehicle->aiInfo->RoleInfo())
                    if (auto n = role->ColorName()) shown = *n;
            label->text = shown;
        }
}

void ZorCar::HideRaceCard(bool hide) {
    if (racerCard) racerCard->SetActive(!hide);
}

void ZorCar::DestroyRacerCard() {
    if (wayKnow) wayKnow->SetEnabled(false);
    HideRaceCard(true);
}

// The link is held at both ends: if A follows B, A stores B with BEHIND and B stores A with FRONT.
// The same field serves both directions, so followMode must be read along with it. The former
// target is released before the new one is linked, and null just ends the following.
void ZorCar::FollowCar(ZorCar* other) {
    if (other == followCar) return;
    if (followCar) followCar->OnBeFollowed(nullptr);
    followCar = other;
    if (!other) {
        OnFollowChanged(FollowMode::NONE);
    } else {
        OnFollowChanged(FollowMode::BEHIND);
        other->OnBeFollowed(this);
    }
}

void ZorCar::OnFollowChanged(FollowMode mode) {
    followMode = mode;
}

void ZorCar::OnBeFollowed(ZorCar* other) {
    followCar = other;
    followMode = other ? FollowMode::FRONT : FollowMode::NONE;
}

void ZorCar::OnTriggerEnter(engine::Collider& other) {
    if (isRaceFinished) return;
    GameObject* o = other.gameObject();
    if (o->layer == RaceConst::LAYER_CHECKPOINT) {
        if (!autoDrive) host().NextCheckPoint();
    } else if (o->layer == RaceConst::LAYER_PROP) {
        if (sound) sound->PlayToolSound(RaceCarSound::Clip::EatN2O);
        if (ringsEmiiter) {
            ringsEmiiter->transform().SetPosition(o->transform().position() + Vector3(0.f, 0.7f, 0.f));
            ringsEmiiter->SetActive(true);
            Invoke("StopNitroEatParticle", 0.5f, &ZorCar::StopNitroEatParticle);
        }
        host().EatNitro(*o);
        if (tempNitro) {
            // Picked-up nitro is fired at once; the prop is refreshed first so that FireProp works
            // on its new state.
            tempNitro->Refresh(1);
            tempNitro->FireProp();
        }
    }
}

void ZorCar::StopNitroEatParticle() {
    if (ringsEmiiter) ringsEmiiter->SetActive(false);
}

// Up to four wheels ask for this in a frame, so the Euler conversion is repeated only when the
// rotation's bits have changed. bodyTransform must not be null; OnWheelGrounded tests it before
// calling.
float ZorCar::BodyLocalYaw() {
    const Quaternion& turn = bodyTransform->localRotation();
    if (!bodyYawKnown || !CachedTurn::SameBits(turn, bodyYawTurn)) {
        bodyYawKnown = true;
        bodyYawTurn = turn;
        bodyYaw = bodyTransform->localEulerAngles().y;
    }
    return bodyYaw;
}

void ZorCar::OnWheelGrounded(Wheel& wheel, int index, const engine::RaycastHit& hit) {
    if (!skidmarks || !driftState || !isGrounded) {
        // -1 means no mark to continue from. Setting it here ends the strip, so the next drift
        // starts a new one instead of being joined to this one across the gap.
        wheel.lastSkidmark = -1;
        if (sound) sound->PlaySkid(false, 0.f);
        return;
    }
    float& since = skidmarkTime[static_cast<std::size_t>(index)];
    // Spaces the marks of a running strip; its first mark is not delayed. At 60 frames a second
    // the timer reads 0, then 0.017, then 0.033, so two frames are skipped and the third makes a
    // mark.
    if (wheel.lastSkidmark != -1 && since < 0.02f) {
        since += engine::Time::deltaTime();
        return;
    }
    since = 0.f;
    float yaw = bodyTransform ? BodyLocalYaw() : 0.f;
    // Folds the yaw into 0 to 180 so that both drift directions count alike: 340 becomes 20,
    // giving an intensity of 2, and 5 gives 0.5. The mark receives this value unclamped, while the
    // sound gets it limited to 1.
    if (yaw > 180.f) yaw = 360.f - yaw;
    const float intensity = yaw * 0.1f;
    // Unseen the smoke is not made (nobody would see it), but its puffs still draw their random numbers, so the
    // game's sequence goes on as when it is seen; only where and how fast they would go is left out.
    const bool smokeShown = skidSmoke && !engine::Application::isUnseen();
    const Vector3 base =
        smokeShown ? carTransform->TransformDirection(carRigidbody->velocity()) * 0.1f : Vector3::zero();
    const float now = engine::Time::time();
    const Vector3 at = smokeShown && wheel.steerColumn ? wheel.steerColumn->position() : hit.point;
    auto emit = [&](const Vector3& where) {
        if (!skidSmoke) return;
        const Vector3 jitter(engine::Random::Range(-0.1f, 0.1f), engine::Random::Range(-0.1f, 0.1f),
                             engine::Random::Range(-0.1f, 0.1f));
        // From an intensity of 1 upwards the size is always 1; only weaker skids vary, between 0.8
        // and 1.
        const float size = Mathf::Clamp(engine::Random::Range(1.f, 2.f) * intensity, 0.8f, 1.f);
        const float lifetime = engine::Random::Range(0.2f, 0.5f);
        if (smokeShown)
            skidSmoke->Emit(where + jitter, base + wheel.wheelVelo * 0.05f, size, lifetime, engine::Color::white());
    };
    if (autoDrive || wheel.lastSkidmark == -1) {
        emit(at);
    } else {
        // Puffs per second, used to fill the path since the last mark. With 48, a last time of 10
        // and a current time of 10.0625, k runs from 480 to 483: four puffs at fractions 0, 1/3,
        // 2/3 and 1.
        const float n = static_cast<float>(engine::Random::Range(40, 50));
        const float t0 = n * wheel.lastEmitTime, t1 = n * now;
        const int k0 = static_cast<int>(std::ceil(t0)), k1 = static_cast<int>(std::ceil(t1));
        // At most 64 puffs, since a wheel that was off the road can leave a long gap: two seconds
        // at 40 would otherwise make 81.
        for (int k = k0; k <= k1 && k - k0 < 64; ++k) {
            // Rounding up can carry k past t1, so the fraction is limited to 1. Equal times would
            // divide by zero, and then the puff goes to the current place.
            const float f = t1 > t0 ? Mathf::Clamp01((static_cast<float>(k) - t0) / (t1 - t0)) : 1.f;
            emit(Vector3::Lerp(wheel.lastEmitPosition, at, f));
        }
    }
    wheel.lastEmitPosition = hit.point;
    wheel.lastEmitTime = now;
    // The previous mark goes in and the returned one is kept for the next call, which carries the
    // strip on until it is reset to -1.
    wheel.lastSkidmark = skidmarks->AddSkidMark(hit.point, hit.normal, intensity, wheel.lastSkidmark);
    if (sound) sound->PlaySkid(true, Mathf::Clamp01(intensity));
}
