// What widgets draw (sprites, textures, panels' order, alpha and clipping) and the layout helpers: anchors,
// grids, tables, sliders, sprite animations and the text input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UIGrid.h"
#include "engine/gui/UIInput.h"
#include "engine/gui/UIParticles.h"
#include "engine/gui/UISlider.h"
#include "engine/gui/UISpriteAnimation.h"
#include "engine/gui/UIStretch.h"
#include "engine/gui/UITextFeed.h"
#include "engine/gui/UITexture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "tests/engine/gui/GuiFixture.h"
#include "tests/engine/render/DisplayGate.h"

using namespace engine;

namespace {

// Expected positions below are in pixels from the bottom-left of a 1920x1080 screen, while widgets
// are placed in units from its centre. A widget at {0, 0} is therefore drawn around (960, 540).
class WidgetTest : public GuiTest {
protected:
    // Joins the batches' quads in drawing order, so a lower index is drawn earlier and lies
    // further back. Each call builds the batches again, which lets a test change a widget and read
    // the result without stepping a frame.
    std::vector<UIQuad> AllQuads() {
        std::vector<UIQuad> out;
        for (const UIBatch& b : root->BuildBatches()) out.insert(out.end(), b.quads.begin(), b.quads.end());
        return out;
    }
    const Texture* atlasTexture() const { return UISprite::defaultAtlas()->texture().get(); }
};

// Both orders are set against creation order: Top is made before Bottom, and B5 before B1. Drawing
// in creation order would fail here.
TEST_F(WidgetTest, PanelsDrawInDepthOrderThenWidgetsByDepthAndClippedPanelsCarryTheirWindow) {
    UIPanel* top = Panel(rootObject, "Top", 2);
    UIPanel* bottom = Panel(rootObject, "Bottom", 1);
    Box(top->gameObject(), "T0", {0, 0}, {10, 10}, 0)->color = Color(1, 0, 0, 1);
    Box(bottom->gameObject(), "B5", {0, 0}, {10, 10}, 5)->color = Color(0, 1, 0, 1);
    Box(bottom->gameObject(), "B1", {0, 0}, {10, 10}, 1)->color = Color(0, 0, 1, 1);
    bottom->clipping = true;
    // The region is a lower-left corner and a size, in units from the screen centre. Its corner
    // lands at 960 - 50 = 910 and 540 - 50 = 490.
    bottom->baseClipRegion = {-50, -50, 100, 100};
    const auto batches = root->BuildBatches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].quads.at(0).color, Color(0, 0, 1, 1));
    EXPECT_EQ(batches[0].quads.at(1).color, Color(0, 1, 0, 1));
    EXPECT_EQ(batches[1].quads.at(0).color, Color(1, 0, 0, 1));
    EXPECT_TRUE(batches[0].clipped);
    EXPECT_EQ(batches[0].clip, Rect(910, 490, 100, 100));
    EXPECT_FALSE(batches[1].clipped);
    EXPECT_LT(bottom->renderQueue(), top->renderQueue());
}

TEST_F(WidgetTest, AlphaMultipliesDownThroughPanelsAndWidgets) {
    UIPanel* p = Panel(rootObject, "Dialog", 0);
    p->alpha = 0.5f;
    UISprite* back = Box(p->gameObject(), "Back", {}, {10, 10});
    back->color.a = 0.5f;
    UISprite* icon = Box(back->gameObject(), "Icon", {}, {10, 10}, 1);
    // The panel's 0.5 times Back's 0.5 gives 0.25. Icon is a child of Back, so a parent widget's
    // colour alpha counts as well as the panel's.
    EXPECT_FLOAT_EQ(icon->finalAlpha(), 0.25f);
    p->alpha = 0.f;
    // At zero alpha the widgets are left out of the batches altogether, not submitted as invisible
    // quads.
    EXPECT_TRUE(root->BuildBatches().empty());
    (void)icon;
}

TEST_F(WidgetTest, SpritesDrawSimpleSlicedAndFilledAndNothingWithoutASprite) {
    UISprite* s = Box(rootObject, "S", {0, 0}, {200, 100}, 0, false);
    s->spriteName = "panel";
    // With the pivot at its bottom-left corner the sprite grows right and up from the screen
    // centre, so each rectangle below starts at (960, 540) unless the fill moves it.
    s->pivot = {0, 0};
    const SpriteFrame* f = UISprite::defaultAtlas()->Find("panel");
    ASSERT_NE(f, nullptr);
    auto quads = AllQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].screen, Rect(960, 540, 200, 100));
    EXPECT_EQ(quads[0].texture, atlasTexture());
    EXPECT_NEAR(quads[0].uv.x, f->u0, 1.f / atlasTexture()->width()) << "the sprite's own part of the atlas";
    EXPECT_GT(quads[0].uv.x, f->u0) << "kept half a texel inside, away from the neighbours";

    s->type = UISprite::Type::Sliced;
    s->border = 12;
    quads = AllQuads();
    // The nine quads run row by row from the bottom left: 0 is the bottom-left corner, 4 the
    // middle and 8 the top-right corner. The middle is 200 - 2 * 12 = 176 by 100 - 2 * 12 = 76,
    // and the last corner starts at 960 + 200 - 12 = 1148, 540 + 100 - 12 = 628.
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].screen, Rect(960, 540, 12, 12)) << "corners keep their size";
    EXPECT_EQ(quads[4].screen, Rect(972, 552, 176, 76)) << "the middle stretches";
    EXPECT_EQ(quads[8].screen, Rect(1148, 628, 12, 12));

    s->type = UISprite::Type::Filled;
    // A quarter of the 200 width is 50. The texture range shrinks by the same share, so the
    // picture is cut off and not squeezed into the smaller quad.
    s->fillAmount = 0.25f;
    quads = AllQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].screen, Rect(960, 540, 50, 100));
    EXPECT_NEAR(quads[0].uv.width, (f->u1 - f->u0) * 0.25f, 1.f / atlasTexture()->width());
    s->invertFill = true;
    // Inverted, the visible quarter sits against the right edge: 960 + 200 - 50 = 1110.
    EXPECT_EQ(AllQuads().at(0).screen, Rect(1110, 540, 50, 100));
    s->fillDirection = UISprite::FillDirection::Vertical;
    s->invertFill = false;
    // A vertical fill keeps the full width and takes a quarter of the height, 25, measured from
    // the bottom edge.
    EXPECT_EQ(AllQuads().at(0).screen, Rect(960, 540, 200, 25));

    // A name the atlas cannot find must give no quad at all, neither a plain block nor the picture
    // of the name set before it.
    for (const char* blank : {"", " ", "no_such_sprite"}) {
        s->spriteName = blank;
        EXPECT_TRUE(AllQuads().empty()) << "'" << blank << "'";
    }
    s->spriteName = "IconCoin";
    // Takes the size from the sprite's own picture, replacing the 200 set at the start.
    s->MakePixelPerfect();
    EXPECT_EQ(s->width, 40.f);
}

TEST_F(WidgetTest, AHalfTurnedOrMirroredSpriteSamplesItsPictureTheOtherWay) {
    UISprite* s = Box(rootObject, "S", {0, 0}, {100, 50}, 0, false);
    const Rect upright = AllQuads().at(0).uv;
    s->transform().SetLocalEulerAngles({0, 0, 180});
    const UIQuad turned = AllQuads().at(0);
    // The sprite is centred, so its left edge stays at 960 - 50 = 910 after a half turn. The
    // tolerance allows for rounding in the rotation.
    EXPECT_NEAR(turned.screen.x, 910, 1e-3);
    EXPECT_NEAR(turned.screen.width, 100, 1e-3);
    // The quad keeps an upright rectangle and starts reading the picture at its far corner
    // instead, which shows it upside down and mirrored.
    EXPECT_FLOAT_EQ(turned.uv.x, upright.xMax());
    EXPECT_FLOAT_EQ(turned.uv.y, upright.yMax());
    EXPECT_FALSE(turned.turned) << "a half turn is still an upright rectangle";

    // Any other angle keeps the picture's corners where the turn puts them (a loading spinner).
    s->transform().SetLocalEulerAngles({0, 0, 90});
    const UIQuad quarter = AllQuads().at(0);
    ASSERT_TRUE(quarter.turned);
    // The texture range stays as it was because the corners now carry the turn. Swapping it as for
    // a half turn would rotate the picture twice.
    EXPECT_EQ(quarter.uv, upright);
    // A quarter turn takes (x, y) to (-y, x), so the picture's bottom-left corner (-50, -25) moves
    // to (25, -50), which is (985, 490) on the screen.
    EXPECT_NEAR(quarter.corners[0].x, 960 + 25, 1e-3) << "bottom-left of the picture went to the right";
    EXPECT_NEAR(quarter.corners[0].y, 540 - 50, 1e-3);
    // For a turned quad the screen rectangle is the box around its corners, so the 100 by 50
    // sprite now measures 50 by 100.
    EXPECT_NEAR(quarter.screen.width, 50, 1e-3);
    EXPECT_NEAR(quarter.screen.height, 100, 1e-3);
}

TEST_F(WidgetTest, TexturesDrawWholeIncludingRenderTextures) {
    auto* t = Child(rootObject, "Showroom")->AddComponent<UITexture>();
    EXPECT_TRUE(AllQuads().empty()) << "no texture, no plain block unless asked";
    t->mainTexture = RenderTexture::Create(256, 128);
    // The size is read from the texture, so the texture has to be assigned first. The 256 by 128
    // picture is centred: 960 - 128 = 832 and 540 - 64 = 476.
    t->MakePixelPerfect();
    EXPECT_EQ(t->width, 256.f);
    const auto quads = AllQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, t->mainTexture.get());
    EXPECT_EQ(quads[0].screen, Rect(832, 476, 256, 128));
}

TEST_F(WidgetTest, ParticlesDrawAmongTheWidgetsOfTheirPanelByDepth) {
    UISprite* back = Box(rootObject, "Back", {}, {400, 400}, 0, false);
    UISprite* front = Box(rootObject, "Front", {}, {10, 10}, 10, false);
    auto* fx = Child(rootObject, "Sparkle", {100, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With emission off, the one particle emitted by hand is the only one, which makes the count
    // of three quads exact.
    ps->emissionEnabled = false;
    // In local space the particle's (0, 50) is added to the object's (100, 0). Its centre is then
    // (1060, 590) on the screen, and half its size of 20 comes off each way for the corner.
    ps->worldSpace = false;
    auto* widget = fx->AddComponent<UIParticles>();
    widget->depth = 5;
    ps->Emit({0, 50, 0}, {}, 20, 1.f, Color(1, 0, 0, 1));
    const auto quads = AllQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, back->color);
    EXPECT_EQ(quads[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(quads[1].screen, Rect(960 + 100 - 10, 540 + 50 - 10, 20, 20));
    EXPECT_EQ(quads[2].color, front->color);
    // Half-way through its life the particle has faded towards the system's end colour.
    ps->Simulate(0.5f);
    // The particle lives for one second, so after 0.5 s its alpha has gone half of the way from 1
    // to 0.
    EXPECT_NEAR(AllQuads().at(1).color.a, 0.5f, 1e-4);
}

TEST_F(WidgetTest, AnchorsHoldTheirSideOfTheScreenAtEveryAspectRatio) {
    auto* o = Child(rootObject, "Drawer");
    auto* a = o->AddComponent<UIAnchor>();
    a->side = UIAnchor::Side::TopLeft;
    a->pixelOffset = {100, -50};
    struct Case {
        int w, h;
    } cases[] = {{1920, 1080}, {2340, 1080}, {1440, 1080}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        // The anchor works out its place again on each layout, from the screen size at that
        // moment. At 2340 wide the local x is -1170 + 100 = -1070, while the distance from the
        // left edge stays 100.
        root->ApplyLayout();
        SCOPED_TRACE(c.w);
        EXPECT_NEAR(o->transform().position().x, 100.f, 1e-3) << "100 units from the left edge";
        EXPECT_NEAR(o->transform().position().y, 1080.f - 50.f, 1e-3);
        EXPECT_NEAR(o->transform().localPosition().x, -c.w / 2.f + 100.f, 1e-3);
    }
    // An offset written in a fixed step shows in the same frame's drawing and hit testing.
    Screen::SetSize(1920, 1080);
    a->side = UIAnchor::Side::Right;
    a->pixelOffset = {-20, 0};
    root->ApplyLayout();
    // Half of 1920 less 20 gives 940, and a side anchor is centred vertically. The changed side
    // and offset take effect through the layout alone, with no frame stepped.
    EXPECT_EQ(o->transform().localPosition(), Vector3(940, 0, 0));
}

TEST_F(WidgetTest, AStretchedMaskCoversTheScreenAtEveryAspectRatioAndTakesItsTaps) {
    UIPanel* dialog = Panel(rootObject, "Dialog", 3);
    auto* mask = Child(dialog->gameObject(), "mask")->AddComponent<UITexture>();
    mask->drawPlainColor = true;
    mask->color = Color(0, 0, 0, 0.5f);
    mask->gameObject()->AddComponent<UIStretch>();
    mask->gameObject()->AddComponent<UICollider>();
    int taps = 0;
    UIEventListener::Get(mask->gameObject())->onClick = [&](GameObject*) { ++taps; };
    for (int w : {1920, 2340, 1440}) {
        Screen::SetSize(w, 1080);
        SCOPED_TRACE(w);
        // There is no layout call or step after the size change, so building the batches has to
        // pick up the new width by itself.
        EXPECT_EQ(AllQuads().at(0).screen, Rect(0, 0, static_cast<float>(w), 1080));
        // Taps 5 units inside the left and top edges. At 2340 wide that is x = -1165, which a mask
        // still 1920 wide would miss because it ends at -960.
        Tap({-w / 2.f + 5, 535});
    }
    EXPECT_EQ(taps, 3);
}

TEST_F(WidgetTest, GridsFillRowsAndTablesSizeCellsToTheirChildren) {
    auto* grid = Child(rootObject, "Grid")->AddComponent<UIGrid>();
    grid->cellWidth = 160;
    grid->cellHeight = 150;
    grid->maxPerLine = 5;
    for (int i = 0; i < 7; ++i) Child(grid->gameObject(), "Avatar" + std::to_string(i));
    // The third child drops out of the count, so the fourth takes slot 2 at 2 * 160 = 320. The
    // seventh takes slot 5, the first of the second row, since a line holds five.
    grid->transform().GetChild(2)->gameObject()->SetActive(false);
    grid->Reposition();
    EXPECT_EQ(grid->transform().GetChild(1)->localPosition(), Vector3(160, 0, 0));
    EXPECT_EQ(grid->transform().GetChild(3)->localPosition(), Vector3(320, 0, 0)) << "inactive children are skipped";
    EXPECT_EQ(grid->transform().GetChild(6)->localPosition(), Vector3(0, -150, 0));

    auto* table = Child(rootObject, "Table")->AddComponent<UITable>();
    table->columns = 2;
    const Vector2 sizes[] = {{100, 40}, {50, 60}, {80, 20}};
    // Each row is an empty object with the sized box under it, so the table has to measure what
    // lies below its children, not the children themselves.
    for (int i = 0; i < 3; ++i) Box(Child(table->gameObject(), "Row" + std::to_string(i)), "W", {}, sizes[i], 0, false);
    table->Reposition();
    // Columns 100 and 50 wide, rows 60 and 20 high; each child's top-left in its cell's top-left.
    EXPECT_EQ(table->transform().GetChild(0)->localPosition(), Vector3(50, -20, 0));
    // The second column starts after the first one's 100, and the box is centred on its row
    // object: 100 + 50 / 2 = 125 across and 60 / 2 = 30 down. The third child is 60 + 20 / 2 = 70
    // down.
    EXPECT_EQ(table->transform().GetChild(1)->localPosition(), Vector3(125, -30, 0));
    EXPECT_EQ(table->transform().GetChild(2)->localPosition(), Vector3(40, -70, 0));
}

TEST_F(WidgetTest, SlidersSizeTheirForegroundAndFollowTheFinger) {
    auto* o = Child(rootObject, "Slider");
    o->AddComponent<UISprite>()->spriteName = "white";
    o->GetComponent<UISprite>()->width = 400;
    o->GetComponent<UISprite>()->height = 40;
    o->AddComponent<UICollider>();
    auto* slider = o->AddComponent<UISlider>();
    UISprite* fg = Box(o, "Fg", {-200, 0}, {400, 40}, 1, false);
    // The pivot on the left edge keeps the bar's start in place while its width changes.
    fg->pivot = {0, 0.5f};
    auto* light = Child(fg->gameObject(), "Light");
    slider->foreground = fg;
    slider->thumb = &light->transform();
    std::vector<float> seen;
    slider->onChange = [&](float v) { seen.push_back(v); };
    Step();
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fg->width, 100.f);
    EXPECT_FLOAT_EQ(light->transform().localPosition().x, 100.f) << "the light rides at value x full width";
    // The full width is remembered apart from the current one, now 100. Measuring the shrunken bar
    // again would make each new value a share of the last.
    EXPECT_FLOAT_EQ(slider->foregroundFullWidth(), 400.f);
    // The slider spans -200 to 200, so x = 100 is (100 + 200) / 400 = 0.75 of the way.
    Tap({100, 0});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    slider->SetEnabled(false);
    Tap({-100, 0});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f) << "switched off, touches do nothing";
    // Setting the value from code reports it just as a touch does, and a whole tap, press and
    // release, reports once.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f}));
    fg->type = UISprite::Type::Filled;
    // A filled foreground is driven through its fill amount instead of its width. The slider is
    // still disabled here, which stops touches but not values set from code.
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(fg->fillAmount, 0.5f);
}

TEST_F(WidgetTest, SpriteAnimationsStepThroughFramesOnTheirClock) {
    auto* s = Child(rootObject, "Digits")->AddComponent<UISprite>();
    auto* anim = s->gameObject()->AddComponent<UISpriteAnimation>();
    anim->namePrefix = "efx_";
    anim->framesPerSecond = 10;
    anim->loop = false;
    Step();
    EXPECT_EQ(anim->frameCount(), 10);
    EXPECT_EQ(s->spriteName, "efx_0");
    // At 10 frames a second each frame lasts 0.1 s, so 0.35 s has passed three whole frames.
    StepSeconds(0.35f);
    EXPECT_EQ(s->spriteName, "efx_3");
    StepSeconds(2.f);
    EXPECT_EQ(s->spriteName, "efx_9") << "a one-shot stops on its last frame";
    EXPECT_FALSE(anim->isPlaying());
    // An explicit list takes the place of the frames found by prefix. The space between the two
    // names is a frame of its own and takes its 0.1 s like the others.
    anim->frames = {"light_1", " ", "light_2"};
    anim->loop = true;
    // The one-shot has finished, so the clock must be put back for the new list to start at its
    // first frame. After 0.15 s it is on the second.
    anim->ResetToBeginning();
    StepSeconds(0.15f);
    EXPECT_EQ(s->spriteName, " ");
    EXPECT_TRUE(root->BuildBatches().empty()) << "the blank frame draws nothing";
}

// Selects its field after the field's own Update in the frame, as a click handled then would.
class SelectLate : public Component {
public:
    Ref<UIInput> field;
    void Update() override {
        if (auto* f = field.Get()) f->Select();
        // Switches itself off after one selection, otherwise it would select the field again in
        // each later frame.
        SetEnabled(false);
    }
};

TEST_F(WidgetTest, TextTypedInTheFrameOfTheClickThatSelectsAFieldIsKept) {
    UISprite* field = Box(rootObject, "Input", {}, {300, 60});
    auto* label = Child(field->gameObject(), "Label")->AddComponent<UILabel>();
    auto* input = field->gameObject()->AddComponent<UIInput>();
    input->label = label;
    Step();
    // Selected by a click whose release comes with the first keys, then by a selection after its Update.
    TouchDown(0, Px({0, 0}));
    Step();
    TouchUp(0, Px({0, 0}));
    // The release and the text reach the same frame, so the field is not yet selected when the
    // text is fed.
    UITextFeed::Feed("ab");
    Step();
    EXPECT_EQ(input->value(), "ab");
    // Starts the second half with an unselected, cleared field, so that "cd" can only come from
    // the late selection.
    input->Deselect();
    input->SetValue("");
    Child(rootObject, "Late")->AddComponent<SelectLate>()->field = input;
    UITextFeed::Feed("cd");
    Step();
    EXPECT_TRUE(input->isSelected());
    // The field was not selected during its own Update, yet the text survives to be taken once the
    // selection comes. In the next test nothing selects the field in that frame, and the text is
    // lost.
    EXPECT_EQ(input->value(), "cd");
}

TEST_F(WidgetTest, TextInputTakesTypedTextUpToItsLimitAndSubmits) {
    RINGROAD_NEED(HaveFont(), "the game font");
    UISprite* field = Box(rootObject, "Input", {}, {300, 60});
    auto* label = Child(field->gameObject(), "Label")->AddComponent<UILabel>();
    auto* input = field->gameObject()->AddComponent<UIInput>();
    input->label = label;
    input->characterLimit = 6;
    input->defaultText = "name";
    std::vector<std::string> submitted;
    input->onSubmit = [&](const std::string& v) { submitted.push_back(v); };
    Step();
    // The default text is shown on the label only. The value stays empty, as checked below.
    EXPECT_EQ(label->text, "name");
    UITextFeed::Feed("ignored");
    Step();
    EXPECT_EQ(input->value(), "") << "nothing is typed into a field that is not selected";
    Tap({0, 0});
    EXPECT_TRUE(input->isSelected());
    UITextFeed::Feed("赛车[ff");
    Step();
    // The field already holds five characters, nine bytes in UTF-8, so one of the five fed now
    // fits. Counting bytes would have cut the text short much earlier.
    UITextFeed::Feed("0000]");
    Step();
    EXPECT_EQ(input->value(), "赛车[ff0") << "six characters, counted as characters";
    EXPECT_EQ(label->text, "赛车[ff0");
    EXPECT_FALSE(label->supportEncoding);
    PressKey(KeyCode::Backspace);
    Step(2);
    EXPECT_EQ(input->value(), "赛车[ff");
    // A newline arriving as text does not submit either: the list checked at the end holds one
    // entry, from the Return key.
    UITextFeed::Feed("\t\n");
    Step();
    EXPECT_EQ(input->value(), "赛车[ff") << "control characters are dropped";
    PressKey(KeyCode::Return);
    Step(2);
    EXPECT_EQ(submitted, std::vector<std::string>{"赛车[ff"});
    EXPECT_FALSE(input->isSelected());
}

}  // namespace
