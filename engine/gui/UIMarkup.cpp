/*
 * Turns marked-up text into runs of one colour in a single scan from left to right, with a stack
 * of colours for nested tags. Parse tries the tag tests at each position and copies whatever they
 * refuse. Strip joins Parse's runs again, and Escape adds the mark that makes the tag tests fail.
 */
#include "engine/gui/UIMarkup.h"

#include <cstdint>

namespace engine {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A colour tag "[RRGGBB]" at i: its colour and true.
bool ColourTag(std::string_view t, std::size_t i, Color& out) {
    // Needs all eight characters, so a tag cut off by the end of the text stays plain. The colour
    // is written only on success.
    if (i + 8 > t.size() || t[i] != '[' || t[i + 7] != ']') return false;
    int v[6];
    for (int k = 0; k < 6; ++k)
        if ((v[k] = Hex(t[i + 1 + k])) < 0) return false;
    // Two hex digits make a channel: "80" gives 8 * 16 + 0 = 128.
    out = Color::FromBytes(static_cast<std::uint8_t>(v[0] * 16 + v[1]), static_cast<std::uint8_t>(v[2] * 16 + v[3]),
                           static_cast<std::uint8_t>(v[4] * 16 + v[5]));
    return true;
}

bool CloseTag(std::string_view t, std::size_t i) {
    return t.substr(i, 3) == "[-]";
}

bool EscapeAfterBracket(std::string_view t, std::size_t i) {
    return t[i] == '[' && t.substr(i + 1, UIMarkup::ESCAPE_MARK.size()) == UIMarkup::ESCAPE_MARK;
}

}  // namespace

std::vector<UITextRun> UIMarkup::Parse(std::string_view text, const Color& base) {
    std::vector<UITextRun> runs;
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        // A colour can come back after a tag, as in "[FF0000]a[-][FF0000]b", so such pieces join
        // into one run.
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += current;
        else
            runs.push_back({current, stack.back()});
        current.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        Color c;
        if (ColourTag(text, i, c)) {
            flush();
            stack.push_back(c);
            i += 8;
        } else if (CloseTag(text, i)) {
            flush();
            // The base colour at the bottom is never popped, so a surplus "[-]" just vanishes and
            // back() stays valid.
            if (stack.size() > 1) stack.pop_back();
            i += 3;
        } else if (EscapeAfterBracket(text, i)) {
            current += '[';
            i += 1 + ESCAPE_MARK.size();
        } else {
            current += text[i++];
        }
    }
    flush();
    return runs;
}

std::string UIMarkup::Strip(std::string_view text) {
    std::string out;
    for (const UITextRun& r : Parse(text, Color::white())) out += r.text;
    return out;
}

std::string UIMarkup::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '[') out += ESCAPE_MARK;
    }
    return out;
}

}  // namespace engine
