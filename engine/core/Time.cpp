/*
 * Answers time queries from the current world's clock, or from an idle clock when there is no
 * world. The setters validate their value and write to the clock of World::Get(), so a change
 * shows in the next query.
 */
#include "engine/core/Time.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Answers when no engine runs (a tool, a unit test of plain code): the clock of a world that never stepped.
const Clock& C() {
    static const Clock idle;
    World* w = World::Current();
    return w ? w->clock : idle;
}
}  // namespace

float Time::deltaTime() {
    // Inside a fixed step this gives the fixed step length, so the same movement code works in
    // both kinds of update; time() switches likewise.
    return C().inFixedStep ? C().fixedDelta : C().delta;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDelta;
}
float Time::smoothDeltaTime() {
    return C().smoothDelta;
}
float Time::time() {
    return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time);
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(C().realtime);
}
float Time::fixedTime() {
    return static_cast<float>(C().fixedTime);
}
float Time::fixedDeltaTime() {
    return C().fixedDelta;
}
float Time::timeScale() {
    return C().timeScale;
}
float Time::maximumDeltaTime() {
    return C().maxDelta;
}
int Time::frameCount() {
    return C().frameCount;
}
bool Time::inFixedTimeStep() {
    return C().inFixedStep;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(seconds > 0.f)) {
        Log("Time: a fixed step of " + std::to_string(seconds) + " s is refused");
        return;
    }
    World::Get().clock.fixedDelta = seconds;
}

void Time::SetTimeScale(float scale) {
    // Zero is accepted here, since it pauses game time.
    if (!(scale >= 0.f)) {
        Log("Time: a time scale of " + std::to_string(scale) + " is refused");
        return;
    }
    World::Get().clock.timeScale = scale;
}

namespace detail {
// Returns double because wait deadlines are computed from it: near 100000 s, neighbouring floats
// are about 0.008 s apart.
double GameTimeNow() {
    return C().inFixedStep ? C().fixedTime : C().time;
}
double RealTimeNow() {
    return C().realtime;
}
}  // namespace detail

}  // namespace engine
