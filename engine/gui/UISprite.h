// UISprite: a named sprite of a code-painted atlas, drawn simple (stretched to the widget), sliced (corners kept
// at their size, edges and middle stretched) or filled (a part of it, for progress bars and gauges).
// A missing, empty or " " name draws nothing (blank digits and frames use that).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/UIWidget.h"

namespace engine {

class SpriteAtlas;

class UISprite : public UIWidget {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillDirection { Horizontal, Vertical };

    // Null: the default atlas (the first one registered).
    std::shared_ptr<SpriteAtlas> atlas;
    std::string spriteName;
    Type type = Type::Simple;
    // Sliced: the corner size in atlas pixels, drawn at the same number of design units.
    float border = 8.f;
    // Filled: the part shown, 0..1, from the left (or bottom); invertFill shows it from the right (or top).
    FillDirection fillDirection = FillDirection::Horizontal;
    float fillAmount = 1.f;
    bool invertFill = false;

    // Atlases by name, for sprites and for screens that list an atlas's sprites.
    static void RegisterAtlas(std::shared_ptr<SpriteAtlas> atlas);
    static std::shared_ptr<SpriteAtlas> FindAtlas(const std::string& name);
    static std::shared_ptr<SpriteAtlas> defaultAtlas();
    // The registered atlases' names, in the order registered.
    static std::vector<std::string> AtlasNames();
    static void ClearAtlases();
    // Drops the atlas from the registry when nothing draws from it: no sprite holds it and it is not the default
    // atlas (which sprites without an atlas of their own draw from). True when it was dropped; an atlas in use
    // stays, so freeing memory never blanks a sprite on the screen.
    static bool ReleaseAtlasIfUnused(const std::string& name);

    // The atlas this sprite draws from.
    SpriteAtlas* activeAtlas() const;
    // True when the atlas holds the sprite.
    bool hasSprite() const;
    // Width and height from the sprite's size in the atlas.
    void MakePixelPerfect() override;
    void Fill(UIDrawContext& ctx, const Color& tint) override;
};

}  // namespace engine
