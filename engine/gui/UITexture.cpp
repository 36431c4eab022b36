/*
 * Sizes a widget to its texture and draws it as one tinted quad; a null texture reaches Quad only
 * with drawPlainColor set.
 */
#include "engine/gui/UITexture.h"

#include "engine/render/Texture.h"

namespace engine {

void UITexture::MakePixelPerfect() {
    if (!mainTexture) return;
    width = static_cast<float>(mainTexture->width());
    height = static_cast<float>(mainTexture->height());
}

void UITexture::Fill(UIDrawContext& ctx, const Color& tint) {
    if (!mainTexture && !drawPlainColor) return;
    ctx.Quad(mainTexture.get(), localRect(), uvRect, tint);
}

}  // namespace engine
