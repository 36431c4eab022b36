// The effect templates the race's cars take from their host, all made in code: the shared skid-mark strip with its
// smoke, the exhaust flame (a flame and an inner flame on a 2 x 2 flame sheet, with a flash at the pipe), the
// player's tyre fire, the rings of a bottle pick-up, the opponents' floating name card with its place number, and
// the player's crash sparks (a light and two spark emitters).
#pragma once

#include <memory>
#include <string>
#include <vector>

class RaceCarHost;
class RacePresentation;

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace ringroad::racepresentation::effects {

inline constexpr const char* RES_SKIDMARKS = "Prefab/Effect/Skidmarks";
inline constexpr const char* RES_NITRO_FIRE = "Prefab/Effect/NitroFire";
inline constexpr const char* RES_TIRE_FIRE = "Prefab/Effect/TireFire";
inline constexpr const char* RES_EAT_NITRO = "Prefab/Effect/EatNitro";
inline constexpr const char* RES_RACER_CARD = "Prefab/Effect/RacerCard";
inline constexpr const char* RES_CRASH_FIRE = "Prefab/Effect/CrashFire";
// Place numbers the racer cards show, 1 to this.
inline constexpr int PLACE_NUMBERS = 10;

// Registers the templates (again: replaces them) under the paths above.
void RegisterEffectTemplates();
// Gives a host the templates and the place-number meshes (registering the templates on first use).
void FillHost(RaceCarHost& host);
// Sets the car effects maker of the race presentation.
void FillParts(RacePresentation& parts);

// The place-number quads, one a standing (standing 0 shows "1"), cut from one picture of the digits.
const std::vector<std::shared_ptr<engine::Mesh>>& PlaceMeshes();
// The 2 x 2 flame sheet the exhaust flames step through.
const std::shared_ptr<engine::Texture>& FlameSheet();

}  // namespace ringroad::racepresentation::effects
