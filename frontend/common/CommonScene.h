// The common scene: the menus' 3D showroom with the level map and the car screen drawn over it. The root
// controller sits on the camera object tagged "CameraBG"; the screens are templates ("Prefab/View/ViewLevel",
// "Prefab/View/ViewCar") that the scene switch of SceneConstant builds through FrontendServices, and they hand
// over to each other without reloading the scene. The race is started from the car screen and comes back here.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "assets/MenuSoundSynth.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "profile/services/FrontendServices.h"
#include "ui/base/AbstractController.h"

class CarInfo;
class PaintInfo;

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Light;
class MeshRenderer;
class UILabel;
}  // namespace engine

class CarLightRotation;
class Rings;

namespace frontend {

inline constexpr const char* FLOW_COMMON = "common";
inline constexpr const char* RES_VIEW_LEVEL = "Prefab/View/ViewLevel";
inline constexpr const char* RES_VIEW_CAR = "Prefab/View/ViewCar";

// The showroom's orbit control, on the turntable: a drag turns the car (and tilts the camera a little), a flick
// keeps it turning and slowing down, two fingers zoom by the camera's field of view.
class RotateWithMouse : public engine::Component {
public:
    // The turn of the car a frame, in half degrees, and the tilt input.
    float rotationX = 0.f, rotationY = 0.f;
    float scaleRotationX = 1.6f, scaleRotationY = 8.f, scalePosiontX = 0.1f;
    // The camera's elevation range, degrees.
    float minAngleY = 7.f, maxAngleY = 45.f;
    // The zoom range, degrees of field of view.
    float minView = 16.f, maxView = 25.f;
    // The finger distance of the last pinch frame, -1 for none.
    float oldDis = -1.f;
    // The band of the screen in which a drag turns the car, pixels from the bottom.
    float posYMin = 0.f, posYMax = 0.f;
    engine::Ref<engine::Camera> carCamera;
    // The platform the car stands on (its mirror and its material) and the light from above.
    engine::Ref<engine::GameObject> carPlatform;
    engine::Ref<engine::Light> topLight;
    // The top light in the fastest quality, where neither the mirror nor the lacquer brightens the stage.
    static constexpr float TOP_LIGHT_FASTEST = 1.35f;

    // The field of view after one pinch frame from finger distance oldDis to dis, kept inside the range.
    static float PinchFieldOfView(float oldDis, float dis, float fov, float minView, float maxView);
    // One frame of a flick's slowing down: clamped to 20, then 7 % less (3 % below 1), 0 under 0.01.
    static float Inertia(float rotationX, float scalePosiontX = 0.1f);
    bool InBand(float y) const { return y >= posYMin && y <= posYMax; }

    // The screen band and the zoom range in screen terms; runs once, before the first screen is built.
    void Setup();
    void ResetFieldOfViewRange(float minViewDeg, float maxViewDeg);
    void ResetAngleRangeY(float minAngle, float maxAngle) {
        minAngleY = minAngle;
        maxAngleY = maxAngle;
    }
    // A sideways range the control keeps but does not use.
    void ResetAngleRangeX(float minAngle, float maxAngle) {
        minAngleX = minAngle;
        maxAngleX = maxAngle;
    }
    // The paint close-up's zoom targets (the closest view, or the middle of the range), recorded with the field
    // of view they start from; the control has no zoom animation, so the camera does not move.
    void ShowMaxView();
    void ShowMiddleView();
    void TargetView(float fieldOfView);
    float Target() const { return targetView; }
    // The control never has an upgrade view; the background and upgrade presentations have no effect.
    bool IsUpgradeView() const { return false; }
    void InitBackgroundView(const engine::Vector3&, const engine::Vector3&) {}
    void ShowBackgroundView(std::function<void(float, int)>) {}
    void ShowUpgradeView() {}
    void ShowUpgradeAnimation() {}
    void ShowUnlockAnimation() {}
    void ShowOperateView() { on = isOperateView = true; }
    void StopView() { rotationX = 0.f; }
    void Enabled();
    void Disabled();
    bool IsOn() const { return on && isOperateView; }
    // In the fastest quality: a stronger top light, no mirror, the plain diffuse shader on the platform.
    void Awake() override;
    void Start() override { Setup(); }
    void Update() override;

private:
    void Drag(engine::Vector2 delta);
    void ReviseView();
    bool setUp = false;
    bool on = true, isOperateView = false;
    float minAngleX = 0.f, maxAngleX = 0.f;
    float targetView = 0.f, targetViewStart = 0.f;
    bool mouseHeld = false;
    engine::Vector3 lastMouse;
};

// The platform's mirror: a reflected copy of the showroom car under the platform's see-through top, kept in the
// car's pose every frame. The cars are symmetric from side to side, so the reflection is the same model turned
// upside down about its length. Disabled (the fastest quality), the copy is hidden.
class PlanarMirror : public engine::Component {
public:
    // Height of the mirror's surface in the parent's space (the top of the platform), metres.
    float planeY = 0.08f;
    // Reflects the given model (a child of the same parent), made again from the template of `alias`.
    void Reflect(engine::GameObject* model, const std::string& alias, const PaintInfo* paint);
    engine::GameObject* Copy() const { return copy.Get(); }
    // The copy's local pose for a model at `position` turned by `rotation`, both in the parent's space.
    static engine::Vector3 ReflectedPosition(const engine::Vector3& position, float planeY);
    static engine::Quaternion ReflectedRotation(const engine::Quaternion& rotation);
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::GameObject> source, copy;
};

// The turntable of the common scene: the current car on a lit plinth under its own camera. Disabled, the camera
// and the car are off and the scene shows only the screens' backdrop.
class CarShowWidget : public engine::Component {
public:
    // The car screen's field of view, degrees at 16:9.
    static constexpr float CAMERA_VIEW_FIELD_OPERATE = 55.f;
    // The car screen's tilt range, degrees.
    static constexpr float CAMERA_ANGLE_MIN_OPERATE = 10.f;
    static constexpr float CAMERA_ANGLE_MAX_OPERATE = 25.f;
    static constexpr float CAMERA_ANGLE_MIN_BACKGROUND_X = 0.f;
    static constexpr float CAMERA_ANGLE_MAX_BACKGROUND_X = 0.f;
    // The stage camera's place for the car screen on a stage whose camera is a child of the pivot. Ours looks
    // from a home place of its own (a plinth three times as wide), so ResetCarView4OperateView returns there.
    static constexpr engine::Vector3 CAMERA_POS_OPERATE{-4.85f, 1.48f, 0.f};
    static constexpr engine::Vector3 CAMERA_ROT_OPERATE{11.5f, 90.f, 0.f};
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> stand;  // parent of the car model
    engine::Ref<RotateWithMouse> carShow;
    engine::Ref<PlanarMirror> mirror;
    // The ring that sweeps out from under a car as it appears.
    engine::Ref<Rings> rings;
    // Degrees a second the turntable turns by itself while nobody turns it.
    float spinSpeed = 14.f;

    // The stage's first run: the scene's field of view in screen terms. Runs once, before the first screen.
    void Setup();
    // The car screen's camera: its place, the car standing still, the field of view and the zoom range.
    void ResetCarView4OperateView();
    void ResetFieldOfView4OperateView();
    void Start() override { Setup(); }

    // Puts the car on the turntable in its selected paint: a new model, lit and with its glows turning to the
    // camera (the old model's glows go out), reflected by the platform's mirror.
    void ShowCar(const CarInfo* car);
    // The showroom car's glows, or null before the first car.
    CarLightRotation* Glows() const;
    // Repaints the car on the turntable.
    void UpdateCarPaint(const PaintInfo* paint);
    // The start presentation: the car turned to 225 degrees, the start sound, and 2.5 s later the start flag
    // raised for 1 s. Nothing in the screens plays it.
    void ShowStartGameAnimation();
    void StartCar();
    void StopAnimation();
    bool IsStartAnimating() const { return startGameAnimationStart; }
    // Seconds from the start presentation to the car's start, and the sound it plays.
    float delay = 2.5f;
    engine::Ref<engine::AudioSource> startGameAudio;
    // Orbit control on; Hide is Disabled.
    void ShowOperateView();
    void Hide() { Disabled(); }
    engine::GameObject* CarObject() const { return model.Get(); }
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
    bool setUp = false;
    bool startGameAnimationStart = false;
    engine::Vector3 cameraHome;
    engine::Quaternion cameraHomeRotation;
};

// The light of the showroom, as the race lights a car at the same quality: the detailed look (lacquer mirroring
// a soft studio sky, sun shadows) from the race's detailed quality on, the plain look below it.
void ApplyShowroomLight();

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

// Scales a screen's content down to the width of a screen narrower than 16:9 (ratioWidth below 1); wider
// screens keep the design size and show more backdrop at the sides.
void FitToScreenWidth(engine::GameObject* content);

// A text of the table without its colour mark-up ("[949494]", "[-]"), for captions drawn on coloured buttons.
std::string PlainText(const std::string& text);

// The screen the result screen's Continue opens for a race of the level: the exam list after an exam (chapter
// 9), the level list after any other race.
int ContinueScene(int levelId);

// The menus' sounds by name, made in code with the others; a name not made plays the click.
inline constexpr const char* CLIP_CONTINUE = assets::SOUND_MENU_CONTINUE;
inline constexpr const char* CLIP_UPGRADE = assets::SOUND_MENU_UPGRADE;
inline constexpr const char* CLIP_CHANGE_PAINT = assets::SOUND_CHANGE_PAINT;
inline constexpr const char* CLIP_SWITCH = assets::SOUND_MENU_SWITCH;
std::shared_ptr<engine::AudioClip> MenuClip(const char* name);

// Everything the menus need once per process: the catalogue and profile, the UI templates, the car models and
// track scenes, the common and loading scenes and the front end's side of the scene switch. Safe to call again.
void InstallFrontend();
// InstallFrontend, then opens the common scene on the level map, or with a level id on the car screen with that
// level chosen. RINGROAD_FRONTEND_OPEN=exam opens the exam list (on the exam page of an exam's level id), garage
// the garage, switch the car screen turned to its paints, map-locked the map on a locked chapter, loading the loading
// scene's briefing of the level, held there (for screenshots). Without playerDrives the auto-pilot drives the player's
// car in the races (headless runs).
void StartCommonScene(int levelId = -1, bool playerDrives = true);

}  // namespace frontend
