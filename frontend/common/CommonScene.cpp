/*
 * Builds the menu scene and runs its car stage, from start-up wiring to the turntable's motion in
 * each frame. InstallFrontend registers the scene and screen builders, and StartCommonScene calls
 * it before choosing the screen to open. The scene's root controller holds a showroom widget,
 * which swaps and paints the car model and hands it to a mirror that keeps an upside-down copy
 * below. The orbit control turns the stand that carries car, platform and copy, and tilts the
 * camera; the widget's idle spin waits while it is busy. The widget's one-time Setup has to run
 * before a screen applies its view presets.
 */
#include "frontend/common/CommonScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "assets/MeshBuilder.h"
#include "assets/SoundSynth.h"
#include "assets/TrackTextures.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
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
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonSceneAdsHandler.h"
#include "frontend/common/ExamList.h"
#include "frontend/common/LevelMap.h"
#include "frontend/loading/LoadingScene.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/Registered.h"
#include "profile/text/i18n.h"
#include "race/car/CarFacotry.h"
#include "race/car/CarLightRotation.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceSession.h"
#include "race/replay/RaceGhostManager.h"
#include "race/track/TrackDressing.h"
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
    // Opens no screen: it only leaves the entry mode and the suggested car in static fields, which
    // have to be set before the car screen reads them.
    void SuggestFromResult(int carId) override {
        CarController::entry = CarController::result;
        CarView::entry = CarView::resultFailBetterCar;
        CarView::rmdCarId = carId;
    }
    void SetLevelViewMoveable(engine::GameObject*, bool moveable) override {
        // The instance is checked for life before its view is touched; with no level screen the
        // call does nothing.
        if (auto* c = LevelController::instance.Get(); ui::IsAlive(c))
            if (auto* v = c->levelView.Get()) v->SetIsMoveable(moveable);
    }
    void SetLevelPanMainShown(engine::GameObject*, bool shown) override { LevelView::SetPanMainShown(shown); }

private:
    static CommonController* AsOurs(services::CommonController* c) { return dynamic_cast<CommonController*>(c); }
};

// A flat ring facing up, from radius `inner` to `outer`.
std::shared_ptr<engine::Mesh> BuildRing(float inner, float outer, int segments) {
    auto m = engine::Mesh::Create("Ring");
    m->submeshes.resize(1);
    auto& idx = m->submeshes[0];
    constexpr float TWO_PI = 6.2831853f;
    // Runs one step past the last segment, so 64 segments give 65 pairs. The first and last pair
    // share a place but carry u = 0 and u = 1; with one shared pair the texture would run
    // backwards across the last segment.
    for (int i = 0; i <= segments; ++i) {
        const float a = TWO_PI * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        // Each step adds the inner vertex and then the outer one, so inner vertices have even
        // indices and outer ones odd. The index loop below counts on that order.
        m->vertices.push_back({inner * c, 0.f, inner * s, 0.f, 1.f, 0.f, u, 0.f});
        m->vertices.push_back({outer * c, 0.f, outer * s, 0.f, 1.f, 0.f, u, 1.f});
    }
    for (int i = 0; i < segments; ++i) {
        // Seen from above a growing angle turns counter-clockwise: inner, outer of the next, outer; inner, inner
        // of the next, outer of the next.
        const auto i0 = static_cast<std::uint32_t>(2 * i), o0 = i0 + 1, i1 = i0 + 2, o1 = i0 + 3;
        for (std::uint32_t k : {i0, o1, o0, i0, i1, o1}) idx.push_back(k);
    }
    m->MarkChanged();
    return m;
}

// Shared by the hole in the floor, the well and the platform, so that their edges meet.
constexpr float PLINTH_RADIUS = 3.1f;
// Also the height the car stands at and the plane it is mirrored in; the three have to change
// together or the car parts from its reflection.
constexpr float PLINTH_HEIGHT = 0.08f;

void BuildShowroom(CommonController& root) {
    ApplyShowroomLight();
    engine::GameObject* show = engine::GameObject::Create("CarShow");
    auto* widget = show->AddComponent<CarShowWidget>();
    root.carShowWidget = widget;

    // The camera hangs on the stage and not on the stand, so turning the stand shows the car from
    // another side instead of carrying the camera along.
    engine::GameObject* camObject = ui::build::Child(show, "ShowCamera", {0.f, 1.9f, -6.9f});
    camObject->transform().LookAt({0.f, 0.15f, 0.f});
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = ui::style::BACKDROP_TOP;
    // The plain value for now; Setup divides it by the screen ratio.
    camera->fieldOfView = CarShowWidget::CAMERA_VIEW_FIELD_OPERATE;
    camera->depth = 1.f;
    widget->camera = camera;

    // The sun of the stage, from the front left and above, as a track's sun falls on a car.
    engine::GameObject* key = ui::build::Child(show, "TopLight");
    key->transform().SetRotation(engine::Quaternion::Euler(50.f, 28.f, 0.f));
    auto* top = key->AddComponent<engine::Light>();
    top->intensity = 1.05f;
    top->color = engine::Color(1.f, 0.97f, 0.92f);

    // The floor has a hole under the platform, whose see-through top shows the car's reflection over the dark
    // well below.
    auto floor = engine::Material::Create("Mobile/Diffuse");
    floor->SetColor("_Color", engine::Color(0.16f, 0.2f, 0.27f));
    engine::GameObject* ground = ui::build::Child(show, "Floor");
    ground->AddComponent<engine::MeshFilter>()->mesh = BuildRing(PLINTH_RADIUS, 40.f, 64);
    ground->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({floor});
    auto wellMat = engine::Material::Create("Unlit/Color");
    wellMat->SetColor("_Color", engine::Color(0.05f, 0.06f, 0.09f));
    engine::GameObject* well = ui::build::Child(show, "Well", {0.f, -2.6f, 0.f});
    well->AddComponent<engine::MeshFilter>()->mesh = assets::BuildCylinder(PLINTH_RADIUS, 0.02f, 48);
    well->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({wellMat});

    engine::GameObject* stand = ui::build::Child(show, "Stand");
    widget->stand = stand;
    // The control turns the object it sits on, so it goes on the stand, and whatever hangs there
    // turns with it.
    auto* orbit = stand->AddComponent<RotateWithMouse>();
    orbit->carCamera = camera;
    orbit->topLight = top;
    widget->carShow = orbit;
    auto plinthMat = engine::Material::Create("Transparent/Diffuse");
    plinthMat->SetColor("_Color", engine::Color(0.3f, 0.35f, 0.44f, 0.62f));
    plinthMat->SetFloat("_Gloss", 0.6f);
    // Raised by half its height, so its foot is level with the floor and its top lies at
    // PLINTH_HEIGHT.
    engine::GameObject* plinth = ui::build::Child(stand, "Plinth", {0.f, PLINTH_HEIGHT / 2.f, 0.f});
    plinth->AddComponent<engine::MeshFilter>()->mesh = assets::BuildCylinder(PLINTH_RADIUS, PLINTH_HEIGHT, 64);
    plinth->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({plinthMat});
    auto* mirror = plinth->AddComponent<PlanarMirror>();
    // Measured in the stand's space, as the mirror works with local positions.
    mirror->planeY = PLINTH_HEIGHT;
    widget->mirror = mirror;
    orbit->carPlatform = plinth;

    // The ring that sweeps out over the platform as a car appears; it switches itself off.
    auto ringMat = engine::Material::Create("Particles/Additive");
    ringMat->SetColor("_TintColor", engine::Color(ui::style::GOLD.r * 0.5f, ui::style::GOLD.g * 0.5f,
                                                  ui::style::GOLD.b * 0.5f, 0.5f));
    engine::GameObject* ring = ui::build::Child(stand, "Rings");
    engine::GameObject* ringQuad = ui::build::Child(ring, "Quad");
    // Rings turns itself -90 degrees about x as it starts: the quad stands up in its own space to lie flat then.
    ringQuad->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    ringQuad->AddComponent<engine::MeshFilter>()->mesh = BuildRing(0.9f, 1.f, 48);
    ringQuad->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({ringMat});
    widget->rings = ring->AddComponent<Rings>();
    ring->SetActive(false);
    // Hidden until a screen asks for it: the first frames of the scene, before any screen is built and filled,
    // show the backdrop rather than an empty plinth.
    widget->Disabled();
}

void BuildCommonScene() {
    engine::GameObject* cameraObject = engine::GameObject::Create("CameraBG");
    cameraObject->tag = Constant::TAG_CAMERA_BG;
    // The back camera only clears; the showroom's camera draws the car above it.
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = ui::style::BACKDROP_BOTTOM;
    camera->cullingMask = 0;
    // Has to exist before the showroom is built, which stores its widget in it.
    auto* common = cameraObject->AddComponent<CommonController>();
    cameraObject->AddComponent<CommonSceneAdsHandler>();
    BuildShowroom(*common);

    engine::GameObject* uiRoot = engine::GameObject::Create("UI Root");
    uiRoot->tag = Constant::TAG_UI_ROOT;
    uiRoot->AddComponent<engine::UIRoot>();
    engine::GameObject* panelRoot = ui::build::PanelChild(uiRoot, "PanelRoot", 0);
    panelRoot->tag = Constant::TAG_PANEL_ROOT;
}

}  // namespace

// ---- showroom ------------------------------------------------------------------------------------------------

namespace {

// The glows of the showroom car: a soft billboard on each lamp, which CarLightRotation turns to the camera and
// fades with the angle; the front wheels turned a little, as a car stands in a showroom.
void DressShowroomCar(engine::GameObject& model, engine::Transform* eye) {
    auto* glows = model.AddComponent<CarLightRotation>();
    glows->myTransform = &model.transform();
    glows->myTarget = eye;
    auto quad = assets::BuildPlane(0.95f, 0.95f);
    std::vector<engine::Transform*> lamps;
    std::vector<engine::Transform*> stack{&model.transform()};
    while (!stack.empty()) {
        // The walk only gathers the lamps. The boards are hung in the second loop, so the walk
        // never enters objects added here.
        engine::Transform* t = stack.back();
        stack.pop_back();
        const std::string& n = t->gameObject()->name;
        // rfind from position 0 can match only at the very start: "LightFL" counts, "HeadLightF"
        // does not.
        if (n.rfind("LightF", 0) == 0 || n.rfind("LightR", 0) == 0) lamps.push_back(t);
        if (n.rfind("WheelF", 0) == 0) t->Rotate(0.f, 20.f, 0.f);
        for (engine::Transform* c : t->Children()) stack.push_back(c);
    }
    for (engine::Transform* lamp : lamps) {
        const bool front = lamp->gameObject()->name.rfind("LightF", 0) == 0;
        // The glow tables have fixed room, so surplus lamps get no glow instead of being written
        // past the end. The loop goes on, since the other end of the car may still have places.
        if (front ? glows->lightsFCount >= CarLightRotation::FRONT_MAX
                  : glows->lightsRCount >= CarLightRotation::REAR_MAX)
            continue;
        // Two objects per glow: the board is what gets turned to the camera, while the face below
        // it keeps the 90 degrees that stand the flat plane upright. On one object the turning
        // would overwrite that tilt. The small offset sets the glow off the lamp, forward in front
        // and backward at the rear.
        engine::GameObject* board =
            ui::build::Child(lamp->gameObject(), "Billboard", {0.f, 0.f, front ? 0.06f : -0.06f});
        engine::GameObject* face = ui::build::Child(board, "Face");
        face->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
        face->AddComponent<engine::MeshFilter>()->mesh = quad;
        auto* r = face->AddComponent<engine::MeshRenderer>();
        auto mat = engine::Material::Create("Particles/Additive");
        mat->SetMainTexture(assets::GlowTexture());
        mat->SetColor(CarLightRotation::COLOR_NAME,
                      front ? engine::Color(0.5f, 0.48f, 0.4f, 1.f) : engine::Color(0.5f, 0.05f, 0.03f, 1.f));
        r->SetSharedMaterials({mat});
        r->castShadows = false;
        engine::Material* own = r->material();
        glows->UpdateAlpha(*own, 180.f);
        if (front) {
            // Material and transform of a lamp share one index, so the count moves on only with
            // the second write.
            glows->materialsF[static_cast<std::size_t>(glows->lightsFCount)] = own;
            glows->lightsF[static_cast<std::size_t>(glows->lightsFCount++)] = &board->transform();
        } else {
            glows->materialsR[static_cast<std::size_t>(glows->lightsRCount)] = own;
            glows->lightsR[static_cast<std::size_t>(glows->lightsRCount++)] = &board->transform();
        }
    }
}

}  // namespace

CarLightRotation* CarShowWidget::Glows() const {
    // Looked up from the current model at each call, so it can't point at the glows of a car
    // already replaced.
    engine::GameObject* m = model.Get();
    return m ? m->GetComponent<CarLightRotation>() : nullptr;
}

void CarShowWidget::ShowCar(const CarInfo* car) {
    if (!car) return;
    engine::GameObject* parent = stand.Get();
    if (!parent) return;
    // A new model is built for another alias, or when the kept one is gone. The same car again
    // skips to the paint below and keeps its pose.
    if (car->Alias() != shownAlias || !model.Get()) {
        engine::GameObject* old = model.Get();
        // The old car's glows go out at once; the model itself goes at the end of the frame.
        if (CarLightRotation* glows = Glows()) glows->Hide();
        engine::GameObject* m =
            CarFacotry::CreateViewCar(car->Alias(), parent->transform().position(), parent->transform().rotation());
        // On failure the old model and shownAlias stay, so the next call for this car tries again.
        if (!m) {
            engine::Log("CarShowWidget: no model for car " + car->Alias());
            return;
        }
        m->transform().SetParent(&parent->transform(), true);
        m->transform().SetLocalPosition({0.f, PLINTH_HEIGHT, 0.f});
        // The new car takes over the old one's facing, so that a swap doesn't make the stage jump.
        // This has to be read before the old model is destroyed.
        m->transform().SetLocalRotation(old ? old->transform().localRotation() : engine::Quaternion::identity());
        // The platform's mirror and the stage's light stand in for the blob under a race car.
        if (engine::Transform* blob = m->transform().Find("Shadow")) engine::DestroyImmediate(blob->gameObject());
        engine::Camera* cam = camera.Get();
        DressShowroomCar(*m, cam ? &cam->transform() : nullptr);
        if (old) engine::Destroy(old);
        model = m;
        shownAlias = car->Alias();
        // The ring sweeps only on a stage in view. A car built while the stage is hidden, as
        // ShowOperateView does before it enables the view, appears without it.
        if (auto* r = rings.Get(); r && showing) r->PlayParticle(m->transform());
    }
    UpdateCarPaint(car->GetCurrentSelectedPaint());
    // A model built for a hidden stage is switched off here. The mirror looked at the model's
    // state a step earlier, in the paint call, and catches up in its LateUpdate.
    if (auto* m = model.Get()) m->SetActive(showing);
}

void CarShowWidget::UpdateCarPaint(const PaintInfo* paint) {
    engine::GameObject* m = model.Get();
    // Without a paint neither the car nor its reflection is touched.
    if (!m || !paint) return;
    MaterialFactory::SetupForView(*m, paint);
    if (auto* mir = mirror.Get()) mir->Reflect(m, shownAlias, paint);
}

// ---- mirror -------------------------------------------------------------------------------------------------

engine::Vector3 PlanarMirror::ReflectedPosition(const engine::Vector3& p, float y) {
    // With the plane at 0.08, a point at 0.5 lands at 0.16 - 0.5 = -0.34, and a point on the plane
    // stays where it is.
    return {p.x, 2.f * y - p.y, p.z};
}

engine::Quaternion PlanarMirror::ReflectedRotation(const engine::Quaternion& rotation) {
    // Half a turn about the model's own length axis puts it upside down with its nose still
    // forward. It also swaps left and right, which a true mirror image would not, but on a
    // symmetric car this doesn't show. Being a plain rotation, it needs no negative scale, which
    // would turn the triangles inside out.
    return rotation * engine::Quaternion::Euler(0.f, 0.f, 180.f);
}

void PlanarMirror::Reflect(engine::GameObject* model, const std::string& alias, const PaintInfo* paint) {
    if (!model) return;
    engine::Transform* parent = model->transform().parent();
    // The copy belongs to one model. A new model, or a lost copy, means building again; otherwise
    // the call only repaints.
    if (source.Get() != model || !copy.Get()) {
        if (auto* old = copy.Get()) engine::Destroy(old);
        copy = nullptr;
        // Set before the template is loaded. If loading fails, the copy is still null, so the test
        // above lets the next call try again.
        source = model;
        const engine::Template* t = CarFacotry::LoadCar(alias, CarFacotry::PATH_VIEW);
        if (!t || !parent) return;
        // The copy gets the model's own parent, so the two local poses can be compared directly
        // and the stand turns both.
        engine::GameObject* c = engine::Instantiate(t, parent);
        c->name = "Reflection";
        if (engine::Transform* blob = c->transform().Find("Shadow")) engine::DestroyImmediate(blob->gameObject());
        // The reflection is seen, never lit by the sun's picture of its own.
        std::vector<engine::Transform*> stack{&c->transform()};
        while (!stack.empty()) {
            engine::Transform* x = stack.back();
            stack.pop_back();
            if (auto* r = x->gameObject()->GetComponent<engine::MeshRenderer>()) r->castShadows = false;
            for (engine::Transform* k : x->Children()) stack.push_back(k);
        }
        copy = c;
    }
    if (auto* c = copy.Get()) {
        if (paint) MaterialFactory::SetupForView(*c, paint);
        c->SetActive(enabled() && model->activeSelf());
    }
    // Places the copy at once, so that a new one isn't seen in its template's pose first.
    LateUpdate();
}

void PlanarMirror::LateUpdate() {
    engine::GameObject* m = source.Get();
    engine::GameObject* c = copy.Get();
    if (!m || !c) return;
    const bool on = enabled() && m->activeSelf();
    // Follows the model's own switch, so hiding the car hides its reflection without a call to the
    // mirror.
    if (c->activeSelf() != on) c->SetActive(on);
    c->transform().SetLocalPosition(ReflectedPosition(m->transform().localPosition(), planeY));
    c->transform().SetLocalRotation(ReflectedRotation(m->transform().localRotation()));
}

void PlanarMirror::OnEnable() {
    // Shows the copy even if the model is hidden; the next LateUpdate puts that right.
    if (auto* c = copy.Get()) c->SetActive(true);
}

void PlanarMirror::OnDisable() {
    // The enabled() test in Reflect keeps a later repaint from bringing the copy back.
    if (auto* c = copy.Get()) c->SetActive(false);
}

void CarShowWidget::Setup() {
    // The division below changes the field in place, so it may run only once. With a ratio of 1.25
    // a view of 40 becomes 32; a second pass would make it 25.6.
    if (setUp) return;
    setUp = true;
    if (auto* c = camera.Get()) {
        c->fieldOfView /= Constant::ratioChanged;
        // The pose the scene was built with, kept because drags move the camera itself. It has to
        // be taken before the first drag.
        cameraHome = c->transform().localPosition();
        cameraHomeRotation = c->transform().localRotation();
    }
    if (auto* r = carShow.Get()) {
        // The control scales its own limits first; the angle ranges are set after that.
        r->Setup();
        r->ResetAngleRangeY(CAMERA_ANGLE_MIN_OPERATE, CAMERA_ANGLE_MAX_OPERATE);
        r->ResetAngleRangeX(CAMERA_ANGLE_MIN_BACKGROUND_X, CAMERA_ANGLE_MAX_BACKGROUND_X);
    }
}

void CarShowWidget::ResetFieldOfView4OperateView() {
    // Computed from the constant and not from the current value, so it can be repeated without
    // shrinking the view.
    if (auto* c = camera.Get()) c->fieldOfView = CAMERA_VIEW_FIELD_OPERATE / Constant::ratioChanged;
}

void CarShowWidget::ResetCarView4OperateView() {
    // Makes sure the home pose has been recorded; without it the camera would be sent to an unset
    // one.
    Setup();
    if (auto* c = camera.Get()) {
        c->transform().SetLocalPosition(cameraHome);
        c->transform().SetLocalRotation(cameraHomeRotation);
    }
    ResetFieldOfView4OperateView();
    if (auto* r = carShow.Get()) {
        r->StopView();
        // Lets a pinch move five degrees either way from the preset, before the range is scaled to
        // the screen.
        r->ResetFieldOfViewRange(CAMERA_VIEW_FIELD_OPERATE - 5.f, CAMERA_VIEW_FIELD_OPERATE + 5.f);
        r->ResetAngleRangeY(CAMERA_ANGLE_MIN_OPERATE, CAMERA_ANGLE_MAX_OPERATE);
        r->ResetAngleRangeX(CAMERA_ANGLE_MIN_BACKGROUND_X, CAMERA_ANGLE_MAX_BACKGROUND_X);
    }
}

void CarShowWidget::Enabled() {
    // ShowCar and Update go by this flag, so a car chosen later takes the stage's present state.
    showing = true;
    if (auto* r = carShow.Get()) r->Enabled();
    if (auto* c = camera.Get()) c->SetEnabled(true);
    // The model is switched as well as the stand above it, because the mirror reads the model's
    // own activeSelf, which a parent's switch leaves alone.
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

void CarShowWidget::ShowStartGameAnimation() {
    if (auto* m = model.Get()) m->transform().SetLocalEulerAngles({0.f, 225.f, 0.f});
    if (auto* a = startGameAudio.Get()) a->Play();
    // After `delay` StartCar raises startGameAnimationStart, and it books StopAnimation to lower
    // it again.
    Invoke("StartCar", delay, &CarShowWidget::StartCar);
}

void CarShowWidget::StartCar() {
    startGameAnimationStart = true;
    Invoke("StopAnimation", 1.f, &CarShowWidget::StopAnimation);
}

void CarShowWidget::StopAnimation() {
    startGameAnimationStart = false;
}

void CarShowWidget::ShowOperateView() {
    if (auto* r = carShow.Get()) r->ShowOperateView();
}

void CarShowWidget::Update() {
    if (!showing) return;
    // The turntable turns slowly by itself until the player takes it over; a flick hands it back once spent.
    const RotateWithMouse* r = carShow.Get();
    // A rotationX other than 0 means that a drag or its after-spin is still going. Turning the
    // stand here as well would add to that motion.
    if (r && (r->rotationX != 0.f || engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0))) return;
    // Uses unscaled time, so the stand turns at the same rate when the game's clock is slowed or
    // stopped.
    if (auto* s = stand.Get()) s->transform().Rotate(0.f, spinSpeed * engine::Time::unscaledDeltaTime(), 0.f);
}

// ---- orbit control ------------------------------------------------------------------------------------------

float RotateWithMouse::PinchFieldOfView(float oldDistance, float dis, float fov, float minViewDeg, float maxViewDeg) {
    // Without a usable earlier distance there is nothing to compare, and a zero would end up in a
    // division; the view stays as it is.
    if (oldDistance <= 0.f || dis <= 0.f || fov <= 0.f) return fov;
    // Fingers spreading from 200 to 250 pixels give k = 0.8, so a view of 40 narrows to 32 and the
    // car grows. With a lower limit of 35, k is raised to 0.875 and the result lands on the limit.
    float k = oldDistance / dis;
    if (k * fov < minViewDeg)
        k = minViewDeg / fov;
    else if (k * fov > maxViewDeg)
        k = maxViewDeg / fov;
    return k * fov;
}

float RotateWithMouse::Inertia(float value, float scale) {
    // Caps the spin, so even a very fast flick starts at 20 at most.
    value = std::clamp(value, -20.f, 20.f);
    const float h = value / scale / 10.f;
    // The loss is a share of the value. With a scale of 1, 20 loses 2 * 0.07 = 0.14 and becomes
    // 19.86; below 1 the share falls from 0.7 to 0.3 percent, for a soft end. It is taken per call
    // and not per second, so the spin lasts as many frames at any frame rate.
    const float step = std::fabs(h) * (std::fabs(value) < 1.f ? 0.03f : 0.07f);
    // The bounds at 0 stop a large step from turning the spin round.
    float next = value > 0.f ? std::max(0.f, value - step) : std::min(0.f, value + step);
    // A loss by shares would creep towards 0 for a long time; this cut ends the spin, and Update's
    // idle tests wait for an exact 0.
    if (std::fabs(next) < 0.01f) next = 0.f;
    return next;
}

void RotateWithMouse::Awake() {
    // The rest applies to the lowest quality level alone, where the reflection is given up.
    if (engine::QualitySettings::GetQualityLevel() != engine::QualitySettings::FASTEST) return;
    if (auto* l = topLight.Get()) l->intensity = TOP_LIGHT_FASTEST;
    if (engine::GameObject* platform = carPlatform.Get()) {
        // Switching the mirror off also hides its copy, through OnDisable.
        if (auto* m = platform->GetComponent<PlanarMirror>()) m->SetEnabled(false);
        if (auto* r = platform->GetComponent<engine::MeshRenderer>())
            if (engine::Material* mat = r->material()) {
                // With no reflection to show through it, the platform becomes solid: a plain
                // shader, and the alpha raised to 1.
                mat->SetShader(engine::Shader::Find("Mobile/Diffuse"));
                engine::Color c = mat->GetColor("_Color");
                c.a = 1.f;
                mat->SetColor("_Color", c);
            }
    }
}

void RotateWithMouse::Setup() {
    if (setUp) return;
    setUp = true;
    const float h = static_cast<float>(engine::Screen::height());
    // Drags count only between one ninth and eight ninths of the height: on a screen 1080 pixels
    // high, from 120 to 960. The strips at both edges are left out.
    posYMin = h * 0.11111111f;
    posYMax = h * 0.8888889f;
    // Scaled in place, hence the guard above. Setup must also come before ResetFieldOfViewRange,
    // which stores limits already scaled; in the other order they would be divided twice.
    minView /= Constant::ratioWidth;
    maxView /= Constant::ratioWidth;
}

void RotateWithMouse::ShowMaxView() {
    // The narrowest field of view makes the car largest, so the maximum view is minView.
    TargetView(minView);
}

void RotateWithMouse::ShowMiddleView() {
    TargetView((minView + maxView) / 2.f);
}

void RotateWithMouse::TargetView(float fieldOfView) {
    // Recorded only: the control has no zoom animation, so nothing moves toward it.
    targetView = fieldOfView;
    if (auto* cam = carCamera.Get()) targetViewStart = cam->fieldOfView;
}

void RotateWithMouse::ResetFieldOfViewRange(float minViewDeg, float maxViewDeg) {
    minView = minViewDeg / Constant::ratioWidth;
    maxView = maxViewDeg / Constant::ratioWidth;
}

void RotateWithMouse::Enabled() {
    on = isOperateView = true;
}

// Drops a spin still running and the memory of a pinch, so neither carries on when the control is
// switched on again.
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
    // A mostly sideways drag only turns the stand. The camera tilts when the vertical pull is
    // strong or there is next to no sideways one.
    if (!cam || !(std::fabs(rotationY) > 2.f || std::fabs(rotationX) < 0.1f)) return;
    engine::Transform& ct = cam->transform();
    const engine::Vector3 toCamera = ct.position() - pivot.position();
    const float distance = toCamera.magnitude();
    // Guards the division below.
    if (distance <= 0.f) return;
    // The camera's height angle above the pivot, in degrees. From its built place, 1.9 up and 6.9
    // back, it is about 15.4. The clamp keeps a rounding error from taking the quotient past 1,
    // where asin has no result.
    const float e = std::asin(std::clamp(toCamera.y / distance, -1.f, 1.f)) * 57.29578f;
    float t = rotationY * 0.5f;
    // Shortens the step so that e - t stays within the limits: with e = 15, a minimum of 10 and t
    // = 8, the result would be 7, so t becomes 5.
    if (e - t < minAngleY)
        t = e - minAngleY;
    else if (e - t > maxAngleY)
        t = e - maxAngleY;
    // Only a fortieth of the step is made per call, so the camera glides towards a limit. The
    // minus sign makes a positive t lower the camera, as e - t assumes. It swings about a point
    // 1.5 above the pivot, so its distance to the pivot itself changes a little.
    ct.RotateAround(pivot.position() + engine::Vector3(0.f, 1.5f, 0.f), ct.right(), t / -40.f);
}

void RotateWithMouse::Update() {
    if (!IsOn()) return;
    const int touches = engine::Input::touchCount();
    const engine::Vector3 mouse = engine::Input::mousePosition();
    const bool held = engine::Input::GetMouseButton(0);
    // Movement counts from the second held frame on; on the first, lastMouse is still from before
    // the press and would make the car jump.
    const engine::Vector2 mouseDelta =
        held && mouseHeld ? engine::Vector2{mouse.x - lastMouse.x, mouse.y - lastMouse.y} : engine::Vector2{0.f, 0.f};
    // Stored ahead of the returns below, so frames spent on a pinch or a touch don't leave an old
    // position behind.
    mouseHeld = held;
    lastMouse = mouse;
    if (touches >= 2) {
        const engine::Touch a = engine::Input::GetTouch(0);
        const engine::Touch b = engine::Input::GetTouch(1);
        // Returning here keeps oldDis, so a pinch can pause and go on from the same distance.
        if (a.phase != engine::TouchPhase::Moved && b.phase != engine::TouchPhase::Moved) return;
        const float d = (a.position - b.position).magnitude();
        // The first frame of a pinch has no earlier distance and only records one.
        if (auto* cam = carCamera.Get(); cam && oldDis > 0.f)
            cam->fieldOfView = PinchFieldOfView(oldDis, d, cam->fieldOfView, minView, maxView);
        oldDis = d;
        return;
    }
    if (touches == 1) {
        const engine::Touch t = engine::Input::GetTouch(0);
        // A touch that rests, or lies outside the band, falls through and turns nothing.
        if (t.phase == engine::TouchPhase::Moved && InBand(t.position.y)) {
            Drag(t.deltaPosition);
            return;
        }
    } else if (held && InBand(mouse.y)) {
        Drag(mouseDelta);
        return;
    }
    if (touches == 0 && rotationX != 0.f) {
        // Clamped as Inertia does it, so that both signs are taken from the same value.
        const float before = std::clamp(rotationX, -20.f, 20.f);
        const float next = Inertia(rotationX, scalePosiontX);
        if (next != 0.f && (next > 0.f) == (before > 0.f)) {
            rotationX = next;
            // The same half that ReviseView uses for a drag, so the speed doesn't jump when the
            // finger lifts.
            transform().RotateAround(transform().position(), engine::Vector3::up(), rotationX * 0.5f);
            if (std::fabs(rotationY) > 2.f || std::fabs(rotationX) < 0.1f) {
                // ReviseView would turn the stand a second time with the real value. The 0 also
                // opens its tilt test. rotationY is still that of the last drag, so the tilt
                // carries on during the spin until a limit stops it.
                const float keep = rotationX;
                rotationX = 0.f;  // the turn was made above: only the tilt correction runs
                ReviseView();
                rotationX = keep;
            }
        } else {
            rotationX = 0.f;
        }
    }
    // No pinch is going on here, so the next one starts by recording its own distance.
    oldDis = -1.f;
}

// ---- root ---------------------------------------------------------------------------------------------------

void ApplyShowroomLight() {
    using engine::RenderSettings;
    // Decides shadow maps as well as the ambient light, which is set a little brighter when the
    // plain look is used.
    const bool detailed = TrackDressing::DetailedLook();
    RenderSettings::detailed = detailed;
    RenderSettings::shadowMaps = detailed;
    // The stage is not outdoors: no painted sky behind it, no haze; the lacquer mirrors a soft studio light.
    RenderSettings::sky = false;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 30.f;
    RenderSettings::skyZenith = engine::Color(0.42f, 0.5f, 0.64f);
    RenderSettings::skyHorizon = engine::Color(0.86f, 0.88f, 0.92f);
    RenderSettings::ambientLight = detailed ? engine::Color(0.34f, 0.36f, 0.42f) : engine::Color(0.36f, 0.38f, 0.45f);
}

void CommonController::Start() {
    // The stage puts its scene values into screen terms before the first screen sets its presets, so the car
    // screen's field of view is divided by the ratios once, whichever screen the scene opens on.
    if (auto* show = carShowWidget.Get()) {
        show->Setup();
        show->Disabled();
    }
    // Comes last, so a screen opened by the base start can show the stage without its being hidden
    // again.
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
        // The camera's pose and the car are settled while the stage may still be hidden; only then
        // is it switched on, so the old view isn't seen changing.
        show->ResetCarView4OperateView();
        show->ShowCar(CarInfoManager::GetCurrentCarInfo());
        show->Enabled();
    }
}

// ---- start-up -----------------------------------------------------------------------------------------------

int ContinueScene(int levelId) {
    const LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(levelId);
    // An unknown id has no level and leads to the level list as well.
    return level && level->IsExam() ? SceneConstant::Exam : SceneConstant::Level;
}

std::shared_ptr<engine::AudioClip> MenuClip(const char* name) {
    const assets::GameSounds& sounds = assets::GameSounds::Get();
    if (auto clip = sounds.Find(name)) return clip;
    // An unknown name gets the click sound; the result is empty only if that is missing too.
    return sounds.Find(assets::SOUND_CLICK);
}

void FitToScreenWidth(engine::GameObject* content) {
    if (!content) return;
    // Shrinks but never enlarges: a ratio of 0.8 scales the content to 0.8, while 1.3 leaves it at
    // full size.
    const float k = std::min(1.f, Constant::ratioWidth);
    content->transform().SetLocalScale({k, k, 1.f});
}

std::string PlainText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            // Drops the colour marks of the label text: "[ff0000]Go[-]!" becomes "Go!". Brackets
            // holding anything else, such as "[ok]", are kept.
            if (text.compare(i, 3, "[-]") == 0) {
                // Two and not three, as the loop's own step adds the last one; the 7 below works
                // the same way.
                i += 2;
                continue;
            }
            // The length is tested first, so that neither the closing bracket nor the six digits
            // are read past the end.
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
    // Physics is installed only when there is an engine to take it and no one has done so before.
    if (auto* engine = engine::Engine::Current(); engine && !engine::Physics::installed())
        engine::Physics::Install(*engine);
    DrivenCars::Install();
    // Every race is recorded, and after the finish it is replayed before the results.
    RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
        return go.AddComponent<RaceGhostManager>();
    };
    RaceSession::RegisterScenes();
    // The results' continue leads back to the list the race was chosen from.
    ringroad::results::ResultScreen::onContinue = [](int levelId) {
        SceneConstant::ShowCommonScene(ContinueScene(levelId));
    };
    ui::RegisterUi();
    engine::Resources::Register(RES_VIEW_LEVEL, &LevelController::BuildTemplate);
    engine::Resources::Register(RES_VIEW_CAR, &CarController::BuildTemplate);
    engine::Resources::Register(RES_VIEW_EXAM, &ExamController::BuildTemplate);
    // Registers a builder for the scene's name; it and the screens' templates have to be in place
    // before a scene is shown.
    engine::SceneManager::Register(Constant::SCENE_NAME_COMMON, [] { BuildCommonScene(); });
    RegisterLoadingScene();
    services::Registered<services::FrontendServices>::Register(std::make_unique<FrontendScreens>());
}

void StartCommonScene(int levelId, bool playerDrives) {
    InstallFrontend();
    // Opened without the splash, which measures the screen and picks the language in the game.
    Constant::SetScreenRatios(engine::Screen::width(), engine::Screen::height());
    // Only "zh" changes the language; any other value leaves it as it was.
    if (const char* lang = std::getenv("RINGROAD_LANG"); lang && std::string(lang) == "zh") i18n::SetCurrentLanguage(0);
    RaceUI_Screen::playerDrives = playerDrives;
    const char* open = std::getenv("RINGROAD_FRONTEND_OPEN");
    // getenv gives null for an unset variable, which a std::string must not be built from.
    const std::string key = open ? open : "";
    // Negative ids are sorted out before the lookup, so -1 can stand for no level.
    const bool known = levelId >= 0 && LevelInfoManager::GetLevelInfoByLevelId(levelId);
    if (key == "exam") {
        // Exam pages count from the first exam's id: two ids above it is page 2. An ordinary level
        // leaves the page alone.
        if (known && levelId >= LevelInfo::FIRST_EXAM_ID)
            GameSettings::SetIndexExamPage(levelId - LevelInfo::FIRST_EXAM_ID);
        SceneConstant::ShowCommonScene(SceneConstant::Exam);
        return;
    }
    // This key has no branch of its own: the flag is set and the choice goes on to the end, so the
    // map opens only when no known level was given.
    LevelView::holdMidSlideForScreenshots = key == "map-slide";  // the map stopped on its way to the next page
    if (key == "map-locked") {
        // The map on the first chapter a new player has not opened yet.
        GameSettings::SetIndexLevelPage(1);
        SceneConstant::ShowCommonScene(SceneConstant::Level);
        return;
    }
    if (key == "switch") {
        // The car screen of the level (the first one by default) turned to its paints.
        LevelInfoManager::SetSelectedLevelInfo(known ? levelId : 0);
        CarController::entry = CarController::level;
        CarView::entry = CarView::normal;
        CarView::showPaintsForScreenshots = true;
        SceneConstant::ShowCommonScene(SceneConstant::Car);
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
    // No key took the start: a known level opens its car screen, and everything else ends at the
    // level list.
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
