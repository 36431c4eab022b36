// UILabel: text drawn with a FreeType font (the game's font through the font provider), with the colour mark-up
// of UIMarkup, word wrap, alignment and spacing. Sizes are design units; the font size is the line's pixel
// height at 1080 screen lines; glyphs are rasterised at the screen's scale (widget scales stretch them).
//
// Layout happens on demand (the queries below, localRect, drawing) whenever a field changed; the width and height
// fields of a free label are brought up to date by those calls, so read sizes through them. Spaces at the start and end
// of the text are kept and measured; "\n" starts a new line. Wrapping breaks at spaces (the space at the break is
// dropped) or between Chinese characters, and inside a word only when the word alone is wider than the line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/gui/UIWidget.h"

namespace engine {

class Font;

class UILabel : public UIWidget {
public:
    enum class Alignment { Automatic, Left, Center, Right };
    // ResizeFreely: one line per "\n", the widget's width follows the text. ResizeHeight: wraps at `width`,
    // the height follows the lines.
    enum class Overflow { ResizeFreely, ResizeHeight };

    std::string text;
    int fontSize = 32;
    // Automatic follows the pivot: left pivot -> left, right pivot -> right, else centred.
    Alignment alignment = Alignment::Automatic;
    Overflow overflow = Overflow::ResizeFreely;
    // Extra design units between characters and between lines.
    float spacingX = 0.f;
    float spacingY = 0.f;
    // 0: no limit; otherwise lines past the limit are dropped.
    int maxLineCount = 0;
    // Read colour mark-up; off, brackets are plain text (text inputs).
    bool supportEncoding = true;
    // Null: the provider's font.
    Font* font = nullptr;

    // The font for labels that name none, at a pixel height (the game gives assets::GameFont). Null draws nothing.
    using FontProvider = std::function<Font*(int pixelHeight)>;
    static void SetFontProvider(FontProvider provider);
    static Font* ProvidedFont(int pixelHeight);

    // After layout: number of lines, the widest line and the size of all lines, in design units.
    int lineCount();
    float printedWidth();
    Vector2 printedSize();
    // The lines as laid out, mark-up removed.
    std::vector<std::string> printedLines();

    Rect localRect() override;
    void Fill(UIDrawContext& ctx, const Color& tint) override;

    struct Char {
        char32_t c;
        float x;  // pen position from the line's start, design units
        Color color;
    };
    struct Line {
        std::vector<Char> chars;
        float width = 0.f;
    };

private:
    void Process();
    Font* ActiveFont(int pixels) const;

    std::vector<Line> laidOut;
    struct Key {
        std::string text;
        int fontSize = -1;
        Font* font = nullptr;
        Overflow overflow{};
        float spacingX = 0, spacingY = 0, width = 0;
        int maxLineCount = 0;
        bool encoding = true;
        bool operator==(const Key&) const = default;
    } built;
    float lineHeight = 0.f, ascent = 0.f;
};

}  // namespace engine
