// What a car looks like: CarFacotry loads car model templates by name (kept for the whole run) and builds race cars
// (a root on the car layer at scale 0.75 holding the painted model as its first child) and showroom cars (the
// model alone, 0.05 m above the floor, with a projected shadow). MaterialFactory paints a model's body from a paint
// record. ProjectorShadow renders its car from above into a small texture and projects it onto the ground.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Projector;
class RenderTexture;
class Shader;
class Template;
class Transform;
}  // namespace engine

class PaintInfo;

class CarFacotry {
public:
    static constexpr const char* PATH_VIEW = "Prefab/Vehicles/";
    static constexpr const char* PATH_SHADOW = "Projectors/ProjectorShadow";
    static inline const engine::Vector3 raceCarScale{0.75f, 0.75f, 0.75f};

    // The cached template, or the one at path + name (cached, also when missing: "LoadCar can not find:").
    static const engine::Template* LoadCar(const std::string& name, const std::string& path);
    // Null when the template is missing (the caller gets no car and must fail its start cleanly).
    static engine::GameObject* CreateRaceCar(const std::string& name, const engine::Vector3& position,
                                             const engine::Quaternion& rotation, const PaintInfo* paint,
                                             bool autoDriver);
    static engine::GameObject* CreateCarImp(const engine::Template& model, const engine::Vector3& position,
                                            const engine::Quaternion& rotation, int layer, const PaintInfo* paint);
    static engine::GameObject* CreateViewCar(const std::string& name, const engine::Vector3& position,
                                             const engine::Quaternion& rotation);
    static void SetupShadow(engine::Transform& car, int index);
    // The template cache survives scene changes: nothing to release.
    static void RelleaseAll() {}
    // Forgets the cached templates: registering the models again (CarModels::Register) calls it, so the cache
    // never holds a template whose registration was dropped.
    static void ResetForTests();

private:
    static std::map<std::string, const engine::Template*, std::less<>>& loadedCars();
    static const engine::Template*& shadowProjector();
};

class MaterialFactory {
public:
    // Paints the direct child "Body": material 0's "_Color" and "_Color2" from the paint; at the fastest quality
    // level both body materials get the "Diffuse" shader and only the first colour.
    static void SetupForView(engine::GameObject& car, const PaintInfo* paint);
    // The same from two colours (tools and tests that have no paint table).
    static void SetupForView(engine::GameObject& car, const engine::Color& color1, const engine::Color& color2);
    // By colour and the names of a glass and an image material: our cars carry their glass and livery in the
    // model, so there is nothing to swap.
    static void SetupForView(engine::GameObject& /*car*/, const engine::Color& /*color*/,
                             const std::string& /*glassMaterial*/, const std::string& /*imageMaterial*/) {}
    // A race car keeps the look SetupForView gave it: there is nothing more to set for the race.
    static void SetupForRace(engine::GameObject& /*car*/) {}
    static void SetupForRace(engine::GameObject& /*car*/, const PaintInfo* /*paint*/) {}
    static void SetupForRace(engine::GameObject& /*car*/, const engine::Color& /*color1*/,
                             const engine::Color& /*color2*/) {}
    static void ReleaseAll() {}
};

class ProjectorShadow : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void SwitchCommandBuffer();

    // The silhouette is seen from above in the car's own frame, so it hardly changes from one frame to the next:
    // each car redraws it once in this many frames, the cars taking turns, which spares the renderer a picture
    // pass a car every frame.
    static constexpr int REDRAW_EVERY = 4;

    float mProjectorSize = 1.f;
    int mRenderTexSize = 256;
    int mLayerCaster = 0;
    engine::Projector* mProjector = nullptr;
    engine::Camera* mShadowCam = nullptr;
    std::shared_ptr<engine::RenderTexture> mShadowRT;
    int mRedrawTurn = 0;
    bool mShadowDrawn = false;
};
