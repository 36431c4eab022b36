// The trackside replay cameras; only replays use them. The default watches nothing and asks for no flash.
#pragma once

#include <functional>

class IRaceCar;

class EnvCameraManager {
public:
    virtual ~EnvCameraManager() = default;
    // Follows `watchCar`; `flashRequest` asks the HUD for a screen flash when the view cuts.
    virtual void Setup(IRaceCar* watchCar, std::function<void()> flashRequest) {
        (void)watchCar;
        (void)flashRequest;
    }
    virtual void Reset() {}
    virtual void Restart() {}
};
