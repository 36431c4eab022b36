/*
 * Passes a component's calls on to its owner, for name, tag and transform, or to the World, which
 * handles enabling, timers and routines. The owner must be set before the owner lookups are used.
 * The timer and routine counts let cancelling and stopping skip the World when there is nothing
 * pending.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    // A component already torn down ignores the change.
    if (gone) return;
    World::Get().SetEnabled(*this, value);
}

bool Component::isActiveAndEnabled() const {
    // The owner is tested before use, so an unattached component is simply inactive.
    return enabledFlag && !destroying && owner && owner->activeInHierarchy();
}

const std::string& Component::name() const {
    return owner->name;
}
const std::string& Component::tag() const {
    return owner->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return owner->tag == t;
}

void Component::Schedule(std::string name, float delay, float rate, std::function<void()> call) {
    World::Get().Schedule(*this, std::move(name), delay, rate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    if (timerCount > 0) World::Get().CancelTimers(*this, &name);
}

void Component::CancelInvoke() {
    // A null name asks for all of this component's timers, not one name.
    if (timerCount > 0) World::Get().CancelTimers(*this, nullptr);
}

bool Component::IsInvoking(std::string_view name) const {
    return World::Get().HasTimer(*this, &name);
}

bool Component::IsInvoking() const {
    return World::Get().HasTimer(*this, nullptr);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return World::Get().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (routineCount > 0) World::Get().StopRoutine(*this, handle);
}

void Component::StopAllCoroutines() {
    if (routineCount > 0) World::Get().StopRoutines(*this);
}

}  // namespace engine
