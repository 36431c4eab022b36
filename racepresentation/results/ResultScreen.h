// The result screen's view under the name the game's menus and flows have used for it.
#pragma once

#include "racepresentation/results/NewResultView.h"

namespace ringroad::results {
using ResultScreen = NewResultView;
}
