// The race HUD's sprites, painted in code: the translucent touch keys, the nitro button and gauges, the panels
// behind the race figures, the minimap's markers and the pause button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteAtlas.h"

namespace assets {

// The atlas "hud", built on first use and kept for the run.
const std::shared_ptr<engine::SpriteAtlas>& HudAtlas();
const std::vector<std::string>& HudSpriteNames();

}  // namespace assets
