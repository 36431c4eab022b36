/*
 * Finds the font file and hands out fonts opened from it, one per pixel height; a static map owns
 * them, so callers must not delete the pointers.
 */
#include "assets/GameFont.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace assets {

std::string GameFontPath() {
    // A forced path is returned without checking that it exists; an empty variable counts as
    // unset.
    if (const char* forced = std::getenv("RINGROAD_FONT"); forced && *forced) return forced;
    for (const char* p :
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
          "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"}) {
        // With an error code, exists does not throw on a path it cannot examine; the next
        // candidate is tried.
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    return {};
}

engine::Font* GameFont(int pixelHeight) {
    // Nobody reads the text of an unseen game: no font is opened, as when it is not installed.
    if (engine::Application::isUnseen()) return nullptr;
    static std::map<int, std::unique_ptr<engine::Font>> fonts;
    auto found = fonts.find(pixelHeight);
    if (found != fonts.end()) return found->second.get();
    const std::string path = GameFontPath();
    if (path.empty()) {
        engine::Log("font: the game font is not installed (Debian package fonts-wqy-microhei)");
        return nullptr;
    }
    auto font = engine::Font::Load(path, pixelHeight);
    engine::Font* raw = font.get();
    // A failed load is not stored, so the next call for that height tries again.
    if (font) fonts.emplace(pixelHeight, std::move(font));
    return raw;
}

}  // namespace assets
