// The track root of a track scene: the ring of sections, the start line, the grid slots of both directions and the
// road-side margin. Turns lap distances into places on the road. One per track scene, reachable as
// ZorRaceWay::instance from the moment its object is built until the scene goes.
//
// Lifecycle: built and measured by the track builder (Editor_InitializeFromInspector); Initialize(isReverse) once
// per track scene, before any car exists (a restart does not call it again: it would turn the start line twice).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "race/track/StillFrame.h"
#include "race/track/ZorSectionPositionInfo.h"

class ZorSection;
class ZorSectionManager;

class ZorRaceWay : public engine::Component {
public:
    static constexpr int SPAWNPOINTS_COUNT_MAX = 8;

    // The track root of the loaded scene; null when there is none.
    static ZorRaceWay* instance;

    void Awake() override;
    void OnDestroy() override;

    // Prepares the ring for one race in the given direction.
    void Initialize(bool isReverse);

    // Grid slot `index` of the race's direction. An index outside the slots is a caller's fault: it is logged and
    // the nearest slot is given (the default pose when the track has none).
    ZorSpawnPointInfo GetSpawnPosition(int index) const;
    float RoadWidth() const;
    float RoadLength() const;
    float StartPointOffset() const { return startPointDistance; }

    // Lap distance (metres from the start line, 0 up to the road length) to its section; null when none holds it.
    ZorSection* FindSection(float distance) const;
    // The same, filling `info` with the place (its `position` on the road's middle); false when none holds it.
    bool FindSection(float distance, ZorSectionPositionInfo& info) const;
    // Ring distance (from the beginning of the start section) to its section; null when none holds it.
    ZorSection* FindSectionImp(float ringDistance) const;
    // A world position in the start line's frame (startPoint->InverseTransformPoint), asked by every car's lap
    // counter on each step it spends in the start section. Needs a start line.
    engine::Vector3 StartPointLocal(const engine::Vector3& world) {
        return startFrame.InverseTransformPoint(*startPoint, world);
    }

    // Build time: measures the ring, sets up the start line and the grid slots and the road-side margin from the
    // children "Sections" (or the first child carrying a ZorSectionManager), "StartPoint", "SpawnPoints/Normal",
    // "SpawnPoints/Reverse" and `roadSidePoint`. False (and a log line) when a part is missing.
    bool Editor_InitializeFromInspector();

    bool debugShowSpawnPoints = true;
    engine::Transform* startPoint = nullptr;     // forward points across the line in race direction
    engine::Transform* roadSidePoint = nullptr;  // used only when measuring roadSideWidth
    std::vector<engine::Transform*> spawnPointsNormal;
    std::vector<engine::Transform*> spanwPointsReverse;
    ZorSectionManager* sectionMgr = nullptr;
    float roadSideWidth = 0.f;       // metres kept free along each wall
    int racingReverse = 1;           // +1 normal race, -1 reverse race
    float startPointDistance = 0.f;  // metres from the race-direction beginning of the start section to the line

private:
    void Editor_SetupStartPoint();
    void Editor_SetupSpawnPoints();
    bool initialized = false;
    StillFrame startFrame;
};

// A track root kind with no behaviour of its own.
class ZorRaceWayLoop : public ZorRaceWay {};
