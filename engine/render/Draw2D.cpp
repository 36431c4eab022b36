/*
 * Turns 2D drawing calls into a list of quads that waits until it is taken. Sprites, sliced
 * sprites and text are broken into plain rectangles for Quad, while turned ones go through
 * Corners; both end in Push, which stamps the clip in force and appends. The list and the stack of
 * clips live in one static queue shared by the whole class, so call order is drawing order. Take
 * hands the list over and leaves the queue empty for the next frame.
 */
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Each entry of `clips` is already cut by the one below it, so the last alone tells what is
// visible.
struct Queue {
    std::vector<OverlayQuad> quads;
    std::vector<Rect> clips;
};

Queue& Q() {
    static Queue q;
    return q;
}

// The clip is copied into the quad here, so a later PopClip does not change what is already
// queued. Casting drops fractions: a clip at x 10.7 starts at 10.
void Push(OverlayQuad q) {
    Queue& queue = Q();
    if (!queue.clips.empty()) {
        const Rect& c = queue.clips.back();
        q.clipped = true;
        q.clipX = static_cast<int>(c.x);
        q.clipY = static_cast<int>(c.y);
        // An outermost clip is stored as given, so a negative size is first brought to 0 here.
        q.clipW = std::max(0, static_cast<int>(c.width));
        q.clipH = std::max(0, static_cast<int>(c.height));
    }
    queue.quads.push_back(q);
}

glm::vec4 Vec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

void Draw2D::Quad(const Texture* texture, const Rect& screen, const Rect& uv, const Color& color) {
    OverlayQuad q;
    // Just the pointer is kept, so the texture has to outlive the drawing of the queued quad.
    q.texture = texture;
    q.x0 = screen.x;
    q.y0 = screen.y;
    q.x1 = screen.x + screen.width;
    q.y1 = screen.y + screen.height;
    q.u0 = uv.x;
    q.v0 = uv.y;
    q.u1 = uv.x + uv.width;
    q.v1 = uv.y + uv.height;
    q.color = Vec(color);
    Push(q);
}

void Draw2D::Corners(const Texture* texture, const Vector2 corners[4], const Rect& uv, const Color& color) {
    OverlayQuad q;
    q.texture = texture;
    q.hasCorners = true;
    // The box around the corners starts at the first of them and grows, so it holds for any turn
    // or shear.
    q.x0 = q.x1 = corners[0].x;
    q.y0 = q.y1 = corners[0].y;
    for (int k = 0; k < 4; ++k) {
        q.cornerX[k] = corners[k].x;
        q.cornerY[k] = corners[k].y;
        q.x0 = std::min(q.x0, corners[k].x);
        q.x1 = std::max(q.x1, corners[k].x);
        q.y0 = std::min(q.y0, corners[k].y);
        q.y1 = std::max(q.y1, corners[k].y);
    }
    q.u0 = uv.x;
    q.v0 = uv.y;
    q.u1 = uv.x + uv.width;
    q.v1 = uv.y + uv.height;
    q.color = Vec(color);
    Push(q);
}

void Draw2D::RotatedQuad(const Texture* texture, const Rect& screen, const Rect& uv, float degrees, Vector2 pivot,
                         const Color& color) {
    const float a = degrees * 0.017453292f, c = std::cos(a), s = std::sin(a);
    // The order Corners expects: bottom-left, top-left, top-right, bottom-right. Another order
    // would turn or mirror the picture.
    const Vector2 raw[4] = {{screen.x, screen.y},
                            {screen.x, screen.y + screen.height},
                            {screen.x + screen.width, screen.y + screen.height},
                            {screen.x + screen.width, screen.y}};
    Vector2 turned[4];
    for (int k = 0; k < 4; ++k) {
        const Vector2 d = raw[k] - pivot;
        // With y up this turns counter-clockwise: 90 degrees about (0, 0) takes (10, 0) to (0,
        // 10).
        turned[k] = {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
    }
    Corners(texture, turned, uv, color);
}

bool Draw2D::Sprite(const SpriteAtlas& atlas, std::string_view name, const Rect& screen, const Color& color) {
    const SpriteFrame* f = atlas.Find(std::string(name));
    if (!f) return false;
    Quad(atlas.texture().get(), screen, Rect::MinMaxRect(f->u0, f->v0, f->u1, f->v1), color);
    return true;
}

bool Draw2D::SlicedSprite(const SpriteAtlas& atlas, std::string_view name, const Rect& screen, float border,
                          const Color& color) {
    const SpriteFrame* f = atlas.Find(std::string(name));
    if (!f) return false;
    // Borders stop at half the rectangle so that opposite ones cannot cross. A border of 20 in a
    // width of 30 becomes 15, leaving no middle column.
    const float bx = std::min(border, screen.width / 2), by = std::min(border, screen.height / 2);
    // The border as a share of the frame's texture span: 16 pixels of a 64 pixel frame take a
    // quarter of it. It follows the requested border, not `bx`, so a narrowed corner still shows
    // its whole picture, squeezed.
    const float du = (f->u1 - f->u0) * std::min(border / static_cast<float>(std::max(1, f->width)), 0.5f);
    const float dv = (f->v1 - f->v0) * std::min(border / static_cast<float>(std::max(1, f->height)), 0.5f);
    const float xs[4] = {screen.x, screen.x + bx, screen.x + screen.width - bx, screen.x + screen.width};
    const float ys[4] = {screen.y, screen.y + by, screen.y + screen.height - by, screen.y + screen.height};
    const float us[4] = {f->u0, f->u0 + du, f->u1 - du, f->u1};
    const float vs[4] = {f->v0, f->v0 + dv, f->v1 - dv, f->v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Columns or rows that the border limits left without size are not queued.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad(atlas.texture().get(), Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                 Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), color);
        }
    return true;
}

float Draw2D::Text(Font& font, std::string_view utf8, float x, float y, const Color& color, float scale) {
    // Layout comes first because it may add glyphs and enlarge the atlas; the quads it returns
    // match the enlarged size.
    const auto quads = font.Layout(utf8);
    const Texture* atlas = font.atlas().get();
    for (const GlyphQuad& g : quads) {
        Quad(atlas, Rect::MinMaxRect(x + g.x0 * scale, y + g.y0 * scale, x + g.x1 * scale, y + g.y1 * scale),
             Rect::MinMaxRect(g.u0, g.v0, g.u1, g.v1), color);
    }
    return font.MeasureWidth(utf8) * scale;
}

void Draw2D::PushClip(const Rect& screen) {
    Queue& q = Q();
    Rect c = screen;
    if (!q.clips.empty()) {
        const Rect& o = q.clips.back();
        c = Rect::MinMaxRect(std::max(c.xMin(), o.xMin()), std::max(c.yMin(), o.yMin()), std::min(c.xMax(), o.xMax()),
                             std::min(c.yMax(), o.yMax()));
        // Clips that do not meet give a negative size: 0..10 with 20..30 runs from 20 to 10. As 0
        // it stays an empty clip for anything nested in it.
        if (c.width < 0) c.width = 0;
        if (c.height < 0) c.height = 0;
    }
    q.clips.push_back(c);
}

void Draw2D::PopClip() {
    // A pop without a matching push does nothing.
    if (!Q().clips.empty()) Q().clips.pop_back();
}

std::vector<OverlayQuad> Draw2D::Take() {
    std::vector<OverlayQuad> out;
    out.swap(Q().quads);
    // A push left without its pop must not go on cutting the next frame's quads.
    Q().clips.clear();
    return out;
}

std::size_t Draw2D::queued() {
    return Q().quads.size();
}

void Draw2D::Clear() {
    Q().quads.clear();
    Q().clips.clear();
}

}  // namespace engine
