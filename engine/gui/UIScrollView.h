// Scrolling lists. UIScrollView sits on a clipping UIPanel and moves it when its items are dragged (items carry a
// UIDragScrollView): the panel's local position moves and its clip offset moves the other way, so the clip window
// stays fixed on screen while the content slides. After a release the content coasts on its momentum and, when
// it was pulled past its ends, springs back inside the window. Scrolling runs on real time, so lists work while
// the game is paused. The panel is expected to sit unrotated at scale 1 under its parent.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/gui/UIEvents.h"

namespace engine {

class UIPanel;
class UIScrollBar;

class UIScrollView : public Component {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };
    enum class DragEffect { None, Momentum, MomentumAndSpring };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    // Keep the content inside the clip window after a drag (springing back).
    bool restrictWithinPanel = true;
    // How much of the release speed carries on, and how fast it dies away (per second).
    float momentumAmount = 1.f;
    float momentumDamping = 6.f;
    // Spring strength of the spring-back (higher is faster).
    float springStrength = 13.f;
    Ref<UIScrollBar> horizontalScrollBar;
    Ref<UIScrollBar> verticalScrollBar;

    std::function<void()> onDragStarted;
    // A drag ended (the finger went up); centre-on-child re-centres here.
    std::function<void()> onDragFinished;
    // Momentum and spring-back are over.
    std::function<void()> onStoppedMoving;

    UIPanel* panel() const;
    bool isDragging() const { return dragging; }
    Vector3 currentMomentum() const { return momentum; }
    void StopMomentum();

    // The bounds of every widget in the panel, in the panel's local units.
    Rect ContentBounds();
    // How far the content must move (local units) to sit inside the clip window: aligned to the left or top when
    // it fits, else no gap at either end. Zero when it is inside.
    Vector3 ConstrainOffset();
    // Starts a spring back inside (or jumps there when instant); false when already inside.
    bool RestrictWithinBounds(bool instant);

    // Moves the content by a local offset, keeping the clip window where it is on screen.
    void MoveRelative(const Vector3& offset);
    // Places the content by scroll-bar amounts: 0 = left / top end, 1 = right / bottom end.
    void SetDragAmount(float x, float y);
    // Back to the start (left / top), stopping any motion.
    void ResetPosition();

    // Driven by UIDragScrollView on the items.
    void Press(bool pressed);
    void Drag(Vector2 delta);

    void Start() override;
    void LateUpdate() override;

private:
    void UpdateScrollBars();
    void Stop();
    Vector3 momentum;
    bool pressed = false;
    bool dragging = false;
    bool moving = false;
    bool updatingBars = false;
};

// Forwards drags on an item to its scroll view (found above it when not set). An item that goes away while
// pressed (a page rebuilt under the finger) releases the view, so it does not stay held.
class UIDragScrollView : public Component, public UIEventHandler {
public:
    Ref<UIScrollView> scrollView;

    void Start() override;
    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;
    void OnDisable() override;

private:
    UIScrollView* View();
    bool holding = false;
};

// Moves a panel's content to a target local position with an exponential spring on real time, then calls
// onFinished once. Begin adds (or reuses) one on the panel's object.
class UISpringPanel : public Component {
public:
    Vector3 target;
    float strength = 10.f;
    std::function<void()> onFinished;

    static UISpringPanel* Begin(GameObject* panelObject, const Vector3& localPosition, float strength);
    void Update() override;
};

// Centres one child of its object (the grid inside a scroll view) in the clip window: on request, and on the
// child nearest to the window's centre when a drag ends. onFinished is called when the spring arrives.
class UICenterOnChild : public Component {
public:
    float springStrength = 8.f;
    std::function<void()> onFinished;
    // Called as soon as a child is chosen.
    std::function<void(GameObject*)> onCenter;

    GameObject* centeredObject() const { return centered.Get(); }
    // Springs the content so that the child's origin sits at the clip window's centre (only along the scroll
    // view's movement axis). Null does nothing.
    void CenterOn(Transform* child);
    // Centres the active child nearest to the window's centre.
    void Recenter();
    // The content position (panel local position) that puts the child at the centre.
    Vector3 TargetPositionFor(Transform* child);

private:
    UIScrollView* View() const;
    Ref<GameObject> centered;
};

}  // namespace engine
