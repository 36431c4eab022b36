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
}

}  // namespace engine
