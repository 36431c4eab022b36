// The common scene: the menus' 3D showroom with the level map and the car screen drawn over it. The root
// controller sits on the camera object tagged "CameraBG"; the screens are templates ("Prefab/View/ViewLevel",
// "Prefab/View/ViewCar") that the scene switch of SceneConstant builds through FrontendServices, and they hand
// over to each other without reloading the scene. The race is started from the car screen and comes back here.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "profile/services/FrontendServices.h"
#include "ui/base/AbstractController.h"

class CarInfo;

namespace engine {
class Camera;
class GameObject;
class UILabel;
}  // namespace engine

namespace frontend {

inline constexpr const char* FLOW_COMMON = "common";
inline constexpr const char* RES_VIEW_LEVEL = "Prefab/View/ViewLevel";
inline constexpr const char* RES_VIEW_CAR = "Prefab/View/ViewCar";

// The turntable of the common scene: the current car on a lit plinth under its own camera. Disabled, the camera
// and the car are off and the scene shows only the screens' backdrop.
class CarShowWidget : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> stand;  // parent of the car model
    // Degrees a second the turntable turns by itself.
    float spinSpeed = 14.f;

    void ShowCar(const CarInfo* car);
    void Enabled();
    void Disabled();
    bool IsShowing() const { return showing; }
    // The model's alias showing now ("" before the first ShowCar).
    const std::string& ShownAlias() const { return shownAlias; }
    void Update() override;

private:
    engine::Ref<engine::GameObject> model;
    std::string shownAlias;
    bool showing = false;
};

class CommonController : public services::CommonController {
public:
    engine::Ref<CarShowWidget> carShowWidget;

    void Start() override;
    void DisableView() override;
    void EnableView() override;
    void HideCarView() { DisableView(); }
    // The showroom made ready for the car screen: the current car on the turntable, shown.
    void ShowOperateView();
};

// Everything the menus need once per process: the catalogue and profile, the UI templates, the car models and
// track scenes, the common and loading scenes and the front end's side of the scene switch. Safe to call again.
void InstallFrontend();
// InstallFrontend, then opens the common scene on the level map, or with a level id on the car screen with that
// level chosen. Without playerDrives the auto-pilot drives the player's car in the races (headless runs).
void StartCommonScene(int levelId = -1, bool playerDrives = true);

}  // namespace frontend
