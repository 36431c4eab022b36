/*
 * Keeps the garage's current car and answers which cars may be browsed, which one fits a prize
 * race and which are owned. Init fills the class lists that the selection methods read. Stepping
 * with ChangeCar ends in ChangeCarById, which updates the shared State and saves the id in
 * GameSettings. The browsing range comes from the selected level or, when
 * SceneConstant::isAwardRank is set, from the current match; both paths end in
 * BrowseRangeForLimit. Class limits rely on the car table keeping each class in one unbroken run
 * of ids.
 */
#include "catalogue/CarInfoManager.h"

#include <utility>

#include "catalogue/CarInfoData.h"
#include "catalogue/ClassInfoData.h"
#include "catalogue/ContentMath.h"
#include "catalogue/ContentTable.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LimitInfo.h"
#include "catalogue/LimitInfoData.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/UpgradeInfoData.h"
#include "catalogue/WealthManager.h"
#include "engine/core/Log.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"

namespace {

struct State {
    // Holds plain pointers into the rows of CarInfoData, so those rows must not move or be rebuilt
    // while the lists are in use.
    std::vector<std::vector<CarInfo*>> mListInfo;
    int mCurrentCarIndex = 0;
    int mCurrentCarId = 0;
    int mCurrentClassIndex = 0;
    int mCarMinIndex = 0;
    int mCarMaxIndex = 0;
};

content::LazyState<State>& Manager() {
    static content::LazyState<State> state;
    return state;
}

// Cars every player owns from the first launch.
constexpr int OWNED_FROM_START[] = {0, 2, 4, 7, 10, 11, 12, 14, 15};

constexpr int LAST_CAR = CarInfoData::_ID_MAX - 1;

struct Range {
    int min = 0;
    int max = LAST_CAR;
};

Range LevelRange() {
    const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    if (level == nullptr) return {0, LAST_CAR};
    const auto [min, max] = CarInfoManager::BrowseRangeForLimit(level->LimitType().Id(), level->LimitId());
    return {min, max};
}

Range MatchRange() {
    const auto& match = services::AwardRankManager::CurrentEntity;
    // No current match, or a limit missing either half, limits nothing.
    if (!match || !match->carLimitType || !match->carLimitValue) return {0, LAST_CAR};
    const int kind = match->GetLimitTypeId();
    int value = match->GetLimitClassId();
    // For the car kinds the match names a car by GID, while BrowseRangeForLimit expects an id. GID
    // 30011 becomes id 7; an unknown GID becomes -1, which allows the whole range.
    if (kind == LimitInfoData::LMT_CAR || kind == LimitInfoData::LMT_CAR_ONLY) {
        const CarInfo* car = CarInfoManager::GetCarInfoByGID(*match->carLimitValue);
        value = car ? car->Id() : -1;
    }
    const auto [min, max] = CarInfoManager::BrowseRangeForLimit(kind, value);
    return {min, max};
}

Range BrowseRange() {
    return SceneConstant::isAwardRank ? MatchRange() : LevelRange();
}

const std::vector<CarInfo*>& NoCars() {
    // Static because callers receive a reference, which has to outlive the call.
    static const std::vector<CarInfo*> none;
    return none;
}

}  // namespace

void CarInfoManager::Init() {
    State& s = Manager().Get();
    // Rebuilt rather than appended, so a second start-up cannot double the lists.
    s.mListInfo.clear();
    // Runs from the highest class id down, which puts class C (id 3) at position 0 and class S (id
    // 0) at position 3. GetCurrentCarClassListInfo depends on this order when it converts an id to
    // a position.
    for (int classId = ClassInfoData::CLASS_C; classId >= ClassInfoData::CLASS_S; --classId) {
        std::vector<CarInfo*> list;
        for (CarInfo& car : CarInfoData::datas()) {
            if (car.ClassTypeId() == classId) list.push_back(&car);
        }
        s.mListInfo.push_back(std::move(list));
    }
    // Runs at every start-up, and repeating it does no harm: a car already owned is marked and
    // saved as owned again. No message is passed, so nothing is toasted.
    for (int id : OWNED_FROM_START) {
        if (CarInfo* car = GetCarInfoById(id)) car->UnlockCarImmediately(std::nullopt);
    }
    s.mCurrentCarId = content::IndexOr(GameSettings::IndexCarItem(), CarInfoData::_ID_MAX, 0);
}

const std::vector<std::vector<CarInfo*>>& CarInfoManager::GetCarList() {
    return Manager().Get().mListInfo;
}

const std::vector<CarInfo*>& CarInfoManager::GetCurrentCarClassListInfo(int classTypeId) {
    const auto& lists = Manager().Get().mListInfo;
    // Class id 3 gives position 0 and id 0 gives position 3; id 4 gives -1 and falls through to
    // the empty list.
    const int position = ClassInfoData::CLASS_C - classTypeId;
    if (position < 0 || static_cast<std::size_t>(position) >= lists.size()) return NoCars();
    return lists[static_cast<std::size_t>(position)];
}

int CarInfoManager::CurrentCarId() {
    return Manager().Get().mCurrentCarId;
}

int CarInfoManager::CurrentCarIndex() {
    return Manager().Get().mCurrentCarIndex;
}

int CarInfoManager::CurrentCarClassIndex() {
    return Manager().Get().mCurrentClassIndex;
}

CarInfo* CarInfoManager::GetCurrentCarInfo() {
    return GetCarInfoById(content::IndexOr(Manager().Get().mCurrentCarId, CarInfoData::_ID_MAX, 0));
}

void CarInfoManager::ChangeCar(int move) {
    State& s = Manager().Get();
    int id = s.mCurrentCarId + move;
    // With class A as the only allowed class the range is 6..10: stepping on from car 10 gives 11
    // and wraps to 6, stepping back from 6 gives 5 and wraps to 10. A current car outside the
    // range is also brought into it, and a range of one car always lands on that car.
    if (id < CarMinIndex()) id = CarMaxIndex();
    if (CarMaxIndex() < id) id = CarMinIndex();
    ChangeCarById(id);
}

void CarInfoManager::ChangeCarById(int id) {
    CarInfo* car = GetCarInfoById(id);
    // Tested before anything is written, so a failed lookup leaves both the selection and the
    // saved setting as they were.
    if (car == nullptr) {
        engine::Log("ChangeCarById : no car " + std::to_string(id));
        return;
    }
    State& s = Manager().Get();
    s.mCurrentCarId = id;
    s.mCurrentClassIndex = car->ClassTypeId();
    const auto& list = GetCurrentCarClassListInfo(car->ClassTypeId());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->Id() == id) {
            s.mCurrentCarIndex = static_cast<int>(i);
            break;
        }
    }
    GameSettings::SetIndexCarItem(id);
}

void CarInfoManager::ChangeCarByClassId(int classTypeId) {
    State& s = Manager().Get();
    // Rejects an empty list as well as a bad position, because front() below needs at least one
    // car. Before Init there are no lists, so every call returns here.
    if (classTypeId < 0 || static_cast<std::size_t>(classTypeId) >= s.mListInfo.size() ||
        s.mListInfo[static_cast<std::size_t>(classTypeId)].empty()) {
        return;
    }
    s.mCurrentCarIndex = 0;
    s.mCurrentClassIndex = classTypeId;
    s.mCurrentCarId = s.mListInfo[static_cast<std::size_t>(classTypeId)].front()->Id();
    GameSettings::SetIndexCarItem(s.mCurrentCarId);
}

// The class kinds work because ids rise from the weakest class to the strongest: kind 4 with class
// B (id 2) gives 0..5, and kind 6 with the same class gives 3..5. An unknown class needs no test
// here, since the two class lookups fall back to 0 and 15.
std::pair<int, int> CarInfoManager::BrowseRangeForLimit(int limitKind, int limitValue) {
    const bool carKnown = limitValue >= 0 && limitValue < CarInfoData::_ID_MAX;
    switch (limitKind) {
        case LimitInfoData::LMT_CAR:
            return {0, carKnown ? limitValue : LAST_CAR};
        case LimitInfoData::LMT_LVL:
            return {0, LastCarOfClass(limitValue)};
        case LimitInfoData::LMT_CAR_ONLY:
            if (carKnown) return {limitValue, limitValue};
            return {0, LAST_CAR};
        case LimitInfoData::LMT_LVL_ONLY:
            return {FirstCarOfClass(limitValue), LastCarOfClass(limitValue)};
        default:
            return {0, LAST_CAR};
    }
}

int CarInfoManager::CarMinIndex() {
    const int min = BrowseRange().min;
    Manager().Get().mCarMinIndex = min;
    return min;
}

int CarInfoManager::CarMaxIndex() {
    const int max = BrowseRange().max;
    Manager().Get().mCarMaxIndex = max;
    return max;
}

// Answers a car id. A class kind picks the highest id of that class, so class B gives car 5. The
// two RMD kinds choose a car here although BrowseRangeForLimit does not narrow browsing for them.
int CarInfoManager::AwardRankFitCarIndex() {
    if (!SceneConstant::isAwardRank) return 0;
    const auto& match = services::AwardRankManager::CurrentEntity;
    // A prize race with no match in hand is treated as one without a limit.
    if (!match) return LAST_CAR;
    switch (match->GetLimitTypeId()) {
        case LimitInfoData::LMT_FREE:
            return LAST_CAR;
        case LimitInfoData::LMT_RMD_CAR:
        case LimitInfoData::LMT_CAR:
        case LimitInfoData::LMT_CAR_ONLY:
            return match->carLimitValue ? GetCarIdByGID(*match->carLimitValue) : 0;
        case LimitInfoData::LMT_RMD_LVL:
        case LimitInfoData::LMT_LVL:
        case LimitInfoData::LMT_LVL_ONLY:
            return LastCarOfClass(match->GetLimitClassId());
        default:
            return 0;
    }
}

CarInfo* CarInfoManager::GetCarInfoById(int carId) {
    return content::ById(CarInfoData::datas(), carId);
}

CarInfo* CarInfoManager::GetCarInfoByGID(int gid) {
    return content::ByGID(CarInfoData::datas(), gid);
}

// The fallback 0 is also the id of a real car, so a caller that must notice an unknown GID should
// use GetCarInfoByGID and test for null, as MatchRange does.
int CarInfoManager::GetCarIdByGID(int gid) {
    const CarInfo* car = GetCarInfoByGID(gid);
    return car ? car->Id() : 0;
}

int CarInfoManager::GetCarMaxSpeed(int carid, int level) {
    for (const UpgradeInfo& row : UpgradeInfoData::datas()) {
        if (row.CarId() == carid && row.Level() == level) return row.MaxSpeed();
    }
    return 0;
}

int CarInfoManager::GetCarAccele(int carid, int level) {
    for (const UpgradeInfo& row : UpgradeInfoData::datas()) {
        if (row.CarId() == carid && row.Level() == level) return row.Accele();
    }
    return 0;
}

std::optional<std::vector<int>> CarInfoManager::GetUnlockCars() {
    std::vector<int> gids;
    for (CarInfo& car : CarInfoData::datas()) {
        if (car.Id() != 0 && !car.IsLocked()) gids.push_back(car.GID());
    }
    // After Init the list is not empty, because eight of the cars granted there have an id other
    // than 0.
    if (gids.empty()) return std::nullopt;
    return gids;
}

int CarInfoManager::GetUnlockCarsWealth() {
    int wealth = 0;
    for (CarInfo& car : CarInfoData::datas()) {
        if (car.Id() == 0 || car.IsLocked()) continue;
        const ShopInfo* row = car.BuyShopInfo();
        // The sum stops at the limit of int instead of overflowing. Reading the row through
        // BuyShopInfo also rewrites the texts of that car's request.
        if (row) wealth = content::SaturatingAdd(wealth, WealthManager::GetGoodWealthByGoodID(row->Id()));
    }
    return wealth;
}

int CarInfoManager::FirstCarOfClass(int classId) {
    for (const CarInfo& car : CarInfoData::datas()) {
        if (car.ClassTypeId() == classId) return car.Id();
    }
    return 0;
}

int CarInfoManager::LastCarOfClass(int classId) {
    // -1 marks that no car matched, which 0 could not do because it is a valid id. The loop runs
    // to the end so that the last match wins, whereas FirstCarOfClass stops at the first.
    int last = -1;
    for (const CarInfo& car : CarInfoData::datas()) {
        if (car.ClassTypeId() == classId) last = car.Id();
    }
    return last < 0 ? LAST_CAR : last;
}
