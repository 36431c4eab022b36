// Sprite atlases painted in code: sprites packed onto shelves, painted into one texture, listed by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/Canvas.h"
#include "engine/render/SpriteAtlas.h"

namespace assets {

// One sprite of an atlas: its name, size in pixels and how it is painted.
struct AtlasSprite {
    std::string name;
    int width, height;
    std::function<void(Canvas&)> paint;
};

// Packs the sprites onto shelves from the top-left of a width x height picture, `gutter` clear pixels around each
// (so linear sampling never bleeds between them), the tallest first when asked, and lists them in the order given.
// The texture is painted again from the same sprites whenever its pixels are wanted after the upload let them go.
// Unseen (engine::Application::isUnseen), the sprites keep their places and sizes on one unpainted pixel.
std::shared_ptr<engine::SpriteAtlas> PackAtlas(const std::string& atlasName, const std::string& textureName, int width,
                                               int height, int gutter, bool tallestFirst,
                                               std::vector<AtlasSprite> sprites);

}  // namespace assets
