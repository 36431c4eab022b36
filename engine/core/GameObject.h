// GameObject: a named node of the scene with a tag, a layer, an active flag, a Transform and components.
// Objects are owned by the engine's world (the active scene, or the persistent set after DontDestroyOnLoad); game
// code holds raw pointers only for the current call and Ref<GameObject> for anything longer.
//
// Lifecycle: GameObject::Create (or Instantiate a template) -> AddComponent ... -> Destroy / DestroyImmediate, or
// the scene it belongs to unloads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Component;
class Transform;
class World;
struct Collision;

namespace detail {
// Which per-frame callbacks a component class overrides; used to visit only those (see Component.h).
template <class T, class Base>
concept DeclaresFixedUpdate = requires {
    requires !std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>;
};
template <class T, class Base>
concept DeclaresUpdate = requires {
    requires !std::is_same_v<decltype(&T::Update), void (Base::*)()>;
};
template <class T, class Base>
concept DeclaresLateUpdate = requires {
    requires !std::is_same_v<decltype(&T::LateUpdate), void (Base::*)()>;
};
template <class T, class Base>
concept HasPlainFixedUpdate = requires {
    &T::FixedUpdate;
};
template <class T, class Base>
concept HasPlainUpdate = requires {
    &T::Update;
};
template <class T, class Base>
concept HasPlainLateUpdate = requires {
    &T::LateUpdate;
};

// True when the class keeps all six contact and trigger callbacks of Base as they are (an overload set, or a
// callback it cannot be asked for, counts as its own).
template <class T, class Base>
concept KeepsContactCallbacks = requires {
    requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Base::*)(const Collision&)>;
    requires std::is_same_v<decltype(&T::OnCollisionStay), void (Base::*)(const Collision&)>;
    requires std::is_same_v<decltype(&T::OnCollisionExit), void (Base::*)(const Collision&)>;
    requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Base::*)(Collider&)>;
    requires std::is_same_v<decltype(&T::OnTriggerStay), void (Base::*)(Collider&)>;
    requires std::is_same_v<decltype(&T::OnTriggerExit), void (Base::*)(Collider&)>;
};

inline constexpr std::uint8_t CALLS_FIXED_UPDATE = 1;
inline constexpr std::uint8_t CALLS_UPDATE = 2;
inline constexpr std::uint8_t CALLS_LATE_UPDATE = 4;
inline constexpr std::uint8_t CALLS_CONTACTS = 8;  // any contact or trigger callback

template <class T, class Base>
constexpr std::uint8_t CallbackMask() {
    std::uint8_t mask = 0;
    // A name that cannot be taken as a plain member pointer (an overload set) counts as overridden.
    if constexpr (!HasPlainFixedUpdate<T, Base> || DeclaresFixedUpdate<T, Base>) mask |= CALLS_FIXED_UPDATE;
    if constexpr (!HasPlainUpdate<T, Base> || DeclaresUpdate<T, Base>) mask |= CALLS_UPDATE;
    if constexpr (!HasPlainLateUpdate<T, Base> || DeclaresLateUpdate<T, Base>) mask |= CALLS_LATE_UPDATE;
    if constexpr (!KeepsContactCallbacks<T, Base>) mask |= CALLS_CONTACTS;
    return mask;
}
}  // namespace detail

// An object's layer, read as the int it holds. A system that follows many objects' layers (the physics' colliders)
// marks them watched; the watched layer stamp then goes up whenever one of them is set to another value, so while it
// stands still every watched layer is what it was. A watched layer stays watched.
class Layer {
public:
    Layer() = default;
    explicit Layer(int value) : v(value) {}
    Layer(const Layer& other) : v(other.v) {}
    Layer& operator=(const Layer& other) { return *this = other.v; }
    Layer& operator=(int value) {
        if (value != v) {
            v = value;
            if (watched) ++watchedStampValue;
        }
        return *this;
    }
    operator int() const { return v; }
    void MarkWatched() const { watched = true; }
    static std::uint64_t WatchedStamp() { return watchedStampValue; }

private:
    int v = 0;
    mutable bool watched = false;
    inline static std::uint64_t watchedStampValue = 1;
};

class GameObject final : public Object {
public:
    // Makes an empty active object at the world origin, at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    // One tag per object; "Untagged" by default.
    std::string tag = "Untagged";
    // 0..31; picks collision and camera-culling groups.
    Layer layer;

    Transform& transform() const { return *transformPtr; }

    // Deactivating keeps every component's state; reactivating resumes (Awake does not run again). Deactivation
    // sends OnDisable to enabled components and stops their routines.
    void SetActive(bool value);
    bool activeSelf() const { return activeSelfFlag; }
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True once Destroy was called on this object or an ancestor (it is still there until the frame ends).
    bool IsDestroying() const { return destroying; }
    // A system that follows many objects' components (the physics' colliders) marks the objects watched; the
    // watched life stamp then goes up whenever one of them, or one of its components, may have changed its
    // isActiveAndEnabled answer: enabled or disabled, activated or deactivated, or marked for destruction. While
    // it stands still, every such answer is the one it was. An object stays watched.
    void MarkLifeWatched() const { lifeWatched = true; }
    static std::uint64_t WatchedLifeStamp() { return watchedLifeStampValue; }

    // Adds a component built from the arguments. On an active object its Awake and OnEnable run before this
    // returns (inside a scene or template builder: when the builder is done). T must derive from Component.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component), detail::CallbackMask<T, Component>());
        return raw;
    }

    // Lookups. "In children" means this object and all below it, depth first in child order (pre-order), skipping
    // inactive objects unless includeInactive. "In parent" means this object and all above it.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        WalkChildren(includeInactive, [&](Component* c) {
            if (!found) found = dynamic_cast<T*>(c);
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        WalkChildren(includeInactive, [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // All components in attach order (the Transform first).
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Scene lookups over active objects only, in creation order. Find also takes a path "Root/Child/Leaf".
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Every live object, active or not, in creation order.
    static std::vector<GameObject*> AllObjects();
    template <class T>
    static T* FindObjectOfType() {
        for (GameObject* o : AllObjects())
            if (o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        for (GameObject* o : AllObjects())
            if (o->activeInHierarchy())
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }

    // Messages by name (see Messages.h): only methods registered here can be reached by SendMessageTo/PostMessage.
    using MessageHandler = std::function<void(const std::string&)>;
    void RegisterMessage(std::string method, MessageHandler handler);
    void UnregisterMessage(std::string_view method);
    // Whether a handler is registered for the method (a broadcast skips the objects without one quietly).
    bool HasMessage(std::string_view method) const;
    // Calls the registered handler; false (and a log line) when there is none.
    bool ReceiveMessage(std::string_view method, const std::string& text);

private:
    friend class World;
    friend class Transform;
    friend class Component;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, std::uint8_t mask);
    GameObject* Parent() const;
    // Pre-order over this object and its descendants; the visitor answers false to stop.
    void WalkChildren(bool includeInactive, const std::function<bool(Component*)>& visit) const;

    Transform* transformPtr = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::unordered_map<std::string, MessageHandler> messages;
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = true;
    bool destroying = false;
    bool gone = false;        // torn down: still in memory until the frame ends, but out of the world
    bool persistent = false;  // DontDestroyOnLoad; meaningful on roots
    mutable bool lifeWatched = false;
    int worldSlot = -1;
    inline static std::uint64_t watchedLifeStampValue = 1;
    void NoteLifeChange() const {
        if (lifeWatched) ++watchedLifeStampValue;
    }
};

// Destroys the object (with its children and components) or the component at the end of this frame, or once the
// delay in game seconds has passed. From the call on, no callback reaches it except OnDisable and OnDestroy when it
// goes. Calling it again, or on null, does nothing.
void Destroy(GameObject* object, float delay = 0.f);
void Destroy(Component* component, float delay = 0.f);
// Destroys now: OnDisable/OnDestroy run, Refs read null and lookups stop finding it before this returns.
// (Its memory is released at the end of the frame, so a component may destroy its own object from a callback.)
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Keeps the object's root (and all below it) through scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
