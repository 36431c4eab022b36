/*
 * Paints one plate per ink into a shared sprite atlas and builds stamps that combine such a plate
 * with a text label. A sprite name drives both halves: the atlas maps it to a plate, and LookOf
 * maps it to a caption and ink. MakeStamp creates a stamp hidden and blank; SetStamp then gives it
 * a name and shows it. A new name therefore has to be added both to the plate table and to LookOf,
 * or the stamp lacks its plate or its words.
 */
#include "racepresentation/results/ResultStamps.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "assets/Canvas.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

namespace ringroad::results {

namespace {

using ui::style::Rgb;

// The plates' inks. Gold for a first pass, red for a record, green for a pass, steel blue for a match's end.
constexpr engine::Color kGold = ui::style::GOLD;
constexpr engine::Color kRecord = Rgb(255, 84, 64);
constexpr engine::Color kPass = Rgb(86, 214, 130);
constexpr engine::Color kFail = Rgb(255, 98, 98);
constexpr engine::Color kMatch = Rgb(110, 180, 255);

constexpr int kPlateW = 96, kPlateH = 64;
// Wide enough to hold both rings and their corners: the innermost fill starts 12 in with a radius
// of 7, so its curve ends at 19.
constexpr float kBorder = 20.f;

engine::Rgba8 Ink(engine::Color c, float alpha = 1.f) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
    // 0.5 rounds to nearest, so 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(alpha)};
}

// A rubber stamp's plate: a thick outer ring and a thin inner one in the ink, a dark, nearly opaque field between
// them, so the words stay sharp over the 3D scene and over the panels alike.
void PaintPlate(assets::Canvas& c, engine::Color ink) {
    // Each fill covers the middle of the one before, so the order matters. What stays visible is
    // an ink ring 5 wide, a dark gap of 5, an ink ring of 2, then the dark centre.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.FillRoundRect(0, 0, w, h, 18.f, Ink(ink));
    c.FillRoundRect(5, 5, w - 10, h - 10, 13.f, engine::Rgba8{18, 22, 32, 245});
    c.FillRoundRect(10, 10, w - 20, h - 20, 9.f, Ink(ink, 0.9f));
    c.FillRoundRect(12, 12, w - 24, h - 24, 7.f, engine::Rgba8{18, 22, 32, 245});
}

struct Plate {
    engine::Color ink;
    std::vector<const char*> names;  // every sprite name drawn with this plate
};

// A plate's position in this list is also its column in the atlas.
const std::vector<Plate>& Plates() {
    static const std::vector<Plate> plates{
        {kGold,
         {"TextFirstPassEn", "TextFirstPass", "PASSEDEn", "PASSED", "Star1En", "Star1", "Star2En", "Star2", "Star3En",
          "Star3"}},
        {kRecord, {"TextNewRecordEn", "TextNewRecord"}},
        {kPass, {SPRITE_TEXT_PASS}},
        {kFail, {SPRITE_TEXT_FAIL}},
        {kMatch, {SPRITE_MATCH_END}},
    };
    return plates;
}

std::shared_ptr<engine::SpriteAtlas> Build() {
    const auto& plates = Plates();
    // Plates sit 2 pixels apart with the same margin at the edges. Five plates give 5 * 98 + 2 =
    // 492, with the last one spanning 394 to 490.
    const int width = static_cast<int>(plates.size()) * (kPlateW + 2) + 2;
    const int height = kPlateH + 4;
    // When the application is unseen the image shrinks to 1 by 1 and painting is skipped, yet
    // every name is still registered below with its full-size rectangle.
    const bool painted = !engine::Application::isUnseen();
    engine::Image image(painted ? width : 1, painted ? height : 1);
    for (std::size_t i = 0; i < plates.size() && painted; ++i) {
        assets::Canvas canvas(image, 2 + static_cast<int>(i) * (kPlateW + 2), 2, kPlateW, kPlateH);
        PaintPlate(canvas, plates[i].ink);
    }
    auto texture = engine::Texture::Create(std::move(image), "result stamps");
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    auto atlas = std::make_shared<engine::SpriteAtlas>("result stamps", texture);
    for (std::size_t i = 0; i < plates.size(); ++i)
        for (const char* name : plates[i].names)
            atlas->Add(name, 2 + static_cast<int>(i) * (kPlateW + 2), 2, kPlateW, kPlateH);
    return atlas;
}

std::string Words(const char* english, const char* chinese) {
    return i18n::CurrentLanguage() == 0 ? chinese : english;
}

// Matches the whole name, with or without the "En" suffix. The suffix doesn't pick the caption's
// language; Words does that from the current setting.
bool Is(const std::string& name, const char* stem) {
    const std::string s = stem;
    return name == s || name == s + "En";
}

}  // namespace

// Keeps a separate atlas for each mode, built on first use, so an unpainted one made while unseen
// is never returned once the application is seen.
const std::shared_ptr<engine::SpriteAtlas>& ResultStampAtlas() {
    if (engine::Application::isUnseen()) {
        static const std::shared_ptr<engine::SpriteAtlas> unpainted = Build();
        return unpainted;
    }
    static const std::shared_ptr<engine::SpriteAtlas> atlas = Build();
    return atlas;
}

StampLook LookOf(const std::string& name) {
    if (Is(name, "TextFirstPass")) return {Words("FIRST PASS", "首次通关"), kGold};
    if (Is(name, "TextNewRecord")) return {Words("NEW RECORD", "新纪录"), kRecord};
    if (Is(name, "PASSED")) return {Words("PASSED", "通关"), kGold};
    if (Is(name, "Star1")) return {Words("1 STAR", "1星"), kGold};
    if (Is(name, "Star2")) return {Words("2 STARS", "2星"), kGold};
    if (Is(name, "Star3")) return {Words("3 STARS", "3星"), kGold};
    if (name == SPRITE_TEXT_PASS) return {Words("PASS", "通过"), kPass};
    if (name == SPRITE_TEXT_FAIL) return {Words("FAIL", "未通过"), kFail};
    if (name == SPRITE_MATCH_END) return {Words("MATCH OVER", "比赛结束"), kMatch};
    // An unknown name gets an empty caption, and SetStamp still shows the stamp.
    return {"", ui::style::TEXT};
}

engine::UISprite* MakeStamp(engine::GameObject* parent, const std::string& name, engine::Vector3 at,
                            engine::Vector2 size, int depth) {
    auto* plate = ui::build::Sprite(parent, name, "", size, at, depth, kBorder);
    plate->atlas = ResultStampAtlas();
    // A stamp is pressed on a little askew.
    plate->transform().SetLocalEulerAngles({0.f, 0.f, 6.f});
    // SetStamp finds this child by the name "Label", so the two must agree. The extra depth keeps
    // the words above the plate.
    auto* words = ui::build::Label(plate->gameObject(), "Label", "", ui::style::FONT_TITLE, {0, 0, 0}, depth + 1);
    words->pivot = {0.5f, 0.5f};
    plate->gameObject()->SetActive(false);
    return plate;
}

// A null stamp is ignored. The caption is chosen at the time of the call, so a later language
// change needs another call to show.
void SetStamp(engine::UISprite* stamp, const std::string& spriteName) {
    if (!stamp) return;
    const StampLook look = LookOf(spriteName);
    stamp->spriteName = spriteName;
    if (auto* child = stamp->transform().Find("Label")) {
        if (auto* words = child->gameObject()->GetComponent<engine::UILabel>()) {
            words->text = look.caption;
            words->color = look.ink;
        }
    }
    stamp->gameObject()->SetActive(true);
}

}  // namespace ringroad::results
