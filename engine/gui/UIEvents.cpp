/*
 * Works out hit rectangles and forwards touch events to per-object callbacks. Get adds whatever
 * the object lacks, so repeated calls return the same listener.
 */
#include "engine/gui/UIEvents.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UIWidget.h"

namespace engine {

Rect UICollider::localBounds() const {
    // One non-zero side is enough to use size. Size 100 by 40 with center (10, 0) spans x from -40
    // to 60.
    if (size.x != 0.f || size.y != 0.f) return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    if (auto* w = GetComponent<UIWidget>()) {
        Rect r = w->localRect();
        r.x += center.x;
        r.y += center.y;
        return r;
    }
    return {center.x, center.y, 0, 0};
}

UIEventListener* UIEventListener::Get(GameObject* object) {
    if (!object) return nullptr;
    if (!object->GetComponent<UICollider>()) object->AddComponent<UICollider>();
    if (auto* l = object->GetComponent<UIEventListener>()) return l;
    return object->AddComponent<UIEventListener>();
}

void UIEventListener::OnPress(bool pressed) {
    // Calls a copy, so the callback may replace or clear onPress while it runs.
    if (auto f = onPress) f(gameObject(), pressed);
}
void UIEventListener::OnClick() {
    if (auto f = onClick) f(gameObject());
}
void UIEventListener::OnDragStart() {
    if (auto f = onDragStart) f(gameObject());
}
void UIEventListener::OnDrag(Vector2 delta) {
    if (auto f = onDrag) f(gameObject(), delta);
}
void UIEventListener::OnDragEnd() {
    if (auto f = onDragEnd) f(gameObject());
}

}  // namespace engine
