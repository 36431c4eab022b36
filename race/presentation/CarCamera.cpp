/*
 * Times the count-down frame by frame, from the zero set by StartCountDownCarObserver until Update
 * hands over to the race's current status.
 */
#include "race/presentation/CarCamera.h"

#include "engine/core/Time.h"
#include "race/control/RaceManager.h"
#include "race/presentation/EnvCameraManager.h"

void CarCamera::Setup(RaceResource&, IRaceCar* car) {
    watchCar = car;
}

void CarCamera::StartCountDownCarObserver() {
    observing = Observer::CountDown;
    observerTime = 0.f;
}

void CarCamera::Update() {
    if (observing != Observer::CountDown) return;
    observerTime += engine::Time::unscaledDeltaTime();
    if (observerTime < countDownSeconds) return;
    // The end of the count-down path moves the race on.
    observing = Observer::None;
    // Only a race still in Ready is moved on, so one that has already left it is not pushed a step
    // further.
    if (RaceManager* mgr = RaceManager::instance)
        if (mgr->Status() == RaceStatus::Ready) mgr->CurrentStatus()->MoveStatusNext();
}

CarCamera* EnvCameraManager::GetCurrentCamera() const {
    return RaceManager::instance ? RaceManager::instance->carCamera : nullptr;
}
