// The ring of straights and arcs of one track, worked out from its description: the corners' rounding arcs, the
// straights between them, and poses along the road's middle line. Flat, at height 0. Headings are radians with
// forward (sin h, 0, cos h): a growing heading turns right (clockwise seen from above).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "race/track/TrackDescription.h"

struct TrackPiece {
    bool arc = false;
    float length = 0.f;     // metres along the middle line
    engine::Vector3 start;  // middle-line point where the piece begins (scene order)
    float heading = 0.f;    // radians at the beginning
    // Arcs only.
    engine::Vector3 centre;
    float radius = 0.f;  // metres, middle line
    float sweepDegrees = 0.f;
    int turn = 1;  // +1 right (clockwise), -1 left
};

struct TrackPose {
    engine::Vector3 position;  // on the middle line
    float heading = 0.f;       // radians
    engine::Vector3 forward() const;
    engine::Vector3 right() const;
};

class TrackLayout {
public:
    // Straights shorter than this are left out (two corners meeting).
    static constexpr float MIN_STRAIGHT = 0.5f;

    // The layout, or nothing with the reason in `error`: fewer than 3 corners, a corner that does not turn, corners
    // too close for their arcs at the lap length, a ring that does not turn once around.
    static std::optional<TrackLayout> Make(const TrackDescription& desc, std::string* error = nullptr);

    const std::vector<TrackPiece>& Pieces() const { return pieces; }
    float Length() const { return length; }
    float Scale() const { return scale; }
    // Pose at a ring distance (metres from the beginning of piece 0, wrapped into one lap).
    TrackPose PoseAt(float ringDistance) const;
    // Ring distance where piece i begins.
    float PieceStart(int index) const { return starts[index]; }
    // The middle line every `step` metres or less (arcs also every 3 degrees), closed: the first point is not repeated.
    std::vector<TrackPose> Sample(float step) const;
    // Extent of the middle line, world x and z.
    float minX = 0.f, maxX = 0.f, minZ = 0.f, maxZ = 0.f;

private:
    std::vector<TrackPiece> pieces;
    std::vector<float> starts;
    float length = 0.f;
    float scale = 1.f;
};
