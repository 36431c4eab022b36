#include "race/track/TracksideCameras.h"

#include <algorithm>
#include <cmath>

#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSectionPositionInfo.h"

using engine::Vector3;

namespace {

float FlatDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

std::vector<TracksideCameraSpot> TracksideCameras::Place(const ZorRaceWay& way, float spacing) {
    std::vector<TracksideCameraSpot> spots;
    const float length = way.RoadLength();
    if (length <= 0.f || spacing <= 0.f) return spots;
    // Evenly over the lap, so the last camera hands over to the first across the line as well as any other.
    const int count = std::max(1, static_cast<int>(std::ceil(length / spacing)));
    const float gap = length / static_cast<float>(count);
    const float side = way.RoadWidth() * 0.5f + kSideOffset;
    for (int i = 0; i < count; ++i) {
        ZorSectionPositionInfo info;
        const float d = gap * (static_cast<float>(i) + 0.5f);
        if (!way.FindSection(d, info)) continue;
        TracksideCameraSpot s;
        s.lapDistance = d;
        s.leftSide = i % 2 == 1;
        s.range = kRange;
        s.position = info.position + info.directionRight * (s.leftSide ? -side : side) + Vector3::up() * kHeight;
        spots.push_back(s);
    }
    return spots;
}

int TracksideCameras::CameraFor(const std::vector<TracksideCameraSpot>& spots, const Vector3& carPosition) {
    int best = -1;
    float bestDistance = 0.f;
    for (size_t i = 0; i < spots.size(); ++i) {
        const float d = FlatDistance(spots[i].position, carPosition);
        if (d >= spots[i].range) continue;
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

std::vector<float> TracksideCameras::Unseen(const ZorRaceWay& way, const std::vector<TracksideCameraSpot>& spots,
                                            float step) {
    std::vector<float> unseen;
    const float length = way.RoadLength();
    if (step <= 0.f) return unseen;
    for (float d = 0.f; d < length; d += step) {
        ZorSectionPositionInfo info;
        if (!way.FindSection(d, info) || CameraFor(spots, info.position) < 0) unseen.push_back(d);
    }
    return unseen;
}
