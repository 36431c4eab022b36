// The nitro props: the stock, burn and cool-down timers of one kind of nitro on one car. The car owns its props,
// ticks them every rendered frame and is told when a burn starts or ends through RandomPropCar.
//
// Kinds: picked-up bottle 1, bought (stock) 2, drift 4 (RaceConst::N2O_ID_*). A prop is idle, burning
// (currentProgress > 0) or cooling down (currentCoolTime > 0); a new or reset prop starts cooling for firstTime.
#pragma once

#include "race/common/RaceRegister.h"

// What a prop needs of its car. ZorCar implements it.
class RandomPropCar {
public:
    virtual ~RandomPropCar() = default;
    // Speed boost and flame of nitro kind `id` on and off.
    virtual void PowerNitro(int id) = 0;
    virtual void FireNitro(int id) = 0;
    virtual void PowerOffNitro(int id) = 0;
    virtual void StopNitro(int id) = 0;
    // The result record of the lap being driven; null when the car has none (yet).
    virtual RaceRegister::LapInfo* CurrentLapInfo() = 0;
};

class RandomProp {
public:
    // The car is borrowed for the prop's life (the car owns the prop). Times in seconds.
    RandomProp(RandomPropCar* car, int count, float progressTime, float firstTime, float coolTime, int id);
    virtual ~RandomProp() = default;

    virtual void Reset();
    // Called by the car every rendered frame with the frame time.
    virtual void UpdateStatus(float deltaTime);
    virtual void FirePropImp();
    virtual void EndPropImp();
    virtual void Interrupted();

    // Starts a burn when there is stock, no cool-down and no burn; otherwise does nothing.
    void FireProp();
    bool CouldFire() const;
    // Empty and idle: the HUD offers to buy.
    bool NeedBuy() const;
    // Sets the stock; negative counts as 0.
    void Refresh(int newCount);
    // Adds stock; unless burning, the wait is raised to a drawn 1..5 s when it is shorter.
    void Add(int addCount);
    void EndProp();
    // Burn gauge 1 ... 0.
    float GetProgress() const;
    // Cool-down gauge of the player's stock (the wait over 5 s).
    float GetCoolTimeProgress() const;

    bool IsBurning() const { return currentProgress > 0.f; }
    bool IsCooling() const { return currentCoolTime > 0.f; }

    int id;
    int count;
    float progressTime;
    float firstTime;
    float coolTime;
    float currentProgress = 0.f;
    RandomPropCar* car;
    float currentCoolTime;
};

// Picked-up and stock nitro: counts each use in the lap's record and switches the car's boost and flame.
class Prop_Nitro : public RandomProp {
public:
    using RandomProp::RandomProp;
    void FirePropImp() override;
    void EndPropImp() override;
};

// An opponent's stock: the flame burns 2 s longer than asked, the boost stops 2 s before the asked time, and the
// wait after a burn is 2 s shorter. With (10, 5, 5, 5): flame 7 s, boost 4 s, wait 3 s.
class Prop_NitroAI : public Prop_Nitro {
public:
    Prop_NitroAI(RandomPropCar* car, int count, float t, float first, float cool, int id);
    void UpdateStatus(float deltaTime) override;
    void FirePropImp() override;
    void EndPropImp() override;

    float powerOfftime;  // remaining burn below which the boost stops
    bool powerNitroActived = false;
};

// The player's drift nitro: drifting charges it (3 s of burn per 250 m, at most 3 s); firing burns the whole charge.
class Prop_NitroDrift : public RandomProp {
public:
    static constexpr float TOTAL_PROGRESS_TIEM_NEED = 250.f;  // metres of drifting for a full charge

    Prop_NitroDrift(RandomPropCar* car, int count, float progressTime, float firstTime, float coolTime, int id);

    void Reset() override;
    void UpdateStatus(float deltaTime) override;
    void FirePropImp() override;
    void EndPropImp() override;

    void RefreshProgressTime(float driftLen);
    // The charge while idle, the remaining burn while burning, over the full burn.
    float GetProgress() const;
    bool IsFull() const;
    bool IsBeUsed() const;
    bool CouldFire() const;
    bool NeedBuy() const { return false; }
    // Burns the whole charge, whatever its size; with no charge nothing burns (the car then ends it with EndProp).
    void FireProp();
    void EndProp();

    float totalprogressTime = 0.f;  // seconds of burn charged
};
