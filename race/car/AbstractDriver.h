// A car's driver: a small state machine with one object per state that decides steering, brake and drift angle.
// DriverAuto (the auto-pilot of every computer car, and of the player's car after the finish), DriverScreen
// (touch keys) and DriverSensor (tilt) fill the same slots with their own states.
//
// Lifecycle: made by ZorCar::SetDriver and owned by the car; the car calls Update every rendered frame while it is
// not paused and FixedUpdate every physics step after its motion. The newest (or newest reset) driver of a car is
// the one its tracker tells of section changes.
#pragma once

#include <array>
#include <memory>

class PE_IUserInput;
class ZorH1;
class ZorRaceWayAwareness;
class ZorSectionPositionInfo;
class AbstractDriverState;

class AbstractDriver {
public:
    enum DriverState : int { LF = 0, LT = 1, DI = 3, DH = 4, DD = 5, DS = 6, COUNT = 7 };

    AbstractDriver(ZorH1& car, ZorRaceWayAwareness* wayKnow, PE_IUserInput* userInput);
    virtual ~AbstractDriver();
    AbstractDriver(const AbstractDriver&) = delete;
    AbstractDriver& operator=(const AbstractDriver&) = delete;

    // Puts a state object into its slot (the driver owns it).
    void SetState(int index, std::unique_ptr<AbstractDriverState> state);
    // Leaves the current state and enters `state` with what the leaving state hands over (also when it is the
    // state already active).
    void Switch2State(int state, float a = 0.f, float b = 0.f, float c = 0.f);

    virtual void Reset();
    virtual void OnSectionChanged(bool next);
    virtual void FixedUpdate() {}
    virtual void Update() {}

    // Replaces the input (a setter; nothing calls it). The state objects keep the input they copied when made.
    void UserInput(PE_IUserInput* input) { userInput = input; }
    AbstractDriverState* State(int index) const;

    ZorH1& car;
    ZorRaceWayAwareness* wayKnow;
    PE_IUserInput* userInput;
    int currentStateIndex = LF;
    AbstractDriverState* currentStateHolder = nullptr;
    float currentTime = 0.f;

protected:
    void ListenToSections();

private:
    std::array<std::unique_ptr<AbstractDriverState>, COUNT> states;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

class AbstractDriverState {
public:
    explicit AbstractDriverState(AbstractDriver& driver);
    virtual ~AbstractDriverState() = default;

    virtual void OnEnter(int /*stateFrom*/, float /*a*/, float /*b*/, float /*c*/) {}
    virtual void OnLeave(int /*stateTo*/) {}
    virtual void Update(float /*value*/) {}
    virtual bool Check(float /*value*/) { return false; }
    virtual void OnSectionChanged(bool /*next*/) {}
    virtual void Switch2State(int state, float a = 0.f, float b = 0.f, float c = 0.f) {
        driver.Switch2State(state, a, b, c);
    }

    // The car's drift angle: its body yaw against the direction of travel, degrees.
    float Angle() const;
    void SetAngle(float degrees);

    AbstractDriver& driver;
    ZorH1& car;
    ZorRaceWayAwareness* wayKnow;
    PE_IUserInput* userInput;
    ZorSectionPositionInfo* posInfo;  // the tracker's own record, rewritten every physics step
};
