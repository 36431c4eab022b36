// The trackside replay cameras of the track scene, as the replay drives them; only replays use them. The default
// has no cameras: it watches nothing, asks for no flash and always answers the race's chase camera as the camera
// shown.
//
// Lifecycle: the replay controller makes one (`RacePresentation::CreateEnvCameras`) when it wakes and owns it; it
// is the scene's `Active()` manager from then until the controller goes. `Setup` runs whenever the replay makes
// its racers, `Step` after every rendered frame and every replayed physics step, `Reset` at a new replay lap and
// `Restart` when the replay turns back into a driven race.
#pragma once

#include <functional>

class CarCamera;
class IRaceCar;

class EnvCameraManager {
public:
    virtual ~EnvCameraManager() = default;
    // Follows `watchCar`; `flashRequest` asks the HUD for a screen flash whose black moment must call
    // `SwitchEnvCamera`. Does nothing in a driven race.
    virtual void Setup(IRaceCar* watchCar, std::function<void(std::function<void()> onBlack)> flashRequest) {
        (void)watchCar;
        (void)flashRequest;
    }
    // One step of the camera choice and the motion of the camera shown, `dt` seconds of the call's own clock.
    virtual void Step(float dt) { (void)dt; }
    // Restarts the motion of the camera the watched car is in range of.
    virtual void Reset() {}
    // Forgets the camera chosen: the chase camera is due again.
    virtual void Restart() {}
    // The flash's black moment: shows the camera chosen (or the chase camera).
    virtual void SwitchEnvCamera() {}
    // The camera shown now: the trackside camera chosen, else the race's chase camera (null without a race).
    virtual CarCamera* GetCurrentCamera() const;
    // The chosen camera's index, -1 for the chase camera.
    virtual int GetCurrentCameraId() const { return -1; }
    virtual int GetCameraNums() const { return 0; }

    // The manager of the track scene now, or null outside a race (set by the replay controller).
    static EnvCameraManager* Active() { return active; }
    static void SetActive(EnvCameraManager* m) { active = m; }

private:
    static inline EnvCameraManager* active = nullptr;
};
