/*
 * Holds the track's ring and start line and turns lap distances into sections and places. At build
 * time Editor_InitializeFromInspector measures the sections first, then aligns the start line and
 * grid slots to the start section. Initialize later fixes the race direction and measures
 * startPointDistance, the offset that both FindSection overloads add to get from a lap distance to
 * a ring distance. Lookups made before Initialize therefore count from the beginning of the start
 * section, not from the line.
 */
#include "race/track/ZorRaceWay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "race/common/RaceUtils.h"
#include "race/track/ZorSection.h"
#include "race/track/ZorSectionManager.h"

using engine::Vector3;

ZorRaceWay* ZorRaceWay::instance = nullptr;

void ZorRaceWay::Awake() {
    instance = this;
}

void ZorRaceWay::OnDestroy() {
    // Another track root may already have taken over the pointer; only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

void ZorRaceWay::Initialize(bool isReverse) {
    if (initialized) {
        engine::Log("ZorRaceWay: Initialize runs once per track scene; ignored");
        return;
    }
    // Set before the checks below, so a call that finds no sections still uses up the one allowed
    // run.
    initialized = true;
    racingReverse = isReverse ? -1 : 1;
    if (!sectionMgr || !sectionMgr->StartSection()) {
        engine::Log("ZorRaceWay: no sections to initialise");
        return;
    }
    // Has to come before the start line is measured, because StartPoint() picks its end of the
    // section by the manager's direction.
    sectionMgr->Initalize(isReverse);
    if (!startPoint) return;
    // The line must face the way the cars drive: the lap counter takes a change from negative to
    // non-negative z as a forward crossing.
    if (isReverse) startPoint->Rotate(Vector3::up(), 180.f, engine::Space::Self);
    const Vector3 local = sectionMgr->StartSection()->StartPoint()->InverseTransformPoint(startPoint->position());
    startPointDistance = std::fabs(local.z);
}

ZorSpawnPointInfo ZorRaceWay::GetSpawnPosition(int index) const {
    // The direction comes from Initialize; until then the normal slots are given.
    const std::vector<engine::Transform*>& slots = racingReverse == 1 ? spawnPointsNormal : spanwPointsReverse;
    if (slots.empty()) {
        engine::Log("ZorRaceWay: the track has no grid slots");
        return {};
    }
    if (index < 0 || index >= static_cast<int>(slots.size())) {
        engine::Log("ZorRaceWay: no grid slot " + std::to_string(index));
        index = std::clamp(index, 0, static_cast<int>(slots.size()) - 1);
    }
    return {slots[index]->position(), slots[index]->rotation()};
}

float ZorRaceWay::RoadWidth() const {
    // The start section's width stands for the whole track.
    return sectionMgr && sectionMgr->StartSection() ? sectionMgr->StartSection()->width : 0.f;
}

float ZorRaceWay::RoadLength() const {
    return sectionMgr ? sectionMgr->roadLength : 0.f;
}

ZorSection* ZorRaceWay::FindSection(float distance) const {
    if (!sectionMgr) return nullptr;
    float d = startPointDistance + distance;
    // One subtraction is enough for lap distances below the road length: with 1000 m of road and
    // the line at 30 m, 980 becomes 1010 and then 10. Negative distances are not wrapped, so
    // callers looking behind the line add the road length themselves.
    if (d >= sectionMgr->roadLength) d -= sectionMgr->roadLength;
    return FindSectionImp(d);
}

bool ZorRaceWay::FindSection(float distance, ZorSectionPositionInfo& info) const {
    if (!sectionMgr) return false;
    float d = startPointDistance + distance;
    if (d >= sectionMgr->roadLength) d -= sectionMgr->roadLength;
    ZorSection* s = FindSectionImp(d);
    if (!s) return false;
    // The section expects metres from its own beginning, so its ring distance is taken off first.
    return s->GetSectionPositionInfo(d - s->distance, info);
}

ZorSection* ZorRaceWay::FindSectionImp(float ringDistance) const {
    ZorSection* start = sectionMgr ? sectionMgr->StartSection() : nullptr;
    if (!start) return nullptr;
    ZorSection* s = start;
    do {
        // The end is exclusive, so a distance on a joint belongs to the section that begins there.
        // The walk follows Next(), which matches distances stored in race direction, and stops at
        // an open end or back at the start.
        if (s->distance <= ringDistance && ringDistance < s->distance + s->length) return s;
        s = s->Next();
    } while (s && s != start);
    return nullptr;
}

bool ZorRaceWay::Editor_InitializeFromInspector() {
    sectionMgr = nullptr;
    for (engine::Transform* child : transform().Children()) {
        if (auto* mgr = child->gameObject()->GetComponent<ZorSectionManager>()) {
            sectionMgr = mgr;
            break;
        }
    }
    if (!sectionMgr) {
        engine::Log("ZorRaceWay: no section manager below the track root");
        return false;
    }
    // Everything below reads the start section, so the sections must be measured first.
    if (!sectionMgr->Editor_InitializeFromInspector()) return false;
    Editor_SetupStartPoint();
    Editor_SetupSpawnPoints();
    ZorSection* start = sectionMgr->StartSection();
    // The margin is the point's distance from the section's origin plus the origin's distance to
    // the right wall: 1 m and 0.5 m give 1.5 m. Without the point the old margin stays and the
    // measuring can still succeed.
    if (roadSidePoint)
        roadSideWidth = Vector3::Distance(start->StartPoint()->position(), roadSidePoint->position()) + start->right;
    else
        engine::Log("ZorRaceWay: no road-side point; the road-side margin stays " + std::to_string(roadSideWidth));
    return startPoint != nullptr;
}

void ZorRaceWay::Editor_SetupStartPoint() {
    startPoint = transform().Find("StartPoint");
    if (!startPoint) {
        engine::Log("ZorRaceWay: no StartPoint below the track root");
        return;
    }
    // With the section's rotation, z in the line's frame measures metres before or past the line
    // along the road.
    startPoint->SetRotation(sectionMgr->StartSection()->StartPoint()->rotation());
}

void ZorRaceWay::Editor_SetupSpawnPoints() {
    // Cleared first, so a missing parent object leaves an empty list rather than slots from an
    // earlier run.
    spawnPointsNormal.clear();
    spanwPointsReverse.clear();
    engine::Transform* normal = transform().Find("SpawnPoints/Normal");
    engine::Transform* reverse = transform().Find("SpawnPoints/Reverse");
    engine::Transform* start = sectionMgr->StartSection()->StartPoint();
    if (normal) spawnPointsNormal = RaceUtils::GetChildTransforms(*normal->gameObject());
    if (reverse) spanwPointsReverse = RaceUtils::GetChildTransforms(*reverse->gameObject());
    for (engine::Transform* t : spawnPointsNormal) t->SetRotation(start->rotation());
    const engine::Quaternion back = engine::Quaternion::LookRotation(-start->forward());
    for (engine::Transform* t : spanwPointsReverse) t->SetRotation(back);
    if (spawnPointsNormal.size() > SPAWNPOINTS_COUNT_MAX || spanwPointsReverse.size() > SPAWNPOINTS_COUNT_MAX)
        engine::Log("ZorRaceWay: more grid slots than racers; the extra ones stay unused");
}
