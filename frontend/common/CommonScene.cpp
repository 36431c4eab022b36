#include "frontend/common/CommonScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "assets/MeshBuilder.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIRoot.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/ExamList.h"
#include "frontend/common/LevelMap.h"
#include "frontend/loading/LoadingScene.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/Registered.h"
#include "profile/text/i18n.h"
#include "race/car/CarFacotry.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceSession.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/results/ResultScreen.h"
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
    void CreateExam(services::CommonController* c) override { ExamController::Create(AsOurs(c)); }
    void SuggestFromResult(int carId) override {
        CarController::entry = CarController::result;
        CarView::entry = CarView::resultFailBetterCar;
        CarView::rmdCarId = carId;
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

    engine::GameObject* camObject = ui::build::Child(show, "ShowCamera", {0.f, 1.9f, -6.9f});
    camObject->transform().LookAt({0.f, 0.15f, 0.f});
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = ui::style::BACKDROP_TOP;
    camera->fieldOfView = CarShowWidget::CAMERA_VIEW_FIELD_OPERATE;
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
    auto* orbit = stand->AddComponent<RotateWithMouse>();
    orbit->carCamera = camera;
    widget->carShow = orbit;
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
    Paint(car->GetCurrentSelectedPaint());
    if (auto* m = model.Get()) m->SetActive(showing);
}

void CarShowWidget::Paint(const PaintInfo* paint) {
    if (auto* m = model.Get(); m && paint) MaterialFactory::SetupForView(*m, paint);
}

void CarShowWidget::Setup() {
    if (setUp) return;
    setUp = true;
    if (auto* c = camera.Get()) {
        c->fieldOfView /= Constant::ratioChanged;
        cameraHome = c->transform().localPosition();
        cameraHomeRotation = c->transform().localRotation();
    }
    if (auto* r = carShow.Get()) {
        r->Setup();
        r->ResetAngleRangeY(10.f, 25.f);
    }
}

void CarShowWidget::ResetFieldOfView4OperateView() {
    if (auto* c = camera.Get()) c->fieldOfView = CAMERA_VIEW_FIELD_OPERATE / Constant::ratioChanged;
}

void CarShowWidget::ResetCarView4OperateView() {
    Setup();
    if (auto* c = camera.Get()) {
        c->transform().SetLocalPosition(cameraHome);
        c->transform().SetLocalRotation(cameraHomeRotation);
    }
    ResetFieldOfView4OperateView();
    if (auto* r = carShow.Get()) {
        r->StopView();
        r->ResetFieldOfViewRange(CAMERA_VIEW_FIELD_OPERATE - 5.f, CAMERA_VIEW_FIELD_OPERATE + 5.f);
        r->ResetAngleRangeY(10.f, 25.f);
    }
}

void CarShowWidget::Enabled() {
    showing = true;
    if (auto* r = carShow.Get()) r->Enabled();
    if (auto* c = camera.Get()) c->SetEnabled(true);
    if (auto* m = model.Get()) m->SetActive(true);
    if (auto* s = stand.Get()) s->SetActive(true);
}

void CarShowWidget::Disabled() {
    showing = false;
    if (auto* r = carShow.Get()) r->Disabled();
    if (auto* c = camera.Get()) c->SetEnabled(false);
    if (auto* m = model.Get()) m->SetActive(false);
    if (auto* s = stand.Get()) s->SetActive(false);
}

void CarShowWidget::Update() {
    if (!showing) return;
    // The turntable turns slowly by itself until the player takes it over; a flick hands it back once spent.
    const RotateWithMouse* r = carShow.Get();
    if (r && (r->rotationX != 0.f || engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0))) return;
    if (auto* s = stand.Get()) s->transform().Rotate(0.f, spinSpeed * engine::Time::unscaledDeltaTime(), 0.f);
}

// ---- orbit control ------------------------------------------------------------------------------------------

float RotateWithMouse::PinchFieldOfView(float oldDistance, float dis, float fov, float minViewDeg, float maxViewDeg) {
    if (oldDistance <= 0.f || dis <= 0.f || fov <= 0.f) return fov;
    float k = oldDistance / dis;
    if (k * fov < minViewDeg)
        k = minViewDeg / fov;
    else if (k * fov > maxViewDeg)
        k = maxViewDeg / fov;
    return k * fov;
}

float RotateWithMouse::Inertia(float value, float scale) {
    value = std::clamp(value, -20.f, 20.f);
    const float h = value / scale / 10.f;
    const float step = std::fabs(h) * (std::fabs(value) < 1.f ? 0.03f : 0.07f);
    float next = value > 0.f ? std::max(0.f, value - step) : std::min(0.f, value + step);
    if (std::fabs(next) < 0.01f) next = 0.f;
    return next;
}

void RotateWithMouse::Setup() {
    if (setUp) return;
    setUp = true;
    const float h = static_cast<float>(engine::Screen::height());
    posYMin = h * 0.11111111f;
    posYMax = h * 0.8888889f;
    minView /= Constant::ratioWidth;
    maxView /= Constant::ratioWidth;
}

void RotateWithMouse::ResetFieldOfViewRange(float minViewDeg, float maxViewDeg) {
    minView = minViewDeg / Constant::ratioWidth;
    maxView = maxViewDeg / Constant::ratioWidth;
}

void RotateWithMouse::Enabled() {
    on = isOperateView = true;
}

void RotateWithMouse::Disabled() {
    on = false;
    rotationX = 0.f;
    oldDis = -1.f;
}

void RotateWithMouse::Drag(engine::Vector2 delta) {
    // A pixel of pointer movement counts a tenth, as the pointer axes do.
    rotationX = -(delta.x * 0.1f * scaleRotationX);
    rotationY = delta.y * 0.1f * scaleRotationY;
    ReviseView();
}

void RotateWithMouse::ReviseView() {
    engine::Transform& pivot = transform();
    pivot.RotateAround(pivot.position(), engine::Vector3::up(), rotationX * 0.5f);
    engine::Camera* cam = carCamera.Get();
    if (!cam || !(std::fabs(rotationY) > 2.f || std::fabs(rotationX) < 0.1f)) return;
    engine::Transform& ct = cam->transform();
    const engine::Vector3 toCamera = ct.position() - pivot.position();
    const float distance = toCamera.magnitude();
    if (distance <= 0.f) return;
    const float e = std::asin(std::clamp(toCamera.y / distance, -1.f, 1.f)) * 57.29578f;
    float t = rotationY * 0.5f;
    if (e - t < minAngleY)
        t = e - minAngleY;
    else if (e - t > maxAngleY)
        t = e - maxAngleY;
    ct.RotateAround(pivot.position() + engine::Vector3(0.f, 1.5f, 0.f), ct.right(), t / -40.f);
}

void RotateWithMouse::Update() {
    if (!IsOn()) return;
    const int touches = engine::Input::touchCount();
    const engine::Vector3 mouse = engine::Input::mousePosition();
    const bool held = engine::Input::GetMouseButton(0);
    const engine::Vector2 mouseDelta =
        held && mouseHeld ? engine::Vector2{mouse.x - lastMouse.x, mouse.y - lastMouse.y} : engine::Vector2{0.f, 0.f};
    mouseHeld = held;
    lastMouse = mouse;
    if (touches >= 2) {
        const engine::Touch a = engine::Input::GetTouch(0);
        const engine::Touch b = engine::Input::GetTouch(1);
        if (a.phase != engine::TouchPhase::Moved && b.phase != engine::TouchPhase::Moved) return;
        const float d = (a.position - b.position).magnitude();
        if (auto* cam = carCamera.Get(); cam && oldDis > 0.f)
            cam->fieldOfView = PinchFieldOfView(oldDis, d, cam->fieldOfView, minView, maxView);
        oldDis = d;
        return;
    }
    if (touches == 1) {
        const engine::Touch t = engine::Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Moved && InBand(t.position.y)) {
            Drag(t.deltaPosition);
            return;
        }
    } else if (held && InBand(mouse.y)) {
        Drag(mouseDelta);
        return;
    }
    if (touches == 0 && rotationX != 0.f) {
        const float before = std::clamp(rotationX, -20.f, 20.f);
        const float next = Inertia(rotationX, scalePosiontX);
        if (next != 0.f && (next > 0.f) == (before > 0.f)) {
            rotationX = next;
            transform().RotateAround(transform().position(), engine::Vector3::up(), rotationX * 0.5f);
            if (std::fabs(rotationY) > 2.f || std::fabs(rotationX) < 0.1f) {
                const float keep = rotationX;
                rotationX = 0.f;  // the turn was made above: only the tilt correction runs
                ReviseView();
                rotationX = keep;
            }
        } else {
            rotationX = 0.f;
        }
    }
    oldDis = -1.f;
}

// ---- root ---------------------------------------------------------------------------------------------------

void CommonController::Start() {
    // The stage puts its scene values into screen terms before the first screen sets its presets, so the car
    // screen's field of view is divided by the ratios once, whichever screen the scene opens on.
    if (auto* show = carShowWidget.Get()) {
        show->Setup();
        show->Disabled();
    }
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
        show->ResetCarView4OperateView();
        show->ShowCar(CarInfoManager::GetCurrentCarInfo());
        show->Enabled();
    }
}

// ---- start-up -----------------------------------------------------------------------------------------------

void FitToScreenWidth(engine::GameObject* content) {
    if (!content) return;
    const float k = std::min(1.f, Constant::ratioWidth);
    content->transform().SetLocalScale({k, k, 1.f});
}

std::string PlainText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            if (text.compare(i, 3, "[-]") == 0) {
                i += 2;
                continue;
            }
            if (i + 7 < text.size() && text[i + 7] == ']' &&
                std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            text.begin() + static_cast<std::ptrdiff_t>(i) + 7,
                            [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
                i += 7;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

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
    // The results' continue comes back to the car screen of the level just raced; its back leads on to the map
    // or the exam list.
    ringroad::results::ResultScreen::onContinue = [](int) {
        CarController::entry = CarController::result;
        CarView::entry = CarView::normal;
        SceneConstant::ShowCommonScene(SceneConstant::Car);
    };
    ui::RegisterUi();
    engine::Resources::Register(RES_VIEW_LEVEL, &LevelController::BuildTemplate);
    engine::Resources::Register(RES_VIEW_CAR, &CarController::BuildTemplate);
    engine::Resources::Register(RES_VIEW_EXAM, &ExamController::BuildTemplate);
    engine::SceneManager::Register(Constant::SCENE_NAME_COMMON, [] { BuildCommonScene(); });
    RegisterLoadingScene();
    services::Registered<services::FrontendServices>::Register(std::make_unique<FrontendScreens>());
}

void StartCommonScene(int levelId, bool playerDrives) {
    InstallFrontend();
    // Opened without the splash, which measures the screen and picks the language in the game.
    Constant::SetScreenRatios(engine::Screen::width(), engine::Screen::height());
    if (const char* lang = std::getenv("RINGROAD_LANG"); lang && std::string(lang) == "zh") i18n::SetCurrentLanguage(0);
    RaceUI_Screen::playerDrives = playerDrives;
    const char* open = std::getenv("RINGROAD_FRONTEND_OPEN");
    const std::string key = open ? open : "";
    const bool known = levelId >= 0 && LevelInfoManager::GetLevelInfoByLevelId(levelId);
    if (key == "exam") {
        if (known && levelId >= LevelInfo::FIRST_EXAM_ID)
            GameSettings::SetIndexExamPage(levelId - LevelInfo::FIRST_EXAM_ID);
        SceneConstant::ShowCommonScene(SceneConstant::Exam);
        return;
    }
    if (key == "map-locked") {
        // The map on the first chapter a new player has not opened yet.
        GameSettings::SetIndexLevelPage(1);
        SceneConstant::ShowCommonScene(SceneConstant::Level);
        return;
    }
    if (key == "garage") {
        CarController::entry = CarController::main;
        CarView::entry = CarView::garage;
        SceneConstant::ShowCommonScene(SceneConstant::Car);
        return;
    }
    if (key == "loading") {
        // The briefing of the level, held on the screen.
        LevelInfoManager::SetSelectedLevelInfo(known ? levelId : 0);
        LoadingController::holdForScreenshots = true;
        Constant::ReplaceSceneWithLoading("", "NoTrackForTheBriefing");
        return;
    }
    if (known) {
        LevelInfoManager::SetSelectedLevelInfo(levelId);
        CarController::entry = CarController::level;
        CarView::entry = CarView::normal;
        SceneConstant::ShowCommonScene(SceneConstant::Car);
        return;
    }
    SceneConstant::ShowCommonScene(SceneConstant::Level);
}

}  // namespace frontend
