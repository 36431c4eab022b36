/*
 * Sizes the widget to a share of its container, or of the root's content when no container is set,
 * plus a fixed border: 1000 * 0.5 with border -20 gives 480.
 */
#include "engine/gui/UIStretch.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UIWidget.h"

namespace engine {

void UIStretch::Apply() {
    UIWidget* w = GetComponent<UIWidget>();
    if (!w) return;
    Vector2 area;
    if (UIWidget* c = container.Get())
        area = {c->width, c->height};
    else if (UIRoot* root = GetComponentInParent<UIRoot>())
        area = root->contentSize();
    else
        return;
    if (style != Style::Vertical) w->width = area.x * relativeSize.x + border.x;
    if (style != Style::Horizontal) w->height = area.y * relativeSize.y + border.y;
}

}  // namespace engine
