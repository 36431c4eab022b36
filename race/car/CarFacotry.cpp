/*
 * Turns car names into scene objects, paints them and gives showroom cars a projected shadow.
 * Templates are found by name and kept in static storage shared by all callers. Painting ends in
 * one helper that picks the body's materials by index, so it depends on the order in which
 * CarModels.cpp lists them. The shadow component pairs a camera with a projector: the camera draws
 * the car into a texture, and the projector casts that texture downward.
 */
#include "race/car/CarFacotry.h"

#include "assets/CarLivery.h"
#include "catalogue/PaintInfo.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "race/car/CarModels.h"
#include "race/common/RaceConst.h"
#include "race/track/TrackDressing.h"

using engine::GameObject;

std::map<std::string, const engine::Template*, std::less<>>& CarFacotry::loadedCars() {
    static std::map<std::string, const engine::Template*, std::less<>> cache;
    return cache;
}

const engine::Template*& CarFacotry::shadowProjector() {
    static const engine::Template* projector = nullptr;
    return projector;
}

void CarFacotry::ResetForTests() {
    loadedCars().clear();
    // The shadow template goes too, since CarModels::Register registers it again along with the
    // cars.
    shadowProjector() = nullptr;
}

const engine::Template* CarFacotry::LoadCar(const std::string& name, const std::string& path) {
    auto& cache = loadedCars();
    // The key is the name alone, so a name already found ignores the path given. A null entry is
    // no hit: a missing model is looked up and logged again on each call.
    if (auto it = cache.find(name); it != cache.end() && it->second) return it->second;
    const engine::Template* t = engine::Resources::Load(path + name);
    cache[name] = t;
    if (!t) engine::Log("LoadCar can not find:" + name);
    return t;
}

GameObject* CarFacotry::CreateRaceCar(const std::string& name, const engine::Vector3& position,
                                      const engine::Quaternion& rotation, const PaintInfo* paint, bool isAI) {
    const engine::Template* t = LoadCar(name, PATH_VIEW);
    if (!t) return nullptr;
    GameObject* car = CreateCarImp(*t, position, rotation, RaceConst::LAYER_CAR, paint);
    // The mark hangs on the model, not on the root, so it can be built in the model's own measures
    // and is scaled with it.
    if (car && !isAI && car->transform().childCount() > 0)
        CarModels::MarkPlayer(*car->transform().GetChild(0)->gameObject(), name);
    return car;
}

GameObject* CarFacotry::CreateCarImp(const engine::Template& model, const engine::Vector3& position,
                                     const engine::Quaternion& rotation, int layer, const PaintInfo* paint) {
    GameObject* instance = engine::Instantiate(&model, position, rotation);
    if (!instance) return nullptr;
    // Painted before the root exists around it: the painter looks for "Body" among direct children
    // only, and from the root that part is one level too deep.
    MaterialFactory::SetupForView(*instance, paint);
    GameObject* root = GameObject::Create(instance->name);
    root->transform().SetPositionAndRotation(position, rotation);
    instance->transform().SetParent(&root->transform(), true);
    root->layer = layer;
    // The root's scale shrinks the model under it: a 4.2 m long V02 ends up 3.15 m long.
    root->transform().SetLocalScale(raceCarScale);
    return root;
}

GameObject* CarFacotry::CreateViewCar(const std::string& name, const engine::Vector3& position,
                                      const engine::Quaternion& rotation) {
    const engine::Template* t = LoadCar(name, PATH_VIEW);
    if (!t) return nullptr;
    // Only x and z of the given position count; its height is replaced.
    GameObject* car = engine::Instantiate(t, engine::Vector3(position.x, 0.05f, position.z), rotation);
    if (car) SetupShadow(car->transform(), 0);
    return car;
}

void CarFacotry::SetupShadow(engine::Transform& car, int) {
    // The detailed look's sun shadows already fall from the car.
    if (TrackDressing::DetailedLook() && engine::RenderSettings::shadowMaps) return;
    // A reference, so the load below fills the shared slot and later cars skip it. A failed load
    // leaves the slot null and the next car tries again.
    const engine::Template*& projector = shadowProjector();
    if (!projector) projector = engine::Resources::Load(PATH_SHADOW);
    if (!projector) return;
    GameObject* shadow = engine::Instantiate(projector, &car);
    if (!shadow) return;
    shadow->transform().SetLocalScale(engine::Vector3::one());
    // Placed 3.2 above the car and turned to look straight down. With the clip planes 0.1 and 6
    // from CarModels::Register it reaches from 3.1 above the car's origin to 2.8 below it.
    shadow->transform().SetLocalPosition(engine::Vector3(0.f, 3.2f, 0.f));
    shadow->transform().SetLocalEulerAngles(engine::Vector3(90.f, 0.f, 0.f));
    shadow->name = "ProjectorShadow";
}

namespace {
void Paint(GameObject& car, const engine::Color& c1, const engine::Color& c2) {
    engine::Transform* body = nullptr;
    for (engine::Transform* c : car.transform().Children())
        if (c->gameObject()->name == "Body") {
            body = c;
            break;
        }
    if (!body) return;
    auto* renderer = body->gameObject()->GetComponent<engine::Renderer>();
    if (!renderer) return;
    std::vector<engine::Material*> mats = renderer->materials();
    if (mats.empty()) return;
    // The livery follows the paint: its pattern column and an accent that stands out from it.
    if (mats.size() > 5) {
        // Entry 5 is the LIVERY part of the body. This comes before the quality check because the
        // fastest level returns early, and its cars need the accent too.
        const assets::Livery livery = assets::LiveryFor(c1);
        mats[5]->SetColor(livery.accent);
        mats[5]->mainTextureOffset = engine::Vector2(livery.offsetU, 0.f);
    }
    if (engine::QualitySettings::GetQualityLevel() == engine::QualitySettings::FASTEST) {
        static const engine::Shader* shaderFast = nullptr;
        if (!shaderFast) shaderFast = engine::Shader::Find("Diffuse");
        // Touches entries 0 and 1 only, the paint and the trim; the size test covers a body with a
        // single material.
        for (std::size_t i = 0; i < mats.size() && i < 2; ++i) mats[i]->SetShader(shaderFast);
        mats[0]->SetColor("_Color", c1);
        return;
    }
    mats[0]->SetColor("_Color", c1);
    mats[0]->SetColor("_Color2", c2);
}
}  // namespace

void MaterialFactory::SetupForView(GameObject& car, const PaintInfo* paint) {
    // With no paint record the body keeps the colours its model was built with.
    if (!paint) return;
    Paint(car, paint->MatelColor1(), paint->MatelColor2());
}

void MaterialFactory::SetupForView(GameObject& car, const engine::Color& color1, const engine::Color& color2) {
    Paint(car, color1, color2);
}

void ProjectorShadow::Start() {
    mShadowRT = engine::RenderTexture::Create(mRenderTexSize, mRenderTexSize, 0);
    mShadowRT->name = "ShadowRT";
    // Only the red level of the picture is read, so 16-bit colour is enough.
    mShadowRT->format = engine::RenderTextureFormat::RGB565;
    mShadowRT->antiAliasing = 1;
    mShadowRT->filterMode = engine::FilterMode::Bilinear;
    mShadowRT->wrapMode = engine::TextureWrapMode::Clamp;
    mProjector = GetComponent<engine::Projector>();
    if (mProjector) {
        mProjector->orthographic = true;
        mProjector->orthographicSize = mProjectorSize;
        // The projector skips the very layers the camera draws, so the car's silhouette lands on
        // the ground and not on the car itself.
        mProjector->ignoreLayers = mLayerCaster;
        if (mProjector->material) mProjector->material->SetTexture("_ShadowTex", mShadowRT);
    }
    mShadowCam = gameObject()->AddComponent<engine::Camera>();
    mShadowCam->clearFlags = engine::CameraClearFlags::SolidColor;
    // Cleared to black, so the red level is 0 wherever no car part is drawn.
    mShadowCam->backgroundColor = engine::Color(0.f, 0.f, 0.f, 1.f);
    mShadowCam->orthographic = true;
    // Size and clip planes match the projector's, so the picture is cast over the same area it was
    // taken from.
    mShadowCam->orthographicSize = mProjectorSize;
    mShadowCam->depth = -100.f;
    if (mProjector) {
        mShadowCam->nearClipPlane = mProjector->nearClipPlane;
        mShadowCam->farClipPlane = mProjector->farClipPlane;
    }
    mShadowCam->targetTexture = mShadowRT;
    mShadowCam->cullingMask = mLayerCaster;
    // One counter serves all cars: four started in a row get turns 0, 1, 2 and 3 and so redraw on
    // four different frames.
    static int turns = 0;
    mRedrawTurn = turns++ % REDRAW_EVERY;
    SwitchCommandBuffer();
}

// Switches the camera on for one frame in four: with turn 1 it draws on frames 3, 7 and 11.
// Between those frames the projector keeps using the texture's last picture.
void ProjectorShadow::Update() {
    // Nothing is drawn unseen, so the shadow's camera is left as it is.
    if (engine::Application::isUnseen()) return;
    // The first frame always draws, so a new car never shows an empty picture.
    if (mShadowCam)
        mShadowCam->SetEnabled(!mShadowDrawn || (engine::Time::frameCount() + mRedrawTurn) % REDRAW_EVERY == 0);
    // Not reached while unseen, so the first frame that is seen still forces a drawing.
    mShadowDrawn = true;
}

// Needs the camera that Start makes and does nothing before that. Calling it again after a change
// of mLayerCaster gives the camera the new mask.
void ProjectorShadow::SwitchCommandBuffer() {
    if (!mShadowCam) return;
    mShadowCam->cullingMask = mLayerCaster;
    mShadowCam->SetReplacementShader(engine::Shader::Find("ProjectorShadow/ShadowCaster"), "RenderType");
}
