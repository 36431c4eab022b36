/*
 * Connects the catalogue to the profile's service registry and starts the catalogue's managers.
 * Register hands over two objects: the start-up steps and the lookups that turn global ids into
 * table row ids. StartManagers later runs the managers in a fixed order.
 */
#include "catalogue/CatalogueStartup.h"

#include <memory>

#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/ClassInfoData.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LimitInfoData.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/ShopInfoManager.h"
#include "catalogue/WealthManager.h"
#include "profile/services/OnlineServices.h"

namespace {
class CarLimitLookups : public services::EntityAwardRank::Lookups {
public:
    // An unknown global id gives nullopt rather than a number, because 0 is a valid row id.
    std::optional<int> LimitIdByGid(int gid) const override {
        if (const LimitInfo* row = LimitInfoData::GetByGID(gid)) return row->Id();
        return std::nullopt;
    }
    std::optional<int> ClassIdByGid(int gid) const override {
        // For example 33003 gives 2, the row of class B, while 33009 is in no row and gives
        // nullopt.
        if (const ClassInfo* row = ClassInfoData::GetByGID(gid)) return row->Id();
        return std::nullopt;
    }
};
}  // namespace

void CatalogueStartup::Register() {
    services::Registered<services::CatalogueServices>::Register(std::make_unique<CatalogueStartup>());
    services::Registered<services::EntityAwardRank::Lookups>::Register(std::make_unique<CarLimitLookups>());
}

void CatalogueStartup::StartManagers() {
    ShopInfoManager::PrepareShopInfoDictionary();
    LevelInfoManager::Init();
    CarInfoManager::Init();
    PaintInfoManager::Init();
    ArchiveInfoManager::Init();
    // Runs last, after the start-up grants of the car and paint managers, so the score is taken on
    // the state they leave.
    WealthManager::UpdateWealth();
}

int CatalogueStartup::ExamLevelCount() const {
    return static_cast<int>(LevelInfoManager::GetExamChapter().LevelInfos().size());
}
