// A place on the track in race direction: the distances to the two walls, the distance into the section, and the
// road's forward and right directions there. Shared and overwritten in place: the tracker keeps one per car and the
// drivers hold a reference to that same record.
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

class ZorSection;
class ZorRaceWayAwareness;

class ZorSectionPositionInfo {
public:
    float left = 0.f;      // metres to the left wall, in race direction
    float right = 0.f;     // metres to the right wall
    float distance = 0.f;  // metres into the section from its race-direction beginning (<0 before, >length past)
    // Filled only by the distance-to-place lookups: the point half-way between the walls at that distance.
    engine::Vector3 position;
    engine::Vector3 directionForward;  // unit, race direction
    engine::Vector3 directionRight;    // unit

    // Diagnostics hook; prints nothing.
    void Dump(const ZorSection*, const ZorRaceWayAwareness*) const {}
};

// Pose of one grid slot.
struct ZorSpawnPointInfo {
    ZorSpawnPointInfo() = default;
    ZorSpawnPointInfo(const engine::Vector3& position, const engine::Quaternion& rotation)
        : rotation(rotation), position(position) {}
    engine::Quaternion rotation;
    engine::Vector3 position;
};
