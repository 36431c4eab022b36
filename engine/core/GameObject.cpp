/*
 * Carries out the GameObject calls that need more than the object's own fields. Creation,
 * activation, attachment and destruction are handed to the one World, while lookups filter the
 * World's objects by active state and then by name or tag. Tree walks read the components here and
 * reach the children through the Transform. Messages live in a map on each object, from method
 * name to handler, and a handler's exceptions end in the log.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Get().CreateObject(std::move(name));
}

void GameObject::SetActive(bool value) {
    // Setting the same value again does nothing, and neither does a torn-down object. The flag is
    // written first, so RefreshActive already finds the new value.
    if (activeSelfFlag == value || gone) return;
    activeSelfFlag = value;
    World::Get().RefreshActive(*this);
}

// Ownership moves to the World; AddComponent took its raw pointer before this call. The mask says
// which callbacks the component's class overrides.
void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t mask) {
    World::Get().Attach(*this, std::move(component), mask);
}

GameObject* GameObject::Parent() const {
    Transform* p = transformPtr->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::WalkChildren(bool includeInactive, const std::function<bool(Component*)>& visit) const {
    if (!includeInactive && !activeInHierarchyFlag) return;
    // Runs over the live vector, so a visitor must not add components to this object or remove
    // them.
    for (const auto& c : components)
        if (!visit(c.get())) return;
    // Copy: a visitor must not be surprised by its own changes to the tree.
    std::vector<Transform*> kids = transformPtr->Children();
    for (Transform* k : kids) {
        // The inner walk returns nothing, so a false from the visitor is noted here. Each level up
        // wraps the visitor the same way, so a single false ends the whole walk and not just one
        // branch.
        bool stop = false;
        k->gameObject()->WalkChildren(includeInactive, [&](Component* c) {
            if (!visit(c)) stop = true;
            return !stop;
        });
        if (stop) return;
    }
}

GameObject* GameObject::Find(std::string_view name) {
    World& w = World::Get();
    // "Root/Child/Leaf" splits at the first slash into "Root" and "Child/Leaf". When several
    // active roots share the name, the next one is tried if the rest is not found, or is inactive,
    // under the first.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        std::string_view head = name.substr(0, slash);
        for (GameObject* r : w.Roots())
            if (r->activeInHierarchy() && r->name == head)
                if (Transform* t = r->transform().Find(name.substr(slash + 1));
                    t && t->gameObject()->activeInHierarchy())
                    return t->gameObject();
        return nullptr;
    }
    return w.FirstObject([&](GameObject* o) { return o->activeInHierarchy() && o->name == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return World::Get().FirstObject([&](GameObject* o) { return o->activeInHierarchy() && o->tag == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Get().ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy() && o->tag == tag) out.push_back(o);
    });
    return out;
}

std::vector<GameObject*> GameObject::AllObjects() {
    // A snapshot: objects created while the caller goes through the list are not in it.
    std::vector<GameObject*> out;
    World::Get().ForEachObject([&](GameObject* o) { out.push_back(o); });
    return out;
}

void GameObject::RegisterMessage(std::string method, MessageHandler handler) {
    // Registering a method again replaces its earlier handler.
    messages[std::move(method)] = std::move(handler);
}

void GameObject::UnregisterMessage(std::string_view method) {
    messages.erase(std::string(method));
}

bool GameObject::HasMessage(std::string_view method) const {
    return !destroying && !gone && messages.find(std::string(method)) != messages.end();
}

bool GameObject::ReceiveMessage(std::string_view method, const std::string& text) {
    auto it = messages.find(std::string(method));
    if (it == messages.end() || destroying || gone) {
        Log("Message " + std::string(method) + " to " + name + " has no handler; dropped");
        return false;
    }
    auto handler = it->second;  // the handler may unregister itself
    try {
        handler(text);
    } catch (const std::exception& e) {
        Log("Message " + std::string(method) + " to " + name + " failed: " + e.what());
    } catch (...) {
        Log("Message " + std::string(method) + " to " + name + " failed");
    }
    // True means that a handler was called, even if it threw.
    return true;
}

void Destroy(GameObject* object, float delay) {
    World::Get().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    World::Get().Destroy(component, delay);
}
void DestroyImmediate(GameObject* object) {
    World::Get().DestroyImmediate(object);
}
void DestroyImmediate(Component* component) {
    World::Get().DestroyImmediate(component);
}
void DontDestroyOnLoad(GameObject* object) {
    World::Get().DontDestroyOnLoad(object);
}

}  // namespace engine
