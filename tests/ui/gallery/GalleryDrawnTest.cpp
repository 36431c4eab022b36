// The widget gallery drawn through OpenGL at three screen shapes: chosen pixels show the buttons, the title bar,
// readable captions and the item light drawn between its two panels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "engine/core/Log.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/desktop/Desktop.h"
#include "profile/Constant.h"
#include "tests/engine/render/DisplayGate.h"
#include "ui/UiRegistration.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"
#include "ui/gallery/WidgetGallery.h"

namespace {

using engine::Image;
using engine::Rgba8;

struct Shape {
    int width, height;
};

class GalleryDrawn : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        RINGROAD_NEED_DISPLAY();
        RINGROAD_NEED(assets::GameFont(32) != nullptr, "the game font");
        engine::RenderSystem::ResetForTests();
        engine::UIRoot::ResetForTests();
    }
    void TearDown() override {
        engine::UILabel::SetFontProvider(nullptr);
        engine::UISprite::ClearAtlases();
        engine::RenderSystem::ResetForTests();
        engine::UIRoot::ResetForTests();
        AbstractController::ResetForTests();
        AbstractView::ResetForTests();
        Constant::SetScreenRatios(1920, 1080);
    }
    Image Shoot(const Shape& s) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("ringroad_gallery_" + std::to_string(::getpid()) + "_" + std::to_string(s.width) + ".png");
        engine::DesktopOptions o;
        o.width = s.width;
        o.height = s.height;
        o.hiddenWindow = true;
        o.screenshotPath = path.string();
        o.frames = 40;
        EXPECT_EQ(engine::RunDesktop(o,
                                     [&](engine::Engine&) {
                                         engine::UISprite::ClearAtlases();
                                         engine::UISprite::RegisterAtlas(assets::SharedGameAtlas());
                                         engine::UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
                                         Constant::SetScreenRatios(s.width, s.height);
                                         ui::RegisterUi();
                                         ui::gallery::BuildGallery();
                                     }),
                  0);
        Image img = Image::ReadPng(path.string());
        std::filesystem::remove(path);
        return img;
    }
};

int Brightness(Rgba8 p) {
    return (p.r + p.g + p.b) / 3;
}

TEST_P(GalleryDrawn, WidgetsTextAndTheItemLightDrawWhereTheyBelong) {
    const Shape s = GetParam();
    engine::LogCapture log;
    const Image img = Shoot(s);
    ASSERT_EQ(img.width(), s.width);
    EXPECT_FALSE(log.Contains("OpenGL reported"));
    const float k = static_cast<float>(s.height) / 1080.f;
    // Design point (x right, y up from the centre) to the picture's pixel.
    auto at = [&](float x, float y) {
        return img.Get(s.width / 2 + static_cast<int>(x * k), s.height / 2 + static_cast<int>(y * k));
    };

    // The primary button's lower half is the warm accent.
    const Rgba8 race = at(-470 - 120, 230 - 26);
    EXPECT_GT(race.r, 200);
    EXPECT_GT(race.g, 100);
    EXPECT_LT(race.b, 90);
    // The title bar's accent line runs along its lower edge, across the whole screen; the bar's drawer offset
    // is adapted to the screen (70 units down from the top on a 16:9 screen).
    const float edgeY = 540.f - 70.f * engine::ScreenRatios::Compute(s.width, s.height).ratioChanged - 70.f;
    for (float x : {-0.45f * s.width / k, 0.f, 0.45f * s.width / k}) {
        // The line is three units thick; take its brightest row.
        Rgba8 edge = at(x, edgeY - 2.f);
        for (float dy : {-1.f, 0.f, 1.f, 2.f})
            if (at(x, edgeY + dy).r > edge.r) edge = at(x, edgeY + dy);
        EXPECT_GT(edge.r, 180) << "title bar edge at " << x;
        EXPECT_LT(edge.b, 100) << "title bar edge at " << x;
    }
    // Captions are drawn in white on the dark card headers.
    int bright = 0;
    for (int x = -570; x < -370; x += 2)
        for (int y = 308; y < 332; y += 2) bright += Brightness(at(static_cast<float>(x), static_cast<float>(y))) > 200;
    EXPECT_GT(bright, 20) << "the first card's caption";

    // The item light: its glow brightens the lower card beside the coin, but the upper card covers it.
    const int glow = Brightness(at(-60 - 62, -410));
    const int cardFar = Brightness(at(-60 - 140, -480));
    EXPECT_GT(glow, cardFar + 25) << "glow beside the coin";
    const int covered = Brightness(at(0, -440));
    const int upperFar = Brightness(at(170, -490));
    EXPECT_LT(std::abs(covered - upperFar), 12) << "the upper card hides the glow";
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, GalleryDrawn,
                         ::testing::Values(Shape{1280, 720}, Shape{2340, 1080}, Shape{1440, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
