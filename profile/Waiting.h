// Turns its object about its own z axis like a busy spinner. Scenes place it; nothing calls it.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class Waiting : public engine::Component {
public:
    // Degrees per second of frame time.
    float rate = 60.f;
    // The object's own transform, taken at start.
    engine::Transform* myTrans = nullptr;

    void Start() override;
    void Update() override;
};
