// Move: an orbiting camera for a scene that carries it. One finger dragging turns it round its target (the
// pointer's horizontal movement about the vertical axis, its vertical movement about the horizontal one, the
// pitch kept between yMinLimit and yMaxLimit), two fingers spreading or closing zoom it in or out between 3 and
// 18.5 units. Nothing in the game starts it: a scene that carries it runs it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {
class Transform;
}

namespace frontend {

class Move : public engine::Component {
public:
    // The transform orbited; without one the camera stays where it is.
    engine::Ref<engine::Transform> target;
    float distance = 10.f;  // scene units from the target
    float xSpeed = 250.f;
    float ySpeed = 120.f;
    int yMinLimit = -20;  // degrees of pitch
    int yMaxLimit = 80;
    float x = 0.f, y = 0.f;  // the orbit's yaw and pitch, degrees
    // The two fingers of the previous pinch step.
    engine::Vector2 oldPosition1, oldPosition2;

    // The pinch's nearest and farthest distance, and its step.
    static constexpr float DISTANCE_MIN = 3.f;
    static constexpr float DISTANCE_MAX = 18.5f;
    static constexpr float ZOOM_STEP = 0.5f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // Whether the fingers spread: the new points lie farther apart than the old ones.
    virtual bool isEnlarge(engine::Vector2 oP1, engine::Vector2 oP2, engine::Vector2 nP1, engine::Vector2 nP2);
    // The angle wrapped once into -360..360, then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // The engine's pointer axes ("Mouse X", "Mouse Y"): the dragging finger's movement this frame, a tenth of a
    // unit per pixel.
    static engine::Vector2 PointerAxes();
};

}  // namespace frontend
