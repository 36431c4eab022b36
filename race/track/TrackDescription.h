// How a track is written down: a closed polygon of corners, each rounded by an arc of its own radius, scaled so the
// lap has the wanted length, with one road width and a look (ground, road, walls, scenery). TrackLayout turns it into
// the ring of straights and arcs; TrackBuilder makes the scene from that.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"

struct TrackCorner {
    float x = 0.f;       // map units; the whole polygon is scaled to the lap length
    float z = 0.f;       // map units, +z is the map's top (the world's forward axis)
    float radius = 0.f;  // metres: the rounding arc's radius along the road's middle
};

enum class SceneryKind { Building, Tree, Rock, Billboard, Water };

// One kind of scenery set along the road: every `spacing` metres, on both sides, `setback` metres beyond the walls.
struct SceneryRule {
    SceneryKind kind = SceneryKind::Building;
    float spacing = 40.f;  // metres between items along the road
    float setback = 12.f;  // metres from the wall to the item's near side
    float minSize = 8.f;   // metres across (a building's height is drawn separately)
    float maxSize = 20.f;
    float minHeight = 10.f;  // metres
    float maxHeight = 40.f;
    std::vector<engine::Color> colours;  // drawn from in turn
};

// The detailed look's choices for a theme (the quality levels that draw it).
enum class GroundLook { Grass, Sand, Snow, Paving, Water };
enum class TreeLook { Broadleaf, Palm, Pine, Cactus };
enum class HorizonLook { Hills, Towers, Mountains, Dunes };
// What the street buildings are: offices, flats and glass towers; pastel houses with tiled roofs by the sea;
// narrow gabled canal houses; towers lit for the night.
enum class BuildingLook { City, Harbour, Canal, Night };

struct TrackTheme {
    engine::Color ground{0.3f, 0.5f, 0.3f, 1.f};
    engine::Color road{0.25f, 0.25f, 0.27f, 1.f};
    engine::Color line{0.95f, 0.95f, 0.9f, 1.f};
    engine::Color wall{0.8f, 0.8f, 0.8f, 1.f};
    engine::Color wallStripe{0.8f, 0.1f, 0.1f, 1.f};
    engine::Color sky{0.55f, 0.7f, 0.9f, 1.f};
    // When set: the sea, from this far south of the road to the ground's southern edge (metres), in this colour.
    float seaSouthOf = 0.f;
    engine::Color sea{0.2f, 0.45f, 0.7f, 1.f};
    std::vector<SceneryRule> scenery;

    // The detailed look.
    GroundLook groundLook = GroundLook::Grass;
    TreeLook treeLook = TreeLook::Broadleaf;
    HorizonLook horizon = HorizonLook::Hills;
    BuildingLook buildings = BuildingLook::City;
    engine::Color horizonColour{0.45f, 0.55f, 0.5f, 1.f};
    engine::Color skyZenith{0.25f, 0.45f, 0.8f, 1.f};
    engine::Color skyHorizon{0.75f, 0.84f, 0.93f, 1.f};
    engine::Color sunColour{1.f, 0.96f, 0.88f, 1.f};
    float sunIntensity = 0.95f;
    float sunPitch = 50.f;  // degrees above the horizon
    float sunYaw = 30.f;    // degrees, the way the light travels, from +z toward +x
    float cloudCover = 0.4f;
    float fogEnd = 1800.f;  // metres where the haze hides everything
    bool night = false;     // lit windows, glowing lamps, a dark sky
    bool lampPosts = false;
    int cornerStands = 0;  // corners given a stand of spectators: street circuits have them, open roads none
};

struct TrackDescription {
    static constexpr int FORMAT_VERSION = 1;
    int version = FORMAT_VERSION;
    std::string sceneName;       // the scene the race loads ("S14")
    std::string title;           // what the place looks like, for people reading the data
    float lapLength = 2000.f;    // metres the polygon is scaled to
    float roadWidth = 16.f;      // wall to wall, metres, the same everywhere
    float roadSideWidth = 1.5f;  // metres kept free along each wall
    unsigned seed = 1;           // scenery placement
    // The corners in driving order (normal race). The road from corner 0 to corner 1 holds the start line.
    std::vector<TrackCorner> corners;
    TrackTheme theme;
    // The race camera's far clip, metres: entry 0 at the lowest quality level, entry 1 at every other.
    std::vector<float> cameraFarClippings{800.f, 1000.f};
    // At the lowest quality level the buildings, rocks and boards are also left out beyond 200 m: set on the
    // street circuits, whose houses stand close along the road and hide what lies farther.
    bool farClippingFastest = false;
};
