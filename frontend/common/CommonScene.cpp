#include "frontend/common/CommonScene.h"

#include <memory>

#include "assets/MeshBuilder.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIRoot.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/LevelMap.h"
#include "frontend/loading/LoadingScene.h"
#include "profile/Constant.h"
#include "profile/SceneConstant.h"
#include "profile/services/Registered.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceSession.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/hud/RaceHud.h"
#include "ui/UiBuild.h"
#include "ui/UiRegistration.h"
#include "ui/UiStyle.h"

namespace frontend {

namespace {

constexpr const char* CAR_PREFAB = "Prefab/Vehicles/";

// The front end's side of the scene switch.
class FrontendScreens : public services::FrontendServices {
public:
    void CreateLevel(services::CommonController* c) override { LevelController::Create(AsOurs(c)); }
    void CreateCar(services::CommonController* c) override { CarController::Create(AsOurs(c)); }
    void CreateExam(services::CommonController* c) override {
        // The exam list is not part of the game yet: its grade races are reached from nowhere else either.
        engine::Log("CommonScene: no exam list; showing the level map");
        LevelController::Create(AsOurs(c));
    }
    void SetLevelViewMoveable(engine::GameObject*, bool moveable) override {
        if (auto* c = LevelController::instance.Get(); ui::IsAlive(c))
            if (auto* v = c->levelView.Get()) v->SetMoveable(moveable);
    }

private:
    static CommonController* AsOurs(services::CommonController* c) { return dynamic_cast<CommonController*>(c); }
};

void BuildShowroom(CommonController& root) {
    engine::RenderSettings::ambientLight = engine::Color(0.38f, 0.4f, 0.48f);
    engine::RenderSettings::fog = false;
    engine::GameObject* show = engine::GameObject::Create("CarShow");
    auto* widget = show->AddComponent<CarShowWidget>();
    root.carShowWidget = widget;

    engine::GameObject* camObject = ui::build::Child(show, "ShowCamera", {0.f, 2.3f, -10.5f});
    camObject->transform().LookAt({0.f, 0.2f, 0.f});
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = ui::style::BACKDROP_TOP;
    camera->fieldOfView = 34.f;
    camera->depth = 1.f;
    widget->camera = camera;

    engine::GameObject* key = ui::build::Child(show, "KeyLight");
    key->transform().SetRotation(engine::Quaternion::Euler(42.f, 28.f, 0.f));
    key->AddComponent<engine::Light>()->intensity = 0.95f;

    auto floor = engine::Material::Create("Mobile/Diffuse");
    floor->SetColor("_Color", engine::Color(0.16f, 0.2f, 0.27f));
    engine::GameObject* ground = ui::build::Child(show, "Floor");
    ground->AddComponent<engine::MeshFilter>()->mesh = assets::BuildPlane(60.f, 60.f);
    ground->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({floor});

    auto plinthMat = engine::Material::Create("Mobile/Diffuse");
    plinthMat->SetColor("_Color", engine::Color(0.32f, 0.36f, 0.44f));
    engine::GameObject* stand = ui::build::Child(show, "Stand");
    widget->stand = stand;
    engine::GameObject* plinth = ui::build::Child(stand, "Plinth", {0.f, 0.04f, 0.f});
    plinth->AddComponent<engine::MeshFilter>()->mesh = assets::BuildCylinder(3.1f, 0.08f, 48);
    plinth->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({plinthMat});
}

void BuildCommonScene() {
    engine::GameObject* cameraObject = engine::GameObject::Create("CameraBG");
    cameraObject->tag = Constant::TAG_CAMERA_BG;
    // The back camera only clears; the showroom's camera draws the car above it.
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = ui::style::BACKDROP_BOTTOM;
    camera->cullingMask = 0;
    auto* common = cameraObject->AddComponent<CommonController>();
    BuildShowroom(*common);

    engine::GameObject* uiRoot = engine::GameObject::Create("UI Root");
    uiRoot->tag = Constant::TAG_UI_ROOT;
    uiRoot->AddComponent<engine::UIRoot>();
    engine::GameObject* panelRoot = ui::build::PanelChild(uiRoot, "PanelRoot", 0);
    panelRoot->tag = Constant::TAG_PANEL_ROOT;
}

}  // namespace

// ---- showroom ------------------------------------------------------------------------------------------------

void CarShowWidget::ShowCar(const CarInfo* car) {
    if (!car) return;
    engine::GameObject* parent = stand.Get();
    if (!parent) return;
    if (car->Alias() != shownAlias || !model.Get()) {
        if (auto* old = model.Get()) engine::Destroy(old);
        const engine::Template* t = engine::Resources::Load(std::string(CAR_PREFAB) + car->Alias());
        if (!t) {
            engine::Log("CarShowWidget: no model for car " + car->Alias());
            return;
        }
        engine::GameObject* m = engine::Instantiate(t, &parent->transform());
        m->transform().SetLocalPosition({0.f, 0.08f, 0.f});
        model = m;
        shownAlias = car->Alias();
    }
    if (auto* m = model.Get()) m->SetActive(showing);
}

void CarShowWidget::Enabled() {
    showing = true;
    if (auto* c = camera.Get()) c->SetEnabled(true);
    if (auto* m = model.Get()) m->SetActive(true);
    if (auto* s = stand.Get()) s->SetActive(true);
}

void CarShowWidget::Disabled() {
    showing = false;
    if (auto* c = camera.Get()) c->SetEnabled(false);
    if (auto* m = model.Get()) m->SetActive(false);
    if (auto* s = stand.Get()) s->SetActive(false);
}

void CarShowWidget::Update() {
    if (!showing) return;
    if (auto* s = stand.Get()) s->transform().Rotate(0.f, spinSpeed * engine::Time::unscaledDeltaTime(), 0.f);
}

// ---- root ---------------------------------------------------------------------------------------------------

void CommonController::Start() {
    if (auto* show = carShowWidget.Get()) show->Disabled();
    services::CommonController::Start();
}

void CommonController::DisableView() {
    if (auto* show = carShowWidget.Get()) show->Disabled();
}

void CommonController::EnableView() {
    if (auto* show = carShowWidget.Get()) show->Enabled();
}

void CommonController::ShowOperateView() {
    if (auto* show = carShowWidget.Get()) {
        show->ShowCar(CarInfoManager::GetCurrentCarInfo());
        show->Enabled();
    }
}

// ---- start-up -----------------------------------------------------------------------------------------------

void InstallFrontend() {
    RaceSession::LoadContent();
    if (auto* engine = engine::Engine::Current(); engine && !engine::Physics::installed())
        engine::Physics::Install(*engine);
    DrivenCars::Install();
    // Every race is recorded, and after the finish it is replayed before the results.
    RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
        return go.AddComponent<RaceGhostManager>();
    };
    RaceSession::RegisterScenes();
    ui::RegisterUi();
    engine::Resources::Register(RES_VIEW_LEVEL, &LevelController::BuildTemplate);
    engine::Resources::Register(RES_VIEW_CAR, &CarController::BuildTemplate);
    engine::SceneManager::Register(Constant::SCENE_NAME_COMMON, [] { BuildCommonScene(); });
    RegisterLoadingScene();
    services::Registered<services::FrontendServices>::Register(std::make_unique<FrontendScreens>());
}

void StartCommonScene(int levelId, bool playerDrives) {
    InstallFrontend();
    RaceUI_Screen::playerDrives = playerDrives;
    if (levelId >= 0 && LevelInfoManager::GetLevelInfoByLevelId(levelId)) {
        LevelInfoManager::SetSelectedLevelInfo(levelId);
        CarController::entry = CarController::level;
        CarView::entry = CarView::normal;
        SceneConstant::ShowCommonScene(SceneConstant::Car);
        return;
    }
    SceneConstant::ShowCommonScene(SceneConstant::Level);
}

}  // namespace frontend
