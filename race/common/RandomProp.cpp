/*
 * Runs the timers of the nitro props and switches the car's nitro on and off to match. For a
 * stocked prop, FireProp takes one from the count and starts the burn; UpdateStatus counts it
 * down, ends the effect and starts the cool-down. The subclasses supply the effect in FirePropImp
 * and EndPropImp. The drift prop works from a charge in seconds instead, which RefreshProgressTime
 * fills and the end of a burn empties.
 */
#include "race/common/RandomProp.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "race/common/RaceConst.h"

RandomProp::RandomProp(RandomPropCar* car, int count, float progressTime, float firstTime, float coolTime, int id)
    : id(id),
      count(count),
      progressTime(progressTime),
      firstTime(firstTime),
      coolTime(coolTime),
      car(car),
      currentCoolTime(firstTime) {}

void RandomProp::FireProp() {
    if (!CouldFire()) return;
    count -= 1;
    currentProgress = progressTime;
    FirePropImp();
}

bool RandomProp::CouldFire() const {
    return count > 0 && currentCoolTime <= 0.f && currentProgress <= 0.f;
}

bool RandomProp::NeedBuy() const {
    return count == 0 && currentCoolTime <= 0.f && currentProgress <= 0.f;
}

void RandomProp::Refresh(int newCount) {
    count = std::max(newCount, 0);
}

void RandomProp::Add(int addCount) {
    count += addCount;
    // A burning prop needs no wait here, because the end of the burn sets the full cool-down.
    if (IsBurning()) return;
    const int wait = engine::Random::Range(RaceConst::N2O_ADD_COOLTIME_MIN, RaceConst::N2O_ADD_COOLTIME_MAX);
    // The wait only lengthens the cool-down: with a draw of 2, a remaining 0.5 s becomes 2 s but 4
    // s stays 4 s.
    if (currentCoolTime < static_cast<float>(wait)) currentCoolTime = static_cast<float>(wait);
}

void RandomProp::EndProp() {
    currentProgress = 0.f;
    currentCoolTime = coolTime;
    EndPropImp();
}

// The effect is ended only if it is running, and the wait goes back to firstTime rather than
// coolTime. The count is kept.
void RandomProp::Reset() {
    if (IsBurning()) {
        currentProgress = 0.f;
        EndPropImp();
    }
    currentCoolTime = firstTime;
}

void RandomProp::UpdateStatus(float deltaTime) {
    if (currentProgress > 0.f) {
        currentProgress -= deltaTime;
        if (currentProgress <= 0.f) {
            currentProgress = 0.f;
            currentCoolTime = coolTime;
            EndPropImp();
        }
    }
    // A burn that ended just above already loses this step from its new cool-down: 5 s with a step
    // of 0.1 leaves 4.9. The value can dip below 0 until the next call, which is why readiness is
    // tested with <= 0.
    if (currentCoolTime > 0.f)
        currentCoolTime -= deltaTime;
    else
        currentCoolTime = 0.f;
}

float RandomProp::GetProgress() const {
    return progressTime > 0.f ? currentProgress / progressTime : 0.f;
}

float RandomProp::GetCoolTimeProgress() const {
    return currentCoolTime / 5.f;
}

// Unlike EndProp, this neither calls EndPropImp nor starts the cool-down.
void RandomProp::Interrupted() {
    currentProgress = 0.f;
}

void RandomProp::FirePropImp() {
    engine::Log("FirePropImp");
}

void RandomProp::EndPropImp() {
    engine::Log("StopPropImp");
}

void Prop_Nitro::FirePropImp() {
    if (!car) return;
    // Without a current lap record the nitro still fires; it is just not counted.
    if (RaceRegister::LapInfo* lap = car->CurrentLapInfo()) {
        if (id == RaceConst::N2O_ID_PICK) lap->n2oPickCount += 1;
        if (id == RaceConst::N2O_ID_BUY) lap->n2oFireCount += 1;
    }
    car->PowerNitro(id);
    car->FireNitro(id);
}

void Prop_Nitro::EndPropImp() {
    if (!car) return;
    car->PowerOffNitro(id);
    car->StopNitro(id);
}

// The burn is 2 s longer and the cool-down 2 s shorter, so the full cycle keeps its length. With t
// 5 and cool 5 the burn timer starts at 7 and the cool-down is 3; power goes off once less than 3
// s remain, about 4 s in, while StopNitro waits for the end.
Prop_NitroAI::Prop_NitroAI(RandomPropCar* car, int count, float t, float first, float cool, int id)
    : Prop_Nitro(car, count, t + 2.f, first, cool - 2.f, id), powerOfftime(t - 2.f) {}

void Prop_NitroAI::UpdateStatus(float deltaTime) {
    Prop_Nitro::UpdateStatus(deltaTime);
    // If the base update has just ended the burn, EndPropImp has cleared the flag, so power is not
    // switched off twice.
    if (currentProgress < powerOfftime && powerNitroActived) {
        if (car) car->PowerOffNitro(id);
        powerNitroActived = false;
    }
}

void Prop_NitroAI::FirePropImp() {
    Prop_Nitro::FirePropImp();
    powerNitroActived = true;
}

void Prop_NitroAI::EndPropImp() {
    Prop_Nitro::EndPropImp();
    powerNitroActived = false;
}

Prop_NitroDrift::Prop_NitroDrift(RandomPropCar* car, int count, float progressTime, float firstTime, float coolTime,
                                 int id)
    : RandomProp(car, count, progressTime, firstTime, coolTime, id) {}

void Prop_NitroDrift::Reset() {
    RandomProp::Reset();
    totalprogressTime = 0.f;
}

// There is no cool-down here. The charge stays at its fired value during the burn and is emptied
// when the burn ends.
void Prop_NitroDrift::UpdateStatus(float deltaTime) {
    if (currentProgress <= 0.f) return;
    currentProgress -= deltaTime;
    if (currentProgress <= 0.f) {
        currentProgress = 0.f;
        totalprogressTime = 0.f;
        EndPropImp();
    }
}

void Prop_NitroDrift::FirePropImp() {
    if (!car) return;
    car->PowerNitro(RaceConst::N2O_ID_DRIFT);
    car->FireNitro(RaceConst::N2O_ID_DRIFT);
}

void Prop_NitroDrift::EndPropImp() {
    if (!car) return;
    car->PowerOffNitro(RaceConst::N2O_ID_DRIFT);
    car->StopNitro(RaceConst::N2O_ID_DRIFT);
}

// Drifting half of the needed length adds 1.5 s, and a charge of 2 s then stops at 3 s. Charge
// added during a burn does not extend it and is lost when it ends.
void Prop_NitroDrift::RefreshProgressTime(float driftLen) {
    totalprogressTime =
        std::min(RaceConst::N2O_DRIFT_FULLTIME,
                 totalprogressTime + driftLen * RaceConst::N2O_DRIFT_FULLTIME / TOTAL_PROGRESS_TIEM_NEED);
}

float Prop_NitroDrift::GetProgress() const {
    if (progressTime <= 0.f) return 0.f;
    // Shows the time left while burning and the stored charge otherwise.
    return (IsBurning() ? currentProgress : totalprogressTime) / progressTime;
}

bool Prop_NitroDrift::IsFull() const {
    return GetProgress() >= 1.f;
}

bool Prop_NitroDrift::IsBeUsed() const {
    return totalprogressTime > 0.f && IsBurning();
}

bool Prop_NitroDrift::CouldFire() const {
    return totalprogressTime > 0.f;
}

// Ask CouldFire first, as nothing is checked here: with an empty charge the nitro would start on a
// timer of 0, and UpdateStatus returns early at 0 without ending it.
void Prop_NitroDrift::FireProp() {
    currentProgress = totalprogressTime;
    FirePropImp();
}

void Prop_NitroDrift::EndProp() {
    currentProgress = 0.f;
    totalprogressTime = 0.f;
    EndPropImp();
}
