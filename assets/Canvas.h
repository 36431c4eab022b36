// Painting primitives for pictures made in code: filled and rounded rectangles, circles and rings, gradients,
// polygons and seven-segment digits, all anti-aliased by coverage and blended over what is there.
#pragma once

#include <utility>
#include <vector>

#include "engine/render/Image.h"

namespace assets {

class Canvas {
public:
    // Paints into the sub-rectangle (x, y, width, height) of the image; coordinates below are local to it,
    // y from the bottom. Nothing is painted outside the rectangle.
    Canvas(engine::Image& image, int x, int y, int width, int height);
    explicit Canvas(engine::Image& image) : Canvas(image, 0, 0, image.width(), image.height()) {}

    int width() const { return w; }
    int height() const { return h; }

    void Clear(engine::Rgba8 c);
    void FillRect(float x, float y, float width, float height, engine::Rgba8 c);
    void FillRoundRect(float x, float y, float width, float height, float radius, engine::Rgba8 c);
    void FillCircle(float cx, float cy, float radius, engine::Rgba8 c);
    void Ring(float cx, float cy, float radius, float thickness, engine::Rgba8 c);
    // Top-to-bottom gradient over the whole canvas.
    void VerticalGradient(engine::Rgba8 bottom, engine::Rgba8 top);
    // Filled convex or concave polygon (even-odd rule), points in order.
    void FillPolygon(const std::vector<std::pair<float, float>>& points, engine::Rgba8 c);
    // A digit 0-9 drawn as seven segments inside the box; other values draw nothing.
    void Digit(int digit, float x, float y, float width, float height, engine::Rgba8 c);

private:
    template <class Coverage>
    void Paint(float x0, float y0, float x1, float y1, engine::Rgba8 c, Coverage coverage);

    engine::Image& img;
    int ox, oy, w, h;
};

}  // namespace assets
