// The engine's world: the objects, the lists of components to call each frame, pending starts, destroys and scene
// loads, the clock, and the named timers and routines (TimerQueue, RoutineScheduler), which it runs in the frame's
// order. Internal to engine/core; game code goes through GameObject, Component,
// Time, SceneManager and Resources. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/Vector3.h"

namespace engine {

class Engine;
class Template;

class World {
public:
    explicit World(Engine& engine);
    ~World();

    // The live engine's world; a programming error (stops) when there is none.
    static World& Get();
    static World* Current();

    Clock clock;

    // Objects.
    GameObject* CreateObject(std::string name);
    void Attach(GameObject& owner, std::unique_ptr<Component> component, std::uint8_t mask);
    void RefreshActive(GameObject& top);
    void SetEnabled(Component& component, bool value);
    const std::vector<GameObject*>& Roots() const { return roots; }
    std::vector<GameObject*>& MutableRoots() { return roots; }
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : objects)
            if (o && !o->gone) f(o.get());
    }
    // The first live object, in creation order, the test answers true for; null when none does.
    template <class F>
    GameObject* FirstObject(F&& test) const {
        for (const auto& o : objects)
            if (o && !o->gone && test(o.get())) return o.get();
        return nullptr;
    }
    // Goes up whenever an object or a component comes or goes, or an object's activeInHierarchy changes: while it
    // stands still, every FindObjectsOfType answers what it answered.
    // One count for every world the process makes, so a value is never seen twice.
    static std::uint64_t ObjectsStamp() { return objectsStamp; }

    // Destruction.
    void Destroy(GameObject* object, float delay);
    void Destroy(Component* component, float delay);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // Builders (scenes, templates): Awake of what they add waits until the outermost one returns.
    void BeginBuild() { ++buildDepth; }
    void EndBuild();
    bool building() const { return buildDepth > 0; }
    GameObject* Instantiate(const Template* original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation);

    // Scenes.
    void RequestLoad(const std::string& name);
    void RequestLoadAsync(std::shared_ptr<AsyncOperation> operation);
    void KeepWhileBuilding(GameObject& root) { keptWhileBuilding.emplace_back(&root); }
    void ReportBuildProgress(float done);
    const std::string& activeScene() const { return activeSceneName; }

    // Timers.
    void Schedule(Component& owner, std::string name, float delay, float rate, std::function<void()> call);
    void CancelTimers(Component& owner, const std::string_view* name);
    bool HasTimer(const Component& owner, const std::string_view* name) const;

    // Routines.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineHandle handle);
    void StopRoutines(Component& owner);

    // The frame's stages (see Engine.h).
    void AdvanceClock(bool headless, float frameDelta, double realNow);
    void RunStarts();
    void RunFixedSteps(const std::function<void(float)>& physicsStep);
    void RunUpdate();
    void RunTimers();
    void RunRoutines();
    void RunLateUpdate();
    void RunEndOfFrame();
    // Whether this frame's end built a scene, which has not started yet (its labels and lists are filled in its
    // Starts): the engine does not draw that frame, so a screen is first seen filled. Clears the mark.
    bool TakeSceneBuilt() {
        const bool built = sceneBuilt;
        sceneBuilt = false;
        return built;
    }
    void Broadcast(const char* what, const std::function<void(Component&)>& call);
    // Tears everything down (the engine is going).
    void Clear();

    // Calls one callback with the engine's guard.
    template <class F>
    static void Call(Component& c, const char* what, F&& f) {
        try {
            f();
        } catch (...) {
            LogFailure(c, what);
        }
    }
    static void LogFailure(Component& c, const char* what);

private:
    inline static std::uint64_t objectsStamp = 1;
    enum ListKind { FIXED = 0, UPDATE = 1, LATE = 2, LIST_COUNT = 3 };
    struct DelayedDestroy {
        Ref<Object> target;
        bool isObject;
        double due;
    };

    void Register(Component& c);
    void Unregister(Component& c);
    void RunList(ListKind kind, void (Component::*callback)(), const char* what);
    void Compact();
    void Activate(Component& c);
    void Deactivate(Component& c);
    void QueueStart(Component& c);
    void MarkDestroying(GameObject& o);
    void MarkDestroying(Component& c);
    void TearDown(GameObject& o);
    void TearDown(Component& c);
    void Unlink(GameObject& o);
    // Replaces the scene; `load` is the background load it completes, if any (it hears the builder's steps).
    void LoadNow(const std::string& name, AsyncOperation* load = nullptr);
    bool sceneBuilt = false;
    static void Subtree(GameObject& top, std::vector<GameObject*>& out);

    Engine& engine;
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order; null where destroyed
    std::vector<GameObject*> roots;                    // root order (sibling order at the top)
    std::size_t deadObjects = 0;
    std::vector<Component*> lists[LIST_COUNT];
    std::size_t deadInList[LIST_COUNT] = {0, 0, 0};
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<Component>> deferredAwakes;
    int buildDepth = 0;

    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::unique_ptr<GameObject>> objectGraveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;

    TimerQueue timers;
    RoutineScheduler routines{clock};

    std::string activeSceneName;
    std::string pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    // The background load whose scene is being built right now, if any.
    AsyncOperation* loadBeingBuilt = nullptr;
    // Roots that stay through the next load until its builder returns.
    std::vector<Ref<GameObject>> keptWhileBuilding;
};

}  // namespace engine
