#include "racepresentation/RacePresentation.h"

#include <utility>

#include "race/presentation/LapFont.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/camera/ChaseCamera.h"
#include "racepresentation/effects/RaceEffects.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/results/ResultHud.h"
#include "racepresentation/sound/MenuSounds.h"
#include "racepresentation/sound/SoundController.h"

namespace ringroad::racepresentation {

void RegisterAll() {
    RacePresentation parts;
    // Each part of the presentation fills its own makers here, one call a part (hud::FillParts(parts), ...);
    // a maker nobody fills keeps the race's default for that seam.
    FillSoundParts(parts);
    hud::FillParts(parts);
    // The HUD with the result screen after the finish (it takes the HUD's maker, so it comes after it).
    results::FillParts(parts);
    camera::FillParts(parts);
    effects::FillParts(parts);
    RacePresentation::Register(std::move(parts));
    // The lap banners' art over the start line.
    LapFont::RegisterBanners();
    // The menus' music and click templates.
    RegisterMenuSounds();
}

}  // namespace ringroad::racepresentation
