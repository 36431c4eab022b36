// How touches reach the UI: a UICollider makes an object hittable, components that implement UIEventHandler on
// that object receive its press, click and drag events, and UIEventListener turns them into callbacks that get
// the sending object. UIRoot does the routing (see UIRoot.h).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

// Implemented by components that react to touches on their object. Only enabled components on active objects
// are called.
class UIEventHandler {
public:
    virtual ~UIEventHandler() = default;
    // A finger went down on the object (true) or the finger that pressed it went up or was cancelled (false).
    virtual void OnPress(bool /*pressed*/) {}
    // Released over the object it pressed, without having dragged.
    virtual void OnClick() {}
    // The pressing finger moved past the drag threshold; drags stay with the pressed object (they capture).
    virtual void OnDragStart() {}
    // Movement since the last event, in design units.
    virtual void OnDrag(Vector2 /*delta*/) {}
    virtual void OnDragEnd() {}
    // The desktop pointer came over the object (true) or left it (false), with no button or finger down.
    virtual void OnHover(bool /*over*/) {}
};

// The hit area of an object: the widget's rectangle on the same object unless a size is given. A full-screen
// collider takes every touch that reaches its depth, so nothing below it gets input (modal blockers).
class UICollider : public Component {
public:
    // Local units; zero means "the widget's rectangle" (a square of 0 when there is no widget).
    Vector2 size;
    Vector2 center;
    bool fullScreen = false;

    // The hit rectangle in local units.
    Rect localBounds() const;
};

// Callbacks for one object, made on first use by Get (which also adds a UICollider when there is none).
// Each receives the object that raised it. Set a callback to nullptr to switch it off.
class UIEventListener : public Component, public UIEventHandler {
public:
    static UIEventListener* Get(GameObject* object);

    std::function<void(GameObject*)> onClick;
    std::function<void(GameObject*, bool)> onPress;
    std::function<void(GameObject*)> onDragStart;
    std::function<void(GameObject*, Vector2)> onDrag;
    std::function<void(GameObject*)> onDragEnd;

    void OnPress(bool pressed) override;
    void OnClick() override;
    void OnDragStart() override;
    void OnDrag(Vector2 delta) override;
    void OnDragEnd() override;
};

}  // namespace engine
