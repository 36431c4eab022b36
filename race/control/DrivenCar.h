// The driven cars in the race: the link through which the controller, the rules and the strategy reach a ZorCar
// (a component on the car's object, so it goes with the car), the controller's side of what the cars ask of the
// race, and the car maker that puts them on the grid. With the driven cars installed the player's car is handed to
// the auto-pilot from the start, until the HUD takes the player's input.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "race/car/RaceCarHost.h"
#include "race/control/IRaceCar.h"

class RaceManager;
class ZorCar;

class DrivenCarLink : public engine::Component, public IRaceCar {
public:
    // The link on a car's object, or null.
    static DrivenCarLink* Of(ZorCar& car);

    engine::GameObject* CarObject() const override { return gameObject(); }
    int Id() const override;
    bool IsHero() const override;
    bool IsAI() const override;
    const VehicleInfo& Racer() const override;
    CarType GetCarType() const override;
    float PassDistance() const override;
    float LapDistance() const override;
    int CurrentLap() const override;
    bool RaceFinished() const override;
    float TotalTime() const override;
    int Standing() const override;
    void UpdateStanding(int standing) override;
    int RepositionCount() const override;
    float VelocityRatio() const override;
    void SetVelocityRatio(float ratio) override;
    void AutoN2O() override;
    void UpdateN2OCount() override;
    void HitCar(IRaceCar& target) override;
    void OnKickout() override;
    bool IsKickedOut() const override { return kickedOut; }
    void OnRaceStoped() override;
    std::shared_ptr<RaceRegister> Register() const override;
    void Restart(const ZorSpawnPointInfo& spawn) override;
    void OnPauseGame() override;
    void OnResumeGame() override;
    void Freeze() override;

    ZorCar* car = nullptr;

private:
    bool kickedOut = false;
    bool stopped = false;
    std::shared_ptr<RaceRegister> result;  // the register as the race's stop left it; outlives the car
};

// The race controller as the cars see it.
class RaceCarHostLink : public RaceCarHost {
public:
    // Takes the race presentation's effect templates.
    explicit RaceCarHostLink(RaceManager& mgr);
    bool IsNormal() const override;
    bool AfterGame() const override;
    bool IsRacing() const override;
    int Circles() const override;
    bool IsFastest() const override;
    ZorCar* Hero() const override;
    float HeroN2OAddon() const override;
    int HeroN2OStock() const override;
    RaceRegister::RaceRules Rules() const override;
    void LapFontShow(int lap) override;
    void Finished(int code) override;
    void NewLap(int lap) override;
    void OnPassLap(ZorCar& car) override;
    void OnHeroEvent(StrategyManager::HeroEvent event) override;
    void EatNitro(engine::GameObject& bottle) override;
    void NextCheckPoint() override;
    void OnHeroNitroFired(bool fired) override;
    // The platform's vibration and the analytics of the bought nitro and of the first drift ever.
    void Vibrate(int milliseconds) override;
    void AnalyticsItemUse(const std::string& item, int count, int price) override;
    void AnalyticsFirstDrift() override;
    RaceCarSound* Sound() override;
    engine::Transform* CurrentCamera() const override;

private:
    RaceManager& mgr;
};

class DrivenCars {
public:
    // Makes the race controller build driven cars (their models registered), the player's on the auto-pilot.
    static void Install();
    // Back to the stand-in racers.
    static void Uninstall();
};
