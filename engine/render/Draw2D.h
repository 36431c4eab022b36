// Immediate 2D drawing over the 3D scene, for the GUI and the HUD: textured quads, atlas sprites and text in window
// pixels with y counted from the bottom (as touches are). What is queued during a frame is drawn after every camera,
// in the order queued, and then forgotten.
#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace engine {

class Draw2D {
public:
    // A texture (null: plain colour) stretched over `screen`, sampling the rectangle `uv` (0..1, v up).
    static void Quad(const Texture* texture, const Rect& screen, const Rect& uv, const Color& color = Color::white());
    static void Rectangle(const Rect& screen, const Color& color) { Quad(nullptr, screen, {0, 0, 1, 1}, color); }
    // A quad with any four corners (turned, scaled or sheared widgets), in the order bottom-left, top-left,
    // top-right, bottom-right of the picture.
    static void Corners(const Texture* texture, const Vector2 corners[4], const Rect& uv,
                        const Color& color = Color::white());
    // `screen` turned by `degrees` (counter-clockwise on screen) about `pivot`.
    static void RotatedQuad(const Texture* texture, const Rect& screen, const Rect& uv, float degrees, Vector2 pivot,
                            const Color& color = Color::white());
    // A named sprite of an atlas over `screen`. Unknown names draw nothing and answer false.
    static bool Sprite(const SpriteAtlas& atlas, std::string_view name, const Rect& screen,
                       const Color& color = Color::white());
    // A sprite cut in nine: corners keep their pixel size `border`, edges and middle stretch.
    static bool SlicedSprite(const SpriteAtlas& atlas, std::string_view name, const Rect& screen, float border,
                             const Color& color = Color::white());
    // One or more lines of UTF-8 text with the first baseline at (x, y), scaled from the font's pixel size.
    // Answers the width drawn, in pixels.
    static float Text(Font& font, std::string_view utf8, float x, float y, const Color& color, float scale = 1.f);

    // Quads queued from now until PopClip are cut to this rectangle (window pixels). Nested clips intersect.
    static void PushClip(const Rect& screen);
    static void PopClip();

    // What is queued for this frame (the render system takes it).
    static std::vector<OverlayQuad> Take();
    static std::size_t queued();
    static void Clear();
};

}  // namespace engine
