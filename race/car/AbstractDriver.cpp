/*
 * Runs a car's driver as a table of owned state objects with at most one active. A switch leaves
 * the old state and then enters the new one; a section change goes to the car first and then to
 * the active state. State objects hold a reference to their driver and pointers copied from it, so
 * they must not outlive it.
 */
#include "race/car/AbstractDriver.h"

#include "race/car/ZorH1.h"
#include "race/track/ZorRaceWayAwareness.h"

AbstractDriver::AbstractDriver(ZorH1& car, ZorRaceWayAwareness* wayKnow, PE_IUserInput* userInput)
    : car(car), wayKnow(wayKnow), userInput(userInput) {
    ListenToSections();
}

AbstractDriver::~AbstractDriver() = default;

void AbstractDriver::ListenToSections() {
    // The tracker outlives a replaced driver; a call after the driver is gone is dropped.
    std::weak_ptr<int> token = alive;
    if (wayKnow)
        wayKnow->SetSectionChangedCallback([this, token](bool next) {
            if (!token.expired()) OnSectionChanged(next);
        });
}

void AbstractDriver::SetState(int index, std::unique_ptr<AbstractDriverState> state) {
    if (index < 0 || index >= COUNT) return;
    states[static_cast<std::size_t>(index)] = std::move(state);
}

AbstractDriverState* AbstractDriver::State(int index) const {
    if (index < 0 || index >= COUNT) return nullptr;
    return states[static_cast<std::size_t>(index)].get();
}

void AbstractDriver::Switch2State(int state, float a, float b, float c) {
    const int from = currentStateIndex;
    // Set before OnLeave runs, so the leaving state already sees the new index and a zero clock.
    currentStateIndex = state;
    currentTime = 0.f;
    if (currentStateHolder) currentStateHolder->OnLeave(state);
    // An empty slot, or a number outside 0 to 6, leaves no active state, though currentStateIndex
    // still holds that number.
    currentStateHolder = State(state);
    if (currentStateHolder) currentStateHolder->OnEnter(from, a, b, c);
}

void AbstractDriver::Reset() {
    Switch2State(LF);
    ListenToSections();
}

void AbstractDriver::OnSectionChanged(bool next) {
    car.OnSectionChanged(next);
    if (currentStateHolder) currentStateHolder->OnSectionChanged(next);
}

// Without a tracker posInfo is null, so a state must check it before reading.
AbstractDriverState::AbstractDriverState(AbstractDriver& driver)
    : driver(driver),
      car(driver.car),
      wayKnow(driver.wayKnow),
      userInput(driver.userInput),
      posInfo(driver.wayKnow ? &driver.wayKnow->posInfo : nullptr) {}

float AbstractDriverState::Angle() const {
    return car.BodyRotationAngle();
}
void AbstractDriverState::SetAngle(float degrees) {
    car.SetBodyRotationAngle(degrees);
}
