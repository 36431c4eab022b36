/*
 * Spreads camera spots evenly along the lap, picks a shot for each from how far the road bends
 * there, and answers which spot should take a given car. Place needs a measured ZorRaceWay, since
 * it reads length, width and direction from it, and returns plain spots that CameraFor and Unseen
 * then work on. Unseen walks the lap and joins the flat range test that CameraFor uses with the
 * ray in ClearSight. No state is kept between calls; the caller owns the list.
 */
#include "race/track/TracksideCameras.h"

#include <algorithm>
#include <cmath>

#include "race/common/RaceConst.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSectionPositionInfo.h"
#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#define RINGROAD_TRACKSIDE_HAS_PHYSICS 1
#endif

using engine::Vector3;

namespace {

// Height is left out, so a camera's height above the road takes nothing from its range.
float FlatDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Degrees the road turns between 10 m before and 10 m after lap distance d.
float TurnAt(const ZorRaceWay& way, float d) {
    const float length = way.RoadLength();
    ZorSectionPositionInfo a;
    ZorSectionPositionInfo b;
    // FindSection does not wrap a negative distance round the lap, so the length is added first:
    // on a 1000 m lap, d = 5 looks back to 995.
    const float before = std::fmod(d - 10.f + length, length);
    const float after = std::fmod(d + 10.f, length);
    // A gap in the ring counts as no turn, so Place gives such a spot a straight's shot.
    if (!way.FindSection(before, a) || !way.FindSection(after, b)) return 0.f;
    // Rounding can push the dot product of two equal directions just past 1, where acos gives NaN.
    const float dot = std::clamp(Vector3::Dot(a.directionForward, b.directionForward), -1.f, 1.f);
    return std::acos(dot) * 57.29578f;
}

// The straights' shots, taken in turn, so neighbouring cameras differ; the reverse race starts the cycle
// elsewhere, so a spot seldom plays the same shot both ways.
constexpr EnvCameraType kStraightKinds[] = {EnvCameraType::ENVC_TRAIL_HOVER, EnvCameraType::ENVC_STATIC_LOOK_AT,
                                            EnvCameraType::ENVC_FRONT_HOVER, EnvCameraType::ENVC_SIDE_HOVER,
                                            EnvCameraType::ENVC_OWNER_VIEW};
constexpr int kStraightCount = static_cast<int>(sizeof(kStraightKinds) / sizeof(kStraightKinds[0]));

}  // namespace

std::vector<TracksideCameraSpot> TracksideCameras::Place(const ZorRaceWay& way, float spacing) {
    std::vector<TracksideCameraSpot> spots;
    const float length = way.RoadLength();
    if (length <= 0.f || spacing <= 0.f) return spots;
    // Evenly over the lap, so the last camera hands over to the first across the line as well as any other.
    const int count = std::max(1, static_cast<int>(std::ceil(length / spacing)));
    // Rounding the count up keeps the gap at or below the spacing: 1000 m at 120 m gives 9 cameras
    // about 111 m apart.
    const float gap = length / static_cast<float>(count);
    const float side = way.RoadWidth() * 0.5f + kSideOffset;
    int straight = 0;
    for (int i = 0; i < count; ++i) {
        ZorSectionPositionInfo info;
        // Each spot stands in the middle of its own stretch, so the first is half a gap past the
        // line and the last half a gap before it.
        const float d = gap * (static_cast<float>(i) + 0.5f);
        if (!way.FindSection(d, info)) continue;
        TracksideCameraSpot s;
        s.lapDistance = d;
        // The side follows the stretch index, not the number of spots stored, so a skipped stretch
        // does not upset the alternation.
        s.leftSide = i % 2 == 1;
        s.range = kRange;
        // The position from FindSection is mid-road, so half the width plus the offset clears the
        // edge: a 12 m road puts the camera 10 m from the middle.
        s.position = info.position + info.directionRight * (s.leftSide ? -side : side) + Vector3::up() * kHeight;
        s.inTurn = TurnAt(way, d) > kTurnDegrees;
        if (s.inTurn) {
            // A turn is best seen swept round or watched from its outside.
            s.type = i % 2 == 0 ? EnvCameraType::ENVC_ROUND_HOVER : EnvCameraType::ENVC_STATIC_LOOK_AT;
            s.rType = i % 2 == 0 ? EnvCameraType::ENVC_STATIC_LOOK_AT : EnvCameraType::ENVC_ROUND_HOVER;
        } else {
            s.type = kStraightKinds[straight % kStraightCount];
            // Two steps ahead in a list of five distinct kinds is never the same kind: the first
            // straight trails the car forward and hovers in front of it in reverse. The counter
            // moves on straights only, so turns in between do not use up shots.
            s.rType = kStraightKinds[(straight + 2) % kStraightCount];
            ++straight;
        }
        spots.push_back(s);
    }
    return spots;
}

int TracksideCameras::CameraFor(const std::vector<TracksideCameraSpot>& spots, const Vector3& carPosition) {
    int best = -1;
    float bestDistance = 0.f;
    for (size_t i = 0; i < spots.size(); ++i) {
        const float d = FlatDistance(spots[i].position, carPosition);
        // The range is exclusive, as in Unseen; a car exactly at the range is not taken. Between
        // equally near spots the earlier one wins.
        if (d >= spots[i].range) continue;
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

bool TracksideCameras::ClearSight(const TracksideCameraSpot& spot, const Vector3& roadPoint) {
#ifdef RINGROAD_TRACKSIDE_HAS_PHYSICS
    if (!engine::Physics::installed()) return true;
    const Vector3 target = roadPoint + Vector3::up() * kSightHeight;
    const Vector3 along = target - spot.position;
    const float distance = along.magnitude();
    if (distance <= 0.f) return true;
    engine::RaycastHit hit;
    // Only these layers block the view. The ray ends at the aim point, so a wall behind the car
    // does not count.
    const int mask = (1 << RaceConst::LAYER_ROADSIDE) | (1 << RaceConst::LAYER_ROAD) |
                     (1 << RaceConst::LAYER_BUILDING) | (1 << RaceConst::LAYER_ROCK);
    return !engine::Physics::Raycast(spot.position, along, hit, distance, mask);
#else
    (void)spot;
    (void)roadPoint;
    return true;
#endif
}

std::vector<float> TracksideCameras::Unseen(const ZorRaceWay& way, const std::vector<TracksideCameraSpot>& spots,
                                            float step) {
    std::vector<float> unseen;
    const float length = way.RoadLength();
    // A step of zero or less would keep the loop below from ever reaching the end of the lap.
    if (step <= 0.f) return unseen;
    for (float d = 0.f; d < length; d += step) {
        ZorSectionPositionInfo info;
        if (!way.FindSection(d, info)) {
            // A distance that no section holds is reported as unseen, so holes in the ring show up
            // in the result too.
            unseen.push_back(d);
            continue;
        }
        bool seen = false;
        for (const TracksideCameraSpot& s : spots) {
            // The cheap range test comes before the ray, and the first spot with a clear view ends
            // the search.
            if (FlatDistance(s.position, info.position) >= s.range) continue;
            if (ClearSight(s, info.position)) {
                seen = true;
                break;
            }
        }
        if (!seen) unseen.push_back(d);
    }
    return unseen;
}
