/*
 * Turns a level and the player's car into a race request. Each GetLevelConfig overload starts from
 * FromLevel, which fills in laps, track, direction and level, and then appends opponents from its
 * own source: the level table, a list of chosen opponents or a recording. The order in which they
 * are appended is the grid order. The recording overload checks its input as it goes and is the
 * one that can return null.
 */
#include "race/common/RaceConfig.h"

#include "catalogue/AIInfo.h"
#include "catalogue/AIInfoManager.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/RoleInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/Log.h"

std::shared_ptr<RaceConfig> RaceConfig::FromLevel(LevelInfo& level) {
    auto config = std::make_shared<RaceConfig>();
    config->circles = level.RoundAmount();
    config->roadName = level.TrackInfo().ModelName();
    config->direction = level.IsReverse() ? RaceConst::RoadDirection::Positive : RaceConst::RoadDirection::Reverse;
    config->info = &level;
    return config;
}

std::shared_ptr<RaceConfig> RaceConfig::GetLevelConfig(LevelInfo& level, const VehicleInfo& player) {
    auto config = FromLevel(level);
    if (level.Id() <= 63) {
        const auto opponents = AIInfoManager::GetAIInfosByLevelId(level.Id());
        // Walking backwards turns table rows A, B, C into the grid order C, B, A.
        for (auto it = opponents.rbegin(); it != opponents.rend(); ++it)
            config->AIs.push_back(std::make_shared<VehicleInfo>(*it, player));
    }
    return config;
}

std::shared_ptr<RaceConfig> RaceConfig::GetLevelConfig(LevelInfo& level, const VehicleInfo& player,
                                                       const std::vector<OnlineOpponent>& opponents) {
    auto config = FromLevel(level);
    for (const OnlineOpponent& o : opponents) {
        // An entry without info takes no grid slot, so the opponents after it move up by one.
        if (!o.info) continue;
        auto role = std::make_shared<RoleInfoMatch>();
        role->SetName(o.name);
        // The name is written into the info object the caller shares, so it stays there after this
        // call.
        o.info->SetRoleInfo(role);
        config->AIs.push_back(std::make_shared<VehicleInfo>(*o.info, player, o.info));
    }
    return config;
}

std::shared_ptr<RaceConfig> RaceConfig::GetLevelConfig(LevelInfo& level, const VehicleInfo& player, int aiCount,
                                                       const std::vector<int>& pbBrand, const std::vector<int>& pbPaint,
                                                       const std::vector<std::string>& pbName) {
    // A negative count becomes 0 before the cast, which would otherwise wrap to a huge number; -1
    // therefore gives a race without opponents. Entries beyond the count are ignored.
    const auto count = static_cast<std::size_t>(std::max(aiCount, 0));
    if (pbBrand.size() < count || pbPaint.size() < count || pbName.size() < count) {
        engine::Log("RaceConfig: the recording lists fewer cars than " + std::to_string(aiCount));
        return nullptr;
    }
    auto config = FromLevel(level);
    for (std::size_t i = 0; i < count; ++i) {
        // One unknown car or paint rejects the whole recording; the opponents built so far are
        // dropped with the config.
        if (!CarInfoManager::GetCarInfoByGID(pbBrand[i])) {
            engine::Log("RaceConfig: the recording names an unknown car " + std::to_string(pbBrand[i]));
            return nullptr;
        }
        if (!PaintInfoManager::GetPaintInfoById(pbPaint[i])) {
            engine::Log("RaceConfig: the recording names an unknown paint " + std::to_string(pbPaint[i]));
            return nullptr;
        }
        const int carId = CarInfoManager::GetCarIdByGID(pbBrand[i]);
        const int n = static_cast<int>(i);
        // The index is added to both first ids, so each recorded car gets its own pair. The
        // recording holds car GIDs, while this constructor is given the car id looked up from the
        // GID.
        auto ai = std::make_shared<AIInfoMatch>(AIInfoMatch::FIRST_ID + n, AIInfoMatch::FIRST_GID + n, 0,
                                                AIInfoMatch::MATCH_AI_LEVEL, carId, pbPaint[i], 0, -1, 3, 0, "Lead", 0,
                                                0, 0, 0, 0);
        auto role = std::make_shared<RoleInfoMatch>();
        role->SetName(pbName[i]);
        ai->SetRoleInfo(role);
        config->AIs.push_back(std::make_shared<VehicleInfo>(*ai, player, ai));
    }
    return config;
}
