#include "engine/render/DepthRaster.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

std::vector<DepthRect> MergeOverlapping(std::vector<DepthRect> rects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const DepthRect& r) { return r.empty(); }), rects.end());
    // A merge can make a rectangle reach another it did not touch before, so go round until nothing merges.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (!rects[i].Overlaps(rects[j])) continue;
                DepthRect& a = rects[i];
                const DepthRect& b = rects[j];
                a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
    return rects;
}

namespace {

struct WindowPoint {
    float x, y, z;
    bool ok;  // in front of the eye and finite
};

// Whether a texel centre lying exactly on an edge belongs to the triangle: the top-left rule, so two triangles
// sharing an edge never both cover a texel on it. The triangle runs counter-clockwise (y up), inside on the left.
bool TopLeft(const WindowPoint& a, const WindowPoint& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return dy < 0.f || (dy == 0.f && dx < 0.f);
}

float Edge(const WindowPoint& a, const WindowPoint& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

}  // namespace

int RasterDepth(const glm::mat4& toClip, const std::vector<MeshVertex>& vertices, const std::uint32_t* indices,
                std::size_t indexCount, const DepthOffset& offset, DepthRasterTarget& target) {
    const DepthRect& rect = target.rect;
    if (rect.empty() || target.size <= 0 || !target.texels) return 0;
    const auto size = static_cast<float>(target.size);
    const auto toWindow = [&](std::uint32_t i) {
        const MeshVertex& v = vertices[i];
        const glm::vec4 c = toClip * glm::vec4(v.px, v.py, v.pz, 1.f);
        const glm::vec3 n = glm::vec3(c) / c.w;
        return WindowPoint{(n.x * 0.5f + 0.5f) * size, (n.y * 0.5f + 0.5f) * size, n.z * 0.5f + 0.5f,
                           c.w > 0.f && std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)};
    };
    constexpr float DEPTH_STEP = 1.f / 65535.f;
    const int stride = rect.width();
    int covered = 0;
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size())
            continue;
        WindowPoint a = toWindow(indices[t]), b = toWindow(indices[t + 1]), c = toWindow(indices[t + 2]);
        // Wholly beyond either end of the depth range it is left out, as the driver would. One reaching past an
        // end is kept whole with its depths clamped, where the driver would cut it there; the sun's box leaves
        // hundreds of metres to either end of any caster it holds.
        if (!a.ok || !b.ok || !c.ok) continue;
        if (std::min({a.z, b.z, c.z}) > 1.f || std::max({a.z, b.z, c.z}) < 0.f) continue;
        float area = Edge(a, b, c.x, c.y);
        if (area == 0.f || !std::isfinite(area)) continue;
        if (area < 0.f) {  // both faces are drawn: turn it counter-clockwise
            std::swap(b, c);
            area = -area;
        }
        // Depth as a plane over the window: z = a.z + dzdx (x - a.x) + dzdy (y - a.y).
        const float dzdx = ((b.z - a.z) * (c.y - a.y) - (c.z - a.z) * (b.y - a.y)) / area;
        const float dzdy = ((c.z - a.z) * (b.x - a.x) - (b.z - a.z) * (c.x - a.x)) / area;
        const float bias = offset.factor * std::max(std::fabs(dzdx), std::fabs(dzdy)) + offset.units * DEPTH_STEP;
        // The texels to test, clamped to the window before they are made whole numbers.
        const auto span = [](float lo, float hi, int from, int to) {
            const auto f = static_cast<float>(from), t = static_cast<float>(to);
            return std::pair{static_cast<int>(std::clamp(std::floor(lo), f, t)),
                             static_cast<int>(std::clamp(std::ceil(hi) + 1.f, f, t))};
        };
        const auto [x0, x1] = span(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), rect.x0, rect.x1);
        const auto [y0, y1] = span(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), rect.y0, rect.y1);
        const bool tlA = TopLeft(b, c), tlB = TopLeft(c, a), tlC = TopLeft(a, b);
        bool any = false;
        for (int y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            std::uint16_t* row = target.texels + static_cast<std::ptrdiff_t>(y - rect.y0) * stride;
            for (int x = x0; x < x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float ea = Edge(b, c, px, py), eb = Edge(c, a, px, py), ec = Edge(a, b, px, py);
                if (ea < 0.f || eb < 0.f || ec < 0.f) continue;
                if ((ea == 0.f && !tlA) || (eb == 0.f && !tlB) || (ec == 0.f && !tlC)) continue;
                const float z = std::clamp(a.z + dzdx * (px - a.x) + dzdy * (py - a.y) + bias, 0.f, 1.f);
                const auto depth = static_cast<std::uint16_t>(std::lround(z * 65535.f));
                std::uint16_t& texel = row[x - rect.x0];
                if (depth < texel) texel = depth;
                any = true;
            }
        }
        if (any) ++covered;
    }
    return covered;
}

}  // namespace engine
