/*
 * Plays lists of camera shots on a transform lent by the caller, one list before the start and one
 * after the finish. Play enters the first shot; Step then either moves the camera along the
 * current shot or, once the shot is released and its time is up, leaves it and enters the next. A
 * shot is released by the flash's black callback or, failing that, by a time limit, and releasing
 * the last count-down number also moves the race status on. Shots keep their running state in the
 * lists themselves, so entering one resets it.
 */
#include "racepresentation/camera/CarObserver.h"

#include <string>

#include "assets/GameFont.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "race/car/ZorA1.h"
#include "race/car/ZorCar.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceUtils.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceStatusItem.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "race/track/ZorSection.h"

namespace ringroad::racepresentation::camera {

using engine::Transform;
using engine::Vector3;

namespace {

constexpr int kReadyGoSound = 6;

// Answers null when the manager, the racer, its car object or the component is absent, so every
// shot needs a fallback for having no car.
ZorA1* PlayerCar() {
    RaceManager* mgr = RaceManager::instance;
    if (!mgr || !mgr->racer || !mgr->racer->CarObject()) return nullptr;
    return mgr->racer->CarObject()->GetComponent<ZorA1>();
}

Transform* CarTransform(ZorA1* car) {
    if (!car) return nullptr;
    return car->carTransform ? car->carTransform : &car->transform();
}

}  // namespace

const char* const CarObserverCountDown::fontsPath[3] = {"Prefab/Font/THREE", "Prefab/Font/TWO", "Prefab/Font/ONE"};

engine::GameObject* CarObserverCountDown::ShowCountDownNum(int lap, const Vector3& position,
                                                           const engine::Quaternion& rotation) const {
    auto* anchor = engine::GameObject::Create("step" + std::to_string(lap));
    anchor->transform().SetPositionAndRotation(position, rotation);
    // Steps 1, 2 and 3 pick entries 0, 1 and 2. A step below 1 is held at entry 0 and step 4 wraps
    // round to it, so the index stays inside the array.
    auto* number = engine::GameObject::Create(fontsPath[lap - 1 < 0 ? 0 : (lap - 1) % 3]);
    number->transform().SetParent(&anchor->transform(), false);
    number->transform().SetLocalEulerAngles(numEulerAngles);
    number->transform().SetLocalPosition(numPosition);
    auto* text = number->AddComponent<engine::TextMesh>();
    text->text = CarObserver::NumberText(lap);
    text->font = assets::GameFont(128);
    text->characterSize = 1.4f;
    text->color = lap == 3 ? engine::Color(1.f, 0.82f, 0.15f, 1.f) : engine::Color(1.f, 1.f, 1.f, 1.f);
    return anchor;
}

std::string CarObserver::NumberText(int viewStep) {
    if (viewStep < 1 || viewStep > 3) return {};
    // Steps count up while the numbers count down: step 1 gives "3" and step 3 gives "1".
    return std::to_string(4 - viewStep);
}

std::vector<CarObserverCountDown> CarObserver::DefaultCountDown() {
    std::vector<CarObserverCountDown> steps(4);
    // Step 0 gets no positions here, because they depend on the track's start point; Enter fills
    // them in.
    steps[0].viewStep = 0;
    steps[0].duration = 2.2f;
    steps[0].worldSpace = true;
    // The close shots: the number stands ahead of the car, a little to one side, and the camera drifts past it
    // with the car behind.
    const Vector3 look[3] = {{-1.9f, 1.1f, 3.6f}, {1.9f, 1.1f, 3.4f}, {0.f, 1.3f, 4.2f}};
    const Vector3 from[3] = {{-1.6f, 0.4f, 5.2f}, {2.2f, 0.6f, 5.0f}, {-0.8f, 0.9f, 5.6f}};
    const Vector3 to[3] = {{-0.6f, 0.2f, 4.4f}, {1.0f, 0.3f, 4.2f}, {0.8f, 0.6f, 4.6f}};
    for (int i = 1; i <= 3; ++i) {
        CarObserverCountDown& s = steps[static_cast<size_t>(i)];
        s.viewStep = i;
        s.duration = 1.1f;
        s.lookAtPosition = look[i - 1];
        s.positionFrom = from[i - 1];
        s.positionTo = to[i - 1];
        // The number faces back toward the camera (which looks along the car's rear).
        s.numEulerAngles = {0.f, 180.f, 0.f};
    }
    return steps;
}

std::vector<CarObserverDynamic> CarObserver::DefaultFinish() {
    std::vector<CarObserverDynamic> steps(3);
    steps[0].viewStep = 0;
    steps[0].duration = 3.f;
    // World space lets the camera keep its own path while it turns to follow the car. The
    // positions again come from Enter, while the two later shots are given relative to their
    // look-at object.
    steps[0].worldSpace = true;
    steps[1].viewStep = 1;
    steps[1].duration = 3.f;
    steps[1].lookAtPosition = {0.f, 0.6f, 0.f};
    steps[1].positionFrom = {3.5f, 0.5f, 7.f};
    steps[1].positionTo = {3.f, 0.7f, -2.f};
    steps[2].viewStep = 2;
    steps[2].duration = 3.f;
    steps[2].lookAtPosition = {0.f, 0.8f, 0.f};
    steps[2].positionFrom = {-4.f, 1.5f, -6.f};
    steps[2].positionTo = {-2.5f, 2.5f, 4.f};
    return steps;
}

int CarObserver::PathCount() const {
    return static_cast<int>(script == Script::CountDown ? countdownPaths.size() : finishedPaths.size());
}

// There is no range check: callers must pass an index below PathCount() for the script now set.
CarObserverPath& CarObserver::PathAt(int i) {
    if (script == Script::CountDown) return countdownPaths[static_cast<size_t>(i)];
    return finishedPaths[static_cast<size_t>(i)];
}

const CarObserverPath* CarObserver::Current() const {
    if (!playing || currentStep < 0 || currentStep >= PathCount()) return nullptr;
    if (script == Script::CountDown) return &countdownPaths[static_cast<size_t>(currentStep)];
    return &finishedPaths[static_cast<size_t>(currentStep)];
}

float CarObserver::Now() const {
    return clock ? clock() : engine::Time::realtimeSinceStartup();
}

void CarObserver::Play(Script which, bool loop, Transform& target) {
    // The old script is stopped before `script` and `currentStep` change, because Stop uses both
    // to find the shot whose object must be removed.
    if (playing) Stop();
    script = which;
    loopMode = loop;
    myTarget = &target;
    currentStep = 0;
    startTime = Now();
    playing = true;
    // An empty list ends at once, even when looping, and still reports through onEnd so that the
    // caller is not left waiting.
    if (PathCount() == 0) {
        Stop();
        if (onEnd) onEnd();
        return;
    }
    Enter(PathAt(0));
}

void CarObserver::Stop() {
    if (!playing) return;
    // Stop does not call onEnd; that is kept for a script that runs out by itself. A second call
    // does nothing.
    playing = false;
    if (currentStep >= 0 && currentStep < PathCount()) Leave(PathAt(currentStep));
}

void CarObserver::Step() {
    if (!playing) return;
    CarObserverPath& s = PathAt(currentStep);
    const float e = Now() - startTime;
    // This covers a flash that was asked for but has not turned black. A 1.1 s shot is released
    // this way after 2.1 s.
    if (!s.couldFinished && s.hasShowFlashScreen && e > s.duration + kFlashGrace) {
        // A slow frame can outlast the flash: the shot simply ends, which is no news for the player.
        engine::Log("camera: step " + std::to_string(s.viewStep) +
                    "'s flash never covered the screen; ending the step without it");
        OnScreenBlack(s);
        // Releasing the shot can move the race on, and code reached from there may stop this
        // script, so the state is checked again before going further.
        if (!playing) return;
    }
    // Both conditions are needed: a black moment that comes early still waits for the duration,
    // and a finished duration still waits for the black.
    if (s.couldFinished && e > s.duration) {
        Leave(s);
        ++currentStep;
        if (currentStep >= PathCount()) {
            currentStep = 0;
            if (!loopMode) {
                // Cleared before the callback, so that onEnd may call Stop without effect or start
                // another script. Returning straight after keeps this call from touching whatever
                // onEnd started.
                playing = false;
                if (onEnd) onEnd();
                return;
            }
        }
        // Each shot is timed from its own entry, so time lost waiting for the flash does not
        // shorten the next one.
        startTime = Now();
        Enter(PathAt(currentStep));
        return;
    }
    Forward(s, e);
}

void CarObserver::Enter(CarObserverPath& s) {
    // Shots are played again when looping or replayed, so marks left from the last run must go. A
    // `couldFinished` still set would end the shot without its flash.
    s.couldFinished = false;
    s.hasShowFlashScreen = false;
    s.lookatTransform = nullptr;
    s.ownObject = nullptr;
    RaceManager* mgr = RaceManager::instance;
    ZorA1* car = PlayerCar();
    if (script == Script::CountDown) {
        if (s.viewStep <= 0) {
            if (mgr && mgr->raceway && mgr->raceway->startPoint) {
                const Transform& start = *mgr->raceway->startPoint;
                // The rotation is set once here. With no look-at object Forward changes only the
                // position, so the camera keeps this view while it sinks from 5 m to 4 m above the
                // start point.
                if (myTarget) myTarget->SetRotation(start.rotation());
                s.positionFrom = start.position() + Vector3::up() * 5.f;
                s.positionTo = s.positionFrom - Vector3::up();
            } else if (myTarget) {
                s.positionFrom = s.positionTo = myTarget->position();
            }
            engine::Time::SetTimeScale(0.1f);
            // The level hint slides in over the start line: the race's mode and what it pays.
            if (mgr && mgr->raceUI && RaceManager::IsNormal()) mgr->raceUI->ShowAwardWindow(true);
            return;
        }
        const auto& c = static_cast<CarObserverCountDown&>(s);
        Transform* carT = CarTransform(car);
        // The point beside the car is turned into a world place once, and the anchor is not
        // attached to the car, so the number stays where it was put.
        const Vector3 q = carT ? carT->TransformPoint(s.lookAtPosition) : s.lookAtPosition;
        engine::GameObject* anchor =
            c.ShowCountDownNum(s.viewStep, q, carT ? carT->rotation() : engine::Quaternion::identity());
        s.ownObject = anchor;
        // The anchor serves both as the aim and as the space in which the shot's from and to
        // positions are read.
        s.lookatTransform = &anchor->transform();
        if (s.viewStep == 1 && mgr && mgr->sound) mgr->sound->PlayToolSound(kReadyGoSound);
        return;
    }
    // The finish shots.
    if (s.viewStep <= 0) {
        s.lookatTransform = CarTransform(car);
        ZorSection* next = nullptr;
        // The shot is set up at the beginning of the section after the car's current one, so that
        // the car drives towards it. Without such a place the camera stays where it is and only
        // turns.
        if (car && car->WayAwareness() && car->WayAwareness()->current) next = car->WayAwareness()->current->Next();
        Transform* start = next ? next->StartPoint() : nullptr;
        if (!start) {
            s.positionFrom = s.positionTo = myTarget ? myTarget->position() : Vector3::zero();
            return;
        }
        const Vector3 p = start->position();
        const Vector3 origin = p + Vector3::up() * 50.f - start->right() * 2.f;
        const float d =
            roadProbe ? roadProbe(origin)
                      : RaceUtils::CaculateDistanceToCollider(origin, Vector3::down(), RaceConst::LAYER_ROAD, 200.f);
        // 52 is the probe's 50 m start height plus 2 m. An answer of 50 puts the camera 2 m above
        // the start point, and each further metre down to the road lowers it by one.
        s.positionFrom = p + Vector3::up() * (52.f - d);
        const float reverse = mgr && mgr->raceway ? static_cast<float>(mgr->raceway->racingReverse) : 1.f;
        const float width = mgr && mgr->raceway ? mgr->raceway->RoadWidth() : 10.f;
        s.positionTo = s.positionFrom + (start->right() * -1.f + start->forward() * reverse) * (width * 0.2f);
        return;
    }
    auto* zc = car ? car->gameObject()->GetComponent<ZorCar>() : nullptr;
    Transform* view = zc && zc->viewPoint ? zc->viewPoint : CarTransform(car);
    // Only the separate view point is moved. When the car's own transform stands in for it,
    // setting its position would move the car.
    if (view && zc && zc->viewPoint) view->SetLocalPosition(s.lookAtPosition);
    s.lookatTransform = view;
}

void CarObserver::Leave(CarObserverPath& s) {
    // Only an object the shot made itself is destroyed; the look-at transform may belong to the
    // car and is merely forgotten.
    if (s.ownObject) {
        // Hidden at once; the engine frees it at the end of the frame.
        s.ownObject->SetActive(false);
        engine::Destroy(s.ownObject);
        s.ownObject = nullptr;
    }
    s.lookatTransform = nullptr;
}

void CarObserver::Forward(CarObserverPath& s, float t) {
    if (!myTarget) return;
    // A shot without length goes straight to its end. While the shot waits for the black moment, t
    // runs past the duration and k past 1.
    const float k = s.duration > 0.f ? t / s.duration : 1.f;
    const Vector3 p = Vector3::Lerp(s.positionFrom, s.positionTo, k);
    myTarget->SetPosition(s.worldSpace || !s.lookatTransform ? p : s.lookatTransform->TransformPoint(p));
    // Aiming comes after moving, since the direction depends on the new position.
    if (s.lookatTransform) myTarget->LookAt(s.lookatTransform->position());
    // The number turns with the camera so it always reads the right way round.
    if (s.ownObject && s.ownObject->transform().childCount() > 0) {
        Transform& number = *s.ownObject->transform().GetChild(0);
        const Vector3 away = number.position() - myTarget->position();
        // The number's forward axis points away from the camera. The length check avoids asking
        // for a rotation from a zero vector when both share one place.
        if (away.sqrMagnitude() > 0.f) number.SetRotation(engine::Quaternion::LookRotation(away));
    }
    // After a second of slow motion over the start line the game stops. The check on the scale
    // avoids setting it again each frame; this shot goes on because its clock is real time.
    if (script == Script::CountDown && s.viewStep <= 0 && t > 1.f && engine::Time::timeScale() > 0.05f)
        engine::Time::SetTimeScale(0.f);
    // Asks for the flash once per shot, for a 1.1 s shot after 0.9 s. The flag is set whether or
    // not there is a flash to ask, which lets the time limit in Step end the shot.
    if (!s.hasShowFlashScreen && t > s.duration - 0.2f) {
        s.hasShowFlashScreen = true;
        const int step = currentStep;
        const Script which = script;
        auto onBlack = [this, step, which] {
            // The black moment may arrive after the script was stopped or has moved on. The
            // captured step and script keep a late callback from releasing a different shot.
            if (!playing || currentStep != step || script != which) return;
            OnScreenBlack(PathAt(step));
        };
        if (flash) {
            flash(onBlack);
        } else if (RaceManager* mgr = RaceManager::instance; mgr && mgr->raceUI) {
            mgr->raceUI->FlashScreen(onBlack);
        }
    }
}

void CarObserver::OnScreenBlack(CarObserverPath& s) {
    // The flash and the time limit can both arrive here for one shot; only the first counts, so
    // the race status is not moved twice.
    if (s.couldFinished) return;
    s.couldFinished = true;
    if (script == Script::CountDown && s.viewStep == 3)
        if (RaceManager* mgr = RaceManager::instance)
            if (mgr->Status() == RaceStatus::Ready)
                if (RaceStatusItem* status = mgr->CurrentStatus()) status->MoveStatusNext();
}

}  // namespace ringroad::racepresentation::camera
