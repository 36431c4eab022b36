// The street buildings of the detailed look, drawn only (no colliders): each plot beside the road becomes one to
// three neighbouring buildings of the track's look, each with its own height, front (office ribbons, flats with
// balconies, glass curtain walls, townhouses with shutters), roof (parapet and plant, water tank, tiled or gabled,
// a glass tower's setback and mast), shop fronts with awnings and signs at street level facing the road, and at
// night lit windows and glowing signs. The plain look keeps its boxes (TrackBuilder).
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "race/track/TrackDescription.h"

namespace engine {
class GameObject;
}

struct BuildingPlot {
    engine::Vector3 at;   // middle of the footprint on the ground
    float heading = 0.f;  // the road's heading there, radians
    float across = 10.f;  // metres across the road
    float along = 10.f;   // metres along it
    float height = 20.f;
    engine::Color colour;
    float side = 1.f;  // +1 right of the road, -1 left
};

class TrackBuildings {
public:
    // Builds the plots under parent (on its layer), in meshes cut into cells so the far ones are culled.
    static void Build(engine::GameObject& parent, const std::vector<BuildingPlot>& plots, const TrackTheme& theme);
};
