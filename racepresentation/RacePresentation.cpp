#include "racepresentation/RacePresentation.h"

#include <utility>

#include "race/presentation/RacePresentation.h"
#include "racepresentation/hud/RaceHud.h"

namespace ringroad::racepresentation {

void RegisterAll() {
    RacePresentation parts;
    // Each part of the presentation fills its own makers here, one call a part (hud::FillParts(parts), ...);
    // a maker nobody fills keeps the race's default for that seam.
    hud::FillParts(parts);
    RacePresentation::Register(std::move(parts));
}

}  // namespace ringroad::racepresentation
