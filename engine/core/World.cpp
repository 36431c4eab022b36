/*
 * Owns the game objects and carries their components through Awake, OnEnable, Start, the per-frame
 * calls, OnDisable and OnDestroy. Callbacks can create or destroy almost anything, so walks that
 * run them hold Ref handles or leave null slots instead of trusting plain pointers. Destroy only
 * marks and queues; RunEndOfFrame tears the queued things down, loads requested scenes, and then
 * frees the memory. Between BeginBuild and the outermost EndBuild, new components wait for their
 * Awake until the whole tree stands.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
World* currentWorld = nullptr;

std::string Describe(std::exception_ptr e) {
    try {
        // An exception_ptr does not give out its message; it has to be thrown again and caught by
        // type.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "an unknown exception";
    }
}
}  // namespace

World::World(Engine& e) : engine(e) {
    ENGINE_CHECK(currentWorld == nullptr, "a second engine was made while one is live");
    currentWorld = this;
}

World::~World() {
    // Must run while currentWorld is still set, as the OnDisable and OnDestroy calls it makes may
    // use World::Get().
    Clear();
    currentWorld = nullptr;
}

World& World::Get() {
    ENGINE_CHECK(currentWorld != nullptr, "no engine is running (make an engine::Engine first)");
    return *currentWorld;
}

World* World::Current() {
    return currentWorld;
}

// Call this from inside a catch block only: elsewhere std::current_exception() is null and there
// is nothing to describe.
void World::LogFailure(Component& c, const char* what) {
    Log(std::string(what) + " of " + (c.gameObject() ? c.gameObject()->name : std::string("?")) +
        " failed: " + Describe(std::current_exception()));
}

// ---------------------------------------------------------------------------------------------------------------
// Objects and components

GameObject* World::CreateObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->owner = raw;
    // The Transform counts as already awake, enabled and started, so none of these callbacks is
    // owed to it.
    transform->awoken = transform->started = transform->enableDelivered = true;
    raw->transformPtr = transform.get();
    raw->components.push_back(std::move(transform));
    // The slot lets TearDown find the owning pointer without a search; Compact renumbers it when
    // objects move.
    raw->worldSlot = static_cast<int>(objects.size());
    objects.push_back(std::move(object));
    ++objectsStamp;
    roots.push_back(raw);
    return raw;
}

// The component joins its object first, and the object's state decides the rest. On a gone or
// destroying object it is marked likewise and never wakes; during a build its Awake waits for
// EndBuild; otherwise it wakes now if the object is active, or later through RefreshActive.
void World::Attach(GameObject& owner, std::unique_ptr<Component> component, std::uint8_t mask) {
    Component& c = *component;
    c.owner = &owner;
    c.callbackMask = mask;
    owner.components.push_back(std::move(component));
    ++objectsStamp;
    if (owner.gone) {
        // From an OnDestroy of the same object: the component goes with it and never gets a callback.
        Log("AddComponent on " + owner.name + ", which is being destroyed; the component does nothing");
        c.destroying = c.gone = true;
        owner.NoteLifeChange();
        return;
    }
    if (owner.destroying) {
        c.destroying = true;
        owner.NoteLifeChange();
        return;
    }
    if (building()) {
        // Until EndBuild clears it, this flag also keeps SetEnabled and RefreshActive from waking
        // the component early.
        c.deferAwake = true;
        deferredAwakes.emplace_back(&c);
        return;
    }
    if (owner.activeInHierarchy()) Activate(c);
}

// Awake once, then OnEnable when enabled, then a place in the Start queue.
void World::Activate(Component& c) {
    Ref<Component> ref(&c);
    if (!c.awoken) {
        c.awoken = true;
        Call(c, "Awake", [&] { c.Awake(); });
        if (!ref) return;
    }
    // Tested after Awake, which may have disabled the component, switched its object off or
    // destroyed it. enableDelivered pairs each OnEnable with one OnDisable.
    if (c.destroying || !c.owner->activeInHierarchy() || !c.enabledFlag || c.enableDelivered) return;
    // Set before the call, so that an OnEnable which disables its own component gets its
    // OnDisable; the flag is then false again and no Start is queued.
    c.enableDelivered = true;
    Call(c, "OnEnable", [&] { c.OnEnable(); });
    if (ref && c.enableDelivered) QueueStart(c);
}

void World::Deactivate(Component& c) {
    // Done even when the component itself is disabled. SetEnabled(false) does not stop routines,
    // and neither path cancels timers.
    if (c.routineCount > 0) StopRoutines(c);
    if (!c.enableDelivered) return;
    c.enableDelivered = false;
    Call(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::QueueStart(Component& c) {
    // startQueued keeps a component that is disabled and enabled again before its Start from being
    // queued twice.
    if (c.started || c.startQueued) return;
    c.startQueued = true;
    pendingStarts.emplace_back(&c);
}

void World::SetEnabled(Component& c, bool value) {
    if (c.enabledFlag == value) return;
    c.enabledFlag = value;
    c.owner->NoteLifeChange();
    // In these states only the flag is stored; Activate reads it when the component's time comes.
    if (!c.awoken || c.deferAwake || c.destroying || !c.owner->activeInHierarchy()) return;
    if (value) {
        Activate(c);
    } else if (c.enableDelivered) {
        c.enableDelivered = false;
        Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::Subtree(GameObject& top, std::vector<GameObject*>& out) {
    // Pre-order: each node, then its children in order.
    std::vector<GameObject*> stack{&top};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& kids = o->transform().Children();
        // Pushed in reverse, since the stack hands back the last one first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
}

void World::RefreshActive(GameObject& top) {
    // First settle every flag of the subtree, then send the callbacks, so each callback sees the final state.
    std::vector<GameObject*> changed;
    std::vector<std::pair<GameObject*, bool>> stack;
    GameObject* parent = top.Parent();
    stack.emplace_back(&top, parent ? parent->activeInHierarchy() : true);
    while (!stack.empty()) {
        auto [o, parentActive] = stack.back();
        stack.pop_back();
        bool active = o->activeSelfFlag && parentActive;
        // An unchanged node ends the descent: what lies below depends on it and on each node's own
        // switch, so it is settled already.
        if (active == o->activeInHierarchyFlag) continue;
        o->activeInHierarchyFlag = active;
        o->NoteLifeChange();
        ++objectsStamp;
        changed.push_back(o);
        const auto& kids = o->transform().Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back((*it)->gameObject(), active);
    }
    std::vector<Ref<Component>> affected;
    for (GameObject* o : changed)
        for (const auto& c : o->components)
            if (c.get() != o->transformPtr) affected.emplace_back(c.get());
    for (const auto& ref : affected) {
        Component* c = ref.Get();
        if (!c || c->deferAwake || c->gone) continue;
        // The flag is read anew, as an earlier callback in this loop may have switched the object
        // again.
        if (c->owner->activeInHierarchy()) {
            if (!c->destroying) Activate(*c);
        } else {
            Deactivate(*c);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Builders

void World::EndBuild() {
    ENGINE_CHECK(buildDepth > 0, "EndBuild without BeginBuild");
    // Builds nest, for example when a scene builder calls Instantiate; only the outermost end
    // wakes anything.
    if (--buildDepth > 0) return;
    // Taken out first, so an Awake that starts a build of its own fills a fresh list and not the
    // one being worked through.
    auto deferred = std::move(deferredAwakes);
    deferredAwakes.clear();
    // Walk each built tree from its top, parents first, so Awake sees the finished tree.
    std::unordered_set<GameObject*> owners;
    for (const auto& ref : deferred)
        if (Component* c = ref.Get()) owners.insert(c->owner);
    std::vector<GameObject*> tops;
    std::unordered_set<GameObject*> topSet;
    for (const auto& ref : deferred) {
        Component* c = ref.Get();
        if (!c) continue;
        GameObject* top = c->owner;
        // Climbs all the way up, past parents with nothing waiting, and keeps the highest one that
        // has a waiting component. Trees that share such a top are walked once.
        for (GameObject* p = top->Parent(); p; p = p->Parent())
            if (owners.count(p)) top = p;
        if (topSet.insert(top).second) tops.push_back(top);
    }
    std::vector<Ref<Component>> order;
    std::vector<GameObject*> nodes;
    for (GameObject* top : tops) {
        nodes.clear();
        Subtree(*top, nodes);
        for (GameObject* o : nodes)
            for (const auto& c : o->components)
                if (c->deferAwake) order.emplace_back(c.get());
    }
    // Anything a builder moved outside its tree still gets its Awake.
    for (const auto& ref : deferred) order.push_back(ref);
    for (const auto& ref : order) {
        Component* c = ref.Get();
        // Most components are in the order twice, from the tree walk and from the deferred list;
        // the cleared flag makes the second visit do nothing.
        if (!c || !c->deferAwake) continue;
        c->deferAwake = false;
        // A component on an inactive object stays asleep here, and RefreshActive wakes it when the
        // object is switched on.
        if (!c->destroying && c->owner->activeInHierarchy()) Activate(*c);
    }
}

// The template's builder runs inside a build, so name, parent and pose are in place before any
// Awake. If the builder throws, the failure is logged and what it had made so far is kept.
GameObject* World::Instantiate(const Template* original, Transform* parent, const Vector3* position,
                               const Quaternion* rotation) {
    if (!original) {
        Log("Instantiate: the template is null (was Resources::Load given an unknown path?)");
        return nullptr;
    }
    // Inside a builder the instance is part of the scene or template being described, as if placed there by hand,
    // so it keeps the plain name; only instances made by running game code are marked "(Clone)".
    const bool partOfABuild = building();
    BeginBuild();
    GameObject* root = CreateObject(original->rootName);
    // The builder or an Awake may destroy the new root; the ref shows that, and its value is what
    // the caller gets.
    Ref<GameObject> ref(root);
    try {
        original->builder(*root);
    } catch (...) {
        Log("Instantiate: the builder of \"" + original->resourcePath +
            "\" failed: " + Describe(std::current_exception()));
    }
    if (ref) {
        if (!partOfABuild) root->name += "(Clone)";
        // The local pose from the builder is kept under the parent. A given pose is in world
        // space, so it must be applied after the parenting; a position must come with a rotation.
        if (parent) root->transform().SetParent(parent, false);
        if (position) root->transform().SetPositionAndRotation(*position, *rotation);
    }
    EndBuild();
    return ref.Get();
}

// ---------------------------------------------------------------------------------------------------------------
// Destruction

void World::MarkDestroying(Component& c) {
    if (c.destroying) return;
    c.destroying = true;
    c.owner->NoteLifeChange();
    if (c.timerCount > 0) CancelTimers(c, nullptr);
    if (c.routineCount > 0) StopRoutines(c);
}

void World::MarkDestroying(GameObject& o) {
    std::vector<GameObject*> nodes;
    Subtree(o, nodes);
    for (GameObject* n : nodes) {
        n->destroying = true;
        n->NoteLifeChange();
        for (const auto& c : n->components) MarkDestroying(*c);
    }
}

void World::Destroy(GameObject* o, float delay) {
    if (!o || o->destroying || o->gone) return;
    if (delay > 0.f) {
        // The object lives on unmarked until then. The due time is in game time, so it does not
        // approach at time scale 0; RunEndOfFrame then calls Destroy again without a delay.
        delayedDestroys.push_back({Ref<Object>(o), true, clock.time + delay});
        return;
    }
    MarkDestroying(*o);
    destroyQueue.emplace_back(o);
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->destroying || c->gone) return;
    if (c == c->owner->transformPtr) {
        Log("Destroy: a Transform cannot be removed from " + c->owner->name + "; destroy the object instead");
        return;
    }
    if (delay > 0.f) {
        delayedDestroys.push_back({Ref<Object>(c), false, clock.time + delay});
        return;
    }
    MarkDestroying(*c);
    componentDestroyQueue.emplace_back(c);
}

void World::DestroyImmediate(GameObject* o) {
    // Unlike Destroy, this accepts an object that is already marked and queued; its queue entry
    // later finds nothing left to do.
    if (!o || o->gone) return;
    MarkDestroying(*o);
    TearDown(*o);
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->gone) return;
    if (c == c->owner->transformPtr) {
        Log("DestroyImmediate: a Transform cannot be removed from " + c->owner->name);
        return;
    }
    MarkDestroying(*c);
    TearDown(*c);
}

void World::DontDestroyOnLoad(GameObject* o) {
    if (!o || o->gone) return;
    GameObject* root = o;
    while (GameObject* p = root->Parent()) root = p;
    // LoadNow looks at this flag on roots only, so the top of the tree has to carry it.
    root->persistent = true;
}

void World::Unlink(GameObject& o) {
    Transform& t = o.transform();
    if (t.parentPtr) {
        std::erase(t.parentPtr->children, &t);
        t.parentPtr = nullptr;
    } else {
        std::erase(roots, &o);
    }
}

void World::TearDown(Component& c) {
    if (c.gone) return;
    // Set before the callbacks, so that destroying this component again from its own OnDisable or
    // OnDestroy returns at once.
    c.gone = true;
    c.destroying = true;
    c.owner->NoteLifeChange();
    if (c.enableDelivered) {
        c.enableDelivered = false;
        Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (c.timerCount > 0) CancelTimers(c, nullptr);
    if (c.routineCount > 0) StopRoutines(c);
    Unregister(c);
    c.ReleaseHandle();
    auto& list = c.owner->components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Ownership moves to the graveyard and the memory lasts until the end of the frame,
            // because a method of this very component may still be running further up the stack.
            componentGraveyard.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    // Only now does a search stop finding it: one made by its OnDisable or OnDestroy still found it.
    ++objectsStamp;
}

void World::TearDown(GameObject& o) {
    if (o.gone) return;
    std::vector<GameObject*> nodes;
    Subtree(o, nodes);
    std::vector<Ref<GameObject>> refs(nodes.begin(), nodes.end());
    // The whole tree is marked before the first callback, so none of them can parent something
    // under a dying node or tear one down a second time.
    for (GameObject* n : nodes) {
        n->gone = true;
        n->NoteLifeChange();
    }
    ++objectsStamp;
    // The last callbacks: OnDisable of everything enabled, then OnDestroy of everything that woke.
    std::vector<Ref<Component>> comps;
    // Collected as refs, since a callback may destroy one of these components or add another and
    // so change the lists.
    for (GameObject* n : nodes)
        for (const auto& c : n->components)
            if (c.get() != n->transformPtr) comps.emplace_back(c.get());
    for (const auto& ref : comps)
        if (Component* c = ref.Get(); c && c->enableDelivered) {
            c->enableDelivered = false;
            Call(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    for (const auto& ref : comps)
        if (Component* c = ref.Get(); c && c->awoken && !c->gone) {
            c->gone = true;
            Call(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    // Cut loose after the callbacks, which still see the whole tree. Only the top is unlinked; the
    // nodes below keep their links to each other.
    Unlink(o);
    for (const auto& ref : refs) {
        GameObject* n = ref.Get();
        if (!n) continue;
        for (const auto& c : n->components) {
            c->gone = true;
            c->destroying = true;
            if (c->timerCount > 0) CancelTimers(*c, nullptr);
            if (c->routineCount > 0) StopRoutines(*c);
            Unregister(*c);
            c->ReleaseHandle();
        }
        n->ReleaseHandle();
        // The moved pointer leaves a null hole in objects, so the slots of the others stay valid
        // until Compact closes it.
        if (n->worldSlot >= 0 && objects[static_cast<std::size_t>(n->worldSlot)].get() == n) {
            objectGraveyard.push_back(std::move(objects[static_cast<std::size_t>(n->worldSlot)]));
            n->worldSlot = -1;
            ++deadObjects;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Per-frame lists

void World::Register(Component& c) {
    for (int k = 0; k < LIST_COUNT; ++k) {
        // Bit k of the mask asks for list k, so a mask of 5 joins lists 0 and 2. A slot of 0 or
        // more means the component is already in.
        if (!(c.callbackMask & (1u << k)) || c.listSlot[k] >= 0) continue;
        c.listSlot[k] = static_cast<int>(lists[k].size());
        lists[k].push_back(&c);
    }
}

void World::Unregister(Component& c) {
    for (int k = 0; k < LIST_COUNT; ++k) {
        if (c.listSlot[k] < 0) continue;
        // Nulled and not erased, so a RunList in progress keeps its place and the other
        // components' slots stay right.
        lists[k][static_cast<std::size_t>(c.listSlot[k])] = nullptr;
        c.listSlot[k] = -1;
        ++deadInList[k];
    }
}

void World::Compact() {
    for (int k = 0; k < LIST_COUNT; ++k) {
        if (deadInList[k] == 0) continue;
        auto& list = lists[k];
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->listSlot[k] = static_cast<int>(out);
            list[out++] = c;
        }
        list.resize(out);
        deadInList[k] = 0;
    }
    // Objects are packed once at least a quarter of the slots are dead, for instance 25 of 100, so
    // that a single death does not cost a pass over all of them. The callback lists above are
    // packed whenever they have a hole.
    if (deadObjects > 0 && deadObjects * 4 >= objects.size()) {
        std::size_t out = 0;
        for (auto& o : objects) {
            if (!o) continue;
            o->worldSlot = static_cast<int>(out);
            // Before the first hole this moves a pointer onto itself, which std::unique_ptr
            // allows: it releases before it resets.
            objects[out++] = std::move(o);
        }
        objects.resize(out);
        deadObjects = 0;
    }
}

void World::RunStarts() {
    // A Start may create components; they start in the same pass, after the code that made them returned.
    while (!pendingStarts.empty()) {
        auto batch = std::move(pendingStarts);
        pendingStarts.clear();
        for (const auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the tests, so a component that was disabled before its Start can
            // queue again at its next OnEnable.
            c->startQueued = false;
            if (c->started || c->destroying || !c->enableDelivered) continue;
            c->started = true;
            Call(*c, "Start", [&] { c->Start(); });
            // Joining the lists after Start guarantees that no Update or FixedUpdate comes before
            // it. Start may have destroyed the component, hence the test.
            if (ref) Register(*c);
        }
    }
}

void World::RunList(ListKind kind, void (Component::*callback)(), const char* what) {
    auto& list = lists[kind];
    // Nothing joins a list during its walk (joining happens in RunStarts), and leaving only nulls a slot.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Disabled components keep their slot and are passed over. A throw is logged for that
        // component and the walk goes on.
        if (!c || !c->enableDelivered || c->destroying) continue;
        try {
            (c->*callback)();
        } catch (...) {
            LogFailure(*c, what);
        }
    }
}

void World::RunFixedSteps(const std::function<void(float)>& physicsStep) {
    clock.inFixedStep = true;
    // Runs as many whole steps as fit into game time: with a step of 0.02, fixedTime 1.00 and time
    // 1.05 it runs to 1.02 and 1.04 and leaves the remaining 0.01 for a later frame. The slack
    // keeps rounding from delaying a step that is just due.
    while (clock.fixedDelta > 0.f && clock.fixedTime + clock.fixedDelta <= clock.time + TIME_SLACK) {
        clock.fixedTime += clock.fixedDelta;
        RunStarts();
        RunList(FIXED, &Component::FixedUpdate, "FixedUpdate");
        if (physicsStep) physicsStep(clock.fixedDelta);
    }
    clock.inFixedStep = false;
}

void World::RunUpdate() {
    // Needed here as well, because a frame may have had no fixed step to run the pending starts.
    RunStarts();
    RunList(UPDATE, &Component::Update, "Update");
}

void World::RunLateUpdate() {
    RunList(LATE, &Component::LateUpdate, "LateUpdate");
}

// The receivers are collected first, as a call may create or destroy objects. Components that woke
// once are included even when they or their objects are switched off now.
void World::Broadcast(const char* what, const std::function<void(Component&)>& call) {
    std::vector<Ref<Component>> all;
    ForEachObject([&](GameObject* o) {
        for (const auto& c : o->components)
            if (c->awoken && !c->destroying && c.get() != o->transformPtr) all.emplace_back(c.get());
    });
    for (const auto& ref : all)
        if (Component* c = ref.Get(); c && !c->destroying) Call(*c, what, [&] { call(*c); });
}

// ---------------------------------------------------------------------------------------------------------------
// Clock

void World::AdvanceClock(bool headless, float frameDelta, double realNow) {
    double real = headless ? clock.realtime + frameDelta : realNow;
    // A clock that steps back counts as no time passed.
    clock.unscaledDelta = static_cast<float>(std::max(0.0, real - clock.realtime));
    clock.realtime = real;
    ++clock.frameCount;
    // Capped before scaling: a 2 s stall with a cap of 1/3 s at time scale 0.5 adds 1/6 s of game
    // time. unscaledDelta still shows the full 2 s, while unscaledTime grows by the capped value.
    float capped = std::min(clock.unscaledDelta, clock.maxDelta);
    clock.delta = capped * clock.timeScale;
    clock.unscaledTime += capped;
    clock.time += clock.delta;
    // Each frame closes a fifth of the gap: a smoothed 0.010 and a delta of 0.020 give 0.012. The
    // first frame has nothing to smooth and takes the delta itself.
    clock.smoothDelta = clock.frameCount == 1 ? clock.delta : clock.smoothDelta * 0.8f + clock.delta * 0.2f;
}

// ---------------------------------------------------------------------------------------------------------------
// Timers and routines

void World::Schedule(Component& owner, std::string name, float delay, float rate, std::function<void()> call) {
    timers.Schedule(owner, std::move(name), clock.time, delay, rate, std::move(call));
}

void World::CancelTimers(Component& owner, const std::string_view* name) {
    timers.Cancel(owner, name);
}

bool World::HasTimer(const Component& owner, const std::string_view* name) const {
    return timers.Has(owner, name);
}

void World::RunTimers() {
    timers.Run(clock.time);
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    return routines.Start(owner, std::move(routine));
}

void World::StopRoutine(Component& owner, RoutineHandle handle) {
    routines.Stop(owner, handle);
}

void World::StopRoutines(Component& owner) {
    routines.StopAll(owner);
}

void World::RunRoutines() {
    routines.Resume(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes and the end of the frame

void World::RequestLoad(const std::string& name) {
    // Only noted here; RunEndOfFrame does the load. A second request before then replaces the
    // first, and an empty name means none.
    pendingLoad = name;
}

void World::RequestLoadAsync(std::shared_ptr<AsyncOperation> operation) {
    asyncLoads.push_back(std::move(operation));
}

void World::LoadNow(const std::string& name, AsyncOperation* load) {
    // Looked up before anything is torn down, so an unknown name leaves the current scene as it
    // is.
    const SceneManager::Builder* builder = SceneManager::FindBuilder(name);
    if (!builder) {
        Log("SceneManager: no scene named \"" + name + "\"; nothing loaded");
        return;
    }
    std::vector<Ref<GameObject>> doomed, kept;
    const auto isKept = [this](const GameObject* r) {
        return std::any_of(keptWhileBuilding.begin(), keptWhileBuilding.end(),
                           [r](const Ref<GameObject>& k) { return k.Get() == r; });
    };
    // Persistent roots are in neither list and survive. Refs are gathered first because TearDown
    // edits roots.
    for (GameObject* r : roots)
        if (!r->persistent) (isKept(r) ? kept : doomed).emplace_back(r);
    keptWhileBuilding.clear();
    const auto tearDown = [this](const std::vector<Ref<GameObject>>& objects) {
        for (const auto& ref : objects)
            if (GameObject* o = ref.Get()) {
                MarkDestroying(*o);
                TearDown(*o);
            }
    };
    tearDown(doomed);
    activeSceneName = name;
    sceneBuilt = true;
    // Copy: the builder may register scenes.
    auto build = *builder;
    BeginBuild();
    // Null for a plain load, which makes ReportBuildProgress do nothing.
    loadBeingBuilt = load;
    try {
        build();
    } catch (...) {
        Log("SceneManager: the builder of \"" + name + "\" failed: " + Describe(std::current_exception()));
    }
    loadBeingBuilt = nullptr;
    // The loading screen goes before the new scene wakes, so nothing of the new scene ever sees it.
    tearDown(kept);
    EndBuild();
}

void World::ReportBuildProgress(float done) {
    AsyncOperation* load = loadBeingBuilt;
    if (load == nullptr) return;
    done = std::clamp(done, 0.f, 1.f);
    // Progress can only rise; a repeated or lower report neither calls back nor draws.
    if (done <= load->buildProgressValue) return;
    load->buildProgressValue = done;
    if (load->onBuildProgress) {
        try {
            load->onBuildProgress(done);
        } catch (...) {
            Log("SceneManager: a build progress call failed: " + Describe(std::current_exception()));
        }
    }
    // Only the screen still up draws: what the builder made is not enabled before it wakes. The picture goes to
    // the screen at once, as the build goes on before the next frame.
    if (RenderBackend* renderer = engine.renderer()) {
        renderer->Render();
        renderer->Show();
    }
}

// The order matters: delayed destroys that have come due feed the queues, the queues are emptied,
// then a scene may load, and memory is freed only after all of that, since code run earlier in the
// frame may still hold pointers.
void World::RunEndOfFrame() {
    routines.Resume(true);
    for (auto& d : delayedDestroys) {
        if (d.due > clock.time + TIME_SLACK) continue;
        if (Object* target = d.target.Get()) {
            if (d.isObject) {
                Destroy(static_cast<GameObject*>(target), 0.f);
            } else {
                Destroy(static_cast<Component*>(target), 0.f);
            }
        }
        d.target.Reset();
    }
    // Drops the entries handled above and also those whose target died some other way before its
    // time.
    std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return !d.target; });
    // OnDestroy may destroy more: keep going until nothing is queued.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        // Each queue is moved out before it is walked, so whatever the callbacks destroy lands in
        // a fresh queue for the next round.
        auto components = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (const auto& ref : components)
            if (Component* c = ref.Get()) TearDown(*c);
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (const auto& ref : batch)
            if (GameObject* o = ref.Get()) TearDown(*o);
    }
    if (!pendingLoad.empty()) {
        std::string name = std::move(pendingLoad);
        pendingLoad.clear();
        LoadNow(name);
    }
    if (!asyncLoads.empty()) {
        auto op = asyncLoads.front();
        // An async load takes at least two frame ends: the first raises progress to 0.9, and a
        // later one loads the scene once activation is allowed. Only the front operation is
        // served, so others wait behind it.
        if (op->progressValue < 0.9f) {
            op->progressValue = 0.9f;
        } else if (op->allowSceneActivation) {
            // Removed before the load, because the builder may request further loads and so change
            // this vector; op keeps the operation alive.
            asyncLoads.erase(asyncLoads.begin());
            LoadNow(op->scene, op.get());
            op->buildProgressValue = 1.f;
            op->progressValue = 1.f;
            op->done = true;
        }
    }
    routines.Sweep();
    objectGraveyard.clear();
    componentGraveyard.clear();
    // Lists and slots are renumbered here, when no callback walk is in progress.
    Compact();
}

void World::Clear() {
    // Everything goes, persistent objects too; the game is shutting down.
    pendingLoad.clear();
    asyncLoads.clear();
    keptWhileBuilding.clear();
    // An OnDestroy may create new objects, which become roots of their own, so this repeats until
    // none are left.
    while (!roots.empty()) {
        std::vector<Ref<GameObject>> all(roots.begin(), roots.end());
        for (const auto& ref : all)
            if (GameObject* o = ref.Get()) {
                MarkDestroying(*o);
                TearDown(*o);
            }
    }
    // Emptied after the teardown, whose callbacks may have queued more.
    destroyQueue.clear();
    componentDestroyQueue.clear();
    delayedDestroys.clear();
    routines.Clear();
    timers.Clear();
    pendingStarts.clear();
    deferredAwakes.clear();
    objectGraveyard.clear();
    componentGraveyard.clear();
    objects.clear();
    for (auto& l : lists) l.clear();
}

}  // namespace engine
