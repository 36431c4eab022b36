// A race request: laps, the track scene, the direction and the opponents in grid order, with the level being raced.
// Built by the screens that start a race; the race controller keeps it across the scene load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "race/common/RaceConst.h"
#include "race/common/VehicleInfo.h"

class AIInfoMatch;
class LevelInfo;

class RaceConfig {
public:
    // One opponent the server chose for a prize race, with the name to show.
    struct OnlineOpponent {
        std::shared_ptr<AIInfoMatch> info;
        std::string name;
    };

    // A career level or exam: the level's opponents last table row first (the last row takes grid slot 0). A level
    // with an id above 63, or without opponents, races the player alone.
    static std::shared_ptr<RaceConfig> GetLevelConfig(LevelInfo& level, const VehicleInfo& player);
    // A prize race against the server's opponents, in the server's order.
    static std::shared_ptr<RaceConfig> GetLevelConfig(LevelInfo& level, const VehicleInfo& player,
                                                      const std::vector<OnlineOpponent>& opponents);
    // A ghost game from a recording's head: car GIDs, paint ids and driver names of the `aiCount` recorded cars.
    // Null (and a log line) when a list is shorter than aiCount or a car GID or paint id is unknown: such a
    // recording (it comes from other players) would replay with cars the game cannot build.
    static std::shared_ptr<RaceConfig> GetLevelConfig(LevelInfo& level, const VehicleInfo& player, int aiCount,
                                                      const std::vector<int>& pbBrand, const std::vector<int>& pbPaint,
                                                      const std::vector<std::string>& pbName);

    int GetAICount() const { return static_cast<int>(AIs.size()); }
    bool IsRacingReverse() const { return direction == RaceConst::RoadDirection::Reverse; }

    int circles = 1;
    std::string roadName;  // the track scene to load
    // A level whose reverse flag is SET is raced Positive; clear means Reverse.
    RaceConst::RoadDirection direction = RaceConst::RoadDirection::Positive;
    std::vector<std::shared_ptr<VehicleInfo>> AIs;
    // A table row, or the caller's match level, which lives longer than the race.
    LevelInfo* info = nullptr;

private:
    static std::shared_ptr<RaceConfig> FromLevel(LevelInfo& level);
};
