/*
 * Drives one nitro flame from being switched on until it fades. Awake takes the materials, the
 * full alpha and the camera that the later calls rely on; OnEnable and SetCurrentActiveNitros both
 * restart the clock, the latter also recolouring flame, inner flame and flash. Update then
 * advances that clock, flips the sheet, turns the flame and lowers its alpha. The fade writes into
 * orgColor, so orgAlpha keeps the starting strength apart from it.
 */
#include "racepresentation/effects/NitroFire.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "race/control/RaceManager.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/EnvCameraManager.h"
#include "racepresentation/hud/ScreenEffects.h"

namespace ringroad::racepresentation::effects {

using engine::Color;

namespace {

constexpr Color Bytes(int r, int g, int b, int a) {
    return Color(static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f,
                 static_cast<float>(a) / 255.f);
}

// Null for a missing object as well as for one without a renderer, so callers need only one test.
engine::Material* MaterialOf(engine::GameObject* go) {
    if (!go) return nullptr;
    auto* r = go->GetComponent<engine::Renderer>();
    return r ? r->material() : nullptr;
}

// The camera shown now. A flame made before the track's camera manager exists (a car built before the replay
// controller woke) falls back to the race's chase camera, then to the scene's main camera.
engine::Transform* ShownCamera() {
    if (EnvCameraManager* m = EnvCameraManager::Active())
        if (CarCamera* cam = m->GetCurrentCamera()) return &cam->transform();
    if (RaceManager::instance && RaceManager::instance->carCamera)
        return &RaceManager::instance->carCamera->transform();
    auto* eye = engine::GameObject::FindWithTag("MainCamera");
    return eye ? &eye->transform() : nullptr;
}

}  // namespace

const Color NitroFire::color_normal = Bytes(59, 48, 48, 128);
const Color NitroFire::color_super = Bytes(166, 228, 34, 128);
const Color NitroFire::color_super_fire1 = Bytes(61, 86, 0, 69);
const Color NitroFire::color_normal_fire1 = Bytes(42, 65, 39, 69);
const Color NitroFire::color_super_fire2 = Bytes(166, 228, 34, 128);
const Color NitroFire::color_normal_fire2 = Bytes(128, 128, 128, 128);
const Color NitroFire::color_super_ai = Bytes(255, 48, 0, 77);

// Any set holding bit 2 or 4 is at least 2: 1 + 4 = 5 burns bright, 1 alone plain. `isAi` changes
// only the main flame of the bright set.
NitroFire::Colours NitroFire::Pick(int activeNitros, bool isAi) {
    // The bought and the drift nitro burn bright; a picked-up bottle alone burns plain.
    if (activeNitros >= 2) return {isAi ? color_super_ai : color_super, color_super_fire2, color_super_fire1};
    return {color_normal, color_normal_fire2, color_normal_fire1};
}

void NitroFire::Awake() {
    material = MaterialOf(gameObject());
    materialFire2 = MaterialOf(fire2);
    orgColor = material ? material->GetColor(COLOR_NAME) : color_normal;
    orgAlpha = orgColor.a;
    if (!cameraTransform) cameraTransform = ShownCamera();
}

void NitroFire::OnEnable() {
    currentTime = 0.f;
    // An earlier burn may have left orgColor faded; the tint is kept and only its alpha is
    // restored.
    orgColor.a = orgAlpha;
    SetNitroColor(orgColor);
}

void NitroFire::SetNitroColor(const Color& c) {
    orgColor = c;
    if (material) material->SetColor(COLOR_NAME, c);
}

void NitroFire::SetCurrentActiveNitros(int activeNitros, bool isAi) {
    const Colours c = Pick(activeNitros, isAi);
    SetNitroColor(c.flame);
    if (materialFire2) materialFire2->SetColor(COLOR_NAME, c.fire2);
    if (auto* fire = flashFire ? flashFire->GetComponent<FlashFire>() : nullptr)
        fire->SetColor(c.flash);
    else if (auto* flash = MaterialOf(flashFire))
        flash->SetColor(COLOR_NAME, c.flash);
    // A nitro added while another burns gets the whole time at full strength again.
    currentTime = 0.f;
}

void NitroFire::Update() {
    // The flame's flicker, turn to the camera and fade are only for the picture.
    if (engine::Time::timeScale() < 0.5f || engine::Application::isUnseen()) return;
    currentTime += engine::Time::deltaTime();
    if (material) {
        // One cell an update: (0, 0), (0.5, 0), (0, 0.5), (0.5, 0.5), then round again.
        engine::Vector2& o = material->mainTextureOffset;
        o.x += 0.5f;
        if (o.x >= 1.f) {
            o.x = 0.f;
            o.y += 0.5f;
            if (o.y >= 1.f) o.y = 0.f;
        }
    }
    engine::Transform& t = transform();
    if (cameraTransform && t.parent()) {
        // Measured in the parent's space, so the flame's own turn does not feed back into the
        // angle. A camera at x = 1, y = 1 there gives z = -45 degrees.
        const engine::Vector3 c = t.parent()->InverseTransformPoint(cameraTransform->position());
        engine::Vector3 e = t.localEulerAngles();
        e.z = -std::atan2(c.x, c.y) * 57.29578f;
        t.SetLocalEulerAngles(e);
    }
    if (currentTime > alphaTime) {
        // Worked from orgAlpha, not last frame's alpha, so the fade is linear: with timeFactor 1,
        // a quarter second past alphaTime leaves 75%.
        orgColor.a = orgAlpha * (1.f - (currentTime - alphaTime) * timeFactor);
        SetNitroColor(orgColor);
    }
}

}  // namespace ringroad::racepresentation::effects
