/*
 * Places the nitro bottles along the track and runs their disappearing and return. PlaceNitros
 * reads distances and lane letters from the track record, and CreateNitro builds one numbered
 * trigger object per letter. That number is the object's name and also its index in nitroList,
 * nitroTrans and eatTimes, which is how Eat finds the slot of a touched bottle. Eat hides the
 * bottle and starts its wait, and UpdateTimes counts the wait down and shows it again.
 */
#include "race/control/NitroPoint_Manager.h"

#include <charconv>
#include <string>

#include "assets/RoadProps.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceUtils.h"
#include "race/control/RaceManager.h"
#include "race/track/ZorRaceWay.h"

NitroPoint_Manager* NitroPoint_Manager::Setup(RaceManager& mgr) {
    auto* go = engine::GameObject::Create("NitroPoint_Manager");
    auto* npm = go->AddComponent<NitroPoint_Manager>();
    npm->raceMgr = &mgr;
    return npm;
}

// Distances are stored for the forward direction. On a 3000 m road a bottle at 400 m is looked up
// at 2600 m in a reverse race.
float NitroPoint_Manager::GetPointDistance(const ZorRaceWay& way, float distance, bool reverse) {
    return reverse ? way.RoadLength() - distance : distance;
}

// Driving the other way swaps the sides; letters other than L and R pass through and end up on the
// middle line.
char NitroPoint_Manager::GetPointLocation(char lane, bool reverse) {
    if (!reverse) return lane;
    if (lane == 'L') return 'R';
    if (lane == 'R') return 'L';
    return lane;
}

void NitroPoint_Manager::Start() {
    PlaceNitros();
}

void NitroPoint_Manager::PlaceNitros() {
    // The flag is set only once a raceway exists, so a call that comes too early does not block a
    // later one.
    if (placed || !raceMgr || !raceMgr->raceway) return;
    placed = true;
    ZorRaceWay& way = *raceMgr->raceway;
    const bool reverse = RaceManager::levelConfig && RaceManager::levelConfig->IsRacingReverse();
    // Sideways shift of the outer lanes: a 20 m road with 2 m sides gives (20 - 4) x 0.35 = 5.6 m.
    const float offset = (way.RoadWidth() - 2.f * way.roadSideWidth) * 0.35f;
    if (LevelInfo* level = raceMgr->Level()) {
        const TrackInfo& track = level->TrackInfo();
        const auto& points = track.N2OPoints();
        const auto& lanes = track.N2OCounts();
        for (size_t i = 0; i < points.size(); ++i) {
            const float d = static_cast<float>(points[i]);
            if (d <= 0.f) continue;
            ZorSectionPositionInfo info;
            if (!way.FindSection(GetPointDistance(way, d, reverse), info)) {
                engine::Log("not found:" + std::to_string(points[i]));
                break;
            }
            const std::string letters = lanes[i].value_or("");
            // CreateNitro numbers its bottles from totalCount, so its result must be added before
            // the next point or slots would be overwritten.
            totalCount += CreateNitro(info, letters, &transform(), offset, reverse);
            if (totalCount >= NITRO_MAX) break;
        }
    }
    // Sized after the placing, so that each index below totalCount has a wait; 0 means the bottle
    // is there.
    eatTimes.assign(totalCount, 0.f);
    if (RaceManager::IsNormal())
        InvokeRepeating("UpdateTimes", TIMER_FIRST, TIMER_RATE, &NitroPoint_Manager::UpdateTimes);
}

int NitroPoint_Manager::CreateNitro(const ZorSectionPositionInfo& info, const std::string& lanes,
                                    engine::Transform* parent, float offset, bool reverse) {
    int made = 0;
    for (char letter : lanes) {
        const int index = totalCount + made;
        if (index >= NITRO_MAX) {
            engine::Log("NitroPoint_Manager: more bottles than room, the rest are left out");
            break;
        }
        const char lane = GetPointLocation(letter, reverse);
        engine::Vector3 base = info.position;
        if (lane == 'R')
            base += info.directionRight * offset;
        else if (lane == 'L')
            base -= info.directionRight * offset;
        // Measures down from 50 m above the point, so the road lies at 50 - h and the bottle at 51
        // - h, 1 m above it. With h = 48 the road is 2 m above the point and the bottle 3 m.
        const float h = RaceUtils::CaculateDistanceToCollider(base + engine::Vector3(0.f, 50.f, 0.f),
                                                              engine::Vector3(0.f, -1.f, 0.f), RaceConst::LAYER_ROAD);
        engine::Vector3 at = base + engine::Vector3(0.f, 51.f - h, 0.f);
        if (h <= 0.f) {
            // Out of reach 51 m up otherwise.
            engine::Log("NitroPoint_Manager: no road below bottle " + std::to_string(index));
            at = base + engine::Vector3(0.f, 0.5f, 0.f);
        }
        auto* bottle = engine::GameObject::Create(std::to_string(index));
        bottle->layer = RaceConst::LAYER_PROP;
        bottle->transform().SetPositionAndRotation(at, engine::Quaternion::LookRotation(info.directionForward));
        if (parent) bottle->transform().SetParent(parent, true);
        auto* trigger = bottle->AddComponent<engine::BoxCollider>();
        trigger->SetSize({1.5f, 1.5f, 1.5f});
        trigger->SetIsTrigger(true);
        auto* display = engine::GameObject::Create("Bottle");
        display->transform().SetParent(&bottle->transform(), false);
        assets::BuildNitroBottle(*display);
        nitroList[index] = bottle;
        nitroTrans[index] = &display->transform();
        ++made;
    }
    return made;
}

void NitroPoint_Manager::Eat(engine::GameObject* bottle) {
    if (!bottle) return;
    const std::string& name = bottle->name;
    int index = -1;
    const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // Comparing the object itself rejects a foreign object whose name merely starts with a valid
    // number.
    if (ec != std::errc() || index < 0 || index >= totalCount || nitroList[index] != bottle) return;
    bottle->SetActive(false);
    eatTimes[index] = static_cast<float>(NITRO_REFRESH_TIME);
}

void NitroPoint_Manager::UpdateTimes() {
    for (int i = 0; i < totalCount; ++i) {
        // Skips bottles that are present, so only a wait that runs out in this call shows a
        // bottle: a wait of 3 ends on the third call.
        if (eatTimes[i] <= 0.f) continue;
        eatTimes[i] -= 1.f;
        if (eatTimes[i] <= 0.f && nitroList[i]) nitroList[i]->SetActive(true);
    }
}

// Brings back all bottles at once and drops their waits, so no old countdown runs on.
void NitroPoint_Manager::Reset() {
    for (int i = 0; i < totalCount; ++i) {
        eatTimes[i] = 0.f;
        if (nitroList[i]) nitroList[i]->SetActive(true);
    }
}

bool NitroPoint_Manager::IsNitroPointExists(int index) const {
    return index >= 0 && index < totalCount && eatTimes[index] <= 0.f;
}

// Shows the bottles whose state is 1 and hides the others; bottles beyond the end of a short list
// stay as they are. The waits in eatTimes are not touched.
void NitroPoint_Manager::SetEatTimes(const std::vector<int>& state) {
    for (int i = 0; i < totalCount && i < static_cast<int>(state.size()) && i < RECORDED_MAX; ++i)
        if (nitroList[i]) nitroList[i]->SetActive(state[i] == 1);
}
