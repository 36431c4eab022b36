/*
 * Places child objects in cells, either of fixed size or fitted to their widgets. Both layouts
 * take their children from one filter, write local x and y while keeping z, and then call
 * onReposition. Setting repositionNow defers the work to LateUpdate, so several changes in a frame
 * cost one layout.
 */
#include "engine/gui/UIGrid.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIWidget.h"

namespace engine {
namespace {

std::vector<Transform*> Cells(const Transform& t, bool hideInactive) {
    std::vector<Transform*> out;
    // Tests the child's own active flag, so an inactive parent does not empty the list.
    for (Transform* c : t.Children())
        if (!hideInactive || c->gameObject()->activeSelf()) out.push_back(c);
    return out;
}

// The child's widgets' bounds relative to the child's own origin, in the parent's units.
Rect RelativeBounds(Transform& parent, Transform& child) {
    // Starts inverted, so the first corner sets all four limits.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    bool any = false;
    const Vector3 origin = parent.InverseTransformPoint(child.position());
    for (UIWidget* w : child.gameObject()->GetComponentsInChildren<UIWidget>()) {
        Vector2 c[4];
        w->worldCorners(c);
        for (const Vector2& p : c) {
            const Vector3 l = parent.InverseTransformPoint({p.x, p.y, 0}) - origin;
            x0 = std::min(x0, l.x);
            y0 = std::min(y0, l.y);
            x1 = std::max(x1, l.x);
            y1 = std::max(y1, l.y);
            any = true;
        }
    }
    return any ? Rect::MinMaxRect(x0, y0, x1, y1) : Rect{};
}

}  // namespace

void UIGrid::Reposition() {
    // Cleared before the callback, so onReposition can set it again to ask for another layout.
    repositionNow = false;
    int i = 0;
    for (Transform* c : Cells(transform(), hideInactive)) {
        const int line = maxPerLine > 0 ? i / maxPerLine : 0;
        const int cell = maxPerLine > 0 ? i % maxPerLine : i;
        const float z = c->localPosition().z;
        if (arrangement == Arrangement::Horizontal)
            c->SetLocalPosition({cell * cellWidth, -line * cellHeight, z});
        else
            c->SetLocalPosition({line * cellWidth, -cell * cellHeight, z});
        ++i;
    }
    if (auto f = onReposition) f();
}

void UIGrid::LateUpdate() {
    if (repositionNow) Reposition();
}

void UITable::Reposition() {
    repositionNow = false;
    const std::vector<Transform*> cells = Cells(transform(), hideInactive);
    // At least 1, because cols is a divisor below even when there are no children.
    const int cols = columns > 0 ? columns : std::max<int>(1, static_cast<int>(cells.size()));
    std::vector<Rect> bounds;
    for (Transform* c : cells) bounds.push_back(RelativeBounds(transform(), *c));
    std::vector<float> colWidth(static_cast<std::size_t>(cols), 0.f);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    std::vector<float> rowHeight((cells.size() + static_cast<std::size_t>(cols) - 1) / static_cast<std::size_t>(cols),
                                 0.f);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        colWidth[i % cols] = std::max(colWidth[i % cols], bounds[i].width);
        rowHeight[i / cols] = std::max(rowHeight[i / cols], bounds[i].height);
    }
    float y = 0;
    for (std::size_t row = 0; row < rowHeight.size(); ++row) {
        float x = 0;
        for (int col = 0; col < cols; ++col) {
            const std::size_t i = row * cols + static_cast<std::size_t>(col);
            // The last row may be only partly filled.
            if (i >= cells.size()) break;
            // Top-left of the child's bounds at the cell's top-left, inside the padding.
            const Rect& b = bounds[i];
            const float z = cells[i]->localPosition().z;
            // Bounds are relative to the child's origin, so subtracting them aligns the edges.
            // With x 0, padding 5 and xMin -30 the child goes to 35 and its left edge lands on 5.
            cells[i]->SetLocalPosition({x + padding.x - b.xMin(), y - padding.y - b.yMax(), z});
            // Padding counts on both sides: a column 100 wide with padding 5 puts the next one 110
            // further on.
            x += colWidth[static_cast<std::size_t>(col)] + 2 * padding.x;
        }
        y -= rowHeight[row] + 2 * padding.y;
    }
    if (auto f = onReposition) f();
}

void UITable::LateUpdate() {
    if (repositionNow) Reposition();
}

}  // namespace engine
