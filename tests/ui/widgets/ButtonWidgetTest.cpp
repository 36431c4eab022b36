/*
 * Checks the button widgets: disabling and enabling, a background colour held through a press,
 * price layout, the corner counter and the one-time fit to the screen ratio. MakeButton builds a
 * button, connects a widget of the wanted type to its child objects and binds a delegate that
 * counts in clicks. Click then calls the bound listener directly, while the press test sends
 * touches through a root and a panel so that the real input path is covered.
 */
#include <gtest/gtest.h>

#include "assets/GameFont.h"
#include "catalogue/BuyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "tests/ui/UiFixture.h"
#include "ui/UiBuild.h"
#include "ui/widgets/IconButtonWidget.h"
#include "ui/widgets/ItemMarkCornerWidget.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {

using engine::Color;

class Buttons : public UiFixture {
protected:
    // The base fixture is set up first and torn down last, so the font provider is set and removed
    // while the base environment stands.
    void SetUp() override {
        UiFixture::SetUp();
        engine::UILabel::SetFontProvider([](int px) { return assets::GameFont(px); });
    }
    void TearDown() override {
        // The provider is static and would otherwise stay in force for tests that run after this
        // one.
        engine::UILabel::SetFontProvider(nullptr);
        UiFixture::TearDown();
    }
    // Finds the children by the names "Background" and "Label", so it depends on ui::build::Button
    // using them. The label is assigned at compile time for types derived from LabelButtonWidget
    // alone; for other types that line is dropped, and the test connects a label itself if it
    // needs one.
    template <class W>
    W* MakeButton(const char* sprite = "ui_btn_primary") {
        auto* o = ui::build::Button(nullptr, "Button", sprite, "Go", {}, 0, {200, 80});
        auto* w = o->AddComponent<W>();
        w->imgBG = o->transform().Find("Background")->gameObject()->template GetComponent<engine::UISprite>();
        if constexpr (std::is_base_of_v<LabelButtonWidget, W>)
            w->label = o->transform().Find("Label")->gameObject()->template GetComponent<engine::UILabel>();
        w->SetDelegate([this](engine::GameObject*) { ++clicks; });
        return w;
    }
    // A listener without a handler is skipped, so a click on a disabled button does nothing and
    // the count stays as it was.
    static void Click(engine::GameObject* o) {
        auto* l = engine::UIEventListener::Get(o);
        if (l->onClick) l->onClick(o);
    }
    int clicks = 0;
};

// The colours expected while the button is disabled; what is printed when a case fails.
struct DisableCase {
    const char* what;
    bool changeColor;
    Color background, label;
};

TEST_F(Buttons, DisablingUnbindsTheClickAndSwitchesOffTintAndPressScale) {
    const DisableCase cases[] = {
        {"with colour: grey background, greyed label", true, ImageButtonWidget::DISABLED_GREY,
         LabelButtonWidget::LABEL_GREY},
        {"without colour: white background, label as it was", false, Color::white(), Color(0.2f, 0.4f, 0.9f, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        auto* b = MakeButton<LabelButtonWidget>();
        // A colour unlike the grey and the white of the table, so that the label's own colour can
        // be told from one set by disabling.
        b->SetLabelColor({0.2f, 0.4f, 0.9f, 1});
        b->Disabled(c.changeColor);
        Click(b->gameObject());
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(b->IsEnable());
        EXPECT_EQ(b->imgBG->color, c.background);
        EXPECT_EQ(b->label->color, c.label);
        EXPECT_FALSE(b->GetComponent<engine::UIButtonColor>()->enabled());
        EXPECT_FALSE(b->GetComponent<engine::UIButtonScale>()->enabled());
        // Enabling binds the click again with no new SetDelegate, so the widget has to keep the
        // delegate while it is disabled.
        b->Enabled(c.changeColor);
        Click(b->gameObject());
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(b->GetComponent<engine::UIButtonColor>()->enabled());
        EXPECT_TRUE(b->GetComponent<engine::UIButtonScale>()->enabled());
        EXPECT_EQ(b->label->color, Color(0.2f, 0.4f, 0.9f, 1));  // the remembered colour came back
    }
}

TEST_F(Buttons, ABackgroundColourSurvivesAPress) {
    // A touch has to find the button through the UI tree, so this test needs a root and a panel,
    // which the direct Click does without.
    auto* root = engine::GameObject::Create("UI Root");
    root->AddComponent<engine::UIRoot>();
    ui::build::Panel(root, 0);
    auto* b = MakeButton<ImageButtonWidget>();
    b->transform().SetParent(&root->transform(), false);
    const Color red(1, 0, 0, 1);
    b->SetBGColor(red);
    Step();
    // The middle of a 1920 by 1080 screen, where a button at the origin stands.
    TouchDown(0, {960, 540});
    Step();
    // Read while the finger is still down, when a press tint would show, and again after the
    // release.
    EXPECT_EQ(b->imgBG->color, red);
    TouchUp(0, {960, 540});
    Step();
    EXPECT_EQ(b->imgBG->color, red);
    // Also proves that the touch landed on the button; without this the colour checks could pass
    // on a missed press.
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, APriceMovesIconAndLabelOnlyOnTheSecondSmallBackground) {
    const struct {
        const char* background;
        // On the first background both stay where they are built below, at 60 and 10. On the
        // second they move to -35 and -23, and y stays 4 in both cases.
        float iconX, labelX;
    } cases[] = {{IconButtonWidget::IMG_BG_0, 60, 10}, {IconButtonWidget::IMG_BG_1, -35, -23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        auto* b = MakeButton<IconButtonWidget>(c.background);
        b->icon = ui::build::Sprite(b->gameObject(), "Icon", "ui_icon_coin", {40, 40}, {60, 4, 0}, 2);
        b->label = ui::build::Label(b->gameObject(), "Price", "", 30, {10, 4, 0}, 2);
        const BuyInfo price(0, 0, "Car", 1, 2500, 0);
        b->ShowCurrencyContent(&price);
        EXPECT_EQ(b->label->text, "2500");
        EXPECT_EQ(b->icon->spriteName, IconButtonWidget::IMG_COIN);
        EXPECT_FLOAT_EQ(b->icon->transform().localPosition().x, c.iconX);
        EXPECT_FLOAT_EQ(b->label->transform().localPosition().x, c.labelX);
        EXPECT_FLOAT_EQ(b->label->transform().localPosition().y, 4);
        const BuyInfo n2oPriced(0, 0, "N2O", 2, 9, 0);
        // Set beforehand so that a write would show: a BuyInfo with 2 as its fourth argument,
        // unlike the 1 above, leaves the label text alone.
        b->SetLabel("kept");
        b->ShowCurrencyContent(&n2oPriced);
        EXPECT_EQ(b->label->text, "kept");
    }
}

TEST_F(Buttons, TheCornerCounterIsMadeHiddenThenShowsAndGrowsWithItsDigits) {
    auto* b = MakeButton<IconButtonWidget>();
    // Zero still creates the counter, which is why MarkLabel returns an object here, but it starts
    // out inactive.
    b->SetMarkValue(0);
    ItemMarkCornerWidget* mark = b->MarkLabel();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    EXPECT_EQ(mark->transform().localPosition(), (engine::Vector3{-100, 35, 0}));
    b->SetMarkValue(3);
    EXPECT_TRUE(mark->gameObject()->activeSelf());
    EXPECT_EQ(mark->label->text, "3");
    EXPECT_EQ(mark->background->spriteName, ItemMarkCornerWidget::IMG_BG);

    // Widths can't be measured without a font. Skipping ends the test, so the removal checks
    // further down don't run then either.
    if (assets::GameFont(24) == nullptr) GTEST_SKIP() << "no game font for label widths";
    mark->SetValue(9);
    const float width9 = mark->background->width;
    const float label9 = mark->label->printedWidth();
    mark->SetValue(10);
    // The background grows by exactly the extra printed width from "9" to "10", so the margin
    // around the digits stays constant.
    EXPECT_NEAR(mark->background->width - width9, mark->label->printedWidth() - label9, 1e-3f);
    EXPECT_GT(mark->background->width, width9);
    mark->SetValue(0);
    EXPECT_EQ(mark->background->spriteName, ItemMarkCornerWidget::IMG_BG_GRAY);
    EXPECT_EQ(mark->label->text, "0");

    b->RemoveMark();
    EXPECT_EQ(b->MarkLabel(), nullptr);
    b->SetMarkValue(2);
    // Compares addresses, which tells the two apart as long as the removed counter's memory has
    // not been freed and used again; no frame passes in between.
    EXPECT_NE(b->MarkLabel(), mark);
}

TEST_F(Buttons, AdaptOnceAtCreationAndNotAgainAtStart) {
    // 1440 by 1080 is 4:3, three quarters of 16:9, so x goes from 100 to 75 while y stays. A
    // second adaption at start would give 56.25.
    Constant::SetScreenRatios(1440, 1080);
    auto* o = ui::build::Button(nullptr, "Button", "ui_btn_primary", "", {100, 100, 0}, 0);
    o->AddComponent<ImageButtonWidget>();
    EXPECT_EQ(o->transform().localPosition(), (engine::Vector3{75, 100, 0}));
    Step(3);
    EXPECT_EQ(o->transform().localPosition(), (engine::Vector3{75, 100, 0}));
}

}  // namespace
