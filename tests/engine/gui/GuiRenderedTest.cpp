// The UI drawn through OpenGL (Mesa's software renderer under Xvfb in CI): a sample dialog with English and
// Chinese text, a sliced panel, a clipped scroll list and corner anchors, shot at three screen shapes and checked
// at chosen pixels. With RINGROAD_GUI_SHOTS set to a folder, the shots are also written there (the reference
// pictures in docs/screenshots/gui/ come from that).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UIGrid.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/desktop/Desktop.h"
#include "tests/engine/render/DisplayGate.h"

namespace {

using namespace engine;

constexpr Rgba8 SKY{40, 60, 90, 255};
constexpr Rgba8 RED{220, 30, 30, 255};
constexpr Rgba8 GREEN{30, 200, 60, 255};
constexpr Rgba8 BLUE{40, 140, 235, 255};
constexpr Rgba8 ORANGE{240, 150, 20, 255};
constexpr Rgba8 YELLOW{250, 220, 40, 255};
constexpr Rgba8 SHOWROOM{200, 80, 60, 255};
// The atlas's "panel" sprite: (30, 34, 44) at alpha 230, over the sky.
constexpr Rgba8 PANEL{29, 33, 45, 255};

Color C(Rgba8 c) {
    return Color::FromBytes(c.r, c.g, c.b, c.a);
}

GameObject* Child(GameObject* parent, const char* name, Vector2 at = {}) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

UISprite* Sprite(GameObject* parent, const char* name, const char* sprite, Vector2 at, Vector2 size, Color c,
                 int depth) {
    auto* s = Child(parent, name, at)->AddComponent<UISprite>();
    s->spriteName = sprite;
    s->width = size.x;
    s->height = size.y;
    s->color = c;
    s->depth = depth;
    return s;
}

UILabel* Label(GameObject* parent, const char* name, const char* text, Vector2 at, int size, Color c) {
    auto* l = Child(parent, name, at)->AddComponent<UILabel>();
    l->text = text;
    l->fontSize = size;
    l->color = c;
    l->depth = 5;
    return l;
}

// The dialog: a sliced dark panel 800 x 500 at the centre, two labels, a list window 600 x 100 at (0, -40) over
// items 180 wide every 200 units from x = -250 (the first and the fourth cut by the window's edges), a sliced
// button, a square turned 45 degrees, a render texture's picture, and two squares anchored to opposite corners.
void SampleScreen() {
    UISprite::ClearAtlases();
    UISprite::RegisterAtlas(assets::SharedGameAtlas());
    UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
    GameObject* cam = GameObject::Create("Main Camera");
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = C(SKY);
    c->clearFlags = CameraClearFlags::SolidColor;

    GameObject* root = GameObject::Create("UI Root");
    root->AddComponent<UIRoot>();
    GameObject* dialog = Child(root, "Dialog");
    dialog->AddComponent<UIPanel>()->depth = 1;
    UISprite* back = Sprite(dialog, "Back", "panel", {0, 0}, {800, 500}, Color::white(), 0);
    back->type = UISprite::Type::Sliced;
    back->border = 16;
    Label(dialog, "Title", "[ffcc00]Ring[-]road Racing", {0, 180}, 56, Color::white());
    Label(dialog, "TitleZh", "赛车比赛开始了", {0, 100}, 48, Color::FromBytes(255, 230, 80));
    UISprite* button = Sprite(dialog, "Button", "btn_small_color", {0, -180}, {320, 90}, Color::white(), 2);
    button->type = UISprite::Type::Sliced;
    button->border = 14;
    Label(button->gameObject(), "Caption", "OK 确定", {0, 0}, 40, Color::white());
    UISprite* spinner = Sprite(dialog, "Spinner", "white", {320, 190}, {60, 60}, C(YELLOW), 3);
    spinner->transform().SetLocalEulerAngles({0, 0, 45});

    GameObject* list = Child(dialog, "List", {0, -40});
    auto* clip = list->AddComponent<UIPanel>();
    clip->depth = 2;
    clip->clipping = true;
    clip->baseClipRegion = {-300, -50, 600, 100};
    list->AddComponent<UIScrollView>();
    auto* grid = Child(list, "Grid", {-250, 0})->AddComponent<UIGrid>();
    grid->cellWidth = 200;
    for (int i = 0; i < 6; ++i) Sprite(grid->gameObject(), "Item", "white", {}, {180, 80}, C(i % 2 ? ORANGE : BLUE), 1);
    grid->Reposition();

    // A camera's picture shown through a render texture (the showroom's way): a plain orange-red clear.
    auto rt = RenderTexture::Create(128, 64);
    GameObject* showroomCam = GameObject::Create("Showroom Camera");
    auto* sc = showroomCam->AddComponent<Camera>();
    sc->backgroundColor = C(SHOWROOM);
    sc->clearFlags = CameraClearFlags::SolidColor;
    sc->targetTexture = rt;
    auto* picture = Child(dialog, "Showroom", {-320, 190})->AddComponent<UITexture>();
    picture->mainTexture = rt;
    picture->width = 96;
    picture->height = 48;
    picture->depth = 3;

    auto* corner = Sprite(root, "TopLeft", "white", {}, {80, 80}, C(RED), 0);
    auto* a = corner->gameObject()->AddComponent<UIAnchor>();
    a->side = UIAnchor::Side::TopLeft;
    a->pixelOffset = {60, -60};
    auto* corner2 = Sprite(root, "BottomRight", "white", {}, {80, 80}, C(GREEN), 0);
    auto* b = corner2->gameObject()->AddComponent<UIAnchor>();
    b->side = UIAnchor::Side::BottomRight;
    b->pixelOffset = {-60, 60};
}

void ExpectNear(Rgba8 got, Rgba8 want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 4) << where;
    EXPECT_NEAR(got.g, want.g, 4) << where;
    EXPECT_NEAR(got.b, want.b, 4) << where;
}

// Pixels in a design rectangle (centre-relative) that pass a test.
template <class F>
int CountIn(const Image& img, Rect design, const F& test) {
    int n = 0;
    const int cx = img.width() / 2, cy = img.height() / 2;
    for (int y = static_cast<int>(design.yMin()); y < static_cast<int>(design.yMax()); ++y)
        for (int x = static_cast<int>(design.xMin()); x < static_cast<int>(design.xMax()); ++x)
            if (test(img.Get(cx + x, cy + y))) ++n;
    return n;
}

class GuiRendered : public ::testing::TestWithParam<int> {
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
                          ("ringroad_gui_" + std::to_string(::getpid()) + "_" + std::to_string(width) + ".png");
        DesktopOptions o;
        o.width = width;
        o.height = height;
        o.hiddenWindow = true;
        o.screenshotPath = path.string();
        o.frames = 3;
        EXPECT_EQ(RunDesktop(o, [](Engine&) { SampleScreen(); }), 0);
        Image img = Image::ReadPng(path.string());
        if (const char* dir = std::getenv("RINGROAD_GUI_SHOTS"); dir && *dir)
            std::filesystem::copy_file(path,
                                       std::filesystem::path(dir) /
                                           ("sample_" + std::to_string(width) + "x" + std::to_string(height) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(path);
        return img;
    }
};

TEST_P(GuiRendered, TheSampleDialogDrawsTheSameAtEveryScreenShape) {
    const int width = GetParam(), height = 1080;
    LogCapture log;
    const Image img = Shoot(width, height);
    ASSERT_EQ(img.width(), width);
    ASSERT_EQ(img.height(), height);
    EXPECT_FALSE(log.Contains("OpenGL reported"));
    const int cx = width / 2, cy = height / 2;
    auto at = [&](int x, int y) { return img.Get(cx + x, cy + y); };

    // Corners follow the screen's edges: 60 units in from each, at any width.
    ExpectNear(img.Get(60, height - 60), RED, "top-left anchor");
    ExpectNear(img.Get(width - 60, 60), GREEN, "bottom-right anchor");
    ExpectNear(img.Get(5, 5), SKY, "bottom-left corner is clear");

    // The sliced panel keeps its small rounded corner: just inside the straight edge is panel, the very corner sky.
    ExpectNear(at(-400 + 3, -250 + 40), PANEL, "left edge of the panel, above the corner");
    ExpectNear(at(-400 + 1, -250 + 1), SKY, "the rounded-off corner");
    ExpectNear(at(-390, 0), PANEL, "inside the panel");
    ExpectNear(at(-420, 0), SKY, "outside the panel");

    // The list window runs from x = -300 to 300; the items at -250 and 350 reach past it and are cut there.
    ExpectNear(at(-280, -40), BLUE, "first item, inside the window");
    ExpectNear(at(-320, -40), PANEL, "first item, past the window's left edge");
    ExpectNear(at(-50, -40), ORANGE, "second item");
    ExpectNear(at(150, -40), BLUE, "third item");
    ExpectNear(at(280, -40), ORANGE, "fourth item, inside the window");
    ExpectNear(at(320, -40), PANEL, "fourth item, past the window's right edge");
    ExpectNear(at(-150, -40), PANEL, "the gap between two items");

    // A square turned 45 degrees: its centre is drawn, the corners of its upright box are not.
    ExpectNear(at(320, 190), YELLOW, "the turned square's centre");
    ExpectNear(at(320, 190 + 38), YELLOW, "its top point");
    ExpectNear(at(320 + 27, 190 + 27), PANEL, "outside it, in its upright box");

    ExpectNear(at(-320, 190), SHOWROOM, "the render texture's picture");

    // Text: bright pixels where the English title is, yellow ones where the Chinese one is.
    const int white = CountIn(img, {-260, 160, 520, 50}, [](Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    const int gold = CountIn(img, {-260, 160, 520, 50}, [](Rgba8 p) { return p.r > 200 && p.g > 160 && p.b < 60; });
    const int yellow = CountIn(img, {-200, 80, 400, 45}, [](Rgba8 p) { return p.r > 200 && p.g > 180 && p.b < 120; });
    EXPECT_GT(white, 300) << "the English title";
    EXPECT_GT(gold, 100) << "its marked-up part";
    EXPECT_GT(yellow, 600) << "the Chinese title";
    EXPECT_EQ(CountIn(img, {-390, -240, 100, 30}, [](Rgba8 p) { return p.r > 150; }), 0) << "no stray text";
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, GuiRendered, ::testing::Values(1920, 2340, 1440),
                         [](const auto& info) { return std::to_string(info.param) + "x1080"; });

}  // namespace
