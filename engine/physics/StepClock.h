// The clock the physics world's split of its steps is read from, eight times a step, so the cheapest one the machine
// has: on x86 the time-stamp counter (a few nanoseconds a reading, where the steady clock takes some 35 in a virtual
// machine), elsewhere the steady clock in nanoseconds. Ticks are turned into seconds at the rate they ran against the
// steady clock since a starting point, so the counter's frequency need not be known.
#pragma once

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace engine::physics {

class StepClock {
public:
    using Ticks = std::int64_t;

    static Ticks Now() {
#if defined(__x86_64__) || defined(__i386__)
        return static_cast<Ticks>(__rdtsc());
#else
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
#endif
    }

    StepClock() : steadyStart(Steady::now()), ticksStart(Now()) {}

    // Seconds per tick, as measured from when the clock was made until now (a nanosecond before any tick has
    // passed; where ticks are the steady clock's nanoseconds, that is what comes out anyway).
    double SecondsPerTick() const {
        const Ticks ticks = Now() - ticksStart;
        const double seconds = std::chrono::duration<double>(Steady::now() - steadyStart).count();
        return ticks > 0 ? seconds / static_cast<double>(ticks) : 1e-9;
    }

private:
    using Steady = std::chrono::steady_clock;
    Steady::time_point steadyStart;
    Ticks ticksStart;
};

}  // namespace engine::physics
