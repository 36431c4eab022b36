#include "racepresentation/RacePresentation.h"

namespace ringroad::racepresentation {

void RegisterAll() {
    // Each part of the presentation registers its seams here, one call a part.
}

}  // namespace ringroad::racepresentation
