/*
 * Turns corner points and radii into a closed ring of straights and arcs, and reads poses off it.
 * Make checks the corners, solves the one scale that gives the wanted lap length, then lays the
 * pieces in order with their ring distances in a parallel list. PoseAt finds a piece through that
 * list, and Sample calls PoseAt along each piece. Make itself samples the ring to centre it, so
 * pieces, starts and length must be filled before that step.
 */
#include "race/track/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::Vector3;

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Brings a heading difference into -PI..PI, so a turn takes the short way round: from 170 to -170
// degrees the difference is -340, which becomes a right turn of 20.
float Wrap(float a) {
    while (a > PI) a -= 2.f * PI;
    while (a < -PI) a += 2.f * PI;
    return a;
}

Vector3 Forward(float h) {
    return {std::sin(h), 0.f, std::cos(h)};
}
Vector3 Right(float h) {
    return {std::cos(h), 0.f, -std::sin(h)};
}

void Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

Vector3 TrackPose::forward() const {
    return Forward(heading);
}
Vector3 TrackPose::right() const {
    return Right(heading);
}

std::optional<TrackLayout> TrackLayout::Make(const TrackDescription& desc, std::string* error) {
    const auto& c = desc.corners;
    const int n = static_cast<int>(c.size());
    if (n < 3) {
        Fail(error, desc.sceneName + ": a ring needs at least 3 corners");
        return std::nullopt;
    }
    // Per corner: the turn (radians, right positive) and the arc's tangent length; per edge i -> i+1: its length.
    std::vector<float> turn(n), tangent(n), edge(n), edgeHeading(n);
    for (int i = 0; i < n; ++i) {
        const TrackCorner& a = c[i];
        const TrackCorner& b = c[(i + 1) % n];
        edge[i] = std::hypot(b.x - a.x, b.z - a.z);
        edgeHeading[i] = std::atan2(b.x - a.x, b.z - a.z);
        if (edge[i] <= 0.f) {
            Fail(error, desc.sceneName + ": corners " + std::to_string(i) + " and the next coincide");
            return std::nullopt;
        }
    }
    float totalTurn = 0.f, arcLength = 0.f, tangents = 0.f, perimeter = 0.f;
    for (int i = 0; i < n; ++i) {
        turn[i] = Wrap(edgeHeading[i] - edgeHeading[(i + n - 1) % n]);
        // A corner with almost no turn has no arc to fit, and near a full reversal tan(turn / 2)
        // below would run off towards infinity.
        if (std::fabs(turn[i]) < 1e-4f || std::fabs(turn[i]) > PI - 1e-3f || c[i].radius <= 0.f) {
            Fail(error, desc.sceneName + ": corner " + std::to_string(i) + " needs a turn and a radius");
            return std::nullopt;
        }
        tangent[i] = c[i].radius * std::tan(std::fabs(turn[i]) / 2.f);
        totalTurn += turn[i];
        arcLength += c[i].radius * std::fabs(turn[i]);
        tangents += 2.f * tangent[i];
        perimeter += edge[i];
    }
    // The sum is signed, so a ring run either way round passes, while a figure of eight sums to 0
    // and is refused.
    if (std::fabs(std::fabs(totalTurn) - 2.f * PI) > 1e-3f) {
        Fail(error, desc.sceneName + ": the corners do not turn once around");
        return std::nullopt;
    }
    // Straights grow with the scale, arcs do not: the lap length fixes the scale.
    TrackLayout layout;
    // Lap = perimeter * scale - tangents + arcLength, solved for scale. A square of side 100 with
    // radius 20 and a lap of 1000 has tangents 160 and arcs 125.7, so scale is 1034.3 / 400 =
    // 2.586 and each straight is 258.6 - 40 = 218.6.
    layout.scale = (desc.lapLength - arcLength + tangents) / perimeter;
    std::vector<float> straight(n);
    for (int i = 0; i < n; ++i) {
        straight[i] = edge[i] * layout.scale - tangent[i] - tangent[(i + 1) % n];
        // The small allowance lets arcs that just meet pass despite rounding.
        if (straight[i] < -1e-3f) {
            Fail(error, desc.sceneName + ": corners " + std::to_string(i) + " and " + std::to_string((i + 1) % n) +
                            " are too close for their arcs");
            return std::nullopt;
        }
    }
    // Guarantees that piece 0 is a straight; the start line is placed at the middle of the first
    // piece.
    if (straight[0] < MIN_STRAIGHT) {
        Fail(error, desc.sceneName + ": the start needs a straight from corner 0 to corner 1");
        return std::nullopt;
    }

    // Walk the ring from the end of corner 0's arc: straight 0, arc 1, straight 1, ... arc 0.
    Vector3 p = Vector3(c[0].x, 0.f, c[0].z) * layout.scale + Forward(edgeHeading[0]) * tangent[0];
    float h = edgeHeading[0];
    float s = 0.f;
    for (int k = 0; k < n; ++k) {
        if (straight[k] >= MIN_STRAIGHT) {
            TrackPiece piece;
            piece.length = straight[k];
            piece.start = p;
            piece.heading = h;
            layout.pieces.push_back(piece);
            layout.starts.push_back(s);
            s += piece.length;
        }
        // Taken afresh from the scaled corner, so a straight left out above does not shift the
        // pieces after it.
        p = Vector3(c[(k + 1) % n].x, 0.f, c[(k + 1) % n].z) * layout.scale - Forward(h) * tangent[(k + 1) % n];
        const int corner = (k + 1) % n;
        TrackPiece arc;
        arc.arc = true;
        arc.turn = turn[corner] > 0.f ? 1 : -1;
        arc.radius = c[corner].radius;
        arc.sweepDegrees = std::fabs(turn[corner]) * 180.f / PI;
        arc.length = arc.radius * std::fabs(turn[corner]);
        arc.start = p;
        arc.heading = h;
        arc.centre = p + Right(h) * (static_cast<float>(arc.turn) * arc.radius);
        layout.pieces.push_back(arc);
        layout.starts.push_back(s);
        s += arc.length;
        // Not wrapped, so headings run on without a jump through the lap and end a full turn from
        // where they began.
        h += turn[corner];
        p = arc.centre - Right(h) * (static_cast<float>(arc.turn) * arc.radius);
    }
    layout.length = s;

    // Centre the map on the world origin.
    layout.minX = layout.minZ = 1e30f;
    layout.maxX = layout.maxZ = -1e30f;
    for (const TrackPose& q : layout.Sample(5.f)) {
        layout.minX = std::min(layout.minX, q.position.x);
        layout.maxX = std::max(layout.maxX, q.position.x);
        layout.minZ = std::min(layout.minZ, q.position.z);
        layout.maxZ = std::max(layout.maxZ, q.position.z);
    }
    const Vector3 shift(-(layout.minX + layout.maxX) / 2.f, 0.f, -(layout.minZ + layout.maxZ) / 2.f);
    for (TrackPiece& piece : layout.pieces) {
        // PoseAt works from start on straights and from centre on arcs, so both have to move.
        piece.start += shift;
        piece.centre += shift;
    }
    layout.minX += shift.x;
    layout.maxX += shift.x;
    layout.minZ += shift.z;
    layout.maxZ += shift.z;
    return layout;
}

TrackPose TrackLayout::PoseAt(float ringDistance) const {
    float d = std::fmod(ringDistance, length);
    if (d < 0.f) d += length;
    // Finds the last start at or before d: with starts 0, 218.6 and 250, d = 230 gives piece 1 and
    // u = 11.4.
    auto it = std::upper_bound(starts.begin(), starts.end(), d);
    const int index = std::max(0, static_cast<int>(it - starts.begin()) - 1);
    const TrackPiece& piece = pieces[index];
    const float u = d - starts[index];
    if (!piece.arc) return {piece.start + Forward(piece.heading) * u, piece.heading};
    const float h = piece.heading + static_cast<float>(piece.turn) * u / piece.radius;
    return {piece.centre - Right(h) * (static_cast<float>(piece.turn) * piece.radius), h};
}

std::vector<TrackPose> TrackLayout::Sample(float step) const {
    std::vector<TrackPose> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TrackPiece& piece = pieces[i];
        float each = step;
        if (piece.arc) each = std::min(step, piece.radius * 3.f * PI / 180.f);
        // Rounded up so that no gap exceeds the step. The piece's end is left to the next piece's
        // first point: 12 m at step 5 gives points at 0, 4 and 8.
        const int count = std::max(1, static_cast<int>(std::ceil(piece.length / each)));
        for (int k = 0; k < count; ++k)
            out.push_back(PoseAt(starts[i] + piece.length * static_cast<float>(k) / static_cast<float>(count)));
    }
    return out;
}
