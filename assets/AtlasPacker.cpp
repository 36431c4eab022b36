/*
 * Packs sprites into one texture in three passes that share `placed`, which is indexed by the
 * caller's order. The first gives each sprite a place, the paint closure draws at those places,
 * and the last lists name, place and size in the atlas. Packing and painting follow `order`
 * instead, so sorting never changes the listing.
 */
#include "assets/AtlasPacker.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Application.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace assets {

std::shared_ptr<engine::SpriteAtlas> PackAtlas(const std::string& atlasName, const std::string& textureName, int width,
                                               int height, int gutter, bool tallestFirst,
                                               std::vector<AtlasSprite> sprites) {
    struct Placed {
        int x = 0, y = 0;
    };
    // The paint closure shares ownership of the recipes, so they outlive this call for as long as
    // the closure is kept.
    auto recipes = std::make_shared<const std::vector<AtlasSprite>>(std::move(sprites));
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < recipes->size(); ++i) order.push_back(i);
    if (tallestFirst)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return (*recipes)[a].height > (*recipes)[b].height; });
    std::vector<Placed> placed(recipes->size());
    int penX = gutter, top = height - gutter, shelf = 0;
    for (const std::size_t i : order) {
        const AtlasSprite& s = (*recipes)[i];
        // A sprite needs its width plus a gutter on its right. With width 100 and gutter 2,
        // sprites 40 wide start at 2 and 44; a third would need 86 + 40 + 2 = 128, so it opens a
        // new shelf.
        if (penX + s.width + gutter > width) {
            penX = gutter;
            top -= shelf + gutter;
            shelf = 0;
        }
        // Sprites hang from the shelf's top edge: y runs from the bottom, so with top 62 a sprite
        // 20 high starts at 42.
        placed[i] = {penX, top - s.height};
        penX += s.width + gutter;
        shelf = std::max(shelf, s.height);
    }
    // Painted in packing order, as the shelves were filled.
    const auto paint = [recipes, placed, order, width, height] {
        engine::Image image(width, height);
        for (const std::size_t i : order) {
            const AtlasSprite& s = (*recipes)[i];
            Canvas canvas(image, placed[i].x, placed[i].y, s.width, s.height);
            s.paint(canvas);
        }
        return image;
    };
    auto texture = !engine::Application::isUnseen() ? engine::Texture::Painted(paint, textureName)
                                                    : engine::Texture::Create(engine::Image(1, 1), textureName);
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    auto atlas = std::make_shared<engine::SpriteAtlas>(atlasName, texture);
    for (std::size_t i = 0; i < recipes->size(); ++i)
        atlas->Add((*recipes)[i].name, placed[i].x, placed[i].y, (*recipes)[i].width, (*recipes)[i].height);
    return atlas;
}

}  // namespace assets
