// The named timers of the world's components (`Component::Invoke`, `InvokeRepeating`, `CancelInvoke`): each runs
// its call on game time, once or every `rate` seconds, and dies with its owner. Internal to engine/core; the world
// owns one and runs it once a frame, after Update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;

class TimerQueue {
public:
    // A call on `owner` at `now + delay` game seconds (a negative delay counts as 0), again every `rate` seconds
    // when `rate` > 0. Nothing is scheduled for an owner being destroyed.
    void Schedule(Component& owner, std::string name, double now, float delay, float rate, std::function<void()> call);
    // Cancels the owner's timers of that name, or all of its timers when `name` is null.
    void Cancel(Component& owner, const std::string_view* name);
    bool Has(const Component& owner, const std::string_view* name) const;

    // Runs every timer due at `now` in due order (equal times in scheduling order); a repeating timer runs as
    // often as it fell due. A timer whose owner is gone or being destroyed is dropped without a call.
    void Run(double now);
    void Clear() { timers.clear(); }

private:
    struct Timer {
        Ref<Component> owner;
        std::string name;
        double due = 0.0;
        float rate = -1.f;
        std::function<void()> call;
        std::uint64_t seq = 0;
        bool dead = false;
    };

    // Behind unique_ptrs, so a timer scheduled from a call does not move the one being called.
    std::vector<std::unique_ptr<Timer>> timers;
    double nextDue = 0.0;
    std::uint64_t seq = 0;
};

}  // namespace engine
