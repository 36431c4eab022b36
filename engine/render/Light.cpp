#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    RenderRegistry::Add(this);
}
void Light::OnDisable() {
    RenderRegistry::Remove(this);
}

void RenderSettings::ResetForTests() {
    ambientLight = {0.35f, 0.35f, 0.38f, 1.f};
    fog = false;
    fogColor = {0.6f, 0.7f, 0.8f, 1.f};
    fogMode = FogMode::Linear;
    fogStartDistance = 100.f;
    fogEndDistance = 400.f;
    fogDensity = 0.01f;
    detailed = false;
    shadowMaps = false;
    shadowDistance = 90.f;
    shadowMapSize = 1024;
    sky = false;
    skyZenith = {0.25f, 0.45f, 0.8f, 1.f};
    skyHorizon = {0.7f, 0.8f, 0.9f, 1.f};
    sunGlow = {1.f, 0.9f, 0.7f, 1.f};
    cloudCover = 0.4f;
    cloudTexture.reset();
}

}  // namespace engine
