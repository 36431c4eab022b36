// The exam list's pass stamps, painted in code for the game atlas: "PASS" for a rank won by its exam, and
// "PASSED" / "PASSEDEn" (the names text 636 gives in Chinese and English) for a rank reached by skill points.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/Canvas.h"

namespace assets {

struct StampSprite {
    std::string name;
    int width, height;
    std::function<void(Canvas&)> paint;
};

std::vector<StampSprite> StampSprites();

// Block letters on a 5 x 7 grid, top row first ('1' is ink): the letters the stamps and the class badges use,
// nullptr for any other character.
const char* BlockGlyph(char c);

}  // namespace assets
