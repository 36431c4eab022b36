// Where the replay's trackside cameras stand: placed from the track's own layout, one every `spacing` metres of
// lap distance, off the road on alternate sides and a little above it, each watching the cars within its range.
// The same spots serve both directions of the track. A camera sees a lap distance when the road's middle there
// lies within its range (measured flat, as the replay measures it).
#pragma once

#include <vector>

#include "engine/core/Vector3.h"

class ZorRaceWay;

struct TracksideCameraSpot {
    float lapDistance = 0.f;
    engine::Vector3 position;
    // Metres, measured flat.
    float range = 50.f;
    bool leftSide = false;
};

class TracksideCameras {
public:
    static constexpr float kSpacing = 60.f;
    static constexpr float kRange = 50.f;
    // Metres beyond the road's edge and above the road.
    static constexpr float kSideOffset = 4.f;
    static constexpr float kHeight = 3.5f;

    // The spots in lap order; none for a way without sections.
    static std::vector<TracksideCameraSpot> Place(const ZorRaceWay& way, float spacing = kSpacing);
    // The spot that takes the car at `carPosition`: the nearest one whose range holds it, -1 for none.
    static int CameraFor(const std::vector<TracksideCameraSpot>& spots, const engine::Vector3& carPosition);
    // Lap distances on a `step` metre grid that no spot sees.
    static std::vector<float> Unseen(const ZorRaceWay& way, const std::vector<TracksideCameraSpot>& spots,
                                     float step = 1.f);
};
