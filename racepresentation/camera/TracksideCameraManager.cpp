/*
 * Runs the replay's trackside cameras and hands the picture between them and the chase camera.
 * SetSpots builds the cameras, Setup finds the car and passes it to Watch, and Step then updates
 * the ranges, picks the next camera in driving order and asks for a cut. The choice is made at
 * once but the picture changes only in SwitchCamera, behind the flash or after the grace time. The
 * generation and cut counters make outdated flash callbacks do nothing.
 */
#include "racepresentation/camera/TracksideCameraManager.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "race/car/ZorA1.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/RacePresentation.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"

namespace ringroad::racepresentation::camera {

namespace {

// A flash that never covers the screen (the HUD's overlay off) cuts without it this long after it was asked for.
constexpr float kFlashGrace = 1.f;

}  // namespace

TracksideCameraManager::~TracksideCameraManager() {
    // Cleared only if this manager is the active one, so that another one already in place stays.
    if (EnvCameraManager::Active() == this) EnvCameraManager::SetActive(nullptr);
}

void TracksideCameraManager::SetSpots(const std::vector<TracksideCameraSpot>& spots) {
    if (engine::GameObject* old = root.Get()) engine::DestroyImmediate(old);
    envCameras.clear();
    currentEnvCamera = nullptr;
    // Set even for an empty list, so Setup does not replace spots given by hand with computed
    // ones.
    hasSpots = true;
    auto* holder = engine::GameObject::Create("EnvCameras");
    root = holder;
    // The trackside cameras draw as the chase camera does (sky, culling); only their pose and lens differ.
    const engine::Camera* chase = nullptr;
    if (RaceManager* mgr = RaceManager::instance; mgr && mgr->carCamera)
        chase = mgr->carCamera->gameObject()->GetComponent<engine::Camera>();
    for (size_t i = 0; i < spots.size(); ++i) {
        const TracksideCameraSpot& s = spots[i];
        // Named "Cam" and the lap-order number, as the cameras are sorted by.
        auto* go = engine::GameObject::Create("Cam" + std::to_string(i));
        go->transform().SetParent(&holder->transform(), false);
        go->transform().SetPosition(s.position);
        auto* lens = go->AddComponent<engine::Camera>();
        // Copied once, when the cameras are made; without a chase camera the lens keeps its
        // defaults.
        if (chase) {
            lens->clearFlags = chase->clearFlags;
            lens->backgroundColor = chase->backgroundColor;
            lens->cullingMask = chase->cullingMask;
            lens->layerCullDistances = chase->layerCullDistances;
        }
        lens->SetEnabled(false);
        auto* cam = go->AddComponent<EnvCamera>();
        // These must be in place before Watch, because Follow copies the far plane and field of
        // view to the lens.
        cam->distance = s.range;
        cam->far = s.far;
        cam->fieldOfView = s.fieldOfView;
        cam->type = s.type;
        cam->rType = s.rType;
        cam->mainCamera = lens;
        cam->SetEnabled(false);
        envCameras.emplace_back(cam);
    }
}

void TracksideCameraManager::Setup(IRaceCar* watchCar,
                                   std::function<void(std::function<void()> onBlack)> flashRequest) {
    // A driven race is always chased.
    if (RaceManager::IsNormal()) return;
    RaceManager* mgr = RaceManager::instance;
    if (!hasSpots && mgr && mgr->raceway) SetSpots(TracksideCameras::Place(*mgr->raceway));
    ZorA1* car = watchCar && watchCar->CarObject() ? watchCar->CarObject()->GetComponent<ZorA1>() : nullptr;
    // The closure outlives this call and is copied into each camera, so it holds a Ref instead of
    // a bare pointer. Once the car is gone it reports the default 100 m on both sides.
    engine::Ref<ZorA1> carRef(car);
    auto walls = [carRef]() -> EnvCamera::Walls {
        ZorA1* c = carRef.Get();
        if (!c || !c->WayAwareness()) return {};
        return {c->WayAwareness()->posInfo.left, c->WayAwareness()->posInfo.right};
    };
    // Without a body transform the car's own is used. Without a car both stay null and the
    // cameras' Step does nothing.
    engine::Transform* body = car ? (car->bodyTransform ? car->bodyTransform : &car->transform()) : nullptr;
    engine::Transform* carRoot = car ? &car->transform() : nullptr;
    const bool reverse = mgr && mgr->raceway && mgr->raceway->racingReverse == -1;
    Watch(body, carRoot, walls, std::move(flashRequest), reverse);
}

void TracksideCameraManager::Watch(engine::Transform* body, engine::Transform* carRoot,
                                   std::function<EnvCamera::Walls()> walls,
                                   std::function<void(std::function<void()> onBlack)> flashRequest, bool reverse) {
    if (envCameras.empty()) return;
    // Outdates the callbacks of flashes asked for while the previous car was watched.
    ++generation;
    flashPending = false;
    isReverse = reverse;
    currentEnvCamera = nullptr;
    // Starts one place before the first camera in driving order, so that the first match is a
    // plain step. With five cameras, forward starts at -1 and takes id 0, while reverse starts at
    // 5 and takes id 4.
    currentCameraIndex = isReverse ? static_cast<int>(envCameras.size()) : -1;
    onNeedFlash = std::move(flashRequest);
    for (size_t i = 0; i < envCameras.size(); ++i) {
        EnvCamera* cam = envCameras[i].Get();
        if (!cam) continue;
        cam->Follow(body, carRoot, walls);
        // The id equals the place in the list, which the wrap-around in GetFixEnvCamera relies on.
        cam->id = static_cast<int>(i);
        cam->SetReverse(isReverse);
    }
}

bool TracksideCameraManager::Running() const {
    // A running function, when set, takes the place of the race status.
    if (running) return running();
    RaceManager* mgr = RaceManager::instance;
    if (!mgr) return false;
    return mgr->Status() == RaceStatus::Racing || mgr->Status() == RaceStatus::StopAfterGamePB;
}

// Returns the in-range camera that directly follows the current index and moves the index on to
// it, so call it once per step. Other cameras in range are passed over, which keeps overlapping
// ranges in driving order. The lap wraps: with five cameras, index 4 going forward is followed by
// id 0.
EnvCamera* TracksideCameraManager::GetFixEnvCamera() {
    const int step = isReverse ? -1 : 1;
    const int last = static_cast<int>(envCameras.size()) - 1;
    for (const auto& ref : envCameras) {
        EnvCamera* cam = ref.Get();
        if (!cam || !cam->Enable()) continue;
        const bool next = cam->id - currentCameraIndex == step ||
                          (!isReverse && currentCameraIndex == last && cam->id == 0) ||
                          (isReverse && currentCameraIndex == 0 && cam->id == last);
        if (next) {
            currentCameraIndex = cam->id;
            return cam;
        }
    }
    return nullptr;
}

void TracksideCameraManager::Step(float dt) {
    // Nobody sees the replay: no camera is placed, chosen or cut to.
    if (engine::Application::isUnseen()) return;
    if (envCameras.empty() || !Running()) return;
    // Measured in real time, so slowed or paused game time does not stretch the wait.
    if (flashPending && engine::Time::realtimeSinceStartup() - flashAskedAt > kFlashGrace) {
        engine::LogWarning("trackside cameras: the cut's flash never covered the screen; cutting without it");
        flashPending = false;
        // Comes before the update loop: switching clears the cameras' range flags, and the loop
        // sets them again before a camera is chosen.
        SwitchEnvCamera();
    }
    for (const auto& ref : envCameras)
        if (EnvCamera* cam = ref.Get()) cam->Step(dt);
    EnvCamera* chosen = Chosen();
    if (EnvCamera* next = GetFixEnvCamera()) {
        // With a single camera the wrap-around finds that same camera each step while in range;
        // this test keeps it from cutting to itself.
        if (!chosen || chosen->id != next->id) {
            currentEnvCamera = next;
            NeedSwitchEnvCamera();
        }
    } else if (chosen && !chosen->Enable()) {
        currentEnvCamera = nullptr;
        NeedSwitchEnvCamera();
    }
}

void TracksideCameraManager::NeedSwitchEnvCamera() {
    // Also outdates the callback of a cut still waiting, so only the latest request can switch.
    ++cuts;
    if (!onNeedFlash) {
        SwitchEnvCamera();
        return;
    }
    // Set before the request, since the callback tests it and may run during the call.
    flashPending = true;
    flashAskedAt = engine::Time::realtimeSinceStartup();
    const int gen = generation;
    const int cut = cuts;
    // The callback tests this first, so it reads no member through `this` after the manager is
    // gone.
    std::weak_ptr<bool> alive = aliveToken;
    onNeedFlash([this, alive, gen, cut] {
        // The HUD may outlive the manager by a frame; a flash asked for before a restart or a later cut has
        // nothing left to do.
        if (alive.expired() || gen != generation || cut != cuts || !flashPending) return;
        flashPending = false;
        SwitchEnvCamera();
    });
}

void TracksideCameraManager::SwitchEnvCamera() {
    SwitchCamera();
}

void TracksideCameraManager::SwitchCamera() {
    // Everything goes off first, leaving one camera in the picture. Switching a camera on also
    // places it, so its first frame already has the right pose.
    for (const auto& ref : envCameras)
        if (EnvCamera* cam = ref.Get()) cam->SetEnable(false);
    RaceManager* mgr = RaceManager::instance;
    CarCamera* chase = mgr ? mgr->carCamera : nullptr;
    if (EnvCamera* chosen = Chosen()) {
        if (chase) chase->gameObject()->SetActive(false);
        chosen->SetEnable(true);
        return;
    }
    if (chase) {
        chase->gameObject()->SetActive(true);
        // Reset after it is active again, so the chase starts without the remains of an old blend
        // or nitro view.
        chase->Reset();
    }
}

void TracksideCameraManager::Reset() {
    // Restarts the motion of the cameras in range only; the choice and the index stay as they are.
    for (const auto& ref : envCameras)
        if (EnvCamera* cam = ref.Get(); cam && cam->Enable()) cam->Reset();
}

void TracksideCameraManager::Restart() {
    ++generation;
    flashPending = false;
    // Cleared before the switch, which shows whichever camera is chosen.
    currentEnvCamera = nullptr;
    // The race goes on from the chase camera: a trackside camera still shown gives the picture back.
    SwitchEnvCamera();
}

CarCamera* TracksideCameraManager::GetCurrentCamera() const {
    if (EnvCamera* chosen = Chosen()) return chosen;
    return EnvCameraManager::GetCurrentCamera();
}

int TracksideCameraManager::GetCurrentCameraId() const {
    const EnvCamera* chosen = Chosen();
    // Ids start at 0, so -1 cannot be mistaken for a camera.
    return chosen ? chosen->id : -1;
}

void FillEnvCameraParts(RacePresentation& parts) {
    // Each call makes a new manager, owned by the caller.
    parts.envCameras = []() -> std::unique_ptr<EnvCameraManager> { return std::make_unique<TracksideCameraManager>(); };
}

}  // namespace ringroad::racepresentation::camera
