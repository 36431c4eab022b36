#include "assets/CarScreenSprites.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/GameFont.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace assets {

namespace {

using engine::Rgba8;

constexpr Rgba8 WHITE{255, 255, 255, 255};
constexpr Rgba8 SHADOW{60, 20, 0, 150};
constexpr Rgba8 ORANGE{179, 55, 0, 255};
constexpr Rgba8 GREY{96, 104, 118, 255};
constexpr Rgba8 GREY_INK{170, 176, 186, 255};

// One word of the game's font, centred in the canvas with a soft drop shadow, shrunk to fit its width. Nothing
// is painted without the font (a game nobody sees has none).
void Word(Canvas& c, const std::string& word) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    int pixels = static_cast<int>(h * 0.72f);
    engine::Font* font = GameFont(pixels);
    if (font == nullptr) return;
    const float fit = (w - 12.f) / std::max(1.f, font->MeasureWidth(word));
    if (fit < 1.f) {
        pixels = std::max(12, static_cast<int>(static_cast<float>(pixels) * fit));
        font = GameFont(pixels);
        if (font == nullptr) return;
    }
    const std::vector<engine::GlyphQuad> quads = font->Layout(word);
    const engine::Image& glyphs = font->atlas()->image();
    const float x0 = std::round((w - font->MeasureWidth(word)) / 2.f);
    // The baseline sits so the caps' height is centred.
    const float base = std::round((h - font->ascent() * 0.78f) / 2.f);
    auto paint = [&](float dx, float dy, Rgba8 ink) {
        for (const engine::GlyphQuad& q : quads) {
            const int gw = static_cast<int>(std::lround(q.x1 - q.x0)), gh = static_cast<int>(std::lround(q.y1 - q.y0));
            const int ax = static_cast<int>(std::lround(q.u0 * static_cast<float>(glyphs.width())));
            const int ay = static_cast<int>(std::lround(q.v0 * static_cast<float>(glyphs.height())));
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    const std::uint8_t a = glyphs.Get(ax + x, ay + y).a;
                    if (a == 0) continue;
                    Rgba8 px = ink;
                    px.a = static_cast<std::uint8_t>(ink.a * a / 255);
                    c.FillRect(x0 + q.x0 + static_cast<float>(x) + dx, base + q.y0 + static_cast<float>(y) + dy, 1.f,
                               1.f, px);
                }
        }
    };
    paint(2.f, -2.f, SHADOW);
    paint(0.f, 0.f, WHITE);
}

// The paint icon: a drop of paint over a brush's stroke.
void PaintIcon(Canvas& c, bool enabled) {
    const float s = static_cast<float>(c.width());
    c.FillCircle(s / 2, s / 2, s / 2 - 1, enabled ? ORANGE : GREY);
    const Rgba8 ink = enabled ? WHITE : GREY_INK;
    c.FillCircle(s * 0.5f, s * 0.42f, s * 0.17f, ink);
    c.FillPolygon({{s * 0.36f, s * 0.47f}, {s * 0.5f, s * 0.78f}, {s * 0.64f, s * 0.47f}}, ink);
    c.FillRoundRect(s * 0.24f, s * 0.16f, s * 0.52f, s * 0.07f, s * 0.035f, ink);
}

// The upgrade icon: an arrow pointing up over a bar.
void UpgradeIcon(Canvas& c, bool enabled) {
    const float s = static_cast<float>(c.width());
    c.FillCircle(s / 2, s / 2, s / 2 - 1, enabled ? ORANGE : GREY);
    const Rgba8 ink = enabled ? WHITE : GREY_INK;
    c.FillPolygon({{s * 0.24f, s * 0.5f}, {s * 0.5f, s * 0.8f}, {s * 0.76f, s * 0.5f}}, ink);
    c.FillRect(s * 0.4f, s * 0.3f, s * 0.2f, s * 0.22f, ink);
    c.FillRoundRect(s * 0.26f, s * 0.17f, s * 0.48f, s * 0.08f, s * 0.04f, ink);
}

// The lock of a car not owned: a shackle over a body with a keyhole.
void Lock(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    constexpr Rgba8 GOLD{245, 196, 40, 255};
    constexpr Rgba8 DARK{30, 34, 44, 255};
    c.Ring(w / 2, h * 0.64f, w * 0.27f, w * 0.09f, GOLD);
    c.FillRoundRect(w * 0.12f, h * 0.04f, w * 0.76f, h * 0.52f, w * 0.1f, GOLD);
    c.FillCircle(w / 2, h * 0.34f, w * 0.09f, DARK);
    c.FillRect(w * 0.46f, h * 0.14f, w * 0.08f, h * 0.18f, DARK);
}

}  // namespace

std::vector<StampSprite> CarScreenSprites() {
    struct Named {
        const char* english;
        const char* chinese;
        const char* wordEnglish;
        const char* wordChinese;
    };
    // The names are the texts' own (642, 643, 644); the words are what each says in its language.
    const Named words[] = {{"TextstartgameEn", "Textstartgame", "START", "开始比赛"},
                           {"TextUnlockEn", "TextUnlock", "UNLOCK", "解锁"},
                           {"TextLevelEn", "TextLevel", "SELECT LEVEL", "选择关卡"}};
    std::vector<StampSprite> r;
    for (const Named& n : words) {
        const std::string en = n.wordEnglish, zh = n.wordChinese;
        r.push_back({n.english, 320, 64, [en](Canvas& c) { Word(c, en); }});
        r.push_back({n.chinese, 320, 64, [zh](Canvas& c) { Word(c, zh); }});
    }
    // Texts 632 to 635 name the switch's sprites; the icons need no words, so both languages share a picture.
    for (const char* suffix : {"En", ""}) {
        const std::string s = suffix;
        r.push_back({"BtnChangePaintDisabled" + s, 64, 64, [](Canvas& c) { PaintIcon(c, false); }});
        r.push_back({"BtnChangePaintEnabled" + s, 64, 64, [](Canvas& c) { PaintIcon(c, true); }});
        r.push_back({"BtnUpgradeDisabled" + s, 64, 64, [](Canvas& c) { UpgradeIcon(c, false); }});
        r.push_back({"BtnUpgradeEnabled" + s, 64, 64, [](Canvas& c) { UpgradeIcon(c, true); }});
    }
    r.push_back({"IconLock", 48, 56, Lock});
    // The knob of the paint/upgrade switch: a light pill the lit side's label sits on.
    r.push_back({"SwitchKnob", 96, 48, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 96, 48, 24, {150, 160, 176, 255});
                     c.FillRoundRect(2, 3, 92, 43, 21, {238, 241, 246, 255});
                 }});
    return r;
}

}  // namespace assets
