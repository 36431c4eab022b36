// The game's sprite atlas, painted in code at start-up: buttons, icons, medals, avatars, digits, lights.
// Sprite names are the ones the menus and the race screens ask for.
#pragma once

#include <memory>

#include "engine/render/SpriteAtlas.h"

namespace assets {

// Paints every sprite into one texture and answers the atlas. Deterministic: the same pixels every run.
std::shared_ptr<engine::SpriteAtlas> BuildGameAtlas();

// One atlas built on first use and kept for the run.
const std::shared_ptr<engine::SpriteAtlas>& SharedGameAtlas();

// The sprite names every game atlas holds, in atlas order.
const std::vector<std::string>& GameSpriteNames();

}  // namespace assets
