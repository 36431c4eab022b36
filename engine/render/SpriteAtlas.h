// A texture holding many small pictures (sprites) looked up by name, in the order they were added.
// The game's atlases are painted in code at start-up (assets/); the 2D batch and the GUI draw from them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct SpriteFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas, y from the bottom
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;     // the same rectangle in texture coordinates
};

class SpriteAtlas {
public:
    SpriteAtlas(std::string atlasName, std::shared_ptr<Texture> texture);

    const std::string& name() const { return atlasName; }
    const std::shared_ptr<Texture>& texture() const { return tex; }

    // Adds a sprite by its pixel rectangle; a second sprite of the same name replaces the first.
    void Add(const std::string& spriteName, int x, int y, int width, int height);
    // Null when the atlas has no sprite of that name (an empty name answers null too: "no sprite").
    const SpriteFrame* Find(const std::string& spriteName) const;
    // Every sprite name, in the order the sprites were added.
    std::vector<std::string> Names() const;
    int count() const { return static_cast<int>(frames.size()); }

private:
    std::string atlasName;
    std::shared_ptr<Texture> tex;
    std::vector<SpriteFrame> frames;
    std::unordered_map<std::string, std::size_t> byName;
};

}  // namespace engine
