// The race camera that follows the watched car: a damped chase direction, the third-person and driver view points
// with a one-second blend between them, a swing around the car while it drifts, roll with the steering, pitch
// under braking, and a wider field of view with the radial blur while nitro burns. Before the start and after
// the finish it hands the rig to the scripted shots (CarObserver) and takes it back when they end.
#pragma once

#include <array>

#include "race/presentation/CarCamera.h"
#include "racepresentation/camera/CarObserver.h"
#include "racepresentation/camera/ChaseRig.h"

namespace engine {
class Camera;
class RadialBlur;
}  // namespace engine
class ZorA1;
class RacePresentation;

namespace ringroad::racepresentation::camera {

class ChaseCamera : public CarCamera {
public:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    void Setup(RaceResource& res, IRaceCar* car) override;
    void Reset() override;
    bool SwitchView() override;
    void SetView(bool third, bool smooth) override;
    void OnHeroNitroFired(bool fired) override;
    bool HasRadialBlur() const override;
    void StartCountDownCarObserver() override;
    void StartFinishedCarObserver() override;
    void StopCarObserver() override;

    // Render layers with their own cull distance.
    static constexpr int LAYER_NITRO = 12, LAYER_COIN = 13, LAYER_CAR = 14;
    static constexpr int LAYER_TREE = 17, LAYER_BILLBOARD = 18, LAYER_ROCK = 19, LAYER_BUILDING = 20;
    // Shared by every chase camera of the process; only ever written, so a lowest-quality race leaves its far
    // layers culled for the races after it.
    static std::array<float, 32> distances;
    // Sets the far clip and the cull table for a track and the quality level.
    static float ApplyQuality(bool fastest, bool farClippingFastest, const std::vector<float>& farClippings);

    ChaseRig rig;
    CarObserver carObserver;
    engine::Camera* mainCamera = nullptr;
    engine::RadialBlur* radialBlur = nullptr;
    engine::Vector3 chaseDirection{0.f, 0.f, 1.f};

private:
    CarState ReadCar() const;
    void PlaceRig(float dt);

    ZorA1* car = nullptr;
    float lastDriftAngle = 0.f;
};

// Sets the chase camera and the trackside camera makers of the race presentation.
void FillParts(RacePresentation& parts);

}  // namespace ringroad::racepresentation::camera
