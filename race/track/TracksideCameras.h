// Where the replay's trackside cameras stand and how they move: placed from the track's own layout, one every
// `spacing` metres of lap distance, off the road on alternate sides and above it, each watching the cars within
// its range. The same spots serve both directions of the track; each spot has a motion kind for either direction,
// picked from the road there (a sweep or a fixed look in the turns, the hovering shots on the straights), so a
// lap shows a varied set of shots. A camera sees a lap distance when the road's middle there lies within its range
// (measured flat, as the replay measures it) and nothing solid stands between the camera and the car.
#pragma once

#include <vector>

#include "engine/core/Vector3.h"

class ZorRaceWay;

// How a trackside camera moves while it is shown (the offsets are in the watched car's body space).
enum class EnvCameraType : int {
    ENVC_STATIC_LOOK_AT = 0,  // stays on its spot and turns to look at the car
    ENVC_STATIC = 1,          // keeps the pose it was placed with
    ENVC_TRAIL_HOVER = 2,     // sways behind the car, then falls back and rises
    ENVC_FRONT_HOVER = 3,     // sways in front of the car, then pulls ahead and rises
    ENVC_SIDE_HOVER = 4,      // swings from behind or in front out to the car's side
    ENVC_ROUND_HOVER = 5,     // sweeps over an arc from behind the car to in front of it
    ENVC_OWNER_VIEW = 6,      // rides above the car, swaying, looking ahead of it
};

struct TracksideCameraSpot {
    float lapDistance = 0.f;
    engine::Vector3 position;
    // Metres, measured flat.
    float range = 50.f;
    bool leftSide = false;
    // Far clip (metres) and field of view (degrees) of the camera.
    float far = 200.f;
    float fieldOfView = 30.f;
    // Motion kind when the race runs forward, and when it runs in reverse.
    EnvCameraType type = EnvCameraType::ENVC_STATIC_LOOK_AT;
    EnvCameraType rType = EnvCameraType::ENVC_STATIC_LOOK_AT;
    // The road bends here (more than `kTurnDegrees` over 20 m).
    bool inTurn = false;
};

class TracksideCameras {
public:
    static constexpr float kSpacing = 120.f;
    static constexpr float kRange = 90.f;
    // Metres beyond the road's edge and above the road.
    static constexpr float kSideOffset = 4.f;
    static constexpr float kHeight = 5.5f;
    static constexpr float kTurnDegrees = 8.f;
    // The height above the road's middle that the line of sight aims at (a car's roof).
    static constexpr float kSightHeight = 1.2f;

    // The spots in lap order; none for a way without sections.
    static std::vector<TracksideCameraSpot> Place(const ZorRaceWay& way, float spacing = kSpacing);
    // The spot that takes the car at `carPosition`: the nearest one whose range holds it, -1 for none.
    static int CameraFor(const std::vector<TracksideCameraSpot>& spots, const engine::Vector3& carPosition);
    // Whether the line from the spot to a car at `roadPoint` is clear of walls and the road itself (a physics
    // ray); true when there is no physics world to ask.
    static bool ClearSight(const TracksideCameraSpot& spot, const engine::Vector3& roadPoint);
    // Lap distances on a `step` metre grid that no spot sees: none in range, or every one in range blocked.
    static std::vector<float> Unseen(const ZorRaceWay& way, const std::vector<TracksideCameraSpot>& spots,
                                     float step = 1.f);
};
