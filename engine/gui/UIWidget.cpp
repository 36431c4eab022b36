/*
 * Turns widget rectangles into window-space quads and works out a widget's inherited alpha,
 * corners and panel. A widget's Fill passes local rectangles to UIDrawContext::Quad, which places
 * them with the owner's transform and appends to the caller's list. Nothing is cached, so each
 * call reflects the current transforms, colours and hierarchy.
 */
#include "engine/gui/UIWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIPanel.h"

namespace engine {

void UIDrawContext::Quad(const Texture* texture, const Rect& local, const Rect& uv, const Color& color) {
    if (local.width <= 0 || local.height <= 0) return;
    const Transform& t = owner.transform();
    const Vector2 p00 = t.TransformPoint({local.xMin(), local.yMin(), 0});
    const Vector2 p10 = t.TransformPoint({local.xMax(), local.yMin(), 0});
    const Vector2 p01 = t.TransformPoint({local.xMin(), local.yMax(), 0});
    const Vector2 p11 = t.TransformPoint({local.xMax(), local.yMax(), 0});
    const float x0 = std::min({p00.x, p10.x, p01.x, p11.x}), x1 = std::max({p00.x, p10.x, p01.x, p11.x});
    const float y0 = std::min({p00.y, p10.y, p01.y, p11.y}), y1 = std::max({p00.y, p10.y, p01.y, p11.y});
    UIQuad q;
    q.texture = texture;
    q.screen = Rect::MinMaxRect(x0, y0, x1, y1);
    q.uv = uv;
    q.color = color;
    q.corners[0] = p00;
    q.corners[1] = p01;
    q.corners[2] = p11;
    q.corners[3] = p10;
    constexpr float eps = 1e-3f;
    // Upright means the bottom edge is level and the left edge vertical, within a thousandth of a
    // pixel. A half turn passes this test; a quarter turn doesn't and goes out as turned, with its
    // uv unswapped.
    const bool upright = std::fabs(p00.y - p10.y) < eps && std::fabs(p00.x - p01.x) < eps;
    if (!upright) {
        q.turned = true;
    } else {
        // A mirrored or half-turned widget samples its picture the other way round.
        if (p10.x < p00.x) q.uv = Rect::MinMaxRect(q.uv.xMax(), q.uv.yMin(), q.uv.xMin(), q.uv.yMax());
        if (p01.y < p00.y) q.uv = Rect::MinMaxRect(q.uv.xMin(), q.uv.yMax(), q.uv.xMax(), q.uv.yMin());
    }
    out.push_back(q);
}

// The walk starts at the parent because the widget's own alpha is already in `a`; a panel on the
// same object is therefore multiplied in afterwards. Own alpha 0.5 under a widget at 0.5 and a
// panel at 0.8 gives 0.2.
float UIWidget::finalAlpha() const {
    float a = color.a;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* w = t->gameObject()->GetComponent<UIWidget>()) a *= w->color.a;
        if (auto* p = t->gameObject()->GetComponent<UIPanel>()) a *= p->alpha;
    }
    if (auto* p = gameObject()->GetComponent<UIPanel>()) a *= p->alpha;
    return a;
}

Rect UIWidget::localRect() {
    return {-pivot.x * width, -pivot.y * height, width, height};
}

void UIWidget::worldCorners(Vector2 out[4]) {
    const Rect r = localRect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    out[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    out[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

UIPanel* UIWidget::panel() const {
    return GetComponentInParent<UIPanel>();
}

void UIWidget::AdjustDepth(GameObject* object, int delta) {
    if (!object) return;
    // One delta for the whole subtree keeps its inner draw order, and the negated delta undoes it.
    for (UIWidget* w : object->GetComponentsInChildren<UIWidget>(true)) w->depth += delta;
}

}  // namespace engine
