// The replay's trackside camera manager: the track's cameras in lap order (placed from the track's layout), the
// choice of the camera to show, and the cut to it behind the HUD's fade-to-black flash. Only the immediate
// successor in lap order (the predecessor in a reverse race) is ever chosen, as soon as the watched car enters its
// range; when the chosen camera loses the car before its successor has it, the chase camera is shown until then.
//
// Lifecycle: the replay controller makes it through the race presentation and owns it; the camera objects belong
// to the track scene (made under one "EnvCameras" object at the first replay set-up). In a driven race it sets up
// nothing and the chase camera stays.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "race/presentation/EnvCameraManager.h"
#include "race/track/TracksideCameras.h"
#include "racepresentation/camera/EnvCamera.h"

namespace engine {
class GameObject;
}

class RacePresentation;

namespace ringroad::racepresentation::camera {

class TracksideCameraManager : public EnvCameraManager {
public:
    ~TracksideCameraManager() override;

    void Setup(IRaceCar* watchCar, std::function<void(std::function<void()> onBlack)> flashRequest) override;
    void Step(float dt) override;
    void Reset() override;
    void Restart() override;
    void SwitchEnvCamera() override;
    // Every camera off; the chosen one on with the chase camera hidden, or the chase camera back when none is.
    void SwitchCamera();
    CarCamera* GetCurrentCamera() const override;
    int GetCurrentCameraId() const override;
    int GetCameraNums() const override { return static_cast<int>(envCameras.size()); }

    // What Setup does once it has the car: every camera follows `body` (the range and the fixed look use `root`),
    // the cut order runs backwards when `reverse`, and each cut asks `flashRequest` (none: cut at once).
    void Watch(engine::Transform* body, engine::Transform* root, std::function<EnvCamera::Walls()> walls,
               std::function<void(std::function<void()> onBlack)> flashRequest, bool reverse);
    // The cameras from these spots (the track's own when never called): makes the camera objects again.
    void SetSpots(const std::vector<TracksideCameraSpot>& spots);
    // The cameras in lap order (an entry may read null once the scene is gone).
    const std::vector<engine::Ref<EnvCamera>>& Cameras() const { return envCameras; }
    // Asks for the cut flash; the black moment calls SwitchEnvCamera. Replaced by tests.
    void NeedSwitchEnvCamera();
    // Cuts requested so far.
    int Cuts() const { return cuts; }
    bool IsReverse() const { return isReverse; }

    // The race statuses in which cameras are chosen and moved; by default Racing and StopAfterGamePB.
    std::function<bool()> running;

private:
    EnvCamera* GetFixEnvCamera();
    EnvCamera* Chosen() const { return currentEnvCamera.Get(); }
    bool Running() const;

    engine::Ref<engine::GameObject> root;
    std::vector<engine::Ref<EnvCamera>> envCameras;
    engine::Ref<EnvCamera> currentEnvCamera;
    int currentCameraIndex = -1;
    std::function<void(std::function<void()> onBlack)> onNeedFlash;
    bool isReverse = false;
    bool hasSpots = false;
    int cuts = 0;
    bool flashPending = false;
    float flashAskedAt = 0.f;
    std::shared_ptr<bool> aliveToken = std::make_shared<bool>(true);
    // Bumped by Setup and Restart, so a flash asked for before them does not cut afterwards.
    int generation = 0;
};

// Sets the trackside camera maker of the race presentation.
void FillEnvCameraParts(RacePresentation& parts);

}  // namespace ringroad::racepresentation::camera
