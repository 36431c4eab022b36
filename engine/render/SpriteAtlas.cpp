/*
 * Keeps named pixel rectangles of one texture together with their texture coordinates. Frames sit
 * in a vector in the order added, and a map from name to index finds them.
 */
#include "engine/render/SpriteAtlas.h"

#include <utility>

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<Texture> texture)
    : atlasName(std::move(name)), tex(std::move(texture)) {}

void SpriteAtlas::Add(const std::string& spriteName, int x, int y, int width, int height) {
    SpriteFrame f;
    f.name = spriteName;
    f.x = x;
    f.y = y;
    f.width = width;
    f.height = height;
    // Coordinates are fixed at this moment from the texture's current size: x 64 and width 32 in a
    // 256 wide texture give 0.25 to 0.375. Without a usable size the divisor is 1.
    const float tw = tex && tex->width() > 0 ? static_cast<float>(tex->width()) : 1.f;
    const float th = tex && tex->height() > 0 ? static_cast<float>(tex->height()) : 1.f;
    f.u0 = static_cast<float>(x) / tw;
    f.v0 = static_cast<float>(y) / th;
    f.u1 = static_cast<float>(x + width) / tw;
    f.v1 = static_cast<float>(y + height) / th;
    auto found = byName.find(spriteName);
    if (found != byName.end()) {
        // Replacing in place keeps the sprite's position in Names().
        frames[found->second] = f;
        return;
    }
    byName.emplace(spriteName, frames.size());
    // Growing the vector may move the frames, so don't hold a pointer from Find() across this.
    frames.push_back(std::move(f));
}

const SpriteFrame* SpriteAtlas::Find(const std::string& spriteName) const {
    auto found = byName.find(spriteName);
    return found == byName.end() ? nullptr : &frames[found->second];
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    names.reserve(frames.size());
    for (const auto& f : frames) names.push_back(f.name);
    return names;
}

}  // namespace engine
