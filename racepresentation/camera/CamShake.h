// A small vertical shake of a camera (or any object): while enabled, its local position bobs 7 mm up and down at
// about 8 swings a second of game time around where it was when enabled, and goes back there when disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace ringroad::racepresentation::camera {

class CamShake : public engine::Component {
public:
    static constexpr float SPEED = 50.f;        // radians of phase a second
    static constexpr float AMPLITUDE = 0.007f;  // metres
    engine::Transform* target = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // One frame of `dt` seconds of game time (Update feeds it the game frame time).
    void Advance(float dt);

private:
    engine::Vector3 origin;
    float phase = 0.f;
};

}  // namespace ringroad::racepresentation::camera
