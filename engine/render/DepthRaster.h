// Draws triangles into part of a 16-bit depth picture on the CPU, the way the GL driver draws the sun's picture
// (depth test "less", polygon offset, both faces, pixel centres, top-left fill rule). The renderer uses it for the
// few casters that move every frame: drawn by the driver they would take a round of its threads of their own
// ahead of the camera's.
#pragma once

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// Texels [x0, x1) x [y0, y1) of a depth picture, y from the bottom as in GL.
struct DepthRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    std::size_t texels() const {
        return empty() ? 0 : static_cast<std::size_t>(width()) * static_cast<std::size_t>(height());
    }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const DepthRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Merges rectangles that overlap until none do, so each texel lies in at most one of them.
std::vector<DepthRect> MergeOverlapping(std::vector<DepthRect> rects);

struct DepthRasterTarget {
    int size = 0;                     // the whole picture is size x size texels
    DepthRect rect;                   // the part held in `texels`
    std::uint16_t* texels = nullptr;  // rect.width() x rect.height(), row by row from the bottom
};

struct DepthOffset {
    float factor = 0.f;  // times the triangle's steepest depth slope, in depth a texel
    float units = 0.f;   // times the smallest step a 16-bit depth can take
};

// Draws the triangles of `indices` (three a triangle) of `vertices`, each position taken through `toClip` (the
// sun's is orthographic), into the target's texels wherever they come nearer than what is there. A triangle with
// a corner behind the eye, or wholly outside the depth range, is left out; one reaching past either end of the
// range is drawn with its depths clamped to it (the driver would cut it there). Answers the triangles that
// covered at least one texel.
int RasterDepth(const glm::mat4& toClip, const std::vector<MeshVertex>& vertices, const std::uint32_t* indices,
                std::size_t indexCount, const DepthOffset& offset, DepthRasterTarget& target);

}  // namespace engine
