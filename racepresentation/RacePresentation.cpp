#include "racepresentation/RacePresentation.h"

#include "racepresentation/sound/MenuSounds.h"
#include "racepresentation/sound/SoundController.h"

namespace ringroad::racepresentation {

void RegisterAll() {
    // Each part of the presentation registers its seams here, one call a part.
    RegisterRaceSound();
    RegisterMenuSounds();
}

}  // namespace ringroad::racepresentation
