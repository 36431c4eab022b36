#include "racepresentation/RacePresentation.h"

#include <utility>

#include "race/presentation/RacePresentation.h"

namespace ringroad::racepresentation {

void RegisterAll() {
    RacePresentation parts;
    // Each part of the presentation fills its own makers here, one call a part (hud::FillParts(parts), ...);
    // a maker nobody fills keeps the race's default for that seam.
    RacePresentation::Register(std::move(parts));
}

}  // namespace ringroad::racepresentation
