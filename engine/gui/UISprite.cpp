/*
 * Keeps the shared list of atlases and draws a sprite's frame as one quad or as nine. A sprite
 * uses its own atlas or else the front of the list, so the list's order matters. Fill looks the
 * frame up by name on each call, so a change of atlas or spriteName shows at the next draw.
 */
#include "engine/gui/UISprite.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A function-local static is built on first use, so atlases can be registered even while other
// static objects are being initialised.
std::vector<std::shared_ptr<SpriteAtlas>>& Atlases() {
    static std::vector<std::shared_ptr<SpriteAtlas>> a;
    return a;
}

}  // namespace

// Registering a name again replaces the old entry; a sprite that holds the old atlas keeps it
// alive through its shared_ptr.
void UISprite::RegisterAtlas(std::shared_ptr<SpriteAtlas> a) {
    if (!a) return;
    auto& all = Atlases();
    std::erase_if(all, [&](const auto& x) { return x->name() == a->name(); });
    all.push_back(std::move(a));
}

std::shared_ptr<SpriteAtlas> UISprite::FindAtlas(const std::string& name) {
    for (const auto& a : Atlases())
        if (a->name() == name) return a;
    return nullptr;
}

std::shared_ptr<SpriteAtlas> UISprite::defaultAtlas() {
    return Atlases().empty() ? nullptr : Atlases().front();
}

std::vector<std::string> UISprite::AtlasNames() {
    std::vector<std::string> out;
    for (const auto& a : Atlases()) out.push_back(a->name());
    return out;
}

void UISprite::ClearAtlases() {
    Atlases().clear();
}

// A use_count of 1 is the list's own reference; a higher one means a sprite or another caller
// still holds the atlas. The front entry is refused because sprites with a null atlas draw from it
// without adding to the count.
bool UISprite::ReleaseAtlasIfUnused(const std::string& name) {
    auto& all = Atlases();
    const auto it = std::find_if(all.begin(), all.end(), [&](const auto& a) { return a->name() == name; });
    if (it == all.end() || it == all.begin() || it->use_count() > 1) return false;
    all.erase(it);
    return true;
}

SpriteAtlas* UISprite::activeAtlas() const {
    if (atlas) return atlas.get();
    return Atlases().empty() ? nullptr : Atlases().front().get();
}

bool UISprite::hasSprite() const {
    const SpriteAtlas* a = activeAtlas();
    return a && !spriteName.empty() && spriteName != " " && a->Find(spriteName);
}

void UISprite::MakePixelPerfect() {
    const SpriteAtlas* a = activeAtlas();
    const SpriteFrame* f = a && !spriteName.empty() ? a->Find(spriteName) : nullptr;
    if (!f) return;
    width = static_cast<float>(f->width);
    height = static_cast<float>(f->height);
}

void UISprite::Fill(UIDrawContext& ctx, const Color& tint) {
    // This check also ensures that activeAtlas and Find below don't return null.
    if (!hasSprite()) return;
    const SpriteAtlas* a = activeAtlas();
    const SpriteFrame& f = *a->Find(spriteName);
    const Texture* tex = a->texture().get();
    const Rect r = localRect();
    // Half a texel in from the sprite's edge, so filtering never blends in the atlas neighbours (a small sprite
    // stretched large would otherwise get soft, dark edges).
    const float hu = tex && tex->width() > 0 ? 0.5f / static_cast<float>(tex->width()) : 0.f;
    const float hv = tex && tex->height() > 0 ? 0.5f / static_cast<float>(tex->height()) : 0.f;
    const Rect uv = Rect::MinMaxRect(f.u0 + hu, f.v0 + hv, f.u1 - hu, f.v1 - hv);
    switch (type) {
        case Type::Simple:
            ctx.Quad(tex, r, uv, tint);
            break;
        case Type::Filled: {
            const float t = Mathf::Clamp01(fillAmount);
            if (t <= 0.f) break;
            // Rectangle and texture area are cut by the same share, so the picture is cropped, not
            // squeezed: a 200 wide sprite at 0.25 draws 50, and inverted it starts 150 in.
            Rect part = r, partUv = uv;
            if (fillDirection == FillDirection::Horizontal) {
                part.width = r.width * t;
                partUv.width = uv.width * t;
                if (invertFill) {
                    part.x = r.xMax() - part.width;
                    partUv.x = uv.xMax() - partUv.width;
                }
            } else {
                part.height = r.height * t;
                partUv.height = uv.height * t;
                if (invertFill) {
                    part.y = r.yMax() - part.height;
                    partUv.y = uv.yMax() - partUv.height;
                }
            }
            ctx.Quad(tex, part, partUv, tint);
            break;
        }
        case Type::Sliced: {
            // Corners are limited to half the widget, so opposite ones can meet but not cross:
            // with border 8, a 10 wide widget gets bx = 5 and an empty middle.
            const float bx = std::min(border, r.width / 2), by = std::min(border, r.height / 2);
            // The texture corner is a share of the frame: border 8 on a 32 wide frame takes 0.25
            // of uv.width. The max with 1 avoids dividing by zero.
            const float du = uv.width * std::min(border / static_cast<float>(std::max(1, f.width)), 0.5f);
            const float dv = uv.height * std::min(border / static_cast<float>(std::max(1, f.height)), 0.5f);
            const float xs[4] = {r.xMin(), r.xMin() + bx, r.xMax() - bx, r.xMax()};
            const float ys[4] = {r.yMin(), r.yMin() + by, r.yMax() - by, r.yMax()};
            const float us[4] = {uv.xMin(), uv.xMin() + du, uv.xMax() - du, uv.xMax()};
            const float vs[4] = {uv.yMin(), uv.yMin() + dv, uv.yMax() - dv, uv.yMax()};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    ctx.Quad(tex, Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                             Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), tint);
            break;
        }
    }
}

}  // namespace engine
