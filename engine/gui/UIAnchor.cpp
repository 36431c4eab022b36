/*
 * Takes a rectangle in the local space of its container or parent root, picks a point on it by
 * side, adds the offset and moves the object there in world space.
 */
#include "engine/gui/UIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UIWidget.h"

namespace engine {

void UIAnchor::Apply() {
    Rect area;
    const Transform* space = nullptr;
    if (UIWidget* w = container.Get()) {
        area = w->localRect();
        space = &w->transform();
    } else if (UIRoot* root = GetComponentInParent<UIRoot>()) {
        const Vector2 size = root->contentSize();
        area = {-size.x / 2, -size.y / 2, size.x, size.y};
        space = &root->transform();
    } else {
        // With neither a container nor a root above it, the object stays where it is.
        return;
    }
    // Starting from the centre lets each switch change one axis: Left moves only x, Top only y,
    // Center neither.
    float x = area.center().x, y = area.center().y;
    switch (side) {
        case Side::BottomLeft:
        case Side::Left:
        case Side::TopLeft:
            x = area.xMin();
            break;
        case Side::BottomRight:
        case Side::Right:
        case Side::TopRight:
            x = area.xMax();
            break;
        default:
            break;
    }
    switch (side) {
        case Side::BottomLeft:
        case Side::Bottom:
        case Side::BottomRight:
            y = area.yMin();
            break;
        case Side::TopLeft:
        case Side::Top:
        case Side::TopRight:
            y = area.yMax();
            break;
        default:
            break;
    }
    Vector3 world = space->TransformPoint({x + pixelOffset.x, y + pixelOffset.y, 0});
    // The object keeps its own world z, so anchoring never changes its depth.
    world.z = transform().position().z;
    transform().SetPosition(world);
}

}  // namespace engine
