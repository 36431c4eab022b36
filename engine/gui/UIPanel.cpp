/*
 * Works out where a panel's window lies on screen and how opaque its group is. screenClip climbs
 * from panel to panel, cutting each window by those above, while finalAlpha climbs object by
 * object through widgets and panels. Both read the current transforms at each call and store
 * nothing.
 */
#include "engine/gui/UIPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIWidget.h"

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give size zero, not a negative one: x 0..10 and 20..30 yield x0
    // = 20 and x1 = 10, so the width is 0.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

Rect UIPanel::finalClipRegion() const {
    return {baseClipRegion.x + clipOffset.x, baseClipRegion.y + clipOffset.y, baseClipRegion.width,
            baseClipRegion.height};
}

Rect UIPanel::screenClip() const {
    Rect clip{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Starts at the parent, so the panel cannot find itself and recurse without end.
    if (const Transform* p = transform().parent())
        if (auto* above = p->gameObject()->GetComponentInParent<UIPanel>()) clip = above->screenClip();
    if (!clipping) return clip;
    const Rect r = finalClipRegion();
    const Transform& t = transform();
    const Vector2 a = t.TransformPoint({r.xMin(), r.yMin(), 0});
    const Vector2 b = t.TransformPoint({r.xMax(), r.yMax(), 0});
    // A negative scale swaps the corners, so they are put in order again.
    const Rect mine = Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    return Intersect(clip, mine);
}

float UIPanel::finalAlpha() const {
    float a = alpha;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* w = t->gameObject()->GetComponent<UIWidget>()) a *= w->color.a;
        if (auto* p = t->gameObject()->GetComponent<UIPanel>()) a *= p->alpha;
    }
    return a;
}

int UIPanel::renderQueue() const {
    return queue;
}

}  // namespace engine
