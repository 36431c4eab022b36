/*
 * Runs the HUD-side rules of the three race kinds, and the gates and time bank of a time race.
 * RaceMode::Create picks the rule object from the level's race type; the time and elimination
 * kinds then check their limits on each Update. In a time race CheckPoint_Manager drains the bank
 * and refills it at each gate, while RaceMode_Time shows it through LeftTime. They share
 * savedLeftTime: a gate freezes the shown value there, and RaceMode_Time releases it when the
 * bonus display ends.
 */
#include "race/control/RaceMode.h"

#include <cmath>
#include <string>

#include "assets/RoadProps.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "profile/text/i18n.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceUtils.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"
#include "race/track/ZorRaceWay.h"

namespace {
constexpr int TEXT_RANK = 124;
constexpr int TEXT_REMAIN = 125;
constexpr int EXAM_CHAPTER = 9;

LevelInfo* Level() {
    return RaceManager::instance ? RaceManager::instance->Level() : nullptr;
}

// Places a race object 0.5 m above the road below `point`; on the point itself (+0.5 m) when the road is not found.
engine::Vector3 OnRoad(const engine::Vector3& point, const char* what) {
    const float h = RaceUtils::CaculateDistanceToCollider(point + engine::Vector3(0.f, 50.f, 0.f),
                                                          engine::Vector3(0.f, -1.f, 0.f), RaceConst::LAYER_ROAD);
    if (h <= 0.f) {
        engine::Log(std::string(what) + ": no road below, placed on its point");
        return point + engine::Vector3(0.f, 0.5f, 0.f);
    }
    return point + engine::Vector3(0.f, 51.f - h, 0.f);
}
}  // namespace

// Copies the HUD's watched car once, so that must be set before the mode is made; a later change
// in the HUD is not followed.
RaceMode::RaceMode(RaceUI& ui, const std::string& sprite, int tipTextId) : raceUI(ui) {
    watchCar = ui.watchCar;
    raceMgr = RaceManager::instance ? RaceManager::instance : ui.raceMgr;
    raceUI.spriteRaceMode = sprite;
    raceUI.labelTip = i18n::GetString(tipTextId);
}

// Answers null without a level or for an unlisted race type, so the caller must cope with having
// no mode. The exam chapter changes only the rank race's sprite.
std::unique_ptr<RaceMode> RaceMode::Create(RaceUI& ui) {
    LevelInfo* level = ui.raceMgr ? ui.raceMgr->Level() : Level();
    if (!level) return nullptr;
    switch (level->RaceTypeId()) {
        case 0:
            return std::make_unique<RaceMode_Rank>(ui, level->ChapterId() == EXAM_CHAPTER);
        case 1:
            return std::make_unique<RaceMode_Time>(ui);
        case 2:
            return std::make_unique<RaceMode_Out>(ui);
        default:
            return nullptr;
    }
}

void RaceMode::OnNewLap(int lap) {
    raceUI.UpdateLapInfo(lap + 1);
}
void RaceMode::OnNewStanding(int) {
    raceUI.UpdatePositionInfo();
}
void RaceMode::NextCheckPoint() {
    engine::Log("RaceUI_Mode: NextCheckPoint");
}

RaceMode_Rank::RaceMode_Rank(RaceUI& ui, bool exam) : RaceMode(ui, exam ? "mode_exam" : "mode_rank", TEXT_RANK) {
    raceUI.UpdatePositionInfo();
}

void RaceMode_Rank::Reset() {
    raceUI.UpdatePositionInfo();
}

RaceMode_Time::RaceMode_Time(RaceUI& ui) : RaceMode(ui, "mode_time", TEXT_REMAIN) {
    if (LevelInfo* level = raceMgr ? raceMgr->Level() : nullptr) timeLimitation = level->TimeLimitPassStandard()[2];
}

void RaceMode_Time::Reset() {
    showAdd = -100.f;
    lastTime = 0;
}

// Either of two clocks can end the race: the total driving time against the limit here, or the
// overdrawn bank in CheckPoint_Manager::Update.
void RaceMode_Time::Update(float deltaTime) {
    if (!raceMgr || !raceMgr->cpm) return;
    CheckPoint_Manager& cpm = *raceMgr->cpm;
    // While the replay is being prepared the race is over; ending it again would start a second replay.
    if (!raceMgr->ReplayLock() && watchCar && watchCar->TotalTime() > timeLimitation)
        raceMgr->Finished(RaceConst::RACE_FINISHED_NOTIME);
    if (showAdd > 0.f) {
        showAdd -= deltaTime;
        if (showAdd <= 0.f && showAdd > -1.f) {
            // The bonus display has just run out: dropping the saved value lets LeftTime follow
            // the running bank again, and -100 keeps this block idle until the next gate.
            cpm.NextCheckPointShow();
            showAdd = -100.f;
        }
    }
    // Whole seconds toward zero: 0.4 s left shows 1, anything from 0 down to -2 s shows 0.
    const int s = static_cast<int>(cpm.LeftTime() + 1.f);
    if (s < 0 || s == lastTime) return;
    lastTime = s;
    raceUI.SetLabelPosition(std::to_string(s));
    if (s <= 9 && !raceUI.label10sCountDown->IsShown()) raceUI.label10sCountDown->TenCountDown(s + 1);
}

void RaceMode_Time::NextCheckPoint() {
    showAdd = SHOW_ADD_SECONDS;
    if (raceMgr && raceMgr->cpm) raceUI.label10sCountDown->AddTime(raceMgr->cpm->SegmentTime());
}

RaceMode_Out::RaceMode_Out(RaceUI& ui) : RaceMode(ui, "mode_out", TEXT_RANK) {
    Reset();
}

void RaceMode_Out::Reset() {
    raceUI.UpdatePositionInfo();
    UpdateWatchInfo(0);
}

// Each lap moves the watched index up two places: 5 for lap 0, 3 for lap 1, 1 for lap 2. On a 2000
// m road the watch starts at 1700 m for lap 0 and at 3700 m for lap 1.
void RaceMode_Out::UpdateWatchInfo(int lap) {
    watchStanding = 5 - 2 * lap;
    const float length = raceMgr && raceMgr->raceway ? raceMgr->raceway->RoadLength() : 0.f;
    watchDistance = static_cast<float>(lap + 1) * length - WATCH_DISTANCE;
}

void RaceMode_Out::Update(float) {
    if (!raceMgr || !watchCar) return;
    bool show = false;
    // From lap 3 on the index is negative, and it can also exceed a small field; both hide the
    // notice.
    if (watchStanding >= 0 && watchStanding < static_cast<int>(raceMgr->cars.size())) {
        const IRaceCar* guard = raceMgr->cars[watchStanding];
        show = guard->PassDistance() > watchDistance && watchCar->Standing() > watchStanding;
    }
    if (show != raceUI.OutNoticeShown()) raceUI.SetOutNoticeShown(show);
}

CheckPoint_Manager* CheckPoint_Manager::Setup(RaceManager& mgr) {
    if (mgr.ModeId() != 1) return nullptr;
    auto* go = engine::GameObject::Create("CheckPoint_Manager");
    auto* cpm = go->AddComponent<CheckPoint_Manager>();
    cpm->raceMgr = &mgr;
    return cpm;
}

engine::GameObject* CheckPoint_Manager::CreateCheckPoint(int number, const ZorSectionPositionInfo& info, float distance,
                                                         engine::Transform* parent) {
    std::string name = std::to_string(number) + ":";
    const float whole = std::floor(distance);
    name += whole == distance ? std::to_string(static_cast<long long>(whole)) : std::to_string(distance);
    auto* gate = engine::GameObject::Create(name);
    gate->layer = RaceConst::LAYER_CHECKPOINT;
    gate->transform().SetPositionAndRotation(OnRoad(info.position, "checkpoint"),
                                             engine::Quaternion::LookRotation(-info.directionForward));
    if (parent) gate->transform().SetParent(parent, true);
    auto* trigger = gate->AddComponent<engine::BoxCollider>();
    trigger->SetSize({20.f, 4.f, 1.f});
    trigger->SetIsTrigger(true);
    assets::BuildTimeGate(*gate, 20.f);
    return gate;
}

void CheckPoint_Manager::Start() {
    CreateCheckPoints();
    Reset();
}

void CheckPoint_Manager::CreateCheckPoints() {
    if (built || !raceMgr || !raceMgr->raceway) return;
    // Set before the lookups, so a failed section search is not tried again; a call without a
    // raceway returns earlier and leaves a later call free to build.
    built = true;
    ZorRaceWay& way = *raceMgr->raceway;
    checkPointCount = 0;
    ZorSectionPositionInfo info;
    if (!way.FindSection(0.f, info)) return;
    checkpoints[0] = CreateCheckPoint(0, info, 0.f, &transform());
    checkpointDistances[0] = 0.f;
    checkPointCount = 1;
    LevelInfo* level = raceMgr->Level();
    if (!level) return;
    const auto& distances = level->TrackInfo().TimeCheckPoints();
    for (size_t k = 0; k < distances.size() && checkPointCount < CHECKPOINT_MAX; ++k) {
        const float d = static_cast<float>(distances[k]);
        // The start line is already gate 0. A skipped entry still counts in the name: distances 0
        // and 400 put the gate "2:400" in slot 1.
        if (d <= 0.f) continue;
        // Checkpoints keep their distances in a reverse race: they count along the driving direction.
        if (!way.FindSection(d, info)) break;
        checkpoints[checkPointCount] = CreateCheckPoint(static_cast<int>(k) + 1, info, d, &transform());
        checkpointDistances[checkPointCount] = d;
        ++checkPointCount;
    }
}

void CheckPoint_Manager::Reset() {
    CreateCheckPoints();
    LevelInfo* level = raceMgr ? raceMgr->Level() : nullptr;
    const float limit = level ? level->TimeLimitPassStandard()[2] : 0.f;
    const int laps = raceMgr ? raceMgr->Circles() : 1;
    // The segments share out the whole limit: with 130 s, 3 laps and 4 gates, one is 130 / 13 = 10
    // s. The bank opens with two of them, and the 11 gates from gate 1 to the last gate of the
    // last lap add the other 110 s.
    segmentTime = limit / static_cast<float>(laps * checkPointCount + 1);
    leftTime = 2.f * segmentTime;
    savedLeftTime = -1.f;
    EnableCheckPoint(1);
}

void CheckPoint_Manager::Update() {
    if (!raceMgr) return;
    const RaceStatus s = raceMgr->Status();
    if ((s != RaceStatus::Racing && s != RaceStatus::StopAfterGamePB) || raceMgr->ReplayLock()) return;
    leftTime -= engine::Time::deltaTime();
    // Tests the live bank, not LeftTime, so a value frozen for display does not delay the end.
    if (leftTime < EXPIRY_GRACE) TimeExpired();
}

void CheckPoint_Manager::NextCheckPoint() {
    // Kept before the refill: with 6 s left and 10 s segments the HUD shows 6 while the bank
    // already holds 16. A bank at or below 0 fails LeftTime's test, so the new value shows at
    // once.
    savedLeftTime = leftTime;
    leftTime += segmentTime;
    if (raceMgr && raceMgr->sound) raceMgr->sound->PlaySoundOneShot(SoundController::AUDIO_ADDTIME, 1.f, 0);
    const IRaceCar* hero = raceMgr ? raceMgr->GetWatchCar() : nullptr;
    const bool beforeLastLap = hero && hero->CurrentLap() < raceMgr->Circles() - 1;
    // Before the last lap the last gate leads back to gate 0, the start line. On the last lap
    // nothing follows it, so it is switched off and no gate stays active.
    if (beforeLastLap || currentIndex != checkPointCount - 1) {
        EnableCheckPoint(currentIndex + 1);
    } else {
        if (checkpoints[currentIndex]) checkpoints[currentIndex]->SetActive(false);
        activeIndex = -1;
    }
}

// Leaves at most one gate active. An index past the end wraps to 0, so Reset's request for gate 1
// falls back to the start line when that is the only gate.
void CheckPoint_Manager::EnableCheckPoint(int index) {
    if (index >= checkPointCount) index = 0;
    for (int i = 0; i < checkPointCount; ++i)
        if (checkpoints[i]) checkpoints[i]->SetActive(i == index);
    currentIndex = index;
    activeIndex = checkPointCount > 0 ? index : -1;
}

void CheckPoint_Manager::TimeExpired() {
    if (RaceManager::instance) RaceManager::instance->Finished(RaceConst::RACE_FINISHED_NOTIME);
}
