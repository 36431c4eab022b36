/*
 * Measures a straight with a look-at and two sideways rays, then answers place questions from the
 * car's position in the section's local frame. The overload taking a distance builds a point on
 * the axis and passes it to the overload taking a position, so both share the same left and right
 * rules.
 */
#include "race/track/ZorSectionLine.h"

#include "engine/core/Transform.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceUtils.h"

using engine::Vector3;

void ZorSectionLine::Editor_SetupIntializationData() {
    engine::Transform* start = StartPoint();
    engine::Transform* end = EndPoint();
    // Turned before the rays are cast, because they follow the object's sideways axis.
    start->LookAt(end->position());
    length = Vector3::Distance(start->position(), end->position());
    engine::Transform& own = *CachedTransform();
    left = RaceUtils::CaculateDistanceToCollider(own.position(), -own.right(), RaceConst::LAYER_ROADSIDE,
                                                 RaceUtils::RAY_LENGTH);
    right = RaceUtils::CaculateDistanceToCollider(own.position(), own.right(), RaceConst::LAYER_ROADSIDE,
                                                  RaceUtils::RAY_LENGTH);
    width = left + right;
}

bool ZorSectionLine::GetSectionPositionInfo(const Vector3& position, ZorSectionPositionInfo& info) {
    engine::Transform& own = *CachedTransform();
    const Vector3 local = frame.InverseTransformPoint(own, position);
    if (!IsReverse()) {
        info.distance = local.z;
        // With the right wall 1 m and the left wall 11 m from the origin, a car at x = -5 has 6 m
        // on either side.
        info.right = right - local.x;
        info.left = width - info.right;
        info.directionForward = frame.Forward(own);
        info.directionRight = frame.Right(own);
    } else {
        // Driving the other way swaps the sides and counts from the far end: z = 30 on a 100 m
        // straight is 70.
        info.distance = length - local.z;
        info.left = right - local.x;
        info.right = width - info.left;
        info.directionForward = -frame.Forward(own);
        info.directionRight = -frame.Right(own);
    }
    return true;
}

bool ZorSectionLine::GetSectionPositionInfo(float distance, ZorSectionPositionInfo& info) {
    const Vector3 base = StartPoint()->position();
    const Vector3 f = CachedTransform()->forward();
    const Vector3 p = IsReverse() ? base - f * distance : base + f * distance;
    info.position = p;
    GetSectionPositionInfo(p, info);
    // The axis runs near one wall, so the point is moved to mid-road: 1 m right and 11 m left
    // shift it 5 m to the left.
    info.position = p + info.directionRight * ((info.right - info.left) * 0.5f);
    return true;
}
