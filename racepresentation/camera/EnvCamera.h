// A trackside camera of the replay: a fixed spot beside the road with a range radius, its own camera component and
// a motion kind for each direction of the race. The trackside camera manager drives it: every step it checks
// whether the watched car is within range and, while it is the camera shown, runs its motion (a fixed look, a
// hover behind, in front of or beside the car, a sweep past it, or a ride above it). Offsets of the moving kinds
// are in the watched car's body space (x right, y up, z forward).
//
// Lifecycle: made by the manager under its own object, `Setup` for each watched car, then `SetEnable` on and off
// as the manager cuts; `Step` from the manager only (the component's own per-frame calls are off).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "race/presentation/CarCamera.h"
#include "race/track/TracksideCameras.h"

namespace engine {
class Camera;
}  // namespace engine

namespace ringroad::racepresentation::camera {

class EnvCamera : public CarCamera {
public:
    // Metres to the watched car's left and right walls.
    struct Walls {
        float left = 100.f;
        float right = 100.f;
    };

    // The race camera's interface: a trackside camera takes no view switches, nitro or scripted shots.
    void Setup(RaceResource& res, IRaceCar* car) override;
    void Reset() override;
    bool SwitchView() override { return false; }
    void SetView(bool third, bool smooth) override {
        (void)third;
        (void)smooth;
    }
    void OnHeroNitroFired(bool fired) override { (void)fired; }
    void StartCountDownCarObserver() override {}
    void StartFinishedCarObserver() override {}
    void StopCarObserver() override {}

    // Follows a car: `body` is its body transform (what the moving kinds look at and move with), `root` its root
    // (the range and the fixed look), `walls` reads its wall distances (none: far from both). Takes the spot from
    // the camera's own world position and switches the camera component and the per-frame calls off.
    void Follow(engine::Transform* body, engine::Transform* root, std::function<Walls()> walls);
    // One step of `dt` seconds: the range check, then the motion when shown. Nothing without a car or a camera.
    void Step(float dt);

    bool Enable() const { return enable; }
    // On: camera component on, motion reset and placed at once. Off: component off, motion reset, the kind put
    // back (a trail or front hover turned side hover plays its own kind next time).
    void SetEnable(bool on);
    int CameraId() const { return id; }
    void SetReverse(bool reverse);

    // Scene data.
    float distance = 50.f;
    float far = 200.f;
    float fieldOfView = 30.f;
    EnvCameraType type = EnvCameraType::ENVC_STATIC_LOOK_AT;
    EnvCameraType rType = EnvCameraType::ENVC_STATIC_LOOK_AT;
    engine::Vector3 viewPosition{0.f, 1.6f, 2.5f};

    // State (read by tests and the replay's log).
    int id = 0;
    bool enable = false;
    float hoverTime = 0.f;
    int hoverStep = 0;
    float hoverValue = 0.f;
    bool hoverLeft = true;
    engine::Vector3 position;
    EnvCameraType currentType = EnvCameraType::ENVC_STATIC_LOOK_AT;
    EnvCameraType priewType = EnvCameraType::ENVC_STATIC_LOOK_AT;
    engine::Camera* mainCamera = nullptr;

    static constexpr float kWallNear = 3.5f;

private:
    void Motion(float dt);
    void Hover(float dt, bool trail);
    void SideHover();
    void RoundHover();
    void OwnerView(float dt);
    void PlaceLocal(const engine::Vector3& offset);
    Walls ReadWalls() const { return walls ? walls() : Walls{}; }
    // A slight tremor of the trail shot, from the camera's own generator so the race's draws stay as they were.
    float Tremor();

    // Weak: the replay destroys and remakes its cars while the cameras stay.
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> root;
    std::function<Walls()> walls;
    std::uint32_t tremorState = 0x2545f491u;
};

}  // namespace ringroad::racepresentation::camera
