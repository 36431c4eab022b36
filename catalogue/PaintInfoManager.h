// Queries on the paint table: a car's paints, lookups, a random pick, the start-up grant of every paint,
// and the owned paints for the online profile and the wealth score. Static; no state of its own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/PaintInfo.h"

class PaintInfoManager {
public:
    // Start-up, once per process from the profile load: every paint owned and stored, no event, no toast.
    static void Init();

    // The car's seven paints (the table's own array), or empty for a car without paints.
    static std::span<PaintInfo> GetPaintList(int carId);
    // The paint with that id, or null.
    static PaintInfo* GetPaintInfoById(int id);
    // The id of the paint with that GID; 0 when none does (the same answer as for paint 0).
    static int GetPaintIdByGid(int gid);
    // A paint of the car, drawn uniformly; null for a car without paints.
    static PaintInfo* GetRandomPaint(int carId);
    static PaintInfo* GetRandomPaint(std::span<PaintInfo> paintArray);

    // Shows `msg` once (when given), then owns every paint with no message of its own.
    static void UnlockAllImmediately(const std::optional<std::string>& msg);
    static bool IsAllPaintUnlocked();
    // For the online profile: {-1} when every paint is owned; else the GIDs of the owned paints at places 1..6
    // of every car (the free first paint is never listed), in table order; none when there are none.
    static std::optional<std::vector<int>> GetUnlockedPaints();
    // Worth of the owned paints: that of the all-paints row when every paint is owned, else the sum over the
    // owned paints at places 1..6.
    static int GetUnlockedPaintsWealth();
};
