// Spectators for the stands beside the track, painted in code: people seen from the front, shoulder to shoulder,
// each with a shirt of one of many colours, a head with hair or a cap, now and then arms up or a flag. Made once
// and kept; a game nobody sees gets a one-pixel stand-in. Drawn with the cut-out shader: the sky and the row behind
// show between the heads, while the lower part of each band is solid, so a far crowd never thins away in the
// small mip levels.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace assets {

// The picture holds two bands, each CROWD_ROW_METRES high and CROWD_TILE_METRES wide (it repeats along u):
// v 0..0.5 a row seated in front of blue seats, v 0.5..1 people standing close together. A person is about
// half a metre across; the shoulders sit at half the band's height, the heads above them.
inline constexpr float CROWD_TILE_METRES = 8.f, CROWD_ROW_METRES = 1.f;
inline constexpr float CROWD_SEATED_V0 = 0.f, CROWD_STANDING_V0 = 0.5f, CROWD_BAND_V = 0.5f;
std::shared_ptr<engine::Texture> CrowdTexture();

}  // namespace assets
