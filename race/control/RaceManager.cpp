/*
 * Runs a race from the chosen level to its results. Setup prepares the road, racers, camera, HUD
 * and managers, and from then on each frame goes to the item of the current status, with
 * SwitchStatus as the way from one status to the next. The cars list is kept in standing order,
 * and its first playerCount entries are the racers in play. An elimination lowers that count but
 * leaves the entries in the list, which is how a restart can bring the cars back.
 */
#include "race/control/RaceManager.h"

#include <algorithm>
#include <string>

#include "catalogue/LevelInfo.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "race/car/RaceCarHost.h"
#include "race/car/ZorCar.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/NitroPoint_Manager.h"
#include "race/control/RaceMode.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/control/StandInRacer.h"
#include "race/control/StrategyManager.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/LapFont.h"
#include "race/presentation/RacePresentation.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"
#include "race/track/ZorRaceWay.h"

namespace {
// Runs the controller's physics-step hook after every car's step: made after the cars, so it steps after them.
class RaceStepTail : public engine::Component {
public:
    RaceManager* mgr = nullptr;
    void FixedUpdate() override {
        if (mgr) mgr->OnPhysicsStep();
    }
};
}  // namespace

const char* RaceStatusName(RaceStatus status) {
    static constexpr const char* names[] = {"Idle",   "Ready",  "Racing", "Paused",          "Resume",
                                            "Stoped", "WaitPB", "StopPB", "StopAfterGamePB", "ARPaused"};
    const int i = static_cast<int>(status);
    return i >= 0 && i < RACE_STATUS_COUNT ? names[i] : "Invalid";
}

std::string RaceManager::StartLevel(std::shared_ptr<RaceConfig> config, std::shared_ptr<VehicleInfo> vehicle,
                                    int position, bool isStartImmediately) {
    AudioUtil::StopBackgroundMusic();
    // The level and the hero's vehicle are stored here before the race scene loads and are held
    // until OnDestroy releases them.
    levelConfig = std::move(config);
    heroVehicle = std::move(vehicle);
    const int ais = levelConfig ? levelConfig->GetAICount() : 0;
    // The hero takes one slot beside the AI cars: with 7 AIs the valid slots are 0 to 7, and a
    // request for 9 becomes 7.
    heroPosition = std::clamp(position, 0, ais);
    const std::string scene = levelConfig ? levelConfig->roadName : std::string();
    // An immediate start changes the scene here and answers an empty name; otherwise the caller
    // receives the scene name and has the loading to do.
    if (isStartImmediately) {
        Constant::ReplaceSceneWithLoading("", scene);
        return {};
    }
    return scene;
}

int RaceManager::GetStartPlayerCount() {
    return (levelConfig ? levelConfig->GetAICount() : 0) + 1;
}

RaceManager::RaceManager() = default;
RaceManager::~RaceManager() = default;

void RaceManager::Awake() {
    instance = this;
    UMengConstant::CheckFirstClickStartRace();
    engine::Application::SetTargetFrameRate(50);
}

void RaceManager::OnDestroy() {
    // Another manager may have taken over the instance in its own Awake, so it is cleared only
    // while it still points here.
    if (instance == this) instance = nullptr;
    levelConfig.reset();
    heroVehicle.reset();
    // The time scale is global and may still be 0 from StopTheTime; without this the next scene
    // would start frozen.
    engine::Time::SetTimeScale(1.f);
    SleepModeManager::OnGameDestroyed();
}

LevelInfo* RaceManager::Level() const {
    return levelConfig ? levelConfig->info : nullptr;
}
int RaceManager::ModeId() const {
    return Level() ? Level()->RaceTypeId() : -1;
}
int RaceManager::Circles() const {
    return levelConfig ? levelConfig->circles : 1;
}

void RaceManager::Setup(RaceResource& resource, SoundController* soundController) {
    res = &resource;
    // The lowest quality lights the track with plain white ambient (our track scenes bake no light maps, so there
    // are none to drop) and takes longer physics steps.
    if (QualityManager::IsFastest() && res->couldRemoveLightmaps)
        engine::RenderSettings::ambientLight = engine::Color::white();
    engine::Time::SetFixedDeltaTime(QualityManager::IsFastest() ? FIXED_DELTATIME_FASTEST : FIXED_DELTATIME_FAST);
    sound = soundController;
    raceway = res->raceway ? res->raceway : ZorRaceWay::instance;
    const bool reverse = levelConfig && levelConfig->IsRacingReverse();
    if (raceway) raceway->Initialize(reverse);
    // A reversed race mirrors the road direction texture along x by a negative scale.
    if (roadDirMaterital) roadDirMaterital->mainTextureScale = {reverse ? -1.f : 1.f, 1.f};
    lapFont = RacePresentation::Get().CreateLapFont(raceway);
    CreateRacers();
    if (!racer) {
        // Without the player's car there is no race: back to the menus.
        engine::Log("RaceManager: the player's car could not be made; leaving the race");
        SceneConstant::ShowCommonScene(0);
        return;
    }
    if (auto* cam = engine::GameObject::FindWithTag("MainCamera")) carCamera = cam->GetComponent<CarCamera>();
    if (carCamera) carCamera->Setup(*res, racer);
    raceUI = RacePresentation::Get().CreateRaceUI(*this);
    if (raceUI) raceUI->Setup(*this);
    npm = NitroPoint_Manager::Setup(*this);
    cpm = CheckPoint_Manager::Setup(*this);
    // The items must exist before the switch below, because SwitchStatus skips Enter and Leave for
    // a status that has no item.
    for (int i = 0; i < RACE_STATUS_COUNT; ++i)
        statusItems[i] = RaceStatusItem::Make(*this, static_cast<RaceStatus>(i));
    BeginRun();
    SwitchStatus(RaceStatus::Idle);
    strategyMgr = StrategyManager::Init(*this);
}

void RaceManager::CreateRacers() {
    playerCount = GetStartPlayerCount();
    cars.assign(playerCount, nullptr);
    registers.assign(playerCount, nullptr);
    awardCar = nullptr;
    awardCarName.clear();
    for (int i = 0; i < playerCount; ++i) {
        const ZorSpawnPointInfo spawn = raceway ? raceway->GetSpawnPosition(i) : ZorSpawnPointInfo();
        std::shared_ptr<VehicleInfo> info;
        // The AI list fills the slots around the hero without a gap. With heroPosition 2, slots 0
        // and 1 take AIs 0 and 1, slot 2 takes the hero's vehicle and slot 3 takes AI 2.
        if (i == heroPosition)
            info = heroVehicle;
        else if (levelConfig)
            info = levelConfig->AIs[i < heroPosition ? i : i - 1];
        // A missing entry becomes a default vehicle, so the maker and the name test below have an
        // object to read.
        if (!info) info = std::make_shared<VehicleInfo>();
        cars[i] = CreateVehicle(i, info, spawn, i != heroPosition, true);
        if (!cars[i]) {
            engine::Log("RaceManager: no car for slot " + std::to_string(i));
            continue;
        }
        registers[i] = cars[i]->Register();
        // The racer with this name is the one ShowAwardCar puts on display. If several carry it,
        // the last slot wins.
        if (info->namePlayer == "boss") {
            awardCarName = info->nameVehicle;
            awardCar = cars[i];
        }
    }
    // A slot whose car could not be made is left out of the race.
    cars.erase(std::remove(cars.begin(), cars.end(), nullptr), cars.end());
    // After the race starts the two lists no longer match by index: UpdateStandings swaps entries
    // of cars but not of registers.
    registers.erase(std::remove(registers.begin(), registers.end(), nullptr), registers.end());
    playerCount = static_cast<int>(cars.size());
    racer = nullptr;
    // The hero is found by id because removing empty slots shifts the indices: if slot 1 failed,
    // the car with id 3 now sits at index 2.
    for (IRaceCar* c : cars)
        if (c->Id() == heroPosition) racer = c;
    if (racer && res && res->raceSound) {
        res->raceSound->transform().SetParent(&racer->CarObject()->transform(), false);
        res->raceSound->transform().SetLocalPosition({0.f, 0.f, 0.f});
    }
    // The tail is made anew on each call, since one older than the new cars would step before
    // them.
    if (stepTail) engine::Destroy(stepTail);
    stepTail = engine::GameObject::Create("RaceStepTail");
    stepTail->AddComponent<RaceStepTail>()->mgr = this;
    // New cars: the strategy, the HUD and the camera must follow them, never the ones just replaced.
    if (strategyMgr) strategyMgr->Rebuild();
    // Setup obtains the HUD and the camera after its call to this method and binds them itself;
    // these two lines serve a later call that replaces the cars.
    if (raceUI) raceUI->Setup(*this);
    if (carCamera && res) carCamera->Setup(*res, racer);
}

IRaceCar* RaceManager::CreateVehicle(int id, const std::shared_ptr<VehicleInfo>& info, const ZorSpawnPointInfo& spawn,
                                     bool isAI, bool paused) {
    const RaceParts::CarMaker& maker = RaceParts::Current().car;
    IRaceCar* car = maker ? maker(*this, id, info, spawn, isAI) : StandInRacer::Create(*this, id, info, spawn, isAI);
    if (car && paused) car->OnPauseGame();
    return car;
}

void RaceManager::Update() {
    if (RaceStatusItem* item = CurrentStatus()) item->Update();
}

RaceStatusItem* RaceManager::CurrentStatus() const {
    return StatusItem(status);
}

// Answers null for a value outside the table and for a status whose item has not been made, so
// callers test the result.
RaceStatusItem* RaceManager::StatusItem(RaceStatus s) const {
    const int i = static_cast<int>(s);
    return i >= 0 && i < RACE_STATUS_COUNT ? statusItems[i].get() : nullptr;
}

void RaceManager::SwitchStatus(RaceStatus next) {
    // Switching to the present status does nothing, so its Enter does not run a second time.
    if (next == status) return;
    // Both fields change before the listener, Leave and Enter run, so code called from there
    // already reads the new status.
    prevStatus = status;
    status = next;
    if (statusListener) statusListener(prevStatus, status);
    if (RaceStatusItem* old = StatusItem(prevStatus)) old->Leave(next);
    if (RaceStatusItem* now = StatusItem(status)) now->Enter(prevStatus);
}

// Clears the per-run latches. It must run before a new run, or Finished would return at once and
// laps that already had their elimination would have none.
void RaceManager::BeginRun() {
    finishTaken = false;
    runStopped = false;
    kickoutDone.fill(false);
}

void RaceManager::NewLap(int lap) {
    if (raceUI) raceUI->NewLap(lap);
    if (strategyMgr) strategyMgr->OnNewLap(lap);
}

// Takes out the last two racers when the car just ahead of them completes a lap in mode 2.
// Standings count from 0, so with eight racers the trigger on lap 1 is standing 5, which removes 6
// and 7; on lap 2 it is standing 3 and on lap 3 standing 1.
void RaceManager::OnPassLap(IRaceCar& car) {
    if (ModeId() != 2 || status != RaceStatus::Racing) return;
    // A finished car counts one lap more, so that its final lap is included.
    const int n = car.RaceFinished() ? car.CurrentLap() + 1 : car.CurrentLap();
    if (n < 1 || n >= static_cast<int>(kickoutDone.size())) return;
    // One event per lap count: a stale place must not take a second pair out on the same lap.
    if (car.Standing() == 7 - 2 * n && !kickoutDone[n]) {
        kickoutDone[n] = true;
        KickoutRacers(n, 2);
    }
}

void RaceManager::KickoutRacers(int lap, int num) {
    // Exactly two cars are read below, so a smaller num, or fewer racers in play than num, is
    // turned away.
    if (playerCount < num || num < 2) return;
    if (sound) sound->PlaySoundOneShot(SoundController::AUIDO_OUT, 1.f, 0);
    // Lowering the count first makes it the index of the first car to go: from 8 it becomes 6, and
    // entries 6 and 7 leave. They stay in the list beyond the count.
    playerCount -= num;
    IRaceCar* first = cars[playerCount];
    IRaceCar* second = cars[playerCount + 1];
    // The names are copied before OnKickout runs, so the HUD gets them whatever the cars do there.
    const std::string name1 = first->Racer().namePlayer;
    const std::string name2 = second->Racer().namePlayer;
    first->OnKickout();
    second->OnKickout();
    if (raceUI) raceUI->OnKickout(lap, playerCount, name1, name2);
}

void RaceManager::Finished(int code) {
    // Once per run: a lost time race would otherwise end again in every frame of the finish flash.
    if (finishTaken) return;
    finishTaken = true;
    // Stored before the switch, so that the code run on entering Stoped can read the result.
    finishedStatus = code;
    SwitchStatus(RaceStatus::Stoped);
}

void RaceManager::OnHeroEvent(int heroEvent) {
    if (strategyMgr) strategyMgr->OnHeroEvent(heroEvent);
    if (raceUI) raceUI->ShowShitMessage(heroEvent);
}

void RaceManager::EatNitro(engine::GameObject* bottle) {
    if (npm) npm->Eat(bottle);
}

void RaceManager::NextCheckPoint() {
    if (!cpm) return;
    cpm->NextCheckPoint();
    if (raceUI && raceUI->Mode()) raceUI->Mode()->NextCheckPoint();
}

void RaceManager::UpdateAIN2OCount() {
    for (int i = 0; i < playerCount; ++i)
        if (cars[i] != racer && cars[i]->IsAI()) cars[i]->UpdateN2OCount();
}

void RaceManager::LapFontShow(int lap) {
    if (!lapFont) return;
    // In mode 1 the banner stays hidden until the last lap: with 3 circles it is hidden while
    // CurrentLap is 0 or 1 and can show from 2 on.
    if (ModeId() == 1 && racer && racer->CurrentLap() < Circles() - 1)
        lapFont->HideLap();
    else
        lapFont->ShowLap(lap);
}

void RaceManager::LapFontReset() {
    if (lapFont) lapFont->Reset();
}

void RaceManager::Pause() {
    // A pause belongs to the preview, the count-down, the race and the resume count-down; anywhere else (the
    // results, a replay's end) resuming would run the race's end again.
    if (status != RaceStatus::Idle && status != RaceStatus::Ready && status != RaceStatus::Racing &&
        status != RaceStatus::Resume)
        return;
    // In the award ranking a pause has its own status, and it is entered only while isNormal
    // holds. Resume does not answer to that status, as it accepts Paused alone.
    if (!SceneConstant::isAwardRank)
        SwitchStatus(RaceStatus::Paused);
    else if (isNormal)
        SwitchStatus(RaceStatus::ARPaused);
}

void RaceManager::Resume() {
    if (status != RaceStatus::Paused) return;
    // The status to return to is adjusted first: a pause in Ready goes back to Idle, and a pause
    // in Racing goes through the resume count-down. Idle and Resume are returned to as they are.
    if (prevStatus == RaceStatus::Ready)
        prevStatus = RaceStatus::Idle;
    else if (prevStatus == RaceStatus::Racing)
        prevStatus = RaceStatus::Resume;
    // The argument is passed by value, so it keeps its target although SwitchStatus overwrites
    // prevStatus with Paused.
    SwitchStatus(prevStatus);
}

void RaceManager::RestartGame() {
    // Brings eliminated racers back into play. The limit on the next line covers slots whose car
    // could not be made, which the level's count still includes.
    if (ModeId() == 2) playerCount = GetStartPlayerCount();
    playerCount = std::min<int>(playerCount, static_cast<int>(cars.size()));
    for (int i = 0; i < playerCount; ++i) {
        IRaceCar* car = cars[i];
        // Undoes the hiding and disabling that ShowAwardCar may have left. The cast is needed
        // because a car is held through an interface that need not be a component.
        if (auto* c = dynamic_cast<engine::Component*>(car)) c->SetEnabled(true);
        car->CarObject()->SetActive(true);
        // The spawn place goes by the car's id, not by its index, because the list is still in the
        // standing order of the last run.
        car->Restart(raceway ? raceway->GetSpawnPosition(car->Id()) : ZorSpawnPointInfo());
    }
    if (sound) sound->StopAll();
    BeginRun();
    finishedStatus = 0;
    SwitchStatus(RaceStatus::Idle);
    if (strategyMgr) strategyMgr->Reset();
    LapFontReset();
    if (npm) npm->Reset();
    if (cpm) cpm->Reset();
    if (carCamera) carCamera->Reset();
}

void RaceManager::Suspend() {
    SleepModeManager::RestoreSleepMode();
    if (RaceStatusItem* item = CurrentStatus()) item->Suspend();
}

void RaceManager::Continue() {
    SleepModeManager::ScreenNeverSleep();
    if (RaceStatusItem* item = CurrentStatus()) item->Continue();
}

bool RaceManager::IsSuspended() const {
    const RaceStatusItem* item = CurrentStatus();
    return item && item->IsSuspended();
}

void RaceManager::StopTheTime() {
    // A second stop returns here, so the sound and the cars are not told of the same pause twice.
    // ResumeTheTime has the matching test for time that already runs.
    if (engine::Time::timeScale() < 0.01f) return;
    engine::Time::SetTimeScale(0.f);
    if (sound) sound->OnPauseGame();
    for (int i = 0; i < playerCount; ++i) cars[i]->OnPauseGame();
}

void RaceManager::ResumeTheTime() {
    if (engine::Time::timeScale() > 0.9f) return;
    engine::Time::SetTimeScale(1.f);
    if (sound) sound->OnResumeGame();
    for (int i = 0; i < playerCount; ++i) cars[i]->OnResumeGame();
}

void RaceManager::FreezeCars() {
    for (int i = 0; i < playerCount; ++i) cars[i]->Freeze();
}

// Sorts the cars in play by race position at most once per interval, or at once when forced, and
// tells each its place. Eliminated cars lie beyond the count and keep their entries and last
// standing.
void RaceManager::UpdateStandings(bool force) {
    updateInterval += engine::Time::deltaTime();
    if (!(updateInterval > STANDING_UPDATE_INTERVAL) && !force) return;
    updateInterval = 0.f;
    const int n = std::min<int>(playerCount, static_cast<int>(cars.size()));
    if (n <= 0) return;
    // Each pass carries the rearmost of the remaining cars to index position, whose place is then
    // settled. With three cars the first pass settles index 2 and the second index 1.
    for (int position = n - 1; position >= 1; --position) {
        for (int i = 0; i < position; ++i)
            if (IRaceCar::Behind(*cars[i], *cars[i + 1])) std::swap(cars[i], cars[i + 1]);
        cars[position]->UpdateStanding(position);
    }
    // The loop stops at index 1, so the leader is told here; with a single racer this is the only
    // call.
    cars[0]->UpdateStanding(0);
}

bool RaceManager::SwitchCameraView() {
    if (!carCamera || !carCamera->SwitchView()) return false;
    // The player's own switch is saved, as 1 for the third-person view and 0 otherwise;
    // SetCameraView changes the view without saving it.
    GameSettings::SetDriveView(carCamera->IsThirdView() ? 1 : 0);
    return true;
}

void RaceManager::SetCameraView(bool third, bool smooth) {
    if (carCamera) carCamera->SetView(third, smooth);
}

namespace {

// Null when the racer has no object or its object carries no ZorCar, as may be the case with other
// kinds of racer, so callers must test it.
ZorCar* CarOf(IRaceCar* car) {
    return car && car->CarObject() ? car->CarObject()->GetComponent<ZorCar>() : nullptr;
}

}  // namespace

// Picks the car the hero is following and hands it to the hero's car, or null when none fits.
// Eliminated cars are not considered.
void RaceManager::UpdateFollow() {
    ZorCar* hero = CarOf(racer);
    if (!hero) return;
    const engine::Vector3 at = hero->transform().position();
    ZorCar* best = nullptr;
    float bestZ = 0.f;
    const int inPlay = std::min(playerCount, static_cast<int>(cars.size()));
    for (int i = 0; i < inPlay; ++i) {
        IRaceCar* other = cars[static_cast<std::size_t>(i)];
        ZorCar* car = other == racer ? nullptr : CarOf(other);
        if (!car || car == hero) continue;
        // In metres along the car's own axes (the car models are scaled, the window is not).
        const engine::Vector3 p = car->transform().InverseTransformDirection(at - car->transform().position());
        // The point is the hero as seen from the other car, so a negative z means the hero is
        // behind it. The hero must be 5 to 50 metres behind, within 2 metres to either side, and
        // from 5 below to 2 above.
        if (p.y < -5.f || p.y > 2.f || p.x < -2.f || p.x > 2.f || p.z < -50.f || p.z > -5.f) continue;
        // The largest z is the nearest car: with cars 20 and 35 metres ahead, the values are -20
        // and -35 and the first is taken.
        if (!best || p.z > bestZ) {
            best = car;
            bestZ = p.z;
        }
    }
    hero->FollowCar(best);
}

void RaceManager::SendMessageAll(const std::string& msg) {
    for (engine::GameObject* go : engine::GameObject::AllObjects())
        if (go->HasMessage(msg)) go->ReceiveMessage(msg, {});
}

// Clears the scene for the award car: hides the other racers in play, stops the car, then leaves
// the placing to ShowAwardCarImp.
void RaceManager::ShowAwardCar() {
    ZorCar* award = CarOf(awardCar);
    if (!award) return;
    const int inPlay = std::min(playerCount, static_cast<int>(cars.size()));
    for (int i = 0; i < inPlay; ++i) {
        IRaceCar* car = cars[static_cast<std::size_t>(i)];
        if (car != awardCar && car && car->CarObject()) car->CarObject()->SetActive(false);
    }
    award->StopDrift();
    award->SetEnabled(false);
    award->DestroyRacerCard();
    if (engine::Rigidbody* body = award->carRigidbody) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        using C = engine::RigidbodyConstraints;
        // Vertical movement stays free while sliding and turning are locked, so the car can still
        // settle in height without leaving its pose.
        body->SetConstraints(C::FreezePositionX | C::FreezePositionZ | C::FreezeRotationX | C::FreezeRotationY |
                             C::FreezeRotationZ);
    }
    // The callback runs once the flash overlay is full, so the jump of car and camera happens
    // behind it. Without a HUD the placing is done at once.
    if (raceUI)
        raceUI->FlashScreen([this] { ShowAwardCarImp(); });
    else
        ShowAwardCarImp();
}

void RaceManager::ShowAwardCarImp() {
    ZorCar* award = CarOf(awardCar);
    // Checked again because the flash delays this call by some frames, and the start point is
    // needed as the parent of both car and camera.
    if (awardCarName.empty() || !award || !raceway || !raceway->startPoint) return;
    if (sound) sound->StopAll();
    LapFontReset();
    engine::Transform& start = *raceway->startPoint;
    if (carCamera) {
        // The show holds the camera itself: no script, no chase.
        carCamera->StopCarObserver();
        // A disabled camera component gets no further updates that could move it away from the
        // pose set below.
        carCamera->SetEnabled(false);
        engine::Transform& cam = carCamera->transform();
        if (auto* lens = carCamera->gameObject()->GetComponent<engine::Camera>())
            lens->fieldOfView = carCamera->fieldOfViewMin;
        // Not keeping the world pose makes the local values below count from the start point: 0.79
        // up and 3 back.
        cam.SetParent(&start, false);
        cam.SetLocalPosition({0.f, 0.79f, -3.f});
        cam.SetLocalRotation(engine::Quaternion::identity());
    }
    engine::Transform& car = award->transform();
    car.SetParent(&start, false);
    car.SetLocalPosition({1.f, 0.1f, 0.f});
    car.SetLocalEulerAngles({0.f, 230.f, 0.f});
    // The camera is attached with its world pose kept while the car stands at x 1, which fixes the
    // framing between them. The move to x 4.2 then carries the camera along by 3.2 in the start
    // point's axes; attaching it after the move would give a different picture.
    if (carCamera) carCamera->transform().SetParent(&car, true);
    car.SetLocalPosition({4.2f, 0.1f, 0.f});
}
