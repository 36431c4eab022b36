#include "race/replay/RaceGhostManager.h"

#include "catalogue/CarInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/PaintInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/car/ZorCar.h"
#include "race/control/NitroPoint_Manager.h"
#include "race/replay/ZorCarRecode.h"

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

RaceGhostManager::RaceGhostManager() = default;
RaceGhostManager::~RaceGhostManager() = default;

Playback& RaceGhostManager::GetPlayback() {
    if (!playback) {
        playback = std::make_unique<Playback>();
    }
    return *playback;
}

std::string RaceGhostManager::StartNornalLevel(std::shared_ptr<RaceConfig> config,
                                               std::shared_ptr<VehicleInfo> vehicle, int position, bool pb) {
    isNormal = true;
    needPlayBack = pb;
    needRecodeSave = pb;
    return StartLevel(std::move(config), std::move(vehicle), position, true);
}

void RaceGhostManager::Awake() {
    RaceManager::Awake();
    if (!isNormal || needPlayBack) {
        GetPlayback().Init(this);
    }
}

void RaceGhostManager::OnDestroy() {
    if (playback) {
        // The recorder never reads a controller that is gone; the file and the reader's state stay.
        playback->Unbind(this);
    }
    samples.clear();
    RaceManager::OnDestroy();
}

void RaceGhostManager::OnPhysicsStep() {
    if (needPlayBack && playback) {
        playback->UpdateRecode(false);
    }
}

void RaceGhostManager::Finished(int code) {
    if (finishTaken) {
        return;  // once per run, like the base
    }
    if (needPlayBack && playback) {
        playback->UpdateRecode(true);
        playback->WriteRecodeEnd();
    }
    RaceManager::Finished(code);
}

void RaceGhostManager::RestartGame() {
    RaceManager::RestartGame();
    if (needPlayBack && playback) {
        // The next step writes a new head over the old file: the recording starts again from nothing.
        playback->PlayReset();
    }
}

bool RaceGhostManager::RecodeNeedPlayBack() const { return needPlayBack; }

float RaceGhostManager::RecodeStepTime() const { return engine::Time::fixedDeltaTime(); }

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
    if (auto* own = dynamic_cast<const RecodeCarSource*>(car)) {
        return own;
    }
    for (const auto& s : samples) {
        if (s->car == car) {
            return s->source.get();
        }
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
    for (int i = 0; i < playerCount && i < static_cast<int>(cars.size()); ++i) {
        out.push_back(SourceOf(cars[static_cast<std::size_t>(i)]));
    }
    return out;
}

const RecodeCarSource* RaceGhostManager::RecodeRacer() const { return SourceOf(racer); }

std::vector<float> RaceGhostManager::RecodeBottleEatTimes() const {
    return npm ? npm->GetEatTimes() : std::vector<float>{};
}
