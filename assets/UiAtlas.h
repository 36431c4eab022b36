// The UI's sprite atlas, painted in code on first use: rounded panels, buttons, switches, dots, progress bars,
// the toast and input backgrounds, the spinner, the glow of the item-light effect and the menu icons, in the
// colours of ui/UiStyle.h. Kept apart from the game atlas so menu art and race art grow independently; the UI
// framework's widgets draw from it by setting their sprite's atlas.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteAtlas.h"

namespace assets {

// Paints the atlas (deterministic: the same pixels every run).
std::shared_ptr<engine::SpriteAtlas> BuildUiAtlas();
// One atlas built on first use and kept for the run.
const std::shared_ptr<engine::SpriteAtlas>& SharedUiAtlas();
// The sprite names, in atlas order.
const std::vector<std::string>& UiSpriteNames();

}  // namespace assets
