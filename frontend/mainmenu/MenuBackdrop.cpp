#include "frontend/mainmenu/MenuBackdrop.h"

#include <cmath>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "race/car/CarFacotry.h"
#include "race/car/CarModels.h"
#include "race/common/RaceConst.h"
#include "race/control/RaceResource.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackCatalogue.h"
#include "racepresentation/camera/ChaseCamera.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float RAD_TO_DEG = 57.2957795f;

// Metres of sway along the road and across it, and how fast it goes (radians a second).
constexpr float SWAY_ALONG = 1.6f, SWAY_ACROSS = 0.5f;
constexpr float SWAY_ALONG_RATE = 0.31f, SWAY_ACROSS_RATE = 0.23f;

// The pack: who drives which model in which paint, and where each starts behind the camera's car.
struct PackCar {
    const char* model;
    Color paint;
};
constexpr PackCar PACK[MenuBackdrop::CARS] = {
    {"V04", {0.86f, 0.12f, 0.08f, 1.f}}, {"V09", {0.1f, 0.34f, 0.88f, 1.f}},  {"V12", {0.95f, 0.78f, 0.1f, 1.f}},
    {"V02", {0.93f, 0.93f, 0.95f, 1.f}}, {"V07", {0.12f, 0.62f, 0.32f, 1.f}}, {"V15", {0.95f, 0.45f, 0.08f, 1.f}},
};
// Two abreast; a row every 9 m, the right-hand column half a row back.
constexpr float ROW_GAP = 9.f;
// The camera rides ahead of the leading car, so the whole pack comes on behind it.
constexpr int WATCHED = 0;

Transform* FindBelow(Transform& t, std::string_view name) {
    for (Transform* c : t.Children()) {
        if (c->gameObject()->name == name) return c;
        if (Transform* deeper = FindBelow(*c, name)) return deeper;
    }
    return nullptr;
}

engine::GameObject* MakeCar(const PackCar& look) {
    const engine::Template* model = CarFacotry::LoadCar(look.model, CarFacotry::PATH_VIEW);
    if (!model) return nullptr;
    engine::GameObject* car =
        CarFacotry::CreateCarImp(*model, Vector3::zero(), Quaternion::identity(), RaceConst::LAYER_CAR, nullptr);
    if (!car || car->transform().childCount() == 0) return car;
    engine::GameObject& body = *car->transform().GetChild(0)->gameObject();
    MaterialFactory::SetupForView(body, look.paint, look.paint * 0.55f);
    // A car of the backdrop touches nothing: its hull would only be a static box dragged about the physics world.
    if (Transform* hull = FindBelow(car->transform(), "BodyCollider"))
        if (auto* box = hull->gameObject()->GetComponent<engine::BoxCollider>()) engine::Destroy(box);
    // The brake lights stay dark: nobody brakes.
    for (const char* lamp : {"LightR1", "LightR2"})
        if (Transform* t = FindBelow(car->transform(), lamp))
            if (Transform* glow = FindBelow(*t, "Glow")) glow->gameObject()->SetActive(false);
    CarFacotry::SetupShadow(*car->transform().GetChild(0), 0);
    return car;
}

}  // namespace

// ---- the cars -------------------------------------------------------------------------------------------------

void MenuLapper::Start() {
    static constexpr const char* NAMES[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        wheels[i] = FindBelow(transform(), NAMES[i]);
        if (wheels[i]) wheelRest[i] = wheels[i]->localRotation();
    }
}

void MenuLapper::Place(float at, float time) {
    const TrackArt* art = track.Get();
    if (art == nullptr || !art->layout) return;
    const TrackLayout& layout = *art->layout;
    const float along = at + SWAY_ALONG * std::sin(SWAY_ALONG_RATE * time + phase);
    const float across = lane + SWAY_ACROSS * std::sin(SWAY_ACROSS_RATE * time + phase * 1.7f);
    // Heading from two points of the car's own line, so it turns with the lane through the corners.
    const TrackPose behind = layout.PoseAt(along - 1.5f), ahead = layout.PoseAt(along + 1.5f);
    const Vector3 back = behind.position + behind.right() * across;
    const Vector3 front = ahead.position + ahead.right() * across;
    Vector3 forward = front - back;
    forward.y = 0.f;
    if (forward.sqrMagnitude() < 1e-6f) forward = ahead.forward();
    transform().SetPositionAndRotation((back + front) * 0.5f, Quaternion::LookRotation(forward.normalized()));
}

void MenuLapper::Update() {
    const float dt = engine::Time::deltaTime();
    distance += speed * dt;
    if (const TrackArt* art = track.Get(); art && art->layout && distance > art->layout->Length())
        distance -= art->layout->Length();
    Place(distance, engine::Time::time());
    // Rolling without slip: the wheels turn their radius for every metre.
    roll = std::fmod(roll + speed * dt / wheelRadius * RAD_TO_DEG, 360.f);
    const Quaternion turn = Quaternion::Euler(roll, 0.f, 0.f);
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]) wheels[i]->SetLocalRotation(wheelRest[i] * turn);
}

// ---- the camera -----------------------------------------------------------------------------------------------

void MenuCameraRig::LateUpdate() {
    const MenuLapper* car = watched.Get();
    const TrackArt* art = track.Get();
    if (car == nullptr || art == nullptr || !art->layout) return;
    const float t = engine::Time::time();
    const float roadWidth = art->description.roadWidth;
    // 8 to 10 m ahead of the car and a little above the roofs, over the car's own lane, swaying a little across
    // it and back in about 70 s.
    const float ahead = 9.f + 1.f * std::sin(0.11f * t);
    const float side = roadWidth * (-0.2f + 0.05f * std::sin(0.09f * t + 0.8f));
    const float height = 3.f + 0.4f * std::sin(0.13f * t + 2.f);
    const TrackPose eye = art->layout->PoseAt(car->distance + ahead);
    // It looks down the middle of the pack, aimed to its side and above it, so the pack comes on in the lower
    // middle of the picture, between the menu's title and its buttons.
    const TrackPose look = art->layout->PoseAt(car->distance - 8.f);
    transform().SetPosition(eye.position + eye.right() * side + Vector3(0.f, height, 0.f));
    transform().LookAt(look.position - look.right() * (roadWidth * 0.26f) + Vector3(0.f, 1.2f, 0.f));
}

// ---- the scene ------------------------------------------------------------------------------------------------

void MenuBackdrop::Build() {
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 52.f;
    eye->AddComponent<engine::AudioListener>();
    if (engine::Application::isUnseen()) return;

    const TrackDescription* description = TrackCatalogue::Find(TRACK);
    // The track is most of the menu's build: its steps move the preload's bar.
    TrackArt* art =
        description
            ? TrackBuilder::Build(*description,
                                  [](float share) { engine::SceneManager::ReportBuildProgress(share * TRACK_SHARE); })
            : nullptr;
    if (art == nullptr || !art->layout) {
        engine::Log(std::string("main menu: no track ") + TRACK + " behind the menu");
        return;
    }
    // The race's own choices for the quality level: its far clip and cull distances, its plain road shader at
    // the lowest level.
    using ringroad::racepresentation::camera::ChaseCamera;
    camera->farClipPlane = ChaseCamera::ApplyQuality(QualityManager::IsFastest(), description->farClippingFastest,
                                                     description->cameraFarClippings);
    camera->layerCullDistances = ChaseCamera::distances;
    camera->backgroundColor = description->theme.sky;
    auto* quality = art->gameObject()->AddComponent<RoadQuality>();
    if (Transform* road = art->transform().Find("Road"))
        quality->roadRenders = road->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true);

    const TrackLayout& layout = *art->layout;
    // The pack starts on the first straight, so the first picture is the same every time.
    const float start = layout.Pieces().front().length * 0.5f + ROW_GAP * 3.f;
    const float lane = description->roadWidth * 0.2f;
    MenuLapper* watched = nullptr;
    for (int i = 0; i < CARS; ++i) {
        engine::GameObject* car = MakeCar(PACK[i]);
        if (car == nullptr) continue;
        auto* lapper = car->AddComponent<MenuLapper>();
        lapper->track = art;
        lapper->distance = start - ROW_GAP * static_cast<float>(i / 2) - ROW_GAP * 0.5f * static_cast<float>(i % 2);
        lapper->lane = i % 2 == 0 ? -lane : lane;
        lapper->speed = 21.f;
        lapper->phase = 1.3f * static_cast<float>(i);
        const CarModelShape* shape = CarModels::Find(PACK[i].model);
        lapper->wheelRadius = (shape ? shape->wheelRadius : 0.33f) * CarFacotry::raceCarScale.x;
        lapper->Place(lapper->distance, 0.f);
        if (i == WATCHED) watched = lapper;
    }
    if (watched == nullptr) return;
    auto* rig = eye->AddComponent<MenuCameraRig>();
    rig->watched = watched;
    rig->track = art;
    rig->LateUpdate();
}

}  // namespace frontend
