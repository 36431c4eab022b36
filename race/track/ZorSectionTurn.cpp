/*
 * Handles the geometry of curved road pieces. The build step derives the centre, turning sense,
 * middle-line radius, swept angle and length from the scene and from rays against the road sides.
 * The two lookups then rest on those stored values: one turns a world position into a distance
 * along the arc and distances to the walls, the other turns a distance into a place and passes it
 * through the first.
 */
#include "race/track/ZorSectionTurn.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceUtils.h"

using engine::Vector3;

namespace {
constexpr float DEG2RAD = 0.017453292f;
constexpr float RAD2DEG = 57.29578f;

// The unsigned angle between two vectors in degrees, 0 to 180, exact also for tiny angles (the arc cosine of a dot
// product loses a centimetre of road at the start of a 40 m arc).
float UnsignedAngle(const Vector3& a, const Vector3& b) {
    // The cross product's length and the dot product both scale with the lengths of a and b, so
    // neither vector has to be normalised.
    return std::atan2(Vector3::Cross(a, b).magnitude(), Vector3::Dot(a, b)) * RAD2DEG;
}
}  // namespace

void ZorSectionTurn::Initialize() {
    driftAngle = direction * 20;
}

float ZorSectionTurn::CacluateAngle(const Vector3& begin, const Vector3& end) const {
    return AngleAround(begin, end, center->position());
}

float ZorSectionTurn::AngleAround(const Vector3& begin, const Vector3& end, const Vector3& c) const {
    const Vector3 a = begin - c;
    const Vector3 b = end - c;
    const float u = UnsignedAngle(a, b);
    // The cross product's vertical sign tells whether the short way from a to b agrees with the
    // arc's turning sense. If it does not, the long way round is meant: a quarter turn against the
    // sense gives 360 - 90 = 270.
    if (Vector3::Dot(Vector3::up(), Vector3::Cross(a, b)) * static_cast<float>(direction) < 0.f) return 360.f - u;
    return u;
}

Vector3 ZorSectionTurn::GetPointDirection(const Vector3& p) const {
    return DirectionAround(p, center->position());
}

Vector3 ZorSectionTurn::DirectionAround(const Vector3& p, const Vector3& c) const {
    // Crossing up with the radius gives a horizontal vector at right angles to it. Its length
    // grows with the distance from the centre, so callers that need a unit vector normalise it.
    return Vector3::Cross(Vector3::up(), p - c) * static_cast<float>(direction);
}

void ZorSectionTurn::Editor_SetupIntializationData() {
    engine::Transform& own = *CachedTransform();
    if (own.childCount() == 0) {
        engine::Log("ZorSectionTurn: arc section " + gameObject()->name + " has no centre");
        return;
    }
    center = own.GetChild(0);
    Vector3 local = center->localPosition();
    local.y = 0.f;
    center->SetLocalPosition(local);

    const Vector3 origin = own.position();
    Vector3 toCentre = center->position() - origin;
    toCentre.y = 0.f;
    toCentre = toCentre.normalized();
    // Both rays run along the radius, `left` away from the centre and `right` towards it.
    left = RaceUtils::CaculateDistanceToCollider(origin, -toCentre, RaceConst::LAYER_ROADSIDE, RaceUtils::RAY_LENGTH);
    right = RaceUtils::CaculateDistanceToCollider(origin, toCentre, RaceConst::LAYER_ROADSIDE, RaceUtils::RAY_LENGTH);
    width = left + right;
    direction = right < left ? 1 : -1;

    engine::Transform* start = StartPoint();
    // The signed term comes to (left - right) / 2, which moves the radius from the start point to
    // the middle of the road. With 40 m to the centre, left 7 and right 5, the radius is 41.
    radius = Vector3::Distance(center->position(), start->position()) +
             static_cast<float>(direction) * std::fabs(left - right) * 0.5f;

    // Turn the start to the tangent with the centre detached, so the centre keeps its world place.
    const Vector3 centreWorld = center->position();
    center->SetParent(nullptr, true);
    start->SetRotation(engine::Quaternion::LookRotation(GetPointDirection(start->position())));
    center->SetParent(&own, true);
    center->SetPosition(centreWorld);
    // The centre is looked up as child 0, so it has to be first again after being reattached, or
    // the next build would take another child for it.
    center->SetAsFirstSibling();

    angle = CacluateAngle(start->position(), EndPoint()->position());
    // The middle of the part of the circle the arc does not cover. For a 90 degree arc it is 225:
    // angles from 90 to 225 lie past the end, larger ones before the start.
    angleAndl360Half = (angle + 360.f) * 0.5f;
    length = angle * DEG2RAD * radius;
}

bool ZorSectionTurn::GetSectionPositionInfo(const Vector3& p, ZorSectionPositionInfo& info) {
    const Vector3 startPos = StartPoint()->position();
    const bool reverse = IsReverse();
    // The centre stands still while the question is answered: its place is read once.
    const Vector3 c = center->position();
    // In reverse the race runs against the arc's turning sense, so the arguments swap and the
    // angle still grows from the start point along the race.
    const float a = reverse ? AngleAround(p, startPos, c) : AngleAround(startPos, p, c);
    // With a 90 degree arc of radius 40, an angle of 350 becomes -10, about 7 m before the start,
    // and 100 gives about 69.8 m, past the length of 62.8.
    info.distance = (a > angleAndl360Half ? a - 360.f : a) * DEG2RAD * radius;

    // The distance from the inner wall. With radius 40 and width 12 that wall is 34 m from the
    // centre, so a place 38 m out has m = 4.
    const float m = (p - c).magnitude() - (radius - width / 2.f);
    // Driving the arc the other way puts the centre on the other side, so the two conditions
    // cancel when both change.
    const bool centreOnRight = (direction > 0) != reverse;
    if (centreOnRight) {
        info.right = m;
        info.left = width - m;
    } else {
        info.left = m;
        info.right = width - m;
    }
    const float dir = static_cast<float>(direction);
    if (!reverse) {
        info.directionForward = DirectionAround(p, c).normalized();
        info.directionRight = ((c - p) * dir).normalized();
    } else {
        info.directionForward = (-DirectionAround(p, c)).normalized();
        info.directionRight = ((p - c) * dir).normalized();
    }
    return true;
}

bool ZorSectionTurn::GetSectionPositionInfo(float distance, ZorSectionPositionInfo& info) {
    // Arc length over radius gives radians: 20 m at radius 40 is 0.5, or about 28.6 degrees.
    const float deg = distance / radius * RAD2DEG;
    const float yaw = IsReverse() ? -deg * static_cast<float>(direction) : deg * static_cast<float>(direction);
    const Vector3 p =
        RaceUtils::RotatePointAroundPivot(StartPoint()->position(), center->position(), Vector3(0.f, yaw, 0.f));
    info.position = p;
    GetSectionPositionInfo(p, info);
    // Shifts the rotated start point to the middle of the road: with 8 m to the right wall and 4 m
    // to the left it moves 2 m right. This needs the walls and the right direction from the lookup
    // just before.
    info.position = p + info.directionRight * ((info.right - info.left) * 0.5f);
    return true;
}
