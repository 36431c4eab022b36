/*
 * Turns touches into a value from 0 to 1 and lays out the widgets that show it, for a slider and
 * for a scroll bar. The slider redraws inside SetValue, while the bar only stores its value there
 * and lays itself out in LateUpdate. Both store the new value before calling their handlers.
 */
#include "engine/gui/UISlider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UIScrollBar.h"
#include "engine/gui/UISprite.h"

namespace engine {

// Measured once, before Show shortens the foreground, since a later reading would take the
// shortened width as full. A negative fullWidth means not measured yet, so a foreground assigned
// late is still picked up.
float UISlider::foregroundFullWidth() {
    if (fullWidth < 0.f)
        if (UIWidget* fg = foreground.Get()) fullWidth = fg->width;
    return std::max(0.f, fullWidth);
}

void UISlider::SetValue(float v) {
    v = Mathf::Clamp01(v);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. A count of 1 is left unsnapped, as it would
    // divide by zero.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    const bool changed = v != current;
    current = v;
    Show();
    if (changed)
        if (auto f = onChange) f(v);
}

void UISlider::Show() {
    UIWidget* fg = foreground.Get();
    if (!fg) return;
    const float full = foregroundFullWidth();
    auto* sprite = dynamic_cast<UISprite*>(fg);
    if (sprite && sprite->type == UISprite::Type::Filled)
        sprite->fillAmount = current;
    else
        fg->width = full * current;
    if (Transform* t = thumb.Get()) {
        Vector3 p = t->localPosition();
        p.x = -fg->pivot.x * full + full * current;
        t->SetLocalPosition(p);
    }
}

void UISlider::Start() {
    foregroundFullWidth();
    Show();
}

void UISlider::FromTouch() {
    UIWidget* fg = foreground.Get();
    const float full = foregroundFullWidth();
    if (!fg || full <= 0.f) return;
    const Vector2 pixel = UIRoot::currentTouchPosition();
    const Vector3 local = fg->transform().InverseTransformPoint({pixel.x, pixel.y, 0});
    // The same left edge as in Show: pivot 0.5 and full width 200 give -100, so a touch at x = 50
    // sets 150 / 200 = 0.75.
    const float left = -fg->pivot.x * full;
    SetValue((local.x - left) / full);
}

void UISlider::OnPress(bool pressed) {
    if (pressed) FromTouch();
}

void UISlider::OnDrag(Vector2) {
    FromTouch();
}

void UIScrollBar::SetValue(float v) {
    v = Mathf::Clamp01(v);
    if (v == current) return;
    current = v;
    if (auto f = onChange) f(v);
    if (auto f = onScroll) f(v);
}

// A 200 wide background with barSize 0.2 gives a 40 wide foreground with 160 of travel, so value
// 0.25 puts its left edge 40 in. The two local positions are combined directly, so both widgets
// must share a parent space.
void UIScrollBar::LateUpdate() {
    UIWidget* bg = background.Get();
    UIWidget* fg = foreground.Get();
    if (!bg || !fg) return;
    const Rect r = bg->localRect();
    const float size = Mathf::Clamp01(barSize);
    Vector3 p = fg->transform().localPosition();
    if (direction == Direction::Horizontal) {
        fg->width = r.width * size;
        fg->height = r.height;
        const float left = r.xMin() + (r.width - fg->width) * current;
        p.x = bg->transform().localPosition().x + left + fg->pivot.x * fg->width;
    } else {
        fg->height = r.height * size;
        fg->width = r.width;
        const float top = r.yMax() - (r.height - fg->height) * current;
        p.y = bg->transform().localPosition().y + top - (1.f - fg->pivot.y) * fg->height;
    }
    fg->transform().SetLocalPosition(p);
}

void UIScrollBar::OnDrag(Vector2 delta) {
    UIWidget* bg = background.Get();
    if (!bg) return;
    const Rect r = bg->localRect();
    const float size = Mathf::Clamp01(barSize);
    if (direction == Direction::Horizontal) {
        // Dividing by the foreground's travel keeps it in step with the finger. A full-size bar
        // has no travel, and the drag is ignored.
        const float room = r.width * (1.f - size);
        if (room > 0) SetValue(current + delta.x / room);
    } else {
        const float room = r.height * (1.f - size);
        if (room > 0) SetValue(current - delta.y / room);
    }
}

}  // namespace engine
