/*
 * Runs the race camera, which either follows the watched car or is lent to the scripted shots.
 * FixedUpdate turns a smoothed chase direction towards the car, Update advances the rig's view
 * values, and PlaceRig combines the two into a position and aim. While a script is observing,
 * Update steps that instead and the chase stands still; ending the script resets the chase behind
 * the car. Setup has to supply the car, as without one the camera is not placed.
 */
#include "racepresentation/camera/ChaseCamera.h"

#include <functional>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RadialBlur.h"
#include "race/car/ZorA1.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceUtils.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceResource.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/camera/TracksideCameraManager.h"

namespace ringroad::racepresentation::camera {

using engine::Mathf;
using engine::Transform;
using engine::Vector3;

std::array<float, 32> ChaseCamera::distances{};

float ChaseCamera::ApplyQuality(bool fastest, bool farClippingFastest, const std::vector<float>& farClippings) {
    // Entry 0 is the far clipping distance for the lowest quality and entry 1 for the others. A
    // list too short for the entry wanted gives 1000.
    const auto clip = [&](size_t i) { return i < farClippings.size() ? farClippings[i] : 1000.f; };
    distances[LAYER_NITRO] = distances[LAYER_COIN] = 150.f;
    distances[LAYER_CAR] = 120.f;
    if (!fastest) return clip(1);
    distances[LAYER_TREE] = 200.f;
    if (farClippingFastest) distances[LAYER_BILLBOARD] = distances[LAYER_ROCK] = distances[LAYER_BUILDING] = 200.f;
    return clip(0);
}

void ChaseCamera::Awake() {
    mainCamera = gameObject()->GetComponent<engine::Camera>();
    if (!mainCamera) mainCamera = gameObject()->AddComponent<engine::Camera>();
    mainCamera->fieldOfView = ChaseRig::kFieldOfViewMin;
    mainCamera->farClipPlane = 1000.f;
    radialBlur = gameObject()->GetComponent<engine::RadialBlur>();
    // The blur may stay null where it is unsupported, so each later use checks for it.
    if (!radialBlur && engine::RadialBlur::IsSupported()) radialBlur = gameObject()->AddComponent<engine::RadialBlur>();
    if (radialBlur) radialBlur->SetEnabled(false);
    // Brings the camera back to the chase when the count-down runs out. The finish script loops,
    // so it normally ends through a call to StopCarObserver.
    carObserver.onEnd = [this] { StopCarObserver(); };
    thirdView = rig.IsThirdView();
}

void ChaseCamera::Setup(RaceResource& res, IRaceCar* watch) {
    watchCar = watch;
    const float farClip = ApplyQuality(QualityManager::IsFastest(), res.farClippingFastest, res.cameraFarClippings);
    // The nitro's blur is a second full-screen pass: the lowest level leaves it undrawn (the HUD's tint shows the
    // burn instead), while its switch still goes into the recording as at every level.
    if (radialBlur) radialBlur->drawn = !QualityManager::IsFastest();
    if (mainCamera) {
        mainCamera->farClipPlane = farClip;
        mainCamera->layerCullDistances = distances;
    }
    // The car must be found before Reset below, which takes the chase direction and the camera's
    // place from it.
    car = watch && watch->CarObject() ? watch->CarObject()->GetComponent<ZorA1>() : nullptr;
    rig.SetView(true, false);
    thirdView = true;
    Reset();
}

void ChaseCamera::Reset() {
    // Starting from the car's present heading avoids a swing round from an old direction.
    if (car && car->bodyTransform) chaseDirection = car->bodyTransform->forward();
    rig.Reset();
    // Zero time places the camera at once without advancing the smoothed drift angle.
    PlaceRig(0.f);
    if (mainCamera) mainCamera->fieldOfView = ChaseRig::kFieldOfViewMin;
    if (radialBlur) {
        radialBlur->SetEnabled(false);
        radialBlur->Reset();
    }
}

bool ChaseCamera::SwitchView() {
    const bool switched = rig.SetView(!rig.IsThirdView(), true);
    thirdView = rig.IsThirdView();
    return switched;
}

void ChaseCamera::SetView(bool third, bool smooth) {
    rig.SetView(third, smooth);
    thirdView = rig.IsThirdView();
}

bool ChaseCamera::HasRadialBlur() const {
    return radialBlur != nullptr && radialBlur->drawn;
}

void ChaseCamera::OnHeroNitroFired(bool fired) {
    if (!radialBlur) return;
    if (fired) {
        // Firing again while the blur is still on gives the stronger 0.7 instead of 0.6.
        radialBlur->sampleDist = radialBlur->enabled() ? 0.7f : 0.6f;
        radialBlur->sampleStrength = 2.f;
        radialBlur->SetEnabled(true);
    } else {
        radialBlur->SetEnabled(false);
        radialBlur->Reset();
    }
}

void ChaseCamera::StartCountDownCarObserver() {
    // Set before Play, because an empty script ends inside that call and its onEnd sets
    // `observing` back to None.
    observing = Observer::CountDown;
    if (mainCamera) mainCamera->fieldOfView = ChaseRig::kCountDownFieldOfView;
    carObserver.Play(CarObserver::Script::CountDown, false, transform());
}

void ChaseCamera::StartFinishedCarObserver() {
    observing = Observer::Finish;
    carObserver.Play(CarObserver::Script::Finish, true, transform());
}

void ChaseCamera::StopCarObserver() {
    // When called from onEnd the script is already stopped and this does nothing; otherwise it
    // also removes the current shot's own object.
    carObserver.Stop();
    observing = Observer::None;
    Reset();
}

CarState ChaseCamera::ReadCar() const {
    CarState s;
    if (!car) return s;
    s.nitro = car->carNitro;
    s.speedKm = car->carSpeedKM;
    s.steer = car->carSteer;
    s.brake = car->carBrake;
    s.drifting = car->IsDrift();
    s.driftTime = car->driftTime;
    return s;
}

void ChaseCamera::FixedUpdate() {
    // Unseen, nobody looks through the chase: its direction only places the camera.
    if (observing != Observer::None || !car || !car->bodyTransform || engine::Application::isUnseen()) return;
    // Done at the fixed step, so the smoothing of the direction does not depend on the frame rate.
    chaseDirection = rig.StepChaseDirection(chaseDirection, car->bodyTransform->forward(), ReadCar(),
                                            engine::Time::fixedDeltaTime());
}

void ChaseCamera::Update() {
    if (observing != Observer::None) {
        carObserver.Step();
        return;
    }
    const float dt = engine::Time::deltaTime();
    // The scripted paths above still run unseen (the count-down's end moves the race on); the chase only
    // places the camera, which nothing of the race reads, but a view switch still takes its time.
    if (engine::Application::isUnseen()) {
        rig.StepSwitch(dt);
        return;
    }
    // The rig goes first, because PlaceRig reads the distance, height, pitch and roll it works
    // out.
    rig.StepFrame(dt, ReadCar());
    if (mainCamera) mainCamera->fieldOfView = rig.fieldOfView;
    PlaceRig(dt);
}

void ChaseCamera::PlaceRig(float dt) {
    // Without a car there is nothing to follow; the rig stays where it is.
    if (!car || !car->bodyTransform) return;
    const Transform& body = *car->bodyTransform;
    const Vector3 look = body.TransformPoint(rig.LookOffset());
    const CarState s = ReadCar();
    Vector3 p;
    if (s.drifting && s.driftTime > 0.1f) {
        // The smoothing time shrinks as the drift stop time grows: 0.05 at 0, 0.03 at 0.1 s and
        // 0.01 at 0.2 s.
        const float smoothing = car->driftStopTime > 0.f ? Mathf::Lerp(0.05f, 0.01f, car->driftStopTime * 5.f) : 0.05f;
        // With no time passed the angle is left as it is, as when Reset places the camera.
        if (dt > 0.f)
            lastDriftAngle = ChaseRig::DampedAngleStep(lastDriftAngle, car->BodyRotationAngle(), smoothing, dt);
        const float k = lastDriftAngle / RaceConst::DRIFT_ANGLE_MAX;
        // At the greatest drift angle k is 1 and the camera comes 0.5 m closer; at half of it,
        // 0.125 m. Squaring makes left and right drifts alike.
        p = look - body.forward() * (rig.Distance() - 0.5f * k * k) + body.up() * rig.Height();
        // Swings the camera about the look point by a fifth of the drift angle, 4 degrees for 20,
        // so the car is seen partly from the side.
        p = RaceUtils::RotatePointAroundPivot(p, look, Vector3(0.f, 0.2f * lastDriftAngle, 0.f));
    } else {
        // Outside a drift the camera sits behind the smoothed direction, not the body's own, so it
        // trails the car in turns.
        p = look - chaseDirection * rig.Distance() + body.up() * rig.Height();
    }
    transform().SetPosition(p);
    transform().LookAt(look);
    // Pitch and roll on top of the aim.
    transform().SetRotation(transform().rotation() * engine::Quaternion::Euler(rig.pitch, 0.f, rig.roll));
}

void FillParts(RacePresentation& parts) {
    parts.carCamera = [](engine::GameObject& cameraObject) -> CarCamera* {
        return cameraObject.AddComponent<ChaseCamera>();
    };
    FillEnvCameraParts(parts);
}

}  // namespace ringroad::racepresentation::camera
