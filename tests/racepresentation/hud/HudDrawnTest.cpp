// The HUD drawn through OpenGL (Mesa's software renderer under Xvfb): the touch keys sit on their touch areas, the
// figures are lit where they are laid out, and nothing is drawn over the middle of the road. Checked at 1280 x 720
// and at the two phone shapes the layout must hold at. With RINGROAD_HUD_SHOTS set to a folder the shots are also
// written there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "engine/core/GameObject.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/desktop/Desktop.h"
#include "racepresentation/hud/RaceHud.h"
#include "tests/engine/render/DisplayGate.h"

namespace {

using namespace engine;

constexpr Rgba8 SKY{40, 90, 60, 255};

void HudScene() {
    UISprite::ClearAtlases();
    UISprite::RegisterAtlas(assets::SharedGameAtlas());
    UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::FromBytes(SKY.r, SKY.g, SKY.b);
    cam->clearFlags = CameraClearFlags::SolidColor;
    auto* hud = GameObject::Create("RaceUI")->AddComponent<RaceUI_Screen>();
    hud->BuildWidgets();
    hud->UpdateControlWay(true);
    hud->labelSpeed->text = "188";
    hud->labelPositionText->text = "2/6";
    hud->labelLapText->text = "1/3";
    hud->labelTimes[0]->text = "00:41.27";
}

bool Lit(Rgba8 c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

bool Sky(Rgba8 c) {
    return std::abs(c.r - SKY.r) < 6 && std::abs(c.g - SKY.g) < 6 && std::abs(c.b - SKY.b) < 6;
}

class HudDrawn : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        RINGROAD_NEED_DISPLAY();
        RINGROAD_NEED(assets::GameFont(32) != nullptr, "the game font");
        RenderSystem::ResetForTests();
        UIRoot::ResetForTests();
    }
    void TearDown() override {
        UILabel::SetFontProvider(nullptr);
        RenderSystem::ResetForTests();
        UIRoot::ResetForTests();
    }
    Image Shoot(int width, int height) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("ringroad_hud_" + std::to_string(::getpid()) + "_" + std::to_string(width) + ".png");
        DesktopOptions o;
        o.width = width;
        o.height = height;
        o.hiddenWindow = true;
        o.screenshotPath = path.string();
        o.frames = 3;
        EXPECT_EQ(RunDesktop(o, [](Engine&) { HudScene(); }), 0);
        Image img = Image::ReadPng(path.string());
        if (const char* dir = std::getenv("RINGROAD_HUD_SHOTS"); dir && *dir)
            std::filesystem::copy_file(
                path,
                std::filesystem::path(dir) / ("hud_" + std::to_string(width) + "x" + std::to_string(height) + ".png"),
                std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(path);
        return img;
    }
};

TEST_P(HudDrawn, KeysSitOnTheirTouchAreasAndTheFiguresAreLit) {
    const auto [w, h] = GetParam();
    const Image img = Shoot(w, h);
    ASSERT_EQ(img.width(), w);
    ASSERT_EQ(img.height(), h);
    const float unit = static_cast<float>(h) / 1080.f;  // pixels per design unit
    auto pixel = [&](float x, float y) { return img.Get(static_cast<int>(x), static_cast<int>(y)); };

    // Each key's touch area holds its sprite: at the area's middle column, over the sprite's height, the key's
    // rim or arrow is drawn (not the sky).
    RaceKeys layout;
    layout.ShowLayout(RaceKeys::InputMode::ScreenMode, w, h);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("key " + std::to_string(k));
        const Rect area = layout.buttons[static_cast<std::size_t>(k)].rectAction;
        const float cx = area.x + area.width / 2.f;
        const float spriteY =
            (540.f + RaceKeys::Place(static_cast<RaceKeys::Key>(k), layout.inputMode).sprite.y) * unit;
        int drawn = 0;
        for (int dy = -40; dy <= 40; dy += 4)
            if (!Sky(pixel(cx, spriteY + static_cast<float>(dy) * unit))) ++drawn;
        EXPECT_GT(drawn, 15);
        // The white arrow or pedal ribs of the key, near its middle.
        int white = 0;
        for (int dx = -30; dx <= 30; dx += 3)
            for (int dy = -30; dy <= 30; dy += 3)
                if (Lit(pixel(cx + static_cast<float>(dx) * unit, spriteY + static_cast<float>(dy) * unit))) ++white;
        EXPECT_GT(white, 8);
        // The area's own edge next to the screen's bottom stays inside the window.
        EXPECT_GE(area.x, 0.f);
        EXPECT_LE(area.x + area.width, static_cast<float>(w) + 0.5f);
    }

    // The speed: white digits at the bottom centre, between the brake keys.
    int speedLit = 0;
    for (float y = (540.f - 460.f) * unit; y < (540.f - 340.f) * unit; y += 2.f)
        for (float x = w / 2.f - 90.f * unit; x < w / 2.f + 90.f * unit; x += 2.f)
            if (Lit(pixel(x, y))) ++speedLit;
    EXPECT_GT(speedLit, 40);

    // The position in the top-left panel and the pause button in the top-right corner.
    const float contentHalf = static_cast<float>(w) / unit / 2.f;
    int positionLit = 0;
    for (float y = (1080.f - 130.f) * unit; y < (1080.f - 60.f) * unit; y += 2.f)
        for (float x = 0; x < 330.f * unit; x += 2.f)
            if (Lit(pixel(x, y))) ++positionLit;
    EXPECT_GT(positionLit, 20);
    const float pauseX = (contentHalf - 84.f + contentHalf) * unit;
    EXPECT_TRUE(Lit(pixel(pauseX - 10.f * unit, (1080.f - 80.f) * unit)));

    // The middle of the picture, where the road is, is left clear.
    for (float y = h * 0.4f; y < h * 0.6f; y += 8.f)
        for (float x = w * 0.35f; x < w * 0.65f; x += 8.f) EXPECT_TRUE(Sky(pixel(x, y))) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, HudDrawn,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{1440, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
