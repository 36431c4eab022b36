// UiParticleSystem: a particle system whose particles only the UI draws (through engine::UIParticles on the same
// object, in its panel's depth order). It simulates like any other but hands no mesh to the 3D cameras, which
// would otherwise draw the UI's pixel-sized sparks somewhere in the world.
#pragma once

#include "engine/render/ParticleSystem.h"

class UiParticleSystem : public engine::ParticleSystem {
public:
    const engine::Mesh* meshForDrawing() const override { return nullptr; }
    void PrepareForCamera(const engine::Camera&) override {}
};
