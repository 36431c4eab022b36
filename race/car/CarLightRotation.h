// Two small visual components of car models. CarLightRotation makes the head- and tail-light glows of the garage's
// showroom car face the camera and fade with the viewing angle (head lights seen from the front, tail lights from
// behind). Rings is a short ring effect that grows each frame and switches itself off after half a second.
#pragma once

#include <array>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

class CarLightRotation : public engine::Component {
public:
    static constexpr const char* COLOR_NAME = "_TintColor";
    static constexpr float minAngle = 45.f;
    static constexpr float maxAngle = 80.f;
    static constexpr int FRONT_MAX = 4;
    static constexpr int REAR_MAX = 6;

    void Start() override;
    void Update() override;

    // Alpha 1 below 45 degrees (or while the view is forced), 0 above 80, linear between.
    void UpdateAlpha(engine::Material& material, float angle) const;
    void ShowUpView();
    void BackShowView() { isShowView = true; }
    void Hide() { isShow = false; }
    void Show();

    std::array<engine::Transform*, FRONT_MAX> lightsF{};
    std::array<engine::Material*, FRONT_MAX> materialsF{};
    int lightsFCount = 0;
    std::array<engine::Transform*, REAR_MAX> lightsR{};
    std::array<engine::Material*, REAR_MAX> materialsR{};
    int lightsRCount = 0;
    engine::Transform* myTransform = nullptr;
    engine::Transform* myTarget = nullptr;
    bool isShowView = true;
    bool isShow = true;
    int colorId = 0;

private:
    void Collect(engine::Transform& t);
    void Face(engine::Transform& glow) const;
};

class Rings : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void PlayParticle(engine::Transform& t);
    void Stop();

    engine::Transform* myTransform = nullptr;
    float playTime = 0.f;
};
