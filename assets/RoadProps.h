// The models of the things that stand on the road in a race, made in code: the nitro bottle (a bright canister
// with an "N2O" band, slowly turning over a glowing ring, so it reads at speed from a hundred metres) and the time
// gate of a time race (two posts and a beam with a banner of a stopwatch between chevrons). Each builder adds the
// drawn parts under the object it is given, which keeps its own collider and pose; when nothing is seen
// (engine::Application::isUnseen) it adds nothing.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace assets {

// Render layers the prop parts go on, so the chase camera's cull distances apply.
inline constexpr int PROP_LAYER_BOTTLE = 12;
inline constexpr int PROP_LAYER_GATE = 13;

// A bottle about 1.2 m tall standing on the object's origin.
void BuildNitroBottle(engine::GameObject& parent);
// A gate spanning `span` metres across the object's x axis, its banner facing the object's +z.
void BuildTimeGate(engine::GameObject& parent, float span);

// Turns its object about the vertical axis, degrees a second of game time.
class PropSpin : public engine::Component {
public:
    void Update() override;
    float degreesPerSecond = 90.f;
};

}  // namespace assets
