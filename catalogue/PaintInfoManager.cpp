/*
 * Answers questions about the shared paint table by walking it, one inner array per car. Single
 * lookups return pointers into that table, so callers work on the real records. The summary
 * queries first ask whether nothing is locked any more and otherwise go through the owned flags,
 * leaving out each car's first paint.
 */
#include "catalogue/PaintInfoManager.h"

#include <random>

#include "catalogue/ContentMath.h"
#include "catalogue/ContentTable.h"
#include "catalogue/PaintInfoData.h"
#include "catalogue/ShopInfoData.h"
#include "catalogue/StoreUI.h"
#include "catalogue/WealthManager.h"

void PaintInfoManager::Init() {
    // MarkOwned is used because UnlockPaintImmediately would also run the first-view check and
    // fire pending callbacks.
    for (PaintInfo& paint : PaintInfoData::datas()) paint.MarkOwned();
}

// Compares car ids instead of indexing by carId, since the arrays are not in car order: car 7 is
// found at index 10.
std::span<PaintInfo> PaintInfoManager::GetPaintList(int carId) {
    for (int j = 0; j < PaintInfoData::INNER_COUNT; ++j) {
        std::span<PaintInfo> inner = PaintInfoData::Inner(j);
        if (!inner.empty() && inner.front().CarId() == carId) return inner;
    }
    return {};
}

PaintInfo* PaintInfoManager::GetPaintInfoById(int id) {
    return content::ById(PaintInfoData::datas(), id);
}

int PaintInfoManager::GetPaintIdByGid(int gid) {
    const PaintInfo* paint = content::ByGID(PaintInfoData::datas(), gid);
    return paint ? paint->Id() : 0;
}

PaintInfo* PaintInfoManager::GetRandomPaint(int carId) {
    return GetRandomPaint(GetPaintList(carId));
}

PaintInfo* PaintInfoManager::GetRandomPaint(std::span<PaintInfo> paintArray) {
    // Without this check size() - 1 would wrap to the largest size_t and the pick would land
    // outside the span.
    if (paintArray.empty()) return nullptr;
    // Seeded once and shared by later calls; std::mt19937 has no locking, so calls must not
    // overlap across threads.
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, paintArray.size() - 1);
    return &paintArray[pick(generator)];
}

void PaintInfoManager::UnlockAllImmediately(const std::optional<std::string>& msg) {
    if (msg) content::Toast(*msg);
    // Passes no message, so `msg` is not repeated for each paint. A purchase pending on a paint
    // completes here, as its callback is fired.
    for (PaintInfo& paint : PaintInfoData::datas()) paint.UnlockPaintImmediately(std::nullopt);
}

bool PaintInfoManager::IsAllPaintUnlocked() {
    for (PaintInfo& paint : PaintInfoData::datas()) {
        // Goes through IsLocked, so an unowned paint with currency 0 does not count against the
        // result. Each unowned paint visited also gets its goods made.
        if (paint.IsLocked()) return false;
    }
    return true;
}

std::optional<std::vector<int>> PaintInfoManager::GetUnlockedPaints() {
    if (IsAllPaintUnlocked()) return std::vector<int>{-1};
    std::vector<int> gids;
    for (int j = 0; j < PaintInfoData::INNER_COUNT; ++j) {
        std::span<PaintInfo> inner = PaintInfoData::Inner(j);
        // Starts at 1 to skip the free first paint. Only the raw flag is read here, so no goods
        // are made.
        for (std::size_t p = 1; p < inner.size(); ++p) {
            if (!inner[p].IsLockedFlag()) gids.push_back(inner[p].GID());
        }
    }
    if (gids.empty()) return std::nullopt;
    return gids;
}

int PaintInfoManager::GetUnlockedPaintsWealth() {
    if (IsAllPaintUnlocked()) return WealthManager::GetGoodWealthByGoodID(ShopInfoData::GOOD_PNT_ALL);
    int wealth = 0;
    for (int j = 0; j < PaintInfoData::INNER_COUNT; ++j) {
        std::span<PaintInfo> inner = PaintInfoData::Inner(j);
        for (std::size_t p = 1; p < inner.size(); ++p) {
            if (!inner[p].IsLockedFlag()) {
                // Plain addition could overflow int, which is undefined. With places 1 and 2 of
                // one car owned, the sum is the worth of GOOD_PNT_1 plus that of GOOD_PNT_2.
                wealth = content::SaturatingAdd(wealth, WealthManager::GetGoodWealthByGoodID(inner[p].GoodID()));
            }
        }
    }
    return wealth;
}
