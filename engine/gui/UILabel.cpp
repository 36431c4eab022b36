/*
 * Lays out text in design units and draws it as glyph quads. Process does the layout and caches it
 * under a key of its inputs; the size queries, localRect and Fill go through it, so a changed
 * field takes effect at the next call. Layout measures with a font asked for at fontSize, while
 * Fill asks for one at the on-screen pixel size and scales its glyphs back. Line breaks therefore
 * do not depend on the screen.
 */
#include "engine/gui/UILabel.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIMarkup.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

UILabel::FontProvider& Provider() {
    static UILabel::FontProvider p;
    return p;
}

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+4E2D becomes E4 B8 AD.
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Chinese, Japanese and Korean characters and their punctuation: a line may break before or after any of them.
bool BreaksAnywhere(char32_t c) {
    return c >= 0x2E80 && c <= 0xFFEF;
}

// Closing brackets and punctuation never start a line: the break goes before the word or character they close.
bool NoLineStart(char32_t c) {
    switch (c) {
        case U')':
        case U']':
        case U'}':
        case U'.':
        case U',':
        case U'!':
        case U'?':
        case U':':
        case U';':
        case U'\uFF09':
        case U'\u3011':
        case U'\u300D':
        case U'\u300F':
        case U'\u3002':
        case U'\uFF0C':
        case U'\u3001':
        case U'\uFF01':
        case U'\uFF1F':
        case U'\uFF1A':
        case U'\uFF1B':
            return true;
        default:
            return false;
    }
}

bool Invisible(char32_t c) {
    // The zero-width space stays in the layout with no advance of its own and is skipped when
    // drawing.
    return c == 0x200B;
}

}  // namespace

void UILabel::SetFontProvider(FontProvider provider) {
    Provider() = std::move(provider);
}

Font* UILabel::ProvidedFont(int pixelHeight) {
    return Provider() ? Provider()(pixelHeight) : nullptr;
}

Font* UILabel::ActiveFont(int pixels) const {
    // A font set on the label is used whatever pixel size is asked for.
    if (font) return font;
    return ProvidedFont(pixels);
}

void UILabel::Process() {
    // Everything the layout depends on; a new field that affects it must be added here or the
    // cache goes stale. Width counts only for ResizeHeight, where it is the wrapping limit; with
    // ResizeFreely it is a result.
    Key key{text,
            fontSize,
            font,
            overflow,
            spacingX,
            spacingY,
            overflow == Overflow::ResizeHeight ? width : 0.f,
            maxLineCount,
            supportEncoding};
    if (key == built) return;
    built = key;
    laidOut.clear();
    Font* f = ActiveFont(fontSize);
    lineHeight = ascent = 0.f;
    if (!f) {
        if (overflow == Overflow::ResizeFreely) width = 0;
        height = 0;
        return;
    }
    // The font is opened at its own pixel height; lay out at fontSize design units.
    const float k = static_cast<float>(fontSize) / static_cast<float>(std::max(1, f->pixelHeight()));
    // Font metrics are scaled by k, while spacingY is already in design units. A 48-pixel font at
    // fontSize 24 has k 0.5.
    lineHeight = f->lineHeight() * k + spacingY;
    ascent = f->ascent() * k;
    // Text starts out white because Fill multiplies in the tint; a changed tint therefore needs no
    // new layout.
    std::vector<UITextRun> runs =
        supportEncoding ? UIMarkup::Parse(text, Color::white()) : std::vector<UITextRun>{{text, Color::white()}};

    struct Ch {
        char32_t c;
        float advance;
        Color color;
    };
    const bool wrap = overflow == Overflow::ResizeHeight;
    const float maxWidth = width;
    std::vector<std::vector<Ch>> lines(1);
    auto lineWidth = [&](const std::vector<Ch>& l) {
        float w = 0;
        // Spacing goes between characters only: three advances of 10 with spacing 2 make 34.
        for (std::size_t i = 0; i < l.size(); ++i) w += l[i].advance + (i ? spacingX : 0.f);
        return w;
    };
    for (const UITextRun& run : runs) {
        for (char32_t c : Font::DecodeUtf8(run.text)) {
            // Breaks in every overflow mode; two in a row leave an empty line that still takes up
            // height.
            if (c == U'\n') {
                lines.emplace_back();
                continue;
            }
            // Measured one character at a time, matching how Fill places them.
            const float adv = Invisible(c) ? 0.f : f->MeasureWidth(Utf8(c)) * k;
            std::vector<Ch>& line = lines.back();
            // An empty line accepts any character, so one wider than the limit still gets placed
            // instead of breaking again.
            if (wrap && !line.empty() && lineWidth(line) + spacingX + adv > maxWidth) {
                // The space that overflows becomes the break itself and is not carried to the next
                // line.
                if (c == U' ') {
                    lines.emplace_back();
                    continue;
                }
                // The latest place the line may break: after a space (dropped) or next to a Chinese character.
                std::size_t cut = 0;
                bool dropSpace = false;
                if (!NoLineStart(c) && (BreaksAnywhere(c) || BreaksAnywhere(line.back().c))) {
                    cut = line.size();
                } else {
                    // Scans backwards from the last character to index 1. Index 0 is not tried, so
                    // cut 0 can mean that no break was found.
                    for (std::size_t b = line.size(); b-- > 1;) {
                        if (line[b].c == U' ') {
                            cut = b;
                            dropSpace = true;
                            break;
                        }
                        if (!NoLineStart(line[b].c) && (BreaksAnywhere(line[b].c) || BreaksAnywhere(line[b - 1].c))) {
                            cut = b;
                            break;
                        }
                    }
                }
                std::vector<Ch> next;
                // If "l" overflows after "hello wor", cut is 5: the line keeps "hello", "wor"
                // moves down without the space, and "l" joins it. With cut 0 the full line stays
                // as it is and the new one starts with the current character.
                if (cut > 0) {
                    next.assign(line.begin() + static_cast<long>(cut + (dropSpace ? 1 : 0)), line.end());
                    line.resize(cut);
                }
                lines.push_back(std::move(next));
            }
            lines.back().push_back({c, adv, run.color});
        }
    }
    // Cut before measuring, so dropped lines affect neither width nor height.
    if (maxLineCount > 0 && static_cast<int>(lines.size()) > maxLineCount) lines.resize(maxLineCount);
    float widest = 0;
    for (const auto& l : lines) {
        Line out;
        float x = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i) x += spacingX;
            // Stores each character's left edge, measured from the start of its line.
            out.chars.push_back({l[i].c, x, l[i].color});
            x += l[i].advance;
        }
        out.width = x;
        widest = std::max(widest, x);
        laidOut.push_back(std::move(out));
    }
    if (overflow == Overflow::ResizeFreely) width = widest;
    height = lineHeight * static_cast<float>(laidOut.size());
    built.width = overflow == Overflow::ResizeHeight ? width : 0.f;
}

int UILabel::lineCount() {
    Process();
    return static_cast<int>(laidOut.size());
}

float UILabel::printedWidth() {
    Process();
    float w = 0;
    for (const Line& l : laidOut) w = std::max(w, l.width);
    return w;
}

Vector2 UILabel::printedSize() {
    Process();
    return {printedWidth(), lineHeight * static_cast<float>(laidOut.size())};
}

std::vector<std::string> UILabel::printedLines() {
    Process();
    std::vector<std::string> out;
    for (const Line& l : laidOut) {
        std::string s;
        for (const Char& c : l.chars) s += Utf8(c.c);
        out.push_back(std::move(s));
    }
    return out;
}

Rect UILabel::localRect() {
    // Layout can change width and height, so it has to run before the base class works out the
    // rectangle.
    Process();
    return UIWidget::localRect();
}

void UILabel::Fill(UIDrawContext& ctx, const Color& tint) {
    const Rect r = localRect();
    if (laidOut.empty()) return;
    // Rasterise at the size the text has on this screen, so it stays sharp at any screen height. Widget scales
    // (pop-in tweens) stretch those glyphs rather than open the font at every size they pass through.
    const float onScreen = static_cast<float>(fontSize) * static_cast<float>(Screen::height()) / 1080.f;
    // At screen height 720 a fontSize of 30 asks for 20 pixels; the minimum of 1 covers tiny
    // results.
    Font* f = ActiveFont(std::max(1, static_cast<int>(std::lround(onScreen))));
    if (!f) return;
    // Brings glyphs back to design units: 30 over a 20-pixel font gives 1.5.
    const float k = static_cast<float>(fontSize) / static_cast<float>(std::max(1, f->pixelHeight()));
    Alignment a = alignment;
    if (a == Alignment::Automatic)
        a = pivot.x < 0.34f ? Alignment::Left : pivot.x > 0.66f ? Alignment::Right : Alignment::Center;
    // The first baseline lies one ascent below the top edge; later ones move down by lineHeight.
    float baseline = r.yMax() - ascent;
    const Texture* atlas = nullptr;
    for (const Line& line : laidOut) {
        float x0 = r.xMin();
        if (a == Alignment::Center) x0 += (r.width - line.width) * 0.5f;
        if (a == Alignment::Right) x0 += r.width - line.width;
        for (const Char& c : line.chars) {
            if (c.c == U' ' || Invisible(c.c)) continue;
            float pen = 0, base = 0;
            // The pen restarts at zero for each character because its position comes from the
            // cached layout. Using this font's own advances would let the text drift from the
            // measured widths.
            const auto quads = f->LayoutFrom(Utf8(c.c), pen, base);
            atlas = f->atlas().get();
            Color col = c.color * tint;
            // Run colours multiply with the tint, but alpha is the tint's alone.
            col.a = tint.a;
            for (const GlyphQuad& g : quads)
                ctx.Quad(atlas,
                         Rect::MinMaxRect(x0 + c.x + g.x0 * k, baseline + g.y0 * k, x0 + c.x + g.x1 * k,
                                          baseline + g.y1 * k),
                         Rect::MinMaxRect(g.u0, g.v0, g.u1, g.v1), col);
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine
