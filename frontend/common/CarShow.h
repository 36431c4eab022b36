// CarShow: an orbit camera with flick inertia that circles the scene's origin while its target is present. A drag
// that starts on something the camera sees turns it (yaw and pitch); let go, it keeps turning with the finger's
// speed and slows down. Put it on a camera object and set lookCar; no screen of the game builds one today (the
// showroom turns its car with RotateWithMouse instead, and the two would fight over the camera).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace frontend {

class CarShow : public engine::Component {
public:
    static constexpr int NUM_PAST = 5;
    // Seconds of touch history the release speed is measured over.
    static constexpr float LONGEST_PAST_TIME = 0.2f;
    // Touches are taken while this is set.
    static inline bool inputEnabled = true;

    engine::Ref<engine::Transform> lookCar;
    // Pitch limits, degrees; set at the first run (10 and the first pitch + 25).
    float Ymin = 10.f, Ymax = 35.f;
    engine::Vector3 originPosition, orginAngel;
    int fingerId = -1;
    engine::Ref<engine::Camera> showCamera;
    // Yaw, pitch and roll, degrees.
    float x = 0.f, y = 0.f, z = 0.f;
    // Metres to the origin; kept within a metre of the first run's distance.
    float distance = 0.f, originDistance = 0.f;
    // The flick's speed after the finger left, pixels a second scaled by 0.001.
    engine::Vector2 cancelVelocity;
    std::array<engine::Vector2, NUM_PAST> prePosition{};
    std::array<float, NUM_PAST> preTime{-1.f, -1.f, -1.f, -1.f, -1.f};
    int mLastTouch = 0;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The history: a point and its time into the next slot of the ring.
    void AddHistory(engine::Vector2 point, float time);
    // The speed over the newest stretch of the history no older than LONGEST_PAST_TIME; zero without two points.
    engine::Vector2 ReleaseSpeed() const;
    // The angles and the distance brought into their ranges, then the camera placed on its circle.
    void Place();
    // A yaw outside [-360, 360] brought back by a turn.
    static float WrapYaw(float yaw);

private:
    void Drag(engine::Vector2 delta, engine::Vector2 point);
};

}  // namespace frontend
