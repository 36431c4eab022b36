#include "race/replay/RaceGhostManager.h"

#include "catalogue/CarInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoMatch.h"
#include "catalogue/PaintInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RadialBlur.h"
#include "platform/PlatformUtil.h"
#include "profile/Constant.h"
#include "profile/SceneConstant.h"
#include "race/car/CarFacotry.h"
#include "race/car/ZorCar.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/DrivenCar.h"
#include "race/control/NitroPoint_Manager.h"
#include "race/control/RaceMode.h"
#include "race/control/RaceResource.h"
#include "race/control/StrategyManager.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/EnvCameraManager.h"
#include "race/presentation/RacePresentation.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"
#include "race/replay/ZorCarRecode.h"
#include "race/replay/ZorCar_Ghost.h"
#include "race/track/ZorRaceWay.h"

// What every race car tells: pose from its object, distance, clock.
class RaceCarRecode : public RecodeCarSource {
public:
    explicit RaceCarRecode(IRaceCar* car) : car(car) {}
    IRaceCar* car;

    int RecodeCarId() const override { return car->Id(); }
    RecodeCarInfo RecodeInfo() const override {
        const VehicleInfo& v = car->Racer();
        RecodeCarInfo info;
        info.carGid = v.carInfo ? v.carInfo->GID() : 0;
        info.carPaint = v.paintInfo ? v.paintInfo->Id() : 0;
        info.topSpeed = v.engineData.topSpeed;
        info.playerName = v.namePlayer;
        return info;
    }
    RecodeCarPose RecodePose() const override {
        RecodeCarPose pose;
        pose.passDistance = car->PassDistance();
        pose.isAutoDriver = !car->IsHero();
        if (engine::GameObject* go = car->CarObject()) {
            pose.position = go->transform().position();
            pose.eulerAngles = go->transform().eulerAngles();
        }
        return pose;
    }
    RecodePlayerGauges RecodeGauges() const override {
        RecodePlayerGauges g;
        g.totalTime = car->TotalTime();
        if (auto reg = car->Register()) {
            for (std::size_t lap = 0; lap < g.lapTimes.size(); ++lap) {
                g.lapTimes[lap] = reg->laps[lap].time;
            }
        }
        return g;
    }
};

struct RaceGhostManager::CarSample {
    IRaceCar* car;
    std::unique_ptr<RecodeCarSource> source;
};

namespace {

// A replay or ghost game only poses its ghosts: while nothing in the world can meet them, the world is not stepped.
void SkipIdlePhysicsSteps(bool on) {
    if (engine::PhysicsSystem* physics = engine::PhysicsSystem::Current()) {
        physics->skipStepsMeetingNothing = on;
    }
}

}  // namespace

RaceGhostManager::RaceGhostManager() = default;
RaceGhostManager::~RaceGhostManager() = default;

Playback& RaceGhostManager::GetPlayback() {
    if (!playback) {
        playback = std::make_unique<Playback>();
    }
    return *playback;
}

std::string RaceGhostManager::StartNornalLevel(std::shared_ptr<RaceConfig> config, std::shared_ptr<VehicleInfo> vehicle,
                                               int position, bool pb) {
    flow.StartNornalLevel(pb);
    flow.AfterGame = false;
    SyncBaseFlags();
    return StartLevel(std::move(config), std::move(vehicle), position, true);
}

GhostGameSetup::Result RaceGhostManager::StartGhostsGame(int matchId) {
    Playback& reader = GetPlayback();
    reader.PlayReset();
    RecodeHead head;
    const int code = head.Read(reader);
    if (code != Playback::READ_ERROR_NONE) {
        engine::Log("RaceGhostManager: the ghost game's recording cannot be read (" + std::to_string(code) + ")");
        return GhostGameSetup::NO_RECORDING;
    }
    GhostGameSetup::Plan plan;
    const GhostGameSetup::Result result = GhostGameSetup::Prepare(head, matchId, plan);
    if (result != GhostGameSetup::READY) {
        return result;
    }
    pbHead = head;
    pbCirclesTime = head.pbCirclesTime;
    flow.StartGhostsGame();
    SyncBaseFlags();
    plan.config->info = plan.level.get();
    ghostLevel = plan.level;
    // Straight into the track scene, without the loading scene.
    const std::string scene = StartLevel(plan.config, plan.racer, head.carNum - 1, false);
    if (!engine::SceneManager::IsRegistered(scene)) {
        engine::Log("RaceGhostManager: no track scene " + scene);
        flow.StartNornalLevel(false);
        SyncBaseFlags();
        return GhostGameSetup::UNKNOWN_TRACK;
    }
    Constant::SetSceneName2Load(scene);
    LoadGhostsGame();
    return GhostGameSetup::READY;
}

void RaceGhostManager::LoadGhostsGame() {
    engine::SceneManager::LoadScene(Constant::SceneName2Load());
}

void RaceGhostManager::ResetForTests() {
    ResetFlow();
    playback.reset();
    TotalTime = 0.f;
    pbCirclesTime.clear();
    pbHead = RecodeHead{};
    ghostLevel.reset();
}

void RaceGhostManager::Awake() {
    RaceManager::Awake();
    // The base flags are what the race's starter set; a replay or ghost game set both.
    flow.IsNormal = isNormal;
    flow.AfterGame = afterGame;
    flow.OnCreated();
    if (!flow.IsNormal || flow.needPlayBack) {
        GetPlayback().Init(this);
    }
    SkipIdlePhysicsSteps(!flow.IsNormal);
    // The track scene's trackside cameras; a driven race keeps them idle.
    envCameraManager = RacePresentation::Get().CreateEnvCameras();
    EnvCameraManager::SetActive(envCameraManager.get());
}

void RaceGhostManager::Update() {
    RaceManager::Update();
    if (envCameraManager) {
        envCameraManager->Step(engine::Time::deltaTime());
    }
}

void RaceGhostManager::OnDestroy() {
    if (playback) {
        // The recorder never reads a controller that is gone; the file and the reader's state stay.
        playback->Unbind(this);
    }
    samples.clear();
    SkipIdlePhysicsSteps(false);
    if (EnvCameraManager::Active() == envCameraManager.get()) {
        EnvCameraManager::SetActive(nullptr);
    }
    RaceManager::OnDestroy();
}

ZorCar_Ghost* RaceGhostManager::GhostOf(IRaceCar* car) {
    auto* link = dynamic_cast<DrivenCarLink*>(car);
    return link ? dynamic_cast<ZorCar_Ghost*>(link->car) : nullptr;
}

void RaceGhostManager::CreateRacers() {
    // The recorder's views of the cars are of the cars being replaced: a new car may even take an old one's
    // address, so they go with them.
    samples.clear();
    if (flow.IsNormal) {
        ghostCars.clear();
        ghosts.clear();
        RaceManager::CreateRacers();
        return;
    }
    if (!playback) {
        return;
    }
    // The base builds every slot through CreateVehicle (ghost cars here), the watched racer and the step hook.
    RaceManager::CreateRacers();
    ghostCars.assign(static_cast<std::size_t>(GetStartPlayerCount()), nullptr);
    ghosts.assign(ghostCars.size(), nullptr);
    for (IRaceCar* car : cars) {
        const int id = car->Id();
        if (id < 0 || id >= static_cast<int>(ghostCars.size())) {
            continue;
        }
        ghostCars[static_cast<std::size_t>(id)] = car;
        ghosts[static_cast<std::size_t>(id)] = GhostOf(car);
        if (ZorCar_Ghost* ghost = ghosts[static_cast<std::size_t>(id)]) {
            if (static_cast<std::size_t>(id) < pbHead.pbTopSpeed.size()) {
                ghost->topSpeed = pbHead.pbTopSpeed[static_cast<std::size_t>(id)];
            }
            if (flow.AfterGame || ghost->IsAutoDriver()) {
                ghost->HideRaceCard(true);
            }
        }
        car->UpdateStanding(id);
    }
    if (envCameraManager) {
        envCameraManager->Setup(racer, [this](std::function<void()> onBlack) {
            if (raceUI) {
                raceUI->FlashScreen(std::move(onBlack));
            } else {
                onBlack();
            }
        });
    }
}

IRaceCar* RaceGhostManager::CreateVehicle(int id, const std::shared_ptr<VehicleInfo>& info,
                                          const ZorSpawnPointInfo& spawn, bool isAI, bool paused) {
    if (flow.IsNormal) {
        return RaceManager::CreateVehicle(id, info, spawn, isAI, paused);
    }
    if (!info) {
        return nullptr;
    }
    if (!carHost) {
        carHost = std::make_unique<RaceCarHostLink>(*this);
    }
    engine::GameObject* root =
        CarFacotry::CreateRaceCar(info->nameVehicle, spawn.position, spawn.rotation, info->paintInfo, isAI);
    if (root == nullptr) {
        engine::Log("RaceGhostManager: ghost " + std::to_string(id) + " has no car model \"" + info->nameVehicle +
                    "\"");
        return nullptr;
    }
    auto* ghost = root->AddComponent<ZorCar_Ghost>();
    ghost->Setup(id, info, carHost.get(), isAI);
    auto* link = root->AddComponent<DrivenCarLink>();
    link->car = ghost;
    if (paused) {
        link->OnPauseGame();
    }
    return link;
}

void RaceGhostManager::OnPhysicsStep() {
    if (flow.needPlayBack) {
        if (playback) {
            playback->UpdateRecode(false);
        }
        return;
    }
    if (flow.IsNormal) {
        return;
    }
    PlaybackStep();
}

void RaceGhostManager::PlaybackStep() {
    if ((status != RaceStatus::Racing && status != RaceStatus::StopAfterGamePB) || !playback) {
        return;
    }
    if (flow.TakeReplayPause()) {
        Resume();
    }
    if (!recordingOver && playback->IsReadEnd()) {
        recordingOver = true;
        recordingOverCode = Playback::READ_ERROR_END;
    }
    if (!recordingOver) {
        ZorCar_Ghost* watched = GhostOf(racer);
        const float clock = watched ? watched->playbackTime : 0.f;
        const int code = flow.PlaybackStep(
            *playback, playerCount, clock,
            [this](int i, const PBData& sample, bool isAI) {
                if (i < static_cast<int>(ghosts.size())) {
                    if (ZorCar_Ghost* ghost = ghosts[static_cast<std::size_t>(i)]) {
                        ghost->SetCarPBdata(&sample, isAI);
                    }
                }
            },
            [this](const std::vector<int>& bottles) {
                if (npm) {
                    npm->SetEatTimes(bottles);
                }
            });
        if (code == Playback::READ_ERROR_NONE) {
            TotalTime = flow.TotalTime;
            if (playbackListener) {
                playbackListener(flow.pbFpsData);
            }
        } else {
            // The end of the frames, or a file that cannot be read on: nothing more will come.
            recordingOver = true;
            recordingOverCode = code;
        }
        // The trackside cameras move with every replayed step as well as every frame.
        if (envCameraManager) {
            envCameraManager->Step(engine::Time::fixedDeltaTime());
        }
    }
    // A finger that went down in this step, or the back key, asks to skip to the results; only the first counts
    // (a ghost game ignores it: it is left through the HUD's exit button).
    if (TouchBeganThisStep()) {
        OnTouchBegan();
    }
    if (recordingOver) {
        WaitOutRecordingEnd();
    }
}

void RaceGhostManager::WaitOutRecordingEnd() {
    if (status != RaceStatus::Racing && status != RaceStatus::StopAfterGamePB) {
        return;
    }
    recordingOverWait += engine::Time::deltaTime();
    if (recordingOverWait < RECORDING_END_GRACE) {
        return;
    }
    engine::Log("RaceGhostManager: the recording ran out before the replayed finish (read code " +
                std::to_string(recordingOverCode) + "); the " + (flow.AfterGame ? "replay" : "ghost game") +
                " ends here");
    // The after-race replay ends as the race it shows did; a ghost game as the recorded player's run.
    Finished(flow.AfterGame ? flow.finishState : RaceConst::RACE_FINISHED_SUCCESS);
}

bool RaceGhostManager::TouchBeganThisStep() {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) {
            return true;
        }
    }
    return engine::Input::backKeyDown();
}

void RaceGhostManager::OnTouchBegan() {
    if (flow.TakeFinishTouch() && (status == RaceStatus::Racing || status == RaceStatus::StopAfterGamePB)) {
        ExitReplay();
    }
}

void RaceGhostManager::HideCars() {
    for (IRaceCar* car : cars) {
        if (engine::GameObject* go = car->CarObject()) {
            go->SetActive(false);
        }
        if (auto* link = dynamic_cast<DrivenCarLink*>(car); link && link->car) {
            if (engine::GameObject* m = link->car->mapIndicator.Get()) {
                m->SetActive(false);
            }
        }
    }
}

void RaceGhostManager::DetachSound() {
    if (res && res->raceSound) {
        res->raceSound->transform().SetParent(nullptr, true);
    }
}

void RaceGhostManager::Finished(int code) {
    if (!flow.IsNormal) {
        // A replay or ghost game ends once; later finishes of the cars under the results change nothing.
        if (status == RaceStatus::Stoped || status == RaceStatus::StopPB) {
            return;
        }
        const bool underResults = status == RaceStatus::StopAfterGamePB;
        if (!underResults) {
            DetachSound();
        }
        switch (flow.FinishPlayback(code, underResults)) {
            case RaceGhostFlow::EndAction::HideCarsAndStop:
                if (flow.AfterGame) {
                    registers = ghostRegister;
                }
                finishedStatus = code;
                HideCars();
                SwitchStatus(RaceStatus::Stoped);
                break;
            case RaceGhostFlow::EndAction::ResultsUnderReplay:
                registers = ghostRegister;
                finishedStatus = code;
                SwitchStatus(RaceStatus::StopAfterGamePB);
                break;
            case RaceGhostFlow::EndAction::HideCarsAndStopPB:
                finishedStatus = code;
                HideCars();
                SwitchStatus(RaceStatus::StopPB);
                break;
        }
        return;
    }
    switch (flow.FinishNormal(code, SceneConstant::isAwardRank)) {
        case RaceGhostFlow::FinishAction::Ignore:
            return;
        case RaceGhostFlow::FinishAction::BaseFinish:
            RaceManager::Finished(code);
            return;
        case RaceGhostFlow::FinishAction::CloseRecordingThenBase:
            if (playback) {
                playback->UpdateRecode(true);
                playback->WriteRecodeEnd();
            }
            RaceManager::Finished(code);
            return;
        case RaceGhostFlow::FinishAction::CloseRecordingAndReplay:
            break;
    }
    finishTaken = true;
    finishedStatus = code;
    if (playback) {
        playback->UpdateRecode(true);
        playback->WriteRecodeEnd();
    }
    // The race's own results, kept for the end of its replay.
    UpdateStandings(true);
    registers.assign(cars.size(), nullptr);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        cars[i]->OnRaceStoped();
        registers[i] = cars[i]->Register();
    }
    runStopped = true;
    ghostRegister = registers;
    if (raceUI) {
        raceUI->FlashScreen([this] { DoPlayback(); });
    } else {
        DoPlayback();
    }
}

std::string RaceGhostManager::MissingGhostModel() const {
    for (int i = 0; i < GetStartPlayerCount(); ++i) {
        std::shared_ptr<VehicleInfo> info;
        if (i == heroPosition) {
            info = heroVehicle;
        } else if (levelConfig) {
            info = levelConfig->AIs[static_cast<std::size_t>(i < heroPosition ? i : i - 1)];
        }
        if (!info || CarFacotry::LoadCar(info->nameVehicle, CarFacotry::PATH_VIEW) == nullptr) {
            return info ? info->nameVehicle : std::string("?");
        }
    }
    return {};
}

void RaceGhostManager::DoPlayback() {
    StartPlayback();
}

void RaceGhostManager::StartPlayback() {
    flow.StartPlayback();
    SyncBaseFlags();
    SkipIdlePhysicsSteps(true);
    TotalTime = 0.f;
    recordingOver = false;
    recordingOverWait = 0.f;
    Playback& reader = GetPlayback();
    reader.PlayReset();
    RecodeHead head;
    const int code = head.Read(reader);
    std::string skip;
    if (code != Playback::READ_ERROR_NONE) {
        skip = "the recording's head gives " + std::to_string(code);
    } else if (head.carNum != GetStartPlayerCount()) {
        skip = "the recording holds " + std::to_string(head.carNum) + " cars, the race " +
               std::to_string(GetStartPlayerCount());
    } else if (const std::string missing = MissingGhostModel(); !missing.empty()) {
        skip = "no car model \"" + missing + "\" for a ghost";
    }
    if (!skip.empty()) {
        // No replay of this race: the results at once, with the race's own registers and its cars hidden.
        engine::Log("RaceGhostManager: no replay, " + skip);
        flow.ReplayLock = false;
        Finished(flow.finishState);
        return;
    }
    pbHead = head;
    pbCirclesTime = head.pbCirclesTime;
    if (ModeId() == 2) {
        playerCount = GetStartPlayerCount();
    }
    DetachSound();
    for (IRaceCar* car : cars) {
        if (auto* c = dynamic_cast<engine::Component*>(car)) {
            c->SetEnabled(false);
        }
        if (auto* link = dynamic_cast<DrivenCarLink*>(car); link && link->car) {
            if (engine::GameObject* m = link->car->mapIndicator.Get()) {
                m->SetActive(false);
            }
        }
        if (engine::GameObject* go = car->CarObject()) {
            engine::DestroyImmediate(go);
        }
    }
    cars.clear();
    registers.clear();
    racer = nullptr;
    CreateRacers();
    if (sound) {
        sound->StopAll();
    }
    if (carCamera && res) {
        carCamera->Setup(*res, racer);
    }
    if (raceUI) {
        raceUI->Setup(*this);
        raceUI->Reset();
    }
    SwitchStatus(RaceStatus::WaitPB);
    if (strategyMgr) {
        strategyMgr->Reset();
    }
    LapFontReset();
    if (npm) {
        npm->Reset();
    }
    if (cpm) {
        cpm->Reset();
    }
    reader.PlayReset();
    if (carCamera && !carCamera->IsThirdView()) {
        carCamera->SwitchView();
    }
    flow.ReplayLock = false;
}

void RaceGhostManager::ExitReplay() {
    if (flow.IsNormal || flow.HasFinishTouch) {
        return;  // only the first touch ends the replay
    }
    Finished(flow.ExitReplay());
}

void RaceGhostManager::NewLap(int lap) {
    RaceManager::NewLap(lap);
    // A new replay lap starts the shot of the camera in range over.
    if (envCameraManager) {
        envCameraManager->Reset();
    }
}

void RaceGhostManager::Pause() {
    if (flow.Pause()) {
        const RaceStatus before = Status();
        RaceManager::Pause();
        // The app's side hears of every pause the race really makes (its adverts and billing wait on it).
        const RaceStatus now = Status();
        if (now != before && (now == RaceStatus::Paused || now == RaceStatus::ARPaused))
            PlatformUtil::Instance()->Pay_OnGamePause();
    }
}

bool RaceGhostManager::RecodeRadialBlur() const {
    // The blur is an image effect on the race camera, switched on and off by the chase camera with the nitro.
    if (!carCamera) return false;
    const auto* blur = carCamera->gameObject()->GetComponent<engine::RadialBlur>();
    return blur && blur->enabled();
}

void RaceGhostManager::Resume() {
    if (flow.IsNormal) {
        RaceManager::Resume();
    } else if (sound) {
        sound->ResumePlayBackMusic();
    }
}

void RaceGhostManager::RestartGame() {
    const bool wasPlayback = !flow.IsNormal;
    recordingOver = false;
    recordingOverWait = 0.f;
    flow.RestartGame();
    SyncBaseFlags();
    SkipIdlePhysicsSteps(false);
    if (wasPlayback) {
        // The ghosts go; the race is driven again with new cars, the recorded racers' descriptions kept.
        DetachSound();
        for (IRaceCar* car : cars) {
            if (engine::GameObject* go = car->CarObject()) {
                engine::DestroyImmediate(go);
            }
        }
        cars.clear();
        // The recorder's views of the old cars go with them: a new car made where an old one lay must not be
        // taken for it (its view would read a car that is gone).
        samples.clear();
        registers.clear();
        ghostCars.clear();
        ghosts.clear();
        ghostRegister.clear();
        racer = nullptr;
        CreateRacers();
        if (carCamera && res) {
            carCamera->Setup(*res, racer);
        }
        if (envCameraManager) {
            envCameraManager->Restart();
        }
        if (raceUI) {
            raceUI->Setup(*this);
            raceUI->Reset();
        }
    }
    RaceManager::RestartGame();
    if (flow.needPlayBack) {
        // The next step writes a new head over the old file: the recording starts again from nothing.
        GetPlayback().Init(this);
    }
}

bool RaceGhostManager::RecodeNeedPlayBack() const {
    return flow.needPlayBack;
}

float RaceGhostManager::RecodeStepTime() const {
    return engine::Time::fixedDeltaTime();
}

RecodeRaceInfo RaceGhostManager::RecodeRace() const {
    RecodeRaceInfo info;
    if (LevelInfo* level = Level()) {
        info.trackGid = level->TrackInfo().GID();
    }
    if (levelConfig) {
        info.direction = levelConfig->direction;
    }
    info.circles = Circles();
    return info;
}

const RecodeCarSource* RaceGhostManager::SourceOf(IRaceCar* car) const {
    if (car == nullptr) {
        return nullptr;
    }
    // The views made so far first: they are only of cars that are no source themselves (a car's kind never
    // changes, and the views go whenever the cars do), and the look-up is much cheaper than the cast.
    for (const auto& s : samples) {
        if (s->car == car) {
            return s->source.get();
        }
    }
    if (auto* own = dynamic_cast<const RecodeCarSource*>(car)) {
        return own;
    }
    // A driven car on the object reports everything the frame holds; any other racer its pose and clock.
    std::unique_ptr<RecodeCarSource> source;
    if (engine::GameObject* go = car->CarObject(); go != nullptr && go->GetComponent<ZorCar>() != nullptr) {
        source = std::make_unique<ZorCarRecode>(*go->GetComponent<ZorCar>());
    } else {
        source = std::make_unique<RaceCarRecode>(car);
    }
    samples.push_back(std::make_unique<CarSample>(CarSample{car, std::move(source)}));
    return samples.back()->source.get();
}

std::vector<const RecodeCarSource*> RaceGhostManager::RecodeCars() const {
    std::vector<const RecodeCarSource*> out;
    // Every car of the grid, the eliminated ones too (they stand sunk under the road): the file's car count is
    // the grid's for the whole race.
    for (IRaceCar* car : cars) {
        out.push_back(SourceOf(car));
    }
    return out;
}

const RecodeCarSource* RaceGhostManager::RecodeRacer() const {
    return SourceOf(racer);
}

std::vector<float> RaceGhostManager::RecodeBottleEatTimes() const {
    return npm ? npm->GetEatTimes() : std::vector<float>{};
}
