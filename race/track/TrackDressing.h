// The track's look beyond the road and walls: the light, sky and haze of its theme, and the dressing along the
// whole lap (tyre stacks, catch fences, the start grandstand and stands of spectators at corners, lamp posts,
// "Ringroad" boards, chevrons, trees in the theme's kind) plus the far horizon. Dressing is drawn only: it has no
// colliders, so it cannot change how a race runs, and every piece keeps at least KeepOut() metres from the road's
// middle line everywhere on the lap.
//
// Two looks: the detailed one (textures, sun shadow maps, painted sky, dressing), chosen by the quality levels
// from DETAILED_QUALITY up, and the plain one below that, as fast as the slowest machines need.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "race/track/TrackDescription.h"
#include "race/track/TrackLayout.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class Texture;
}  // namespace engine

// A stand of spectators beside the road: a covered stand with a roof on posts, an open bank of seats behind a rail,
// or a crowd standing behind a hoarding. Straight, so it is a handful of boxes and textured quads.
enum class StandKind { Covered, Open, Standing };

struct StandSite {
    StandKind kind = StandKind::Covered;
    engine::Vector3 at;      // the middle of its front, on the ground
    engine::Vector3 facing;  // level and unit: from its front toward the road
    float width = 12.f;      // metres along its front
    float depth = 4.f;       // metres from its front to its back
    int rows = 3;            // rows of seats (or of people standing)
    float bend = 0.f;        // ring distance of the corner it looks at, metres from the start of the lap
};

class TrackDressing {
public:
    static constexpr int DETAILED_QUALITY = 2;
    // True when the current quality level draws the detailed look (never in a game nobody sees).
    static bool DetailedLook();

    // Metres from the middle line that dressing never comes closer than: the road, the wall and its solid
    // boxes, and a margin.
    static float KeepOut(const TrackDescription& desc);

    // The sun (a child of root), ambient light, haze and sky for the theme, in the current look.
    static void Light(engine::GameObject& root, const TrackDescription& desc);

    // Builds the dressing under root (objects "Dressing" and "Horizon") for the detailed look, and at night the
    // pools of lamp light on the road ("LampLight", drawn only).
    static void Dress(engine::GameObject& root, const TrackDescription& desc, const TrackLayout& layout,
                      const std::vector<TrackPose>& samples);

    // Where the stands of spectators go at the corners, for a track whose theme has them (none otherwise): on the
    // outside of the sharpest corners away from the start, behind the catch fence and the chevrons, facing the
    // road, clear of the road everywhere on the lap, of the "Ringroad" boards and of everything already built under
    // root's "Scenery" (street buildings with their awnings and signs, boards, rocks). Read from the track's
    // geometry and the built scenery only, so placing them draws no random numbers.
    static std::vector<StandSite> CornerStands(const engine::GameObject& root, const TrackDescription& desc,
                                               const TrackLayout& layout, const std::vector<TrackPose>& samples);

    // Materials the detailed look shares between the builder and the dressing.
    static std::shared_ptr<engine::Material> Textured(const char* shader, const std::shared_ptr<engine::Texture>& t);
    // One vertex of a dressing mesh: position, normal, texture place and a colour held to 0..1, fully opaque.
    static engine::MeshVertex Vertex(const engine::Vector3& p, const engine::Vector3& n, float u, float v,
                                     const engine::Color& c);
};
