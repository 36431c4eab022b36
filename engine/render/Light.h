// The sun and the scene's light settings. The renderer lights with one directional light (the brightest enabled
// one) plus the ambient colour; point lights exist as state only.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;  // point and spot lights, metres

    void OnEnable() override;
    void OnDisable() override;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide light and fog, reset to these defaults by ResetForTests.
struct RenderSettings {
    static inline Color ambientLight{0.35f, 0.35f, 0.38f, 1.f};
    static inline bool fog = false;
    static inline Color fogColor{0.6f, 0.7f, 0.8f, 1.f};
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogStartDistance = 100.f;
    static inline float fogEndDistance = 400.f;
    // For the exponential modes: fraction of light lost per metre (usual values 0.005-0.03).
    static inline float fogDensity = 0.01f;
    static void ResetForTests();
};

}  // namespace engine
