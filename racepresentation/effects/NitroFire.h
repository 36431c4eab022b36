// The exhaust flame of a nitro: its tint says which nitro burns (a picked-up bottle alone burns in the normal
// colours, a bought or drift nitro in the bright ones, red on computer cars), it flips through a 2 x 2 flame
// sheet, turns about its axis toward the camera and fades out after a while. It stands still while the game runs
// below half speed (paused, the count-down's slow motion).
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "race/presentation/NitroFlame.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace ringroad::racepresentation::effects {

class NitroFire : public NitroFlame {
public:
    static constexpr const char* COLOR_NAME = "_TintColor";
    static const engine::Color color_normal, color_super, color_super_fire1, color_normal_fire1, color_super_fire2,
        color_normal_fire2, color_super_ai;

    struct Colours {
        engine::Color flame;
        engine::Color fire2;
        engine::Color flash;
    };
    // `activeNitros` is the bit set of burning kinds: picked-up 1, bought 2, drift 4.
    static Colours Pick(int activeNitros, bool isAi);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetCurrentActiveNitros(int activeNitros, bool isAi) override;
    engine::Color NitroColor() const { return orgColor; }
    void SetNitroColor(const engine::Color& c);

    // alphaTime (seconds at full strength) is the base's.
    float timeFactor = 1.f;
    // The second flame and the exhaust flash; either may be missing.
    engine::GameObject* fire2 = nullptr;
    engine::GameObject* flashFire = nullptr;
    // The camera the flame turns toward, taken once at creation (the camera shown then: a trackside camera in a
    // replay, else the chase camera); none means no turning.
    engine::Ref<engine::Transform> cameraTransform;

    float CurrentTime() const { return currentTime; }

private:
    engine::Material* material = nullptr;
    engine::Material* materialFire2 = nullptr;
    engine::Color orgColor;
    float orgAlpha = 1.f;
    float currentTime = 0.f;
};

}  // namespace ringroad::racepresentation::effects
