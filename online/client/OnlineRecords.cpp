/*
 * Checks whether a prize race from the server can be set up, and turns its opponent entries into
 * race opponents. The check on the whole list builds each opponent just as the race would, so the
 * two cannot disagree. Nothing is cached: every call builds new objects.
 */
#include "online/client/OnlineRecords.h"

#include <algorithm>

#include "catalogue/AIInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/RoleInfo.h"
#include "catalogue/TrackInfoData.h"
#include "race/common/RaceConst.h"

namespace online {

bool EntityAwardRank::HasRaceableTrack() const {
    if (!trackId || !trackLap || *trackLap < 1 || *trackLap > RaceConst::MAX_CIRCLES) return false;
    return TrackInfoData::GetByGID(*trackId) != nullptr;
}

// Falls by one for every two crashes, from 10 down to a floor of 5: 7 crashes give 10 - 3 = 7, and
// 12 or more stay at 5.
int ResponseAIInfo::GetRotate(int crashCount) {
    const int h = crashCount / 2;
    return h > 5 ? 5 : 10 - h;
}

int ResponseAIInfo::GetGroup(int index) {
    if (index < 2) return 2;
    if (index < 5) return 1;
    return 0;
}

int ResponseAIInfo::GetCompensate(int index) {
    return index > 4 ? -1 : 0;
}

std::string ResponseAIInfo::GetRhythmType(int index) {
    if (index == 1 || index == 3) return "Surpass";
    if (index == 0 || index == 2 || index == 5) return "Stale";
    return "Lead";
}

std::shared_ptr<AIInfoMatch> ResponseAIInfo::GetAIInfoMatchById(int index) const {
    if (index < 0 || index >= MAX_OPPONENTS || !aiList || static_cast<std::size_t>(index) >= aiList->size()) {
        return nullptr;
    }
    const auto& e = (*aiList)[static_cast<std::size_t>(index)];
    if (!e || !e->carId || !e->carPaint || !e->n2oCount || !e->crashCount || !e->carLevel) return nullptr;
    // The server names cars and paints by GID; the speed and acceleration lookups below need the
    // local car id.
    const int car = CarInfoManager::GetCarIdByGID(*e->carId);
    const int paint = PaintInfoManager::GetPaintIdByGid(*e->carPaint);
    auto ai = std::make_shared<AIInfoMatch>(
        index + AIInfoMatch::FIRST_ID, index + AIInfoMatch::FIRST_GID, 0, AIInfoMatch::MATCH_AI_LEVEL, car, paint,
        GetGroup(index), GetCompensate(index), GetRotate(*e->crashCount), *e->n2oCount, GetRhythmType(index), 0, 0, 0,
        CarInfoManager::GetCarMaxSpeed(car, *e->carLevel), CarInfoManager::GetCarAccele(car, *e->carLevel));
    auto role = std::make_shared<RoleInfoMatch>();
    // A missing name does not reject the entry.
    if (e->aiName) role->SetName(*e->aiName);
    ai->SetRoleInfo(std::move(role));
    return ai;
}

bool ResponseAIInfo::HasUsableOpponents() const {
    if (!aiList || aiList->empty()) return false;
    // Entries past the limit are left out, since they yield null and would fail an otherwise good
    // list.
    const int used = std::min<int>(static_cast<int>(aiList->size()), MAX_OPPONENTS);
    for (int i = 0; i < used; ++i) {
        if (!GetAIInfoMatchById(i)) return false;
    }
    return true;
}

}  // namespace online
