// Small geometry helpers shared by the track, the cars, the cameras and the bottle and gate placement.
// Positions and directions in metres, angles in degrees.
#pragma once

#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class RaceUtils {
public:
    // Length of every ray CaculateDistanceToCollider casts, whatever the caller asks for.
    static constexpr float RAY_LENGTH = 100.f;
    // How far above the origin the ray starts.
    static constexpr float RAY_RAISE = 0.5f;

    // Casts one ray from origin + 0.5 m up along direction against the single layer `layer`, 100 m long (`max` is
    // not used). Returns the distance from the raised origin to the hit, or 0 when nothing is hit.
    static float CaculateDistanceToCollider(const engine::Vector3& origin, const engine::Vector3& direction, int layer,
                                            float max = RAY_LENGTH);

    // point turned about pivot by the Euler angles (degrees, the engine's Z-X-Y order).
    static engine::Vector3 RotatePointAroundPivot(const engine::Vector3& point, const engine::Vector3& pivot,
                                                  const engine::Vector3& angles);

    // Unsigned angle 0..180 between the vectors, negative when the y of begin x end is 0 or less: a signed turn
    // about the vertical. Two equal vectors give -0.
    static float Angle(const engine::Vector3& begin, const engine::Vector3& end);

    // Every transform below the object (its own excluded), in ascending order of their names read as integers.
    // Names that are not integers are a fault of the scene: they are logged and put last, in tree order.
    static std::vector<engine::Transform*> GetChildTransforms(const engine::GameObject& object);

    // Penner's cubic ease-in-out: start b, change c, duration d.
    static float CubicEaseInOut(float t, float b, float c, float d);
};
