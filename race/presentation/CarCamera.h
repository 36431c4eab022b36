// The chase camera, a component on the race camera object (tagged "MainCamera") that the track scene's
// RaceResource makes. The default draws nothing; its count-down path lasts `countDownSeconds` of real time and
// then moves the race on (Ready to Racing), as the scripted camera does at the end of its path. The
// presentation's camera derives from it and must keep that hand-over: the race waits for it.
//
// Lifecycle: added by `RacePresentation::AddCarCamera`; the race then sets `countDownSeconds` (the session's
// length, 3 s by default) and calls `Setup` whenever the watched car changes, `Reset` for a new run.
#pragma once

#include "engine/core/Component.h"

class IRaceCar;
class RaceResource;

class CarCamera : public engine::Component {
public:
    void Update() override;

    virtual void Setup(RaceResource& res, IRaceCar* car);
    virtual void Reset() {}
    // Toggles the third-person view; false when refused.
    virtual bool SwitchView() {
        thirdView = !thirdView;
        return true;
    }
    virtual void SetView(bool third, bool smooth) {
        (void)smooth;
        thirdView = third;
    }
    bool IsThirdView() const { return thirdView; }
    virtual void OnHeroNitroFired(bool fired) { (void)fired; }
    // Whether the nitro's radial blur is drawn (then the HUD shows no nitro tint of its own).
    virtual bool HasRadialBlur() const { return false; }
    virtual void StartCountDownCarObserver();
    virtual void StartFinishedCarObserver() { observing = Observer::Finish; }
    virtual void StopCarObserver() { observing = Observer::None; }

    enum class Observer { None, CountDown, Finish };
    Observer Observing() const { return observing; }
    // Real seconds of the count-down path.
    float countDownSeconds = 3.f;
    // Degrees: the narrowest view, which the award car's show takes.
    float fieldOfViewMin = 34.f;
    IRaceCar* watchCar = nullptr;

protected:
    Observer observing = Observer::None;
    float observerTime = 0.f;
    bool thirdView = false;
};
