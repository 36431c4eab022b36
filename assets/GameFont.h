// The game's font: WenQuanYi Micro Hei from the Debian package, which covers Latin and Chinese.
#pragma once

#include <string>

#include "engine/render/Font.h"

namespace assets {

// Path of the font file: $RINGROAD_FONT when set, else the first of the usual install places that exists;
// empty when none is there.
std::string GameFontPath();

// The font at a pixel height, loaded once per height and kept for the run. Null (and a log line) when the
// font file is missing; null in a game nobody sees (engine::Application::isUnseen).
engine::Font* GameFont(int pixelHeight);

}  // namespace assets
