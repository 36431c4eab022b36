// What the game makes of a prize race the server describes: who enters free, the order of the award list, the
// player's stored run and the granting of a claimed prize.
#include <limits>
#include <utility>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/TrackInfo.h"
#include "catalogue/TrackInfoData.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "online/client/OnlineRecords.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/services/UIServices.h"
#include "profile/text/i18n.h"

namespace online {

namespace {

// Grant matches a prize's awardGid against these ids. The two car ids close an inclusive range, so
// 30001 and 30016 both count; an id outside that range and the three single ids grants nothing.
constexpr int GID_COINS = 40001;
constexpr int GID_N2O = 40004;
constexpr int GID_ALL_PAINTS = 40053;
constexpr int GID_FIRST_CAR = 30001;
constexpr int GID_LAST_CAR = 30016;
constexpr int AWARD_TYPE_GOODS = 4;

// An absent value becomes an empty string, so the log lines and the keys can be put together
// without a check first.
std::string Text(const std::optional<int>& v) {
    return v ? std::to_string(*v) : std::string();
}

// A null entry or an absent isUser counts as somebody else's, so list elements can be passed in
// unchecked.
bool IsUser(const std::shared_ptr<EntityAwardRankResult>& entry) {
    return entry && entry->isUser && *entry->isUser;
}

// Grants one prize entry of the player's: only in-game goods with a positive amount, so a server cannot take
// coins away or wrap the balance.
void Grant(const EntityAwardRankResult& entry) {
    // All three fields have to be present: awardNum is required for the paints and the cars too,
    // although its size plays no part there.
    if (entry.awardType != AWARD_TYPE_GOODS || !entry.awardGid || !entry.awardNum) return;
    const int gid = *entry.awardGid;
    const int num = *entry.awardNum;
    if (num <= 0) {
        engine::Log("SetPrefabValue: a prize of " + std::to_string(num) + " is not granted");
        return;
    }
    if (gid == GID_COINS) {
        GameSettings::AddCountCoin(num);
        services::ToastWidget::Toast(Format(i18n::GetString(450), num));
    } else if (gid == GID_N2O) {
        GameSettings::AddCountN2O(num);
        services::ToastWidget::Toast(Format(i18n::GetString(454), num));
    } else if (gid == GID_ALL_PAINTS) {
        PaintInfoManager::UnlockAllImmediately(i18n::GetString(483));
    } else if (gid >= GID_FIRST_CAR && gid <= GID_LAST_CAR) {
        // An id in the range that the catalogue does not know is passed over without a message.
        if (CarInfo* car = CarInfoManager::GetCarInfoByGID(gid))
            car->UnlockCarImmediately(Format(i18n::GetString(461), car->CarName()));
    }
}

}  // namespace

// An absent field skips its test, and a match with none of the three is not free. A player whose
// archive id is 5 enters free where skillPoint is 5 or lower, whatever the cost fields say.
bool EntityAwardRank::isMatchFree() const {
    if (skillPoint && ArchiveInfoManager::GetCurrentArchivement().Id() >= *skillPoint) return true;
    if (costType && *costType == 0) return true;
    if (costValue && *costValue == 0) return true;
    return false;
}

int EntityAwardRank::GetEntityAwardRankResultNum() const {
    return awardList ? static_cast<int>(awardList->size()) : 0;
}

// Gives null for an absent list and for an index outside it. The index is compared while still
// signed, so -1 is caught before the cast.
std::shared_ptr<EntityAwardRankResult> EntityAwardRank::GetEntityAwardRankResult(int index) const {
    if (!awardList || index < 0 || index >= static_cast<int>(awardList->size())) return nullptr;
    return (*awardList)[static_cast<std::size_t>(index)];
}

// Moves the player's entry to the end and keeps the order of the others: [U, a, b] becomes [a, U,
// b] in the first pass and [a, b, U] in the second.
void EntityAwardRank::SortAwardList() {
    if (!awardList) return;
    auto& list = *awardList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i; j < list.size(); ++j) {
            if (IsUser(list[i])) std::swap(list[i], list[j]);
        }
    }
}

EntityAwardRank::MatchDate EntityAwardRank::DateOf(std::int64_t milliseconds) {
    // The server's dates are its own zone's, eight hours ahead of UTC, whatever the device's zone.
    constexpr std::int64_t MS_PER_MINUTE = 60000;
    std::int64_t minutes = milliseconds / MS_PER_MINUTE + 8 * 60;
    // Division truncates towards zero, so a negative remainder takes one minute off to round down:
    // -1 ms gives 480, then 479, which is 07:59 on 1 January 1970.
    if (milliseconds % MS_PER_MINUTE < 0) --minutes;
    std::int64_t days = minutes / 1440;
    std::int64_t inDay = minutes % 1440;
    // The same rounding down for days: -60 minutes becomes 1380 minutes of the day before, 23:00.
    if (inDay < 0) {
        inDay += 1440;
        --days;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian).
    const std::int64_t z = days + 719468;
    // The shifted count starts on 1 March of year 0, which puts a leap day at the end of its year.
    // An era is 400 years, or 146097 days; the term for negative z makes the division round down.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Day 0 as an example: doe is 135080, yoe 369, doy 306 and mp 10, giving 1 January. January
    // and February belong to the March-based year before, so the year is 369 + 1600 + 1 = 1970.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    MatchDate d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    d.hour = static_cast<int>(inDay / 60);
    d.minute = static_cast<int>(inDay % 60);
    return d;
}

// An absent begin reads as 0 ms, 08:00 on 1 January 1970, so a caller that shows the date has to
// check the field first, as ValidityText does.
EntityAwardRank::MatchDate EntityAwardRank::GetMatchBegin() const {
    return DateOf(begin.value_or(0));
}

EntityAwardRank::MatchDate EntityAwardRank::GetMatchEnd() const {
    return DateOf(end.value_or(0));
}

const TrackInfo* EntityAwardRank::GetTrackInfo() const {
    return trackId ? TrackInfoData::GetByGID(*trackId) : nullptr;
}

std::string EntityAwardRank::GetRoadName() const {
    const TrackInfo* track = GetTrackInfo();
    return track ? track->TrackName() : std::string();
}

std::string EntityAwardRank::GetRoadImageName() const {
    const TrackInfo* track = GetTrackInfo();
    return track ? track->TrackPic() : std::string();
}

// These names are part of the stored keys: after renaming one, the values saved under the old name
// are no longer found.
const char* EntityAwardRank::SlotName(InterfaceEnum slot) {
    switch (slot) {
        case writeAwardInfo:
            return "writeAwardInfo";
        case writeRecode:
            return "writeRecode";
        case writeCarGid:
            return "writeCarGid";
        case writeN20Count:
            return "writeN20Count";
        case writeCrashCount:
            return "writeCrashCount";
    }
    return "";
}

// Match 12 gives "12 writeRecode". The static and the member form must build the same key, since
// one writes what the other reads.
std::string EntityAwardRank::PrefabKey(std::optional<int> id, InterfaceEnum slot) {
    return Text(id) + " " + SlotName(slot);
}

std::string EntityAwardRank::PrefabKey(InterfaceEnum slot) const {
    return PrefabKey(matchId, slot);
}

// A stored 0 reads the same as nothing stored, so writing 0 clears the mark.
bool EntityAwardRank::GetPrefabValue(InterfaceEnum slot) const {
    const int v = engine::Prefs::GetInt(PrefabKey(slot), PREFAB_UNSET);
    return v != PREFAB_UNSET && v != 0;
}

void EntityAwardRank::SetPrefabValue(InterfaceEnum slot, int value) {
    // The prizes go with the first recorded claim only: a repeated answer, or a second call from anywhere, must
    // not pay them again.
    const bool grants = slot == writeAwardInfo && value != PREFAB_UNSET && value != 0 && !GetPrefabValue(slot);
    if (awardList) {
        for (const auto& entry : *awardList) {
            if (!IsUser(entry)) continue;
            engine::Log("awardList[i].awardType=" + Text(entry->awardType) + ",awardList[i].awardGid = " +
                        Text(entry->awardGid) + ", awardList[i].awardNum=" + Text(entry->awardNum));
            if (grants) Grant(*entry);
        }
    }
    // Stored last: the check for an earlier claim has to see the state from before this call, or a
    // first claim would find itself recorded and pay nothing.
    engine::Prefs::SetInt(PrefabKey(slot), value);
}

void EntityAwardRank::SetUserRecode(int id, float seconds) {
    engine::Prefs::SetFloat(PrefabKey(id, writeRecode), seconds);
}

// -1 stands for no stored run, which keeps it apart from a time of 0; the nitro and crash counts
// fall back to 0 instead.
float EntityAwardRank::GetUserRecode(int id) {
    return engine::Prefs::GetFloat(PrefabKey(id, writeRecode), -1.f);
}

void EntityAwardRank::SetUserCarGid(int id, int gid) {
    engine::Prefs::SetInt(PrefabKey(id, writeCarGid), gid);
}

int EntityAwardRank::GetUserCarGid(int id) {
    return engine::Prefs::GetInt(PrefabKey(id, writeCarGid), -1);
}

void EntityAwardRank::SetUserN2oCount(int id, int count) {
    engine::Prefs::SetInt(PrefabKey(id, writeN20Count), count);
}

int EntityAwardRank::GetUserN2oCount(int id) {
    return engine::Prefs::GetInt(PrefabKey(id, writeN20Count), 0);
}

void EntityAwardRank::SetUserCrashCount(int id, int count) {
    engine::Prefs::SetInt(PrefabKey(id, writeCrashCount), count);
}

int EntityAwardRank::GetUserCrashCount(int id) {
    return engine::Prefs::GetInt(PrefabKey(id, writeCrashCount), 0);
}

// The player's first entry decides and later ones are not looked at. Only an awardType of 0 means
// no prize; an absent type counts as one.
bool EntityAwardRank::isUserHasAward() const {
    if (!awardList) return false;
    for (const auto& entry : *awardList) {
        if (!IsUser(entry)) continue;
        return !(entry->awardType && *entry->awardType == 0);
    }
    return false;
}

// Reads entry 0, so the result depends on the order the list is in when this is called.
std::string EntityAwardRank::GetHightestAward() const {
    auto first = GetEntityAwardRankResult(0);
    return first && first->award ? *first->award : std::string();
}

// Afterwards the list is present even when nothing came, so it counts 0 entries instead of being
// absent. The order is taken over as it is; sorting is a separate call.
void EntityAwardRank::RefershAwardList(const Records<EntityAwardRankResult>& list) {
    awardList.emplace();
    if (!list) return;
    for (const auto& entry : *list) awardList->push_back(entry);
}

}  // namespace online
