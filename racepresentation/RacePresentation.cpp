#include "racepresentation/RacePresentation.h"

#include "racepresentation/hud/RaceHud.h"

namespace ringroad::racepresentation {

void RegisterAll() {
    // Each part of the presentation registers its seams here, one call a part.
    RaceUI_Screen::Register();
}

}  // namespace ringroad::racepresentation
