// One section of a track's closed ring: a straight (ZorSectionLine) or an arc (ZorSectionTurn). It turns a world
// position into a place on the road and a distance into the section into a point on the road's centre line, in the
// race's direction. The section's own object sits at its scene-order beginning, near the right wall (so that the
// car reset, which steps half a road width left of it, lands mid-road), facing along the road toward `next`.
//
// Lifecycle: the track builder links and measures the ring once (Editor_IntializeFromInspector); each race then
// calls Initialize through ZorSectionManager::Initalize and only reads the stored values.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "race/track/StillFrame.h"
#include "race/track/ZorSectionPositionInfo.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ZorSectionManager;

class ZorSection : public engine::Component {
public:
    // Race-time set-up: straights have no drift angle.
    virtual void Initialize();
    // Measures the section against the built walls (build time only).
    virtual void Editor_SetupIntializationData() = 0;
    // World position to place; `position` of the info is not touched. Always true.
    virtual bool GetSectionPositionInfo(const engine::Vector3& position, ZorSectionPositionInfo& info) = 0;
    // Distance into the section (race direction) to place, with `position` on the road's lateral middle. Always true.
    virtual bool GetSectionPositionInfo(float distance, ZorSectionPositionInfo& info) = 0;

    // Stores the ring links and measures (build time).
    void Editor_IntializeFromInspector(ZorSectionManager* parentManager, ZorSection* prevSection,
                                       ZorSection* nextSection);

    // Neighbours and ends in race direction.
    ZorSection* Next() const;
    ZorSection* Prev() const;
    // Where the section begins / ends in race direction: the own object, or the next section's object.
    engine::Transform* StartPoint();
    engine::Transform* EndPoint();
    bool IsReverse() const;

    engine::Transform* CachedTransform();
    engine::GameObject* CachedGameObject();

    bool debugShowSectionEdge = true;
    // Ring links in scene order; the sections live and die with their track scene.
    ZorSectionManager* parent = nullptr;
    ZorSection* prev = nullptr;
    ZorSection* next = nullptr;
    float length = 0.f;    // metres along the road
    float width = 0.f;     // wall to wall, left + right
    float left = 0.f;      // metres from the own origin to the left wall (arc: to the wall away from the centre)
    float right = 0.f;     // metres from the own origin to the right wall (arc: to the wall toward the centre)
    float distance = 0.f;  // metres from the beginning of the start section to this one, race direction
    int driftAngle = 0;    // degrees: 0 on a straight, +-20 on an arc

protected:
    StillFrame frame;  // the own transform's, for the per-step place questions

private:
    engine::Transform* cachedTransform = nullptr;
    engine::GameObject* cachedGameObject = nullptr;
};
