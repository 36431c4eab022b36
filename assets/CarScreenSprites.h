// The car screen's own sprites for the game atlas, painted in code: the main button's words (start, unlock, to
// the levels) under the names texts 642, 643 and 644 give in English and in Chinese, the paint/upgrade switch's
// four icons under the names of texts 632 to 635 and its knob ("SwitchKnob"), and the lock mark of a car not owned
// ("IconLock").
#pragma once

#include <vector>

#include "assets/StampSprites.h"

namespace assets {

std::vector<StampSprite> CarScreenSprites();

}  // namespace assets
