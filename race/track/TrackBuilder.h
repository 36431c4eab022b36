// Makes a track scene's objects from its description: the track root (ZorRaceWay, TrackArt) with the ring of
// section objects named by ring index, the start line, eight grid slots for each direction and the road-side point;
// the road (layer 11, mesh collider), the walls (layer 21, box colliders), the off-road ground (layer 10), scenery
// on the culling layers and the minimap picture. Meshes are plain data, drawn only when a renderer runs.
//
// The ring's stored values are measured with rays against the walls it built, so they agree with the geometry: at
// once when called outside a scene builder, or when the built objects wake (right after the scene builder returns).
// Measuring needs the physics world (Physics::Install); without one it is logged and the values stay 0.
#pragma once

#include <functional>

#include "race/track/TrackDescription.h"

namespace engine {
class GameObject;
}
class TrackArt;

class TrackBuilder {
public:
    static constexpr float ORIGIN_INSET = 0.2f;   // metres from a section's origin to the wall on its right
    static constexpr float WALL_HEIGHT = 1.5f;    // metres
    static constexpr float WALL_THICKNESS = 1.f;  // metres
    static constexpr int GRID_SLOTS = 8;          // per direction
    static constexpr int MAP_WIDTH = 256;         // pixels
    static constexpr float MAP_MARGIN = 25.f;     // metres around the road

    // The track root's TrackArt, or null (and a log line) when the description makes no ring. `progress`, when
    // given, hears the share of the work done (0..1) after each step: a loading screen moves its bar with it.
    static TrackArt* Build(const TrackDescription& desc, const std::function<void(float)>& progress = {});

    // Runs the measuring on a built track (normally done for you when its objects wake).
    static bool Measure(TrackArt& art);
};
