// Component: the base of every behaviour attached to a GameObject. Game code derives from it and overrides the
// callbacks it needs; the engine calls them in the frame order written in Engine.h.
//
// Lifecycle, in call order:
//  Awake      once, when the component exists on an active object: inside AddComponent before it returns, or inside
//             Instantiate after the whole template tree exists (parents first), or when a scene finishes building.
//             On an inactive object Awake waits until the object becomes active.
//  OnEnable   after Awake, and each time the component becomes enabled and active again.
//  Start      once, before the component's first FixedUpdate or Update, never before the code that created it has
//             returned. Within a loaded scene every Awake runs before any Start. Starts run in creation order.
//  FixedUpdate / Update / LateUpdate   while enabled and active; see Engine.h for where each sits in the frame.
//  OnDisable  when disabled, deactivated, or destroyed while enabled.
//  OnDestroy  once, when the component (or its object) is really destroyed; only if Awake ran.
// A component whose Destroy has been called gets no other callback. Exceptions thrown from a callback are caught
// and logged; the frame goes on.
//
// Overriding: a derived class that needs its base's behaviour calls it first, e.g. Start() { Base::Start(); ... },
// which is how "the base's Start runs before the derived class's" is kept.
//
// Only components whose class overrides FixedUpdate, Update or LateUpdate are visited for that callback: the
// engine detects the override from the class given to AddComponent (a class that hides the callback behind an
// overload set is visited anyway). The same goes for the contact and trigger callbacks, taken together.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
// Defined by engine/physics.
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    // The owner; never null while the component lives.
    GameObject* gameObject() const { return owner; }
    Transform& transform() const;

    bool enabled() const { return enabledFlag; }
    // Disabling stops FixedUpdate, Update and LateUpdate (and sends OnDisable); timers and routines go on.
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    // The owner's name and tag.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Lookups on the owner (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Callbacks. Empty by default.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks, called by engine/physics once per fixed step after the physics step. They reach disabled
    // components too (only a destroyed or inactive object misses them).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Whether the class given to AddComponent overrides any of the six above; the others need not be called.
    bool HearsContacts() const;
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool) {}
    // The window or app gained (true) or lost (false) focus.
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Named timers on game time: they stand still at time scale 0, go on while the component is disabled or its
    // object inactive, and are cancelled when the component is destroyed. The same name scheduled twice gives two
    // calls. Delays in seconds; a delay of 0 runs in this frame's timer stage (or the next one's, when called from
    // a timer). A repeating timer with a rate <= 0 runs once.
    template <class C>
    void Invoke(std::string name, float delay, void (C::*method)()) {
        Schedule(std::move(name), delay, -1.f, [this, method] { (static_cast<C*>(this)->*method)(); });
    }
    template <class C>
    void InvokeRepeating(std::string name, float firstDelay, float rate, void (C::*method)()) {
        Schedule(std::move(name), firstDelay, rate, [this, method] { (static_cast<C*>(this)->*method)(); });
    }
    // The same with any callable (it is called only while this component lives).
    void Invoke(std::string name, float delay, std::function<void()> call) {
        Schedule(std::move(name), delay, -1.f, std::move(call));
    }
    void InvokeRepeating(std::string name, float firstDelay, float rate, std::function<void()> call) {
        Schedule(std::move(name), firstDelay, rate, std::move(call));
    }
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Routines (see Routine.h). Starting one on an inactive object logs and does nothing (returns 0).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Transform;
    friend class TimerQueue;
    friend class RoutineScheduler;

    void Schedule(std::string name, float delay, float rate, std::function<void()> call);

    GameObject* owner = nullptr;
    bool enabledFlag = true;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool enableDelivered = false;   // OnEnable was the last of OnEnable/OnDisable sent
    bool destroying = false;        // Destroy was called: no more callbacks but the last ones
    bool gone = false;              // torn down: OnDestroy ran, handle released
    bool deferAwake = false;        // added inside a builder; Awake waits for the builder to finish
    std::uint8_t callbackMask = 0;  // detail::CALLS_* bits
    int listSlot[3] = {-1, -1, -1};
    int timerCount = 0;
    int routineCount = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

inline bool Component::HearsContacts() const {
    return (callbackMask & detail::CALLS_CONTACTS) != 0;
}
template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}

}  // namespace engine
