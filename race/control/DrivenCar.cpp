/*
 * Joins the race controller and the driven cars in both directions. The controller reaches a car
 * through its DrivenCarLink, which forwards to the ZorCar and keeps only the kick-out flag, the
 * stop flag and the result for itself. The cars reach the race through one RaceCarHostLink per
 * manager, which forwards to RaceManager, the platform and the settings. The maker set by
 * DrivenCars::Install creates the car first, then adds the link and sets its car pointer, which
 * the link's methods rely on.
 */
#include "race/control/DrivenCar.h"

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "engine/core/GameObject.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/GameSettings.h"
#include "race/car/CarModels.h"
#include "race/car/CarSpawn.h"
#include "race/car/ZorCar.h"
#include "race/car/ZorCar_AI.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/EnvCameraManager.h"
#include "race/presentation/RacePresentation.h"
#include "race/presentation/SoundController.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"

DrivenCarLink* DrivenCarLink::Of(ZorCar& car) {
    return car.gameObject()->GetComponent<DrivenCarLink>();
}

int DrivenCarLink::Id() const {
    return car->carId;
}
bool DrivenCarLink::IsHero() const {
    return car->vehicle && car->vehicle->isHero;
}
// Decided by the car's class, not by who drives it, so a change of driver through SetDriver does
// not alter the answer.
bool DrivenCarLink::IsAI() const {
    return dynamic_cast<ZorCar_AI*>(car) != nullptr;
}
const VehicleInfo& DrivenCarLink::Racer() const {
    return *car->vehicle;
}
IRaceCar::CarType DrivenCarLink::GetCarType() const {
    // Converts by number, so the car's own type enum and services::ZorCar::CarType must keep
    // matching values.
    return static_cast<CarType>(static_cast<int>(car->carType));
}
float DrivenCarLink::PassDistance() const {
    return car->PassDistance();
}
float DrivenCarLink::LapDistance() const {
    return car->WayAwareness() ? car->WayAwareness()->lapDistance : 0.f;
}
int DrivenCarLink::CurrentLap() const {
    return car->currentLap;
}
bool DrivenCarLink::RaceFinished() const {
    return car->RaceFinished();
}
float DrivenCarLink::TotalTime() const {
    return car->totalTime;
}
int DrivenCarLink::Standing() const {
    return car->standing;
}
void DrivenCarLink::UpdateStanding(int standing) {
    car->UpdateStanding(standing);
}
int DrivenCarLink::RepositionCount() const {
    return car->repositionCount;
}
float DrivenCarLink::VelocityRatio() const {
    return car->VelocityRatio();
}
void DrivenCarLink::SetVelocityRatio(float ratio) {
    car->SetVelocityRatio(ratio);
}
void DrivenCarLink::AutoN2O() {
    car->AutoN2O();
}

void DrivenCarLink::UpdateN2OCount() {
    if (auto* ai = dynamic_cast<ZorCar_AI*>(car)) ai->UpdateN2OCount();
}

void DrivenCarLink::HitCar(IRaceCar& target) {
    // The cast gives null for a racer that is not a driven car, and the hit is then ignored.
    auto* other = dynamic_cast<DrivenCarLink*>(&target);
    if (car && other && other->car) car->HitCar(*other->car);
}

void DrivenCarLink::OnKickout() {
    // Set before the car is told, so whatever the car's handler triggers already sees
    // IsKickedOut() as true.
    kickedOut = true;
    car->OnKickout();
}

void DrivenCarLink::OnRaceStoped() {
    // A second stop in the same run must not replace the result; Restart clears the flag for the
    // next run.
    if (stopped) return;
    stopped = true;
    car->OnRaceStoped();
    // Copied only after the car has handled the stop, so the copy holds the final values. Being a
    // copy, it stays valid after the car is destroyed.
    if (car->registerInfo) result = std::make_shared<RaceRegister>(*car->registerInfo);
}

// After the stop this shares ownership of the saved result. Before it, the returned pointer owns
// nothing and does not keep the register alive, so a caller must not hold it longer than the car.
std::shared_ptr<RaceRegister> DrivenCarLink::Register() const {
    if (result) return result;
    // Until the stop, the car's own register (it lives as long as the car).
    return std::shared_ptr<RaceRegister>(std::shared_ptr<RaceRegister>(), car->registerInfo.get());
}

void DrivenCarLink::Restart(const ZorSpawnPointInfo& spawn) {
    // Without clearing both flags and the result, the next stop would return early and Register
    // would keep handing out the previous run's numbers.
    kickedOut = stopped = false;
    result.reset();
    car->SetEnabled(true);  // an eliminated car was switched off
    car->Restart(spawn.position, spawn.rotation);
}

void DrivenCarLink::OnPauseGame() {
    car->OnPauseGame();
}
void DrivenCarLink::OnResumeGame() {
    car->OnResumeGame();
}
void DrivenCarLink::Freeze() {
    car->Freeze();
}

RaceCarHostLink::RaceCarHostLink(RaceManager& m) : mgr(m) {
    RacePresentation::Get().FillCarEffects(*this);
}

void RaceCarHostLink::Vibrate(int milliseconds) {
    PlatformUtil::Instance()->Sys_Vibrate(milliseconds);
}

void RaceCarHostLink::AnalyticsItemUse(const std::string& item, int count, int price) {
    PlatformUtil::Instance()->UMeng_Use(item, count, price);
}

void RaceCarHostLink::AnalyticsFirstDrift() {
    UMengConstant::CheckFirstDrift();
}

engine::Transform* RaceCarHostLink::CurrentCamera() const {
    // A replay may be watching through a trackside camera; otherwise the race's chase camera.
    CarCamera* cam = EnvCameraManager::Active() ? EnvCameraManager::Active()->GetCurrentCamera() : mgr.carCamera;
    // The camera manager can be active without a current camera; the chase camera steps in, and if
    // that is null too, the base class answers.
    if (!cam) cam = mgr.carCamera;
    return cam ? &cam->transform() : RaceCarHost::CurrentCamera();
}

bool RaceCarHostLink::IsNormal() const {
    return RaceManager::IsNormal();
}
bool RaceCarHostLink::AfterGame() const {
    return RaceManager::AfterGame();
}
bool RaceCarHostLink::IsRacing() const {
    return mgr.Status() == RaceStatus::Racing;
}
int RaceCarHostLink::Circles() const {
    return mgr.Circles();
}
bool RaceCarHostLink::IsFastest() const {
    return QualityManager::IsFastest();
}

ZorCar* RaceCarHostLink::Hero() const {
    // Null when there is no watched car or when it is not a driven car, so callers have to check.
    auto* link = dynamic_cast<DrivenCarLink*>(mgr.GetWatchCar());
    return link ? link->car : nullptr;
}

float RaceCarHostLink::HeroN2OAddon() const {
    return static_cast<float>(ArchiveInfoManager::GetCurrentArchivement().N2OAddon());
}

int RaceCarHostLink::HeroN2OStock() const {
    return GameSettings::CountN2O();
}

// Filled afresh on each call, so the values are a snapshot. Without a raceway the road length is
// 0, and without a watched car the hero fields keep their defaults.
RaceRegister::RaceRules RaceCarHostLink::Rules() const {
    RaceRegister::RaceRules rules;
    rules.finishCode = mgr.finishedStatus;
    rules.modeId = mgr.ModeId();
    rules.circles = mgr.Circles();
    rules.roadLength = mgr.raceway ? mgr.raceway->RoadLength() : 0.f;
    if (const IRaceCar* hero = mgr.GetWatchCar()) {
        rules.heroFinished = hero->RaceFinished();
        rules.heroStanding = hero->Standing();
    }
    return rules;
}

void RaceCarHostLink::LapFontShow(int lap) {
    mgr.LapFontShow(lap);
}
void RaceCarHostLink::Finished(int code) {
    mgr.Finished(code);
}
void RaceCarHostLink::NewLap(int lap) {
    mgr.NewLap(lap);
}

void RaceCarHostLink::OnPassLap(ZorCar& car) {
    // A car whose object has no link is skipped: the manager takes the link, not the ZorCar.
    if (DrivenCarLink* link = DrivenCarLink::Of(car)) mgr.OnPassLap(*link);
}

void RaceCarHostLink::OnHeroEvent(StrategyManager::HeroEvent event) {
    mgr.OnHeroEvent(static_cast<int>(event));
}
void RaceCarHostLink::EatNitro(engine::GameObject& bottle) {
    mgr.EatNitro(&bottle);
}
void RaceCarHostLink::NextCheckPoint() {
    mgr.NextCheckPoint();
}

void RaceCarHostLink::OnHeroNitroFired(bool fired) {
    if (mgr.carCamera) mgr.carCamera->OnHeroNitroFired(fired);
}

RaceCarSound* RaceCarHostLink::Sound() {
    return mgr.sound ? mgr.sound->CarSound() : nullptr;
}

void DrivenCars::Install() {
    CarModels::Register();
    RaceParts::Current().car = [](RaceManager& mgr, int id, const std::shared_ptr<VehicleInfo>& racer,
                                  const ZorSpawnPointInfo& spawn, bool) -> IRaceCar* {
        // Made with the manager's first car and shared by its later ones. The manager owns it and
        // the cars get a plain pointer, so it has to outlive them.
        if (!mgr.carHost) mgr.carHost = std::make_unique<RaceCarHostLink>(mgr);
        ZorCar* car = CarSpawn::CreateRacer(id, racer, spawn, mgr.carHost.get(), false);
        if (!car) return nullptr;
        auto* link = car->gameObject()->AddComponent<DrivenCarLink>();
        // Must be set before the link is returned, since the controller's calls go straight
        // through this pointer.
        link->car = car;
        // The player's car drives itself until the HUD gives it the player's input.
        if (racer->isHero) car->SetDriver(RaceConst::DriverMode::AutoMode, nullptr);
        return link;
    };
}

// Only clears the maker: cars already built keep their links, and the registered models stay
// registered.
void DrivenCars::Uninstall() {
    RaceParts::Current().car = nullptr;
}
