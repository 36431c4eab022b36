/*
 * Builds the table of computer opponents from the compiled rows and turns an opponent's stored ids
 * into its driver, car and paint. Calls to datas() and Inner() both reach one shared lazy table,
 * which is given Build to fill it. The driver, car and paint are looked up again on each call, as
 * the record keeps only their ids.
 */
#include "catalogue/AIInfo.h"

#include <vector>

#include "catalogue/AIInfoData.h"
#include "catalogue/AIInfoDataRows.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ContentTable.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/RoleInfoData.h"

// Most arguments are neighbouring ints, so two swapped ones, such as aiCompensate and aiRotate,
// still compile and silently change the opponent.
AIInfo::AIInfo(int id, int gid, int levelId, int roleInfoId, int aiLevel, int carId, int carPaintId, int aiGroup,
               int aiCompensate, int aiRotate, int ain2oAmount, std::string aiRhythmType, int aiCrush, int aiBlock,
               int aiUnfollow, int maxSpeed, int accele)
    : ContentRecord(id, gid),
      mLevelId(levelId),
      mRoleInfoId(roleInfoId),
      mAILevel(aiLevel),
      mCarId(carId),
      mCarPaintId(carPaintId),
      mAIGroup(aiGroup),
      mAIRhythmType(std::move(aiRhythmType)),
      mAIRotate(aiRotate),
      mAICompensate(aiCompensate),
      mAIN2OAmount(ain2oAmount),
      mAIUnfollow(aiUnfollow),
      mAICrush(aiCrush),
      mAIBlock(aiBlock),
      mMaxSpeed(maxSpeed),
      mAccele(accele) {}

const ::RoleInfo* AIInfo::RoleInfo() const {
    return RoleInfoData::GetById(mRoleInfoId);
}

::CarInfo* AIInfo::CarInfo() const {
    return CarInfoManager::GetCarInfoById(mCarId);
}

::PaintInfo* AIInfo::PaintInfo() const {
    return PaintInfoManager::GetPaintInfoById(mCarPaintId);
}

namespace {
void Build(std::vector<AIInfo>& rows) {
    // Room for all 441 rows at once, so no record is moved while the table fills.
    rows.reserve(AIInfoData::_ID_MAX);
    for (const catalogue::AIInfoRow& r : catalogue::kAIInfoRows) {
        rows.emplace_back(r.id, r.gid, r.levelId, r.roleInfoId, r.aiLevel, r.carId, r.carPaintId, r.aiGroup,
                          r.aiCompensate, r.aiRotate, r.aiN2OAmount, r.aiRhythmType, r.aiCrush, r.aiBlock, r.aiUnfollow,
                          r.maxSpeed, r.accele);
    }
}

content::LazyTable<AIInfo>& Table() {
    // A function-local static is constructed at the first call, so users in other files don't
    // depend on static initialisation order.
    static content::LazyTable<AIInfo> table(&Build);
    return table;
}
}  // namespace

std::span<AIInfo> AIInfoData::datas() {
    return Table().Rows();
}

std::span<AIInfo> AIInfoData::Inner(int index) {
    if (index < 0 || index >= LEVEL_COUNT) return {};
    // Level 62 starts at 62 * 7 = 434 and ends at 440, the last row; this holds only while the
    // rows lie in id order.
    return datas().subspan(static_cast<std::size_t>(index * SLOT_COUNT), SLOT_COUNT);
}
