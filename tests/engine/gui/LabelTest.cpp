// Colour mark-up, and how labels measure, wrap and place their text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/UIMarkup.h"
#include "tests/engine/gui/GuiFixture.h"
#include "tests/engine/render/DisplayGate.h"

using namespace engine;

namespace {

// Exercises colour mark-up as plain string functions first, then through a live label. Parse
// splits a string into coloured runs on top of a base colour, and Strip and Escape are checked
// against the same tags. The label tests share one 32-pixel label and build their expected widths
// from glyphs measured in the same font, so no font width is written down as a pixel count. The
// last tests read the quads the root batches for that label, which shows where and in what colour
// the text is drawn.
const Color RED = Color::FromBytes(255, 0, 0);
const Color GREEN = Color::FromBytes(0, 0xAA, 0);
const Color BASE = Color::white();

// Open colours behave as a stack: in the third case [-] after c drops green and returns to red,
// and the next [-] returns to the base. Hex digits match in either case. A tag that is malformed
// or cut off stays as text, a stray [-] vanishes, and a colour with no text after it yields no
// run.
TEST(UIMarkup, ParsesColourTagsAndLeavesOtherBracketsAsText) {
    struct Case {
        const char* text;
        std::vector<UITextRun> runs;
    } cases[] = {
        {"plain", {{"plain", BASE}}},
        {"[ff0000]red[-] back", {{"red", RED}, {" back", BASE}}},
        {"a[FF0000]b[00aa00]c[-]d[-]e", {{"a", BASE}, {"b", RED}, {"c", GREEN}, {"d", RED}, {"e", BASE}}},
        {"[For] the win [12]", {{"[For] the win [12]", BASE}}},
        {"[ff00zz]x[ff0000", {{"[ff00zz]x[ff0000", BASE}}},
        {"[-]stray close", {{"stray close", BASE}}},
        {"[ff0000][00aa00]x", {{"x", GREEN}}},
        {"[ff0000]", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UIMarkup::Parse(c.text, BASE), c.runs);
    }
}

TEST(UIMarkup, StripRemovesTagsOnlyAndEscapedOutsideTextSurvivesIntact) {
    struct Case {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"[ff0000]100[-] coins", "100 coins"},
        {"[For] [b] [-]x", "[For] [b] x"},
        {"  spaced  ", "  spaced  "},
        {"two\nlines", "two\nlines"},
    };
    for (const Case& c : cases) EXPECT_EQ(UIMarkup::Strip(c.text), c.stripped) << c.text;

    // A player's name that happens to look like a tag is shown as typed, inside the game's own colours.
    const std::string name = "[ff0000]Bob[-]";
    // Without Escape the name's own tag would win and Bob would come out red. Escaped, the whole
    // name stays one green run, brackets included, and the outer [-] still closes the green.
    const std::string shown = "[00aa00]" + UIMarkup::Escape(name) + "[-] wins";
    EXPECT_EQ(UIMarkup::Parse(shown, BASE), (std::vector<UITextRun>{{name, GREEN}, {" wins", BASE}}));
    EXPECT_EQ(UIMarkup::Strip(UIMarkup::Escape(name)), name);
}

// Labels under test hang directly below the root object, and each test starts from a fresh label
// with only its font size set.
class UILabelTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        RINGROAD_NEED(HaveFont(), "the game font");
        label = Child(rootObject, "Label")->AddComponent<UILabel>();
        label->fontSize = 32;
        // Measured at the label's own font size. If fontSize changes, both measurements must
        // change with it, or the expected widths no longer match.
        space = Font(32)->MeasureWidth(" ");
        m = Font(32)->MeasureWidth("m");
    }
    static engine::Font* Font(int px) { return assets::GameFont(px); }
    UILabel* label = nullptr;
    float space = 0, m = 0;
};

TEST_F(UILabelTest, MeasuresTheTextWithoutMarkupAndKeepsOuterSpaces) {
    label->text = "mm";
    const float plain = label->printedWidth();
    EXPECT_FLOAT_EQ(plain, 2 * m);
    label->text = "[ff0000]mm[-]";
    EXPECT_FLOAT_EQ(label->printedWidth(), plain);
    label->text = "  mm ";
    // Two leading spaces and one trailing space make the three.
    EXPECT_FLOAT_EQ(label->printedWidth(), plain + 3 * space);
    EXPECT_FLOAT_EQ(label->width, label->printedWidth()) << "a free label is as wide as its text";
    label->spacingX = 4;
    label->text = "mm";
    // Two characters have one gap, so 4 is added once and not after the last character.
    EXPECT_FLOAT_EQ(label->printedWidth(), plain + 4) << "spacing goes between characters";
    label->supportEncoding = false;
    label->text = "[ff0000]";
    EXPECT_GT(label->printedWidth(), 0.f) << "without encoding the tag is text";
}

TEST_F(UILabelTest, NewlinesAndWrappingGiveTheLineCount) {
    label->overflow = UILabel::Overflow::ResizeHeight;
    // Four m's fit and five do not. The 0.6 left over must also hold a space, so that "mm mm"
    // stays on one line.
    label->width = 4.6f * m;
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"mm", {"mm"}},
        {"mm\nmm", {"mm", "mm"}},
        {"mm\n\nmm", {"mm", "", "mm"}},
        {"mm mm mm", {"mm mm", "mm"}},             // the space at the break goes
        {"mmmmmmmm", {"mmmm", "mmmm"}},            // a word longer than the line is cut
        {"[ff0000]mm mm[-] mm", {"mm mm", "mm"}},  // tags take no room
        {"m mmmmmm", {"m", "mmmm", "mm"}},
    };
    // An empty text still counts as one empty line. In the last case the long word first moves to
    // a line of its own and only then is cut, four m's and two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->text = c.text;
        EXPECT_EQ(label->printedLines(), c.lines);
        EXPECT_EQ(label->lineCount(), static_cast<int>(c.lines.size()));
    }
    label->text = "mm mm mm mm mm";
    // Unlimited, this text would need three lines: two pairs, two pairs, one.
    label->maxLineCount = 2;
    EXPECT_EQ(label->lineCount(), 2);
}

TEST_F(UILabelTest, ChineseTextWrapsBetweenAnyTwoCharacters) {
    const float han = Font(32)->MeasureWidth("赛");
    // A glyph without width would make the label zero wide and the wrapping below meaningless, so
    // the test stops here.
    ASSERT_GT(han, 0.f);
    label->overflow = UILabel::Overflow::ResizeHeight;
    // Three characters fit, so seven break as 3, 3 and 1 without a space to break at.
    label->width = 3.5f * han;
    label->text = "赛车比赛开始了";
    EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"赛车比", "赛开始", "了"}));
}

TEST_F(UILabelTest, ClosingPunctuationNeverStartsALine) {
    const float han = Font(32)->MeasureWidth("赛");
    ASSERT_GT(han, 0.f);
    label->overflow = UILabel::Overflow::ResizeHeight;
    struct Case {
        const char* text;
        float width;  // in widths of one Chinese character
        std::vector<std::string> lines;
    } cases[] = {
        {"赛车比。", 3.5f, {"赛车", "比。"}},          // the full stop takes its character along
        {"赛车比赛。）", 4.5f, {"赛车比", "赛。）"}},  // and two closing marks take it too
        {"赛车比，赛车", 3.5f, {"赛车", "比，赛", "车"}},
    };
    // A character pulled down counts towards its new line: in the third case the second line is
    // full with the pulled character, the comma and one more, which pushes the last character to a
    // third line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->width = c.width * han;
        label->text = c.text;
        EXPECT_EQ(label->printedLines(), c.lines);
    }
    // A Latin sentence closed by a full-width bracket breaks at its last space instead.
    label->width = Font(32)->MeasureWidth("mm mm.") + 1.f;
    // The extra pixel lets "mm mm." fit but not the bracket. Pulling down just the full stop would
    // start a line with closing punctuation too, so the whole last word moves.
    label->text = "mm mm.）";
    EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"mm", "mm.）"}));
}

TEST_F(UILabelTest, HeightFollowsTheLinesAndSpacingY) {
    label->text = "a\nb\nc";
    const float one = label->printedSize().y / 3;
    EXPECT_FLOAT_EQ(label->localRect().height, 3 * one);
    label->spacingY = 10;
    // The spacing is added once per line, the last included, hence three times 10 and not twice.
    EXPECT_FLOAT_EQ(label->localRect().height, 3 * (one + 10));
}

TEST_F(UILabelTest, AlignmentPlacesEachLineInTheLabelsWidth) {
    label->overflow = UILabel::Overflow::ResizeHeight;
    label->width = 400;
    label->text = "m";
    struct Case {
        UILabel::Alignment align;
        float left;  // the glyph's left edge relative to the label's left, within a glyph's bearing
    } cases[] = {
        {UILabel::Alignment::Left, 0},
        {UILabel::Alignment::Center, (400 - 0) / 2.f},
        {UILabel::Alignment::Right, 400},
    };
    // The 400-wide label is centred on the origin, so its left edge is at -200. The design widths
    // added to this screen position below need a scale of one pixel per unit.
    const float labelLeft = Px({-200, 0}).x;
    for (const Case& c : cases) {
        label->alignment = c.align;
        const auto batches = root->BuildBatches();
        ASSERT_EQ(batches.size(), 1u);
        ASSERT_EQ(batches[0].quads.size(), 1u);
        const Rect& q = batches[0].quads[0].screen;
        // Case.left is the anchor point in the label; the glyph's share is taken off here: nothing
        // for left, half an m at 200 for centre, a whole m at 400 for right.
        const float expected = labelLeft + c.left -
                               (c.align == UILabel::Alignment::Left     ? 0
                                : c.align == UILabel::Alignment::Center ? m / 2
                                                                        : m);
        EXPECT_NEAR(q.x, expected, m / 3) << static_cast<int>(c.align);
    }
}

TEST_F(UILabelTest, MarkupColoursMultiplyTheLabelColourAndAlphaBelowZeroDrawsNothing) {
    label->text = "m[ff0000]m[-]";
    label->color = Color(1, 1, 1, 0.5f);
    auto batches = root->BuildBatches();
    ASSERT_EQ(batches.at(0).quads.size(), 2u);
    EXPECT_EQ(batches[0].quads[0].color, Color(1, 1, 1, 0.5f));
    // Red times the half-transparent white label gives (1, 0, 0, 0.5): the tag sets the hue and
    // the label's alpha still applies.
    EXPECT_EQ(batches[0].quads[1].color, Color(1, 0, 0, 0.5f));
    label->color.a = -0.2f;
    // Not even an empty batch is left for a label with negative alpha.
    EXPECT_TRUE(root->BuildBatches().empty());
}

}  // namespace
