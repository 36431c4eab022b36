/*
 * Turns drags, scroll bars and springs into paired changes of the panel's local position and
 * clipOffset, which must move by opposite amounts. UIDragScrollView calls Press, then Drag, then
 * Press(false); Drag moves the content and builds momentum, and LateUpdate spends it until it
 * fades or ConstrainOffset reports a gap. UISpringPanel then takes over. UICenterOnChild uses the
 * same spring component on the view's object, so the latest call to Begin decides the target.
 */
#include "engine/gui/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIScrollBar.h"
#include "engine/gui/UIWidget.h"

namespace engine {
namespace {

Vector3 AxisOnly(UIScrollView::Movement m, Vector3 v) {
    if (m == UIScrollView::Movement::Horizontal) v.y = 0;
    if (m == UIScrollView::Movement::Vertical) v.x = 0;
    v.z = 0;
    return v;
}

}  // namespace

UIPanel* UIScrollView::panel() const {
    return GetComponent<UIPanel>();
}

// The box starts inverted, so the first corner sets all four sides. Child widgets move with the
// panel, so scrolling leaves these bounds unchanged and shifts the clip region across them
// instead. With no enabled widget the result is an empty Rect.
Rect UIScrollView::ContentBounds() {
    const Transform& pt = transform();
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    bool any = false;
    for (UIWidget* w : GetComponentsInChildren<UIWidget>()) {
        if (!w->enabled()) continue;
        Vector2 c[4];
        w->worldCorners(c);
        for (const Vector2& p : c) {
            const Vector3 l = pt.InverseTransformPoint({p.x, p.y, 0});
            x0 = std::min(x0, l.x);
            y0 = std::min(y0, l.y);
            x1 = std::max(x1, l.x);
            y1 = std::max(y1, l.y);
            any = true;
        }
    }
    return any ? Rect::MinMaxRect(x0, y0, x1, y1) : Rect{};
}

// Each axis is solved alone in panel-local units. For content from 0 to 1000 and a window from -30
// to 170, the gap on the left gives off.x = -30, so the content moves 30 to the left.
Vector3 UIScrollView::ConstrainOffset() {
    UIPanel* p = panel();
    if (!p) return {};
    const Rect b = ContentBounds();
    const Rect c = p->finalClipRegion();
    Vector3 off;
    if (b.width <= c.width)
        off.x = c.xMin() - b.xMin();
    else if (b.xMin() > c.xMin())
        off.x = c.xMin() - b.xMin();
    else if (b.xMax() < c.xMax())
        off.x = c.xMax() - b.xMax();
    if (b.height <= c.height)
        off.y = c.yMax() - b.yMax();
    else if (b.yMax() < c.yMax())
        off.y = c.yMax() - b.yMax();
    else if (b.yMin() > c.yMin())
        off.y = c.yMin() - b.yMin();
    return AxisOnly(movement, off);
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    const Vector3 off = ConstrainOffset();
    // Offsets shorter than 0.1 unit (0.01 squared) count as inside, so rounding doesn't start a
    // spring.
    if (off.sqrMagnitude() < 0.01f) return false;
    momentum = {};
    if (instant) {
        MoveRelative(off);
    } else {
        // The spring is a separate component and keeps this callback, so it holds a Ref instead of
        // a bare pointer to the view.
        Ref<UIScrollView> self(this);
        UISpringPanel* s = UISpringPanel::Begin(gameObject(), transform().localPosition() + off, springStrength);
        s->onFinished = [self] {
            if (UIScrollView* v = self.Get(); v && !v->dragging) v->Stop();
        };
    }
    return true;
}

void UIScrollView::MoveRelative(const Vector3& offset) {
    const Vector3 d = AxisOnly(movement, offset);
    Transform& t = transform();
    t.SetLocalPosition(t.localPosition() + d);
    if (UIPanel* p = panel()) p->clipOffset = p->clipOffset - Vector2(d.x, d.y);
    UpdateScrollBars();
}

// The amounts choose where the window sits over the content, with y counted down from the top. For
// content 0 to 1000, a 200 wide window at 0 and x = 0.25, the window's left edge belongs at 800 *
// 0.25 = 200, so the content moves by -200.
void UIScrollView::SetDragAmount(float x, float y) {
    UIPanel* p = panel();
    if (!p) return;
    const Rect b = ContentBounds();
    const Rect c = p->finalClipRegion();
    Vector3 off;
    if (b.width > c.width) off.x = (b.xMin() + (b.width - c.width) * Mathf::Clamp01(x)) - c.xMin();
    if (b.height > c.height) off.y = (b.yMax() - (b.height - c.height) * Mathf::Clamp01(y)) - c.yMax();
    // Moving the content by -off puts the chosen part in the window.
    MoveRelative(off * -1.f);
}

void UIScrollView::ResetPosition() {
    Stop();
    if (auto* s = GetComponent<UISpringPanel>()) s->SetEnabled(false);
    SetDragAmount(0.f, 0.f);
}

void UIScrollView::Press(bool isPressed) {
    pressed = isPressed;
    if (isPressed) {
        // Momentum and spring are both cut, so a list caught in motion stays under the finger.
        momentum = {};
        if (auto* s = GetComponent<UISpringPanel>()) s->SetEnabled(false);
        return;
    }
    const bool wasDragging = dragging;
    dragging = false;
    // Set even for a press without a drag; LateUpdate later calls Stop, once neither momentum nor
    // an active spring is left.
    moving = true;
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) RestrictWithinBounds(false);
    if (wasDragging)
        if (auto f = onDragFinished) f();
    // Recenter comes after RestrictWithinBounds, so its call to Begin replaces the target and
    // callback of a spring-back that was just started.
    if (wasDragging)
        if (auto* c = GetComponentInChildren<UICenterOnChild>()) c->Recenter();
}

void UIScrollView::Drag(Vector2 delta) {
    if (!pressed) return;
    if (!dragging) {
        dragging = true;
        if (auto f = onDragStarted) f();
    }
    Vector3 d = AxisOnly(movement, {delta.x, delta.y, 0});
    // Past an end the content follows the finger at half speed, so the pull-back can be felt.
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
        const Vector3 off = ConstrainOffset();
        // Opposite signs mean the drag leads further out. With the content 20 past the left end,
        // off.x is -20, so a drag of +10 moves it 5, while a drag of -10 keeps its full length.
        if (off.x * d.x < 0) d.x *= 0.5f;
        if (off.y * d.y < 0) d.y *= 0.5f;
    }
    MoveRelative(d);
    // Momentum is in units per second: with momentumAmount 1, a 10 unit drag in a 1/60 s frame is
    // 600, and blending 67% of that into zero gives 402. The blend evens out jumpy deltas, and the
    // floor on dt keeps the division finite.
    const float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
    if (dragEffect != DragEffect::None) momentum = Vector3::Lerp(momentum, d * (momentumAmount / dt), 0.67f);
}

void UIScrollView::StopMomentum() {
    momentum = {};
}

void UIScrollView::Stop() {
    momentum = {};
    // The flag is cleared before the call, so a handler that leads back here doesn't fire a second
    // time.
    if (moving) {
        moving = false;
        if (auto f = onStoppedMoving) f();
    }
}

void UIScrollView::Start() {
    // The bars keep these callbacks, so they hold a Ref. The updatingBars test ignores values
    // written by UpdateScrollBars, which must not move the content again.
    Ref<UIScrollView> self(this);
    for (UIScrollBar* bar : {horizontalScrollBar.Get(), verticalScrollBar.Get()}) {
        if (!bar) continue;
        const bool horizontal = bar == horizontalScrollBar.Get();
        bar->onScroll = [self, horizontal](float v) {
            UIScrollView* view = self.Get();
            if (!view || view->updatingBars) return;
            if (horizontal)
                view->SetDragAmount(v, 0.f);
            else
                view->SetDragAmount(0.f, v);
        };
    }
    UpdateScrollBars();
}

void UIScrollView::LateUpdate() {
    if (pressed || dragEffect == DragEffect::None) return;
    const float dt = Time::unscaledDeltaTime();
    if (momentum.sqrMagnitude() > 1.f) {
        MoveRelative(momentum * dt);
        // Exponential decay fades alike at different frame rates: with damping 6, a 1/60 s frame
        // keeps about 90% of the speed.
        momentum = momentum * std::exp(-momentumDamping * dt);
        if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
            const Vector3 off = ConstrainOffset();
            if (off.sqrMagnitude() > 0.01f) RestrictWithinBounds(false);
        }
    } else if (auto* spring = GetComponent<UISpringPanel>(); moving && !(spring && spring->isActiveAndEnabled())) {
        // This also ends the motion after a spring begun by UICenterOnChild, whose callback
        // doesn't call Stop.
        Stop();
    } else {
        momentum = {};
    }
}

void UIScrollView::UpdateScrollBars() {
    UIPanel* p = panel();
    if (!p || updatingBars) return;
    const Rect b = ContentBounds();
    const Rect c = p->finalClipRegion();
    updatingBars = true;
    if (UIScrollBar* bar = horizontalScrollBar.Get()) {
        const float extra = b.width - c.width;
        bar->barSize = b.width > 0 ? Mathf::Clamp01(c.width / b.width) : 1.f;
        bar->SetValue(extra > 0 ? Mathf::Clamp01((c.xMin() - b.xMin()) / extra) : 0.f);
    }
    if (UIScrollBar* bar = verticalScrollBar.Get()) {
        const float extra = b.height - c.height;
        bar->barSize = b.height > 0 ? Mathf::Clamp01(c.height / b.height) : 1.f;
        bar->SetValue(extra > 0 ? Mathf::Clamp01((b.yMax() - c.yMax()) / extra) : 0.f);
    }
    updatingBars = false;
}

void UIDragScrollView::Start() {
    if (!scrollView.Get()) scrollView = GetComponentInParent<UIScrollView>();
}

UIScrollView* UIDragScrollView::View() {
    if (!scrollView.Get()) scrollView = GetComponentInParent<UIScrollView>();
    return scrollView.Get();
}

void UIDragScrollView::OnPress(bool pressed) {
    UIScrollView* v = View();
    if (!v || !v->isActiveAndEnabled()) return;
    holding = pressed;
    v->Press(pressed);
}

void UIDragScrollView::OnDisable() {
    if (!holding) return;
    // Cleared first, so a handler run by Press(false) that disables this item again can't release
    // the view twice.
    holding = false;
    if (UIScrollView* v = scrollView.Get(); v && v->isActiveAndEnabled()) v->Press(false);
}

void UIDragScrollView::OnDrag(Vector2 delta) {
    if (UIScrollView* v = View(); v && v->isActiveAndEnabled()) v->Drag(delta);
}

// Set onFinished after calling Begin, which drops the callback left by the spring's previous user.
UISpringPanel* UISpringPanel::Begin(GameObject* panelObject, const Vector3& localPosition, float strength) {
    UISpringPanel* s = panelObject->GetComponent<UISpringPanel>();
    if (!s) s = panelObject->AddComponent<UISpringPanel>();
    s->target = localPosition;
    s->strength = strength;
    s->onFinished = nullptr;
    s->SetEnabled(true);
    return s;
}

void UISpringPanel::Update() {
    const float dt = Time::unscaledDeltaTime();
    const Vector3 before = transform().localPosition();
    // The share covered depends on strength * dt, which makes the path independent of frame rate;
    // strength 13 over 1/60 s covers about 19% of the remaining distance. The curve only
    // approaches its target, so within 0.5 unit counts as arrived.
    Vector3 after = Vector3::Lerp(before, target, 1.f - std::exp(-strength * dt));
    const bool arrived = (after - target).sqrMagnitude() < 0.25f;
    if (arrived) after = target;
    const Vector3 d = after - before;
    if (auto* view = GetComponent<UIScrollView>()) {
        // Bypasses the view's axis lock: the spring's target already lies on the axis.
        transform().SetLocalPosition(after);
        if (UIPanel* p = view->panel()) p->clipOffset = p->clipOffset - Vector2(d.x, d.y);
    } else {
        transform().SetLocalPosition(after);
        if (auto* p = GetComponent<UIPanel>()) p->clipOffset = p->clipOffset - Vector2(d.x, d.y);
    }
    if (!arrived) return;
    // Disabled before the callback, so a handler that calls Begin leaves the spring running. The
    // function is copied because Begin clears onFinished.
    SetEnabled(false);
    if (auto f = onFinished) f();
}

UIScrollView* UICenterOnChild::View() const {
    return GetComponentInParent<UIScrollView>();
}

// For a child at local x 300, a window centre at 100 and the panel at -100, the offset is 200 and
// the target -300. Subtracting a panel-local offset from a position in the parent's space relies
// on scale 1 and no rotation.
Vector3 UICenterOnChild::TargetPositionFor(Transform* child) {
    UIScrollView* view = View();
    if (!view || !child) return {};
    UIPanel* p = view->panel();
    const Transform& pt = view->transform();
    const Rect clip = p ? p->finalClipRegion() : Rect{};
    const Vector3 childLocal = pt.InverseTransformPoint(child->position());
    Vector3 offset = childLocal - Vector3(clip.center().x, clip.center().y, 0);
    offset = AxisOnly(view->movement, offset);
    return pt.localPosition() - offset;
}

void UICenterOnChild::CenterOn(Transform* child) {
    UIScrollView* view = View();
    if (!view || !child) return;
    centered = child->gameObject();
    // Leftover momentum would make LateUpdate move the content against the spring.
    view->StopMomentum();
    if (auto f = onCenter) f(child->gameObject());
    UISpringPanel* s = UISpringPanel::Begin(view->gameObject(), TargetPositionFor(child), springStrength);
    Ref<UICenterOnChild> self(this);
    s->onFinished = [self] {
        if (UICenterOnChild* c = self.Get())
            if (auto f = c->onFinished) f();
    };
}

void UICenterOnChild::Recenter() {
    UIScrollView* view = View();
    if (!view) return;
    UIPanel* p = view->panel();
    const Rect clip = p ? p->finalClipRegion() : Rect{};
    const Vector3 centre = view->transform().TransformPoint({clip.center().x, clip.center().y, 0});
    // Stays null when no child is active, which CenterOn ignores. On equal distances the earlier
    // child wins.
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Transform* c : transform().Children()) {
        if (!c->gameObject()->activeInHierarchy()) continue;
        const float d = (c->position() - centre).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    CenterOn(best);
}

}  // namespace engine
