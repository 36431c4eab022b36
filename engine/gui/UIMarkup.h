// The colour mark-up of UI texts: "[RRGGBB]" switches to a colour, "[-]" goes back to the one before; any other
// text in brackets ("[For]", "[12]") is plain text. Text from outside (player names, server messages) goes
// through Escape before it is mixed into a marked-up text, so it shows exactly as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct UITextRun {
    std::string text;
    Color color;
    bool operator==(const UITextRun&) const = default;
};

class UIMarkup {
public:
    // Put after a "[" by Escape: nothing reads "[\u200B...]" as a tag, and labels draw the mark as nothing.
    static constexpr std::string_view ESCAPE_MARK = "\u200B";

    // Splits text into runs of one colour; text outside tags has `base`. Adjacent runs never share a colour.
    static std::vector<UITextRun> Parse(std::string_view text, const Color& base);
    // The text without its colour tags (escape marks go too, so Strip(Escape(s)) == s).
    static std::string Strip(std::string_view text);
    // Makes every "[" in the text plain, so tags in it show as typed.
    static std::string Escape(std::string_view text);
};

}  // namespace engine
