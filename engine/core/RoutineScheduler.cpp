/*
 * Drives component coroutines from start to release. Start takes over the coroutine frame, runs it
 * to its first wait and stores an entry; Resume later checks that entry's wait and continues the
 * innermost coroutine. Stopping only sets a flag, and Sweep does the destroying, so a routine can
 * stop itself or others while the list is being walked.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (owner.destroying || owner.gone || !owner.owner->activeInHierarchy()) {
        Log("StartCoroutine: " + owner.owner->name + " is inactive or destroyed; the routine does not run");
        return 0;
    }
    auto handle = routine.Release();
    if (!handle) return 0;
    // The coroutine keeps a pointer to this entry's state, so the entry lives on the heap and
    // stays put when the vector grows.
    auto entry = std::make_unique<Entry>();
    Entry* e = entry.get();
    e->id = nextId++;
    e->owner = &owner;
    e->root = handle;
    // Counts the start as this frame's resume, so a NextFrame wait cannot end in the frame that
    // began it.
    e->lastFrame = clock.frameCount;
    handle.promise().state = &e->state;
    e->state.leaf = handle;
    routines.push_back(std::move(entry));
    ++owner.routineCount;
    // A running routine may start another, so the outer entry is put back once the inner one
    // reaches its first wait.
    Entry* outer = executing;
    executing = e;
    e->state.leaf.resume();
    executing = outer;
    if (e->state.finished) e->stopped = true;
    return e->id;
}

void RoutineScheduler::Stop(Component& owner, RoutineHandle handle) {
    Ref<Component> ref(&owner);
    for (auto& e : routines)
        if (e->id == handle && e->owner == ref) e->stopped = true;
}

void RoutineScheduler::StopAll(Component& owner) {
    Ref<Component> ref(&owner);
    for (auto& e : routines)
        if (e->owner == ref) e->stopped = true;
}

void RoutineScheduler::Resume(bool endOfFrame) {
    // Routines started during this pass are appended beyond n and wait for a later call.
    const std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = routines[i].get();
        if (e->stopped || e->state.finished) continue;
        Component* owner = e->owner.Get();
        // Stopping is final: reactivating the object later does not revive a routine dropped here.
        if (!owner || owner->destroying || !owner->owner->activeInHierarchy()) {
            e->stopped = true;
            continue;
        }
        using Kind = detail::RoutineWait::Kind;
        const auto& wait = e->state.wait;
        bool ready = false;
        // lastFrame is not checked here, so a routine resumed earlier this frame can still
        // continue at its end.
        if (endOfFrame) {
            ready = wait.kind == Kind::EndOfFrame;
        } else if (e->lastFrame != clock.frameCount) {
            switch (wait.kind) {
                case Kind::NextFrame:
                    ready = true;
                    break;
                case Kind::GameTime:
                    // The slack ends a wait when rounding leaves the clock just short of the
                    // deadline. WaitForSeconds{0.5f} begun at 10.0 has until = 10.5.
                    ready = clock.time + TIME_SLACK >= wait.until;
                    break;
                case Kind::RealTime:
                    ready = clock.realtime + TIME_SLACK >= wait.until;
                    break;
                case Kind::Predicate:
                    try {
                        // An empty predicate counts as already met; one that throws stops its
                        // routine without resuming it.
                        ready = !wait.predicate || wait.predicate();
                    } catch (...) {
                        World::LogFailure(*owner, "a routine's wait condition");
                        e->stopped = true;
                    }
                    break;
                case Kind::EndOfFrame:
                    break;
            }
        }
        if (!ready || e->stopped) continue;
        e->lastFrame = clock.frameCount;
        executing = e;
        e->state.leaf.resume();
        executing = nullptr;
        if (e->state.finished) e->stopped = true;
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    auto keep = std::partition(routines.begin(), routines.end(), [this](const std::unique_ptr<Entry>& e) {
        // A coroutine frame must not be destroyed while it runs, so the executing entry stays
        // until a later sweep.
        return !(e->stopped || e->state.finished) || e.get() == executing;
    });
    // Move the finished ones out first: destroying a frame runs destructors that may start or stop routines.
    std::vector<std::unique_ptr<Entry>> done;
    for (auto it = keep; it != routines.end(); ++it) done.push_back(std::move(*it));
    routines.erase(keep, routines.end());
    for (auto& e : done) {
        if (Component* owner = e->owner.Get()) --owner->routineCount;
        // A child routine being awaited is held inside its parent's frame, so destroying the root
        // frees the whole chain.
        if (e->root) e->root.destroy();
    }
}

void RoutineScheduler::Clear() {
    for (auto& e : routines) e->stopped = true;
    executing = nullptr;
    Sweep();
}

}  // namespace engine
