/*
 * Keeps timers in an unsorted list and runs the ones that have come due. Cancelling only marks a
 * timer dead and lowers its owner's timerCount; the entry stays until the sweep at the end of Run,
 * so a call may cancel or schedule timers while Run holds plain pointers to them. nextDue is never
 * later than the earliest live timer, which lets Run skip the scan in frames with nothing due.
 */
#include "engine/core/TimerQueue.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

void TimerQueue::Schedule(Component& owner, std::string name, double now, float delay, float rate,
                          std::function<void()> call) {
    if (owner.destroying || owner.gone) return;
    auto t = std::make_unique<Timer>();
    t->owner = &owner;
    t->name = std::move(name);
    t->due = now + std::max(0.f, delay);
    t->rate = rate;
    t->call = std::move(call);
    t->seq = ++seq;
    nextDue = timers.empty() ? t->due : std::min(nextDue, t->due);
    timers.push_back(std::move(t));
    ++owner.timerCount;
}

void TimerQueue::Cancel(Component& owner, const std::string_view* name) {
    Ref<Component> ref(&owner);
    for (auto& t : timers)
        if (!t->dead && t->owner == ref && (!name || t->name == *name)) {
            t->dead = true;
            --owner.timerCount;
        }
}

bool TimerQueue::Has(const Component& owner, const std::string_view* name) const {
    if (owner.timerCount == 0) return false;
    Ref<Component> ref(const_cast<Component*>(&owner));
    for (const auto& t : timers)
        if (!t->dead && t->owner == ref && (!name || t->name == *name)) return true;
    return false;
}

void TimerQueue::Run(double now) {
    if (timers.empty() || now + TIME_SLACK < nextDue) return;
    std::vector<Timer*> due;
    for (auto& t : timers)
        if (!t->dead && t->due <= now + TIME_SLACK) due.push_back(t.get());
    std::sort(due.begin(), due.end(),
              [](const Timer* a, const Timer* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    for (Timer* t : due) {
        // A repeating timer catches up here: with due 1.0, rate 0.5 and now 2.1 it runs for 1.0,
        // 1.5 and 2.0 and is left at 2.5.
        while (!t->dead && t->due <= now + TIME_SLACK) {
            Component* owner = t->owner.Get();
            if (!owner || owner->destroying) {
                t->dead = true;
                if (owner) --owner->timerCount;
                break;
            }
            // The next due time or the timer's death is settled before the call, so a call that
            // cancels or asks about its own timer finds the right state and count.
            if (t->rate > 0.f) {
                t->due += t->rate;
            } else {
                t->dead = true;
                --owner->timerCount;
            }
            auto call = t->call;
            World::Call(*owner, t->name.c_str(), call);
        }
    }
    std::erase_if(timers, [](const std::unique_ptr<Timer>& t) { return t->dead; });
    nextDue = 0.0;
    bool first = true;
    for (const auto& t : timers) {
        nextDue = first ? t->due : std::min(nextDue, t->due);
        first = false;
    }
}

}  // namespace engine
