// PhysicMaterial: how a collider's surface rubs and bounces. Colliders share one by std::shared_ptr, so a change to
// the material reaches every collider that uses it from the next physics step on.
#pragma once

namespace engine {

// How the values of the two surfaces at a contact are mixed. When the two surfaces ask for different rules, the
// later one in this list wins (Maximum beats Multiply beats Minimum beats Average).
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    // Coefficients, usually 0..1. The simulation uses one friction value per contact: the dynamic one.
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    // 0 = no bounce, 1 = no energy lost.
    float bounciness = 0.f;
    // Multiply by default, so a frictionless material stays frictionless on any road.
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Multiply;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

}  // namespace engine
