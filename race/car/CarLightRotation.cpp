/*
 * Fades and turns the light glows of a car model, and plays a short ring effect. At start the glow
 * component walks the model's tree once and sorts its lights by name prefix into front and rear
 * lists. Each Update then works from those lists, taking every glow's alpha from the angle between
 * the car's and the camera's forward directions.
 */
#include "race/car/CarLightRotation.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

using engine::Transform;
using engine::Vector3;

void CarLightRotation::Start() {
    colorId = engine::Shader::PropertyToID(COLOR_NAME);
    // A repeated Start must not collect again, or the same lights would be listed twice.
    if (myTransform) return;
    myTransform = &transform();
    if (engine::GameObject* eye = engine::GameObject::FindWithTag("MainCamera")) myTarget = &eye->transform();
    Collect(*myTransform);
}

void CarLightRotation::Collect(Transform& t) {
    // An inactive object ends the walk for its whole subtree, so lights hidden at this moment are
    // not listed.
    if (!t.gameObject()->activeSelf()) return;
    const std::string& n = t.gameObject()->name;
    auto* r = t.gameObject()->GetComponent<engine::Renderer>();
    if (n.rfind("LightF", 0) == 0) {
        if (r && lightsFCount < FRONT_MAX) {
            engine::Material* m = r->material();
            // 180 is past maxAngle, so the glow starts at alpha 0 until Update finds the real
            // angle.
            if (m) UpdateAlpha(*m, 180.f);
            materialsF[static_cast<std::size_t>(lightsFCount)] = m;
            // The count rises only with this second store, which keeps a light and its material at
            // the same index.
            lightsF[static_cast<std::size_t>(lightsFCount++)] = &t;
        }
    } else if (n.rfind("LightR", 0) == 0) {
        if (r && lightsRCount < REAR_MAX) {
            engine::Material* m = r->material();
            if (m) UpdateAlpha(*m, 180.f);
            materialsR[static_cast<std::size_t>(lightsRCount)] = m;
            lightsR[static_cast<std::size_t>(lightsRCount++)] = &t;
        }
    } else if (n.rfind("WheelF", 0) == 0) {
        t.Rotate(0.f, 20.f, 0.f);
        if (r) r->SetEnabled(false);
    } else if (n.rfind("WheelR", 0) == 0) {
        if (r) r->SetEnabled(false);
    }
    for (Transform* c : t.Children()) Collect(*c);
}

void CarLightRotation::UpdateAlpha(engine::Material& material, float angle) const {
    // Only alpha changes, the tint stays. Halfway, at 62.5 degrees, it is 1 - 17.5 / 35 = 0.5.
    engine::Color c = material.GetColor(COLOR_NAME);
    if (angle < minAngle || !isShowView)
        c.a = 1.f;
    else if (angle > maxAngle)
        c.a = 0.f;
    else
        c.a = 1.f - (angle - minAngle) / (maxAngle - minAngle);
    material.SetColor(COLOR_NAME, c);
}

void CarLightRotation::Face(Transform& glow) const {
    if (myTarget) glow.LookAt(myTarget->position());
}

void CarLightRotation::Update() {
    if (myTransform && myTarget) {
        Vector3 local = myTransform->InverseTransformDirection(myTarget->forward());
        // Dropping the height in the car's own frame makes the angle depend on heading alone, not
        // on how far the camera tilts.
        local.y = 0.f;
        // 0 when the camera looks the way the car points, that is from behind: the rear gets 0 and
        // shows, the front gets 180 and is dark. From the side both get 90, so both are dark.
        const float a = Vector3::Angle(myTransform->forward(), myTransform->TransformDirection(local));
        for (int i = 0; i < lightsFCount; ++i) {
            Face(*lightsF[static_cast<std::size_t>(i)]);
            if (engine::Material* m = materialsF[static_cast<std::size_t>(i)]) UpdateAlpha(*m, 180.f - a);
        }
        for (int i = 0; i < lightsRCount; ++i) {
            Face(*lightsR[static_cast<std::size_t>(i)]);
            if (engine::Material* m = materialsR[static_cast<std::size_t>(i)]) UpdateAlpha(*m, a);
        }
    }
    // Hide only clears the flag; the glows go off here, at the next Update, even without a camera.
    if (!isShow) {
        for (int i = 0; i < lightsFCount; ++i) lightsF[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
        for (int i = 0; i < lightsRCount; ++i) lightsR[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
    }
}

void CarLightRotation::ShowUpView() {
    // From now on UpdateAlpha gives 1 at any angle, so the rear glows light up too at the next
    // Update, until BackShowView.
    isShowView = false;
    for (int i = 0; i < lightsFCount; ++i) {
        Face(*lightsF[static_cast<std::size_t>(i)]);
        if (engine::Material* m = materialsF[static_cast<std::size_t>(i)]) UpdateAlpha(*m, 0.f);
    }
}

void CarLightRotation::Show() {
    isShow = true;
    for (int i = 0; i < lightsFCount; ++i) lightsF[static_cast<std::size_t>(i)]->gameObject()->SetActive(true);
    for (int i = 0; i < lightsRCount; ++i) lightsR[static_cast<std::size_t>(i)]->gameObject()->SetActive(true);
}

void Rings::Awake() {
    myTransform = &transform();
}

void Rings::PlayParticle(Transform& t) {
    gameObject()->SetActive(true);
    myTransform->SetPositionAndRotation(t.position(), t.rotation());
    myTransform->Rotate(-90.f, 0.f, 0.f);
    // Time and scale start over, so a ring still playing begins again at the new place.
    playTime = 0.f;
    myTransform->SetLocalScale(Vector3(0.1f, 0.1f, 0.1f));
}

void Rings::Update() {
    // Size grows per frame, 0.1, 0.15, 0.225, while the lifetime below counts seconds.
    myTransform->SetLocalScale(myTransform->localScale() * 1.5f);
    playTime += engine::Time::deltaTime();
    if (playTime > 0.5f) Stop();
}

void Rings::Stop() {
    gameObject()->SetActive(false);
}
