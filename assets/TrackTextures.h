// Surface pictures for tracks and cars, painted in code and mip-mapped: asphalt with grain, worn lanes and road
// lines, kerbs, ground (grass, sand, snow), rock, water, building facades with windows, wall panels, chain-link
// fence, the "Ringroad" board, lamp halos and the sky's clouds. Every picture tiles without a seam. Pictures are
// made once per colour set and kept, so a track rebuilt for the next race costs nothing.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace assets {

enum class GroundKind { Grass, Sand, Snow, Paving };

// Tileable noise in 0..1 with `cells` lattice cells across the period (so it repeats every `cells` cells).
float TileNoise(float x, float y, int cells, unsigned seed);
// Sum of octaves of TileNoise, 0..1.
float TileFbm(float x, float y, int cells, int octaves, unsigned seed);

// The road: u runs across the whole width (0 left edge, 1 right edge), v along the road, one picture every
// ROAD_TILE_METRES. Edge lines and the dashed middle line are part of the picture.
constexpr float ROAD_TILE_METRES = 16.f;
std::shared_ptr<engine::Texture> AsphaltTexture(engine::Color asphalt, engine::Color line);
// Red and white kerb blocks: u across the kerb, v along it, one red and one white block a picture.
std::shared_ptr<engine::Texture> KerbTexture(engine::Color stripe);
// Ground in its own colour, one picture every GROUND_TILE_METRES.
constexpr float GROUND_TILE_METRES = 24.f;
std::shared_ptr<engine::Texture> GroundTexture(GroundKind kind, engine::Color colour);
// Grey detail pictures multiplied by the surface's own colour.
std::shared_ptr<engine::Texture> RockTexture();
std::shared_ptr<engine::Texture> WaterTexture(engine::Color sea);
// Wall panels: u along one 4 m panel, v up the wall.
std::shared_ptr<engine::Texture> BarrierTexture();
// A facade of four window columns and four floors a picture. Windows are marked by low alpha, which the
// renderer lights at night (windowsLit: most of them glow warm, otherwise they are dark glass).
std::shared_ptr<engine::Texture> FacadeTexture(bool windowsLit);
// Street buildings' walls: four bays by four floors of one kind of front, the wall white (the building's colour
// tints it) and the windows in glass; at night most windows lit (their alpha marks the glow).
enum class FacadeKind { Office, Flats, Glass, Townhouse };
inline constexpr float FACADE_BAY_METRES = 3.5f, FACADE_FLOOR_METRES = 3.2f;
std::shared_ptr<engine::Texture> BuildingFacadeTexture(FacadeKind kind, bool windowsLit);
// Four shop fronts side by side, one a SHOP_FRONT_METRES: sign board, striped awning, display window and door.
inline constexpr float SHOP_FRONT_METRES = 5.f, SHOP_FRONT_HEIGHT = 4.2f;
std::shared_ptr<engine::Texture> ShopFrontTexture(bool windowsLit);
// Chain-link: opaque wire, transparent holes (for the cut-out shader).
std::shared_ptr<engine::Texture> FenceTexture();
// The game's name on a board, light letters on `ground`.
std::shared_ptr<engine::Texture> SignTexture(engine::Color ground, engine::Color letters);
// A soft round glow, white with alpha falling off (for additive halos).
std::shared_ptr<engine::Texture> GlowTexture();
// Cloud density in the red channel, tileable.
std::shared_ptr<engine::Texture> CloudTexture();
// A chevron arrow board pointing right (u flipped for left turns).
std::shared_ptr<engine::Texture> ChevronTexture();

// Frees the kept pictures (tests).
void ResetTrackTexturesForTests();

}  // namespace assets
