// The sun and the scene's light settings. The renderer lights with one directional light (the brightest enabled
// one) plus the ambient colour; point lights exist as state only.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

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

    // The detailed look (chosen by the quality level): off, the scene draws as flat diffuse with the camera's
    // background colour and whatever projector shadows the game sets up.
    static inline bool detailed = false;
    // Sun shadow maps for window cameras, covering this many metres ahead of the camera.
    static inline bool shadowMaps = false;
    static inline float shadowDistance = 90.f;
    static inline int shadowMapSize = 1024;
    // A painted sky behind everything: gradient from the horizon up, the sun's disc, drifting clouds.
    static inline bool sky = false;
    static inline Color skyZenith{0.25f, 0.45f, 0.8f, 1.f};
    static inline Color skyHorizon{0.7f, 0.8f, 0.9f, 1.f};
    static inline Color sunGlow{1.f, 0.9f, 0.7f, 1.f};
    static inline float cloudCover = 0.4f;
    static inline std::shared_ptr<Texture> cloudTexture;
    static void ResetForTests();
};

}  // namespace engine
