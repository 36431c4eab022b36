/*
 * Offers stateless helpers for ray distances, turns, easing and ordering a scene object's
 * descendants. GetChildTransforms relies on the two local helpers: Collect walks the tree and
 * NameAsInteger supplies the sort key. In a build without the physics header the ray query returns
 * 0, the same value as a miss.
 */
#include "race/common/RaceUtils.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#define RINGROAD_RACE_HAS_PHYSICS 1
#endif

using engine::Vector3;

float RaceUtils::CaculateDistanceToCollider(const Vector3& origin, const Vector3& direction, int layer, float) {
    const Vector3 raised = origin + Vector3(0.f, RAY_RAISE, 0.f);
#ifdef RINGROAD_RACE_HAS_PHYSICS
    engine::RaycastHit hit;
    // The layer becomes one bit of a 32-bit mask, so only 0 to 31 can be shifted; layer 11 gives
    // 2048. The unsigned 1 keeps the shift valid for layer 31.
    if (layer < 0 || layer > 31) return 0.f;
    if (engine::Physics::Raycast(raised, direction, hit, RAY_LENGTH, static_cast<int>(1u << layer)))
        return hit.distance;
#else
    (void)raised;
    (void)direction;
    (void)layer;
#endif
    return 0.f;
}

Vector3 RaceUtils::RotatePointAroundPivot(const Vector3& point, const Vector3& pivot, const Vector3& angles) {
    // The turn acts on the offset from the pivot: (2,0,0) about (1,0,0) with a yaw of 180 goes
    // from offset (1,0,0) to (-1,0,0) and ends at the origin.
    return engine::Quaternion::Euler(angles) * (point - pivot) + pivot;
}

float RaceUtils::Angle(const Vector3& begin, const Vector3& end) {
    const float unsigned_ = Vector3::Angle(begin, end);
    // From (0,0,1) to (1,0,0) the cross product's y is 1, giving +90; swapping the vectors gives
    // -90. Exactly opposite horizontal vectors have y 0 and give -180.
    return Vector3::Cross(begin, end).y > 0.f ? unsigned_ : -unsigned_;
}

namespace {
std::optional<long long> NameAsInteger(const std::string& name) {
    long long value = 0;
    const char* first = name.data();
    const char* last = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Parsing stops at the first character that does not fit, so the end check rejects "12a". "-3"
    // and "007" pass, while a leading plus or space and a number too large for long long fail.
    if (ec != std::errc() || ptr != last || name.empty()) return std::nullopt;
    return value;
}

void Collect(const engine::Transform& t, std::vector<engine::Transform*>& out) {
    for (engine::Transform* child : t.Children()) {
        out.push_back(child);
        Collect(*child, out);
    }
}
}  // namespace

std::vector<engine::Transform*> RaceUtils::GetChildTransforms(const engine::GameObject& object) {
    std::vector<engine::Transform*> all;
    Collect(object.transform(), all);
    std::vector<std::pair<long long, engine::Transform*>> numbered;
    std::vector<engine::Transform*> unnamed;
    for (engine::Transform* t : all) {
        if (auto n = NameAsInteger(t->gameObject()->name))
            numbered.emplace_back(*n, t);
        else {
            engine::Log("GetChildTransforms: child name is not a number: " + t->gameObject()->name);
            unnamed.push_back(t);
        }
    }
    // Comparing numbers puts "2" before "10", and the stable sort keeps tree order for equal
    // numbers.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::Transform*> out;
    out.reserve(all.size());
    for (auto& [n, t] : numbered) out.push_back(t);
    out.insert(out.end(), unnamed.begin(), unnamed.end());
    return out;
}

// Time is rescaled to 0..2 and each half has its own cubic. With b 0, c 10 and d 2, t 0.5 gives
// 0.625 and t 1.5 gives 9.375. t is not clamped, and d must not be 0.
float RaceUtils::CubicEaseInOut(float t, float b, float c, float d) {
    t /= d / 2.f;
    if (t < 1.f) return c / 2.f * t * t * t + b;
    t -= 2.f;
    return c / 2.f * (t * t * t + 2.f) + b;
}
