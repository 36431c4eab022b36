/*
 * Checks three kinds of progress display: a continuous bar, a bar made of segments and a row of
 * page dots. The continuous bar works in two ways, setting the width of its foreground once
 * ResetLength has been called and moving a slider otherwise. The other two build their sprites
 * from a count and then swap sprite names to show a value. Much of the testing is at the edges,
 * with empty rows, values out of range and a full value of zero.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISlider.h"
#include "engine/gui/UISprite.h"
#include "profile/text/i18n.h"
#include "tests/ui/UiFixture.h"
#include "ui/UiBuild.h"
#include "ui/widgets/ItemIndexWidget.h"
#include "ui/widgets/ProgressContinuousWidget.h"
#include "ui/widgets/ProgressDisperseWidget.h"

namespace {

class Progress : public UiFixture {
protected:
    // Connects all parts of a bar but sets no full value, so a test first has to call ResetLength
    // or set fullVal, and by that chooses how the bar is drawn.
    ProgressContinuousWidget* Bar() {
        auto* o = engine::GameObject::Create("Bar");
        auto* back = ui::build::Sprite(o, "Back", "ui_progress_bg", {300, 28}, {}, 0, 13);
        auto* fore = ui::build::Sprite(o, "Fore", "ui_progress_fg", {300, 28}, {}, 1, 13);
        auto* slider = o->AddComponent<engine::UISlider>();
        slider->foreground = fore;
        auto* w = o->AddComponent<ProgressContinuousWidget>();
        w->silderBack = back;
        w->sliderFore = fore;
        w->slider = slider;
        w->labelValue = ui::build::Label(o, "Value", "", 28, {}, 2);
        return w;
    }
};

TEST_F(Progress, AContinuousBarSizesItsForegroundAndLabelsTheValue) {
    auto* bar = Bar();
    // 200 is the full value and 300 the full width, so a unit is 1.5 wide. The slider is switched
    // off because the width is now set directly.
    bar->ResetLength(200, 300);
    EXPECT_FALSE(bar->slider->enabled());
    EXPECT_FLOAT_EQ(bar->silderBack->width, 300);
    const struct {
        // The base is added to the label and not to the width: 50 with base 10 reads "60" but is
        // still 75 wide. Without a format the number is printed plainly, as in "150.5".
        float val, base;
        std::optional<std::string> format;
        float width;
        const char* label;
    } cases[] = {
        {50, 0, std::nullopt, 75, "50"},
        {50, 10, std::string("{0}"), 75, "60"},
        {1, 0, std::string("{0:F1}"), 1, "1.0"},  // 1.5 truncates to 1
        {150, 0.5f, std::nullopt, 225, "150.5"},
    };
    for (const auto& c : cases) {
        bar->SetValue(c.val, c.base, c.format);
        EXPECT_FLOAT_EQ(bar->sliderFore->width, c.width) << c.label;
        EXPECT_EQ(bar->labelValue->text, c.label);
    }
}

TEST_F(Progress, AReverseBarFillsAsTheValueFalls) {
    auto* bar = Bar();
    // The width is (100 - value) / 50 * 200, so 75 gives 100 and 50 fills the bar. The label keeps
    // showing the value itself.
    bar->ResetLength(50, 200);
    bar->SetValueReverse(75, 100);
    EXPECT_FLOAT_EQ(bar->sliderFore->width, 100);
    EXPECT_EQ(bar->labelValue->text, "75");
    bar->SetValueReverse(50, 100);
    EXPECT_FLOAT_EQ(bar->sliderFore->width, 200);
}

TEST_F(Progress, ABarOnTheSliderMovesTheSlider) {
    auto* bar = Bar();
    // Without ResetLength the slider stays in charge and gets value / fullVal, here 500 / 1000.
    bar->fullVal = 1000;
    bar->SetValue(500);
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.5f);
    bar->fullVal = 0;  // nothing to divide by: an empty bar
    bar->SetValue(5);
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.f);
}

TEST_F(Progress, SegmentLayoutsSplitTheWidthAndIgnoreEmptyBars) {
    const struct {
        // The gaps are taken off first and the rest is divided and truncated: (104 - 2 * 4) / 3 is
        // 32. With fix the width is worked out for that many segments, (104 - 4 * 4) / 5 = 17,
        // while levels still decides how many are made. Zero or negative counts give no segments.
        int levels, space, total;
        std::optional<int> fix;
        int width;
        std::vector<float> xs;
    } cases[] = {
        {3, 4, 104, std::nullopt, 32, {0, 36, 72}}, {3, 4, 104, 5, 17, {0, 21, 42}},
        {0, 4, 104, std::nullopt, 0, {}},           {3, 4, 104, 0, 0, {}},
        {-2, 4, 104, std::nullopt, 0, {}},
    };
    auto* bar = engine::GameObject::Create("Segments")->AddComponent<ProgressDisperseWidget>();
    for (const auto& c : cases) {
        bar->ResetLayout(c.levels, c.space, c.total, {0, 1, 2}, c.fix);
        Step();  // the old segments go at the end of the frame
        ASSERT_EQ(bar->itemList.size(), c.xs.size());
        EXPECT_EQ(bar->widthItem, c.width);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(bar->itemList[i]->transform().localPosition().x, c.xs[i]);
            EXPECT_FLOAT_EQ(bar->itemList[i]->width, static_cast<float>(c.width));
        }
        // Counts the children as well as the list, so segments left over from the previous layout
        // would be noticed.
        EXPECT_EQ(bar->transform().childCount(), static_cast<int>(c.xs.size()));
    }
}

TEST_F(Progress, SegmentValuesFillUpToTheValueAndLeaveHigherOnesAlone) {
    auto* bar = engine::GameObject::Create("Segments")->AddComponent<ProgressDisperseWidget>();
    bar->labelValue = ui::build::Label(bar->gameObject(), "Value", "", 28, {}, 2);
    bar->ResetLayout(3, 4, 104, {3, 4, 0});
    bar->SetValue(2);
    // Going down from 2 to 1 does not clear the third segment, so all three stay filled; the label
    // does follow, to the second text id, 4.
    bar->SetValue(1);
    for (const auto& s : bar->itemList) EXPECT_EQ(s->spriteName, bar->imgForeground);
    EXPECT_EQ(bar->labelValue->text, i18n::GetString(4));
    for (int outside : {-1, 3, 99}) bar->SetValue(outside);  // ignored, no crash
    EXPECT_EQ(bar->labelValue->text, i18n::GetString(4));

    // A step needs a text as well as a segment, so 1 is out of range here and the first segment
    // keeps its background sprite.
    bar->ResetLayout(3, 4, 104, {3});  // fewer texts than segments: only step 0 has one
    bar->SetValue(1);
    EXPECT_EQ(bar->itemList[0]->spriteName, bar->imgBackground);
}

TEST_F(Progress, PageDotsStandInACentredRowAndTheSelectionIsClamped) {
    auto* dots = engine::GameObject::Create("Dots")->AddComponent<ItemIndexWidget>();
    dots->Init(5, 40, 3);
    ASSERT_EQ(dots->indexList.size(), 5u);
    // Dot i stands at (i - 2) * 40, which puts the middle one at 0.
    const float xs[] = {-80, -40, 0, 40, 80};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(dots->indexList[i]->transform().localPosition().x, xs[i]);
        EXPECT_FLOAT_EQ(dots->indexList[i]->width, 32.f);  // four times the 8-pixel dot
        EXPECT_FLOAT_EQ(dots->indexList[i]->alpha(), 0.3f);
        EXPECT_EQ(dots->indexList[i]->depth, 3);
    }
    // Indexes below or above the row select its first or last dot: -2 gives 0 and 9 gives 4.
    const struct { int index, selected; } cases[] = {{-2, 0}, {9, 4}, {2, 2}};
    for (const auto& c : cases) {
        dots->SetIndex(c.index);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dots->indexList[i]->spriteName, i == c.selected ? dots->imgDotSelected : dots->imgDot)
                << "index " << c.index << " dot " << i;
    }
    // A second Init replaces the row, and with no dots the list is empty at once.
    dots->Init(0, 40, 3);
    EXPECT_TRUE(dots->indexList.empty());
    dots->SetIndex(1);  // an empty row: nothing to mark
}

}  // namespace
