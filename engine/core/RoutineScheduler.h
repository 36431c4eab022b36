// The routines of the world's components (`Component::StartCoroutine`, see Routine.h): each runs until its first
// wait inside the start call, then resumes at most once a frame when its wait is over, and stops for good when its
// owner is destroyed or its object deactivated. Internal to engine/core; the world owns one and resumes it after
// the named timers and again at the end of the frame (for routines waiting for it).
#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
struct Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock(clock) {}

    // Runs the routine up to its first wait; 0 (and a log line) when the owner is inactive or being destroyed.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(Component& owner, RoutineHandle handle);
    void StopAll(Component& owner);

    // Resumes every routine whose wait is over: the frame's waits, or with `endOfFrame` only the routines
    // waiting for the end of the frame. Then releases the finished ones.
    void Resume(bool endOfFrame);
    // Releases the stopped and finished routines (their frames are destroyed).
    void Sweep();
    // Stops and releases every routine (the world is going).
    void Clear();

private:
    struct Entry {
        RoutineHandle id = 0;
        Ref<Component> owner;
        std::coroutine_handle<> root;
        detail::RoutineState state;
        int lastFrame = -1;
        bool stopped = false;
    };

    const Clock& clock;
    std::vector<std::unique_ptr<Entry>> routines;
    Entry* executing = nullptr;
    RoutineHandle nextId = 1;
};

}  // namespace engine
