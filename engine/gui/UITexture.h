// UITexture: a whole texture (a painted picture, the minimap, or a render texture such as the showroom's camera
// picture) stretched over the widget. No texture draws a plain colour block only when drawPlainColor is set.
#pragma once

#include <memory>

#include "engine/gui/UIWidget.h"

namespace engine {

class Texture;

class UITexture : public UIWidget {
public:
    std::shared_ptr<Texture> mainTexture;
    // The part of the texture shown (0..1, v up).
    Rect uvRect{0, 0, 1, 1};
    // Without a texture: draw the widget as a block of its colour (full-screen masks, flash covers).
    bool drawPlainColor = false;

    // Width and height from the texture's size (render textures too).
    void MakePixelPerfect() override;
    void Fill(UIDrawContext& ctx, const Color& tint) override;
};

}  // namespace engine
