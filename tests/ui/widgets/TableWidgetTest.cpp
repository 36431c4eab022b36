/*
 * Drives the table widget with a ranking held in memory and reads back what its rows, buttons,
 * header and scroll position show. MakeTable builds the source, its column layout and the widget;
 * a test then sets the source's page fields and calls RefreshData, which brings the new page into
 * the rows. Row numbers come in two kinds: the source counts over the whole ranking, while GetRow,
 * the buttons and the scroll position count within the page. The number formatting test at the end
 * needs no table.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIMarkup.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIScrollView.h"
#include "profile/Constant.h"
#include "profile/text/i18n.h"
#include "tests/ui/UiFixture.h"
#include "ui/UiBuild.h"
#include "ui/widgets/TableSource.h"
#include "ui/widgets/TableWidget.h"

namespace {

// A ranking held in memory: rows named "Player <absolute row>", a page of `listed` rows at `offset`.
class MemorySource : public TableSource {
public:
    // offset, own and the index into names count from 0 over the whole ranking: with offset 10,
    // own 13 is page row 3. An own of -1 means the player has no rank.
    int offset = 0;
    int total = 0;
    int own = -1;
    // Kept apart from total, because a list can hold fewer rows than the ranking announces.
    int listed = 0;
    std::vector<std::string> names;  // by absolute row; "Player <n>" where empty

    int GetPageOffset() const override { return offset; }
    int GetRowCount() const override { return total; }
    int MyPosition() const override { return own; }
    int GetRecordCount() override { return listed; }
    std::vector<int> GetHeaderStrings() override { return {295, 296, 297, 298, 299, 300, 301, 302}; }
    // Takes the absolute row: row 12 gives "13", "Player 12", then "122", "123" and so on. The
    // cells go into the source's own row data, so use the returned reference before asking for the
    // next row.
    const std::vector<CellData>& GetRowData(int row) override {
        const auto i = static_cast<std::size_t>(row);
        SetColData(0, row + 1);
        SetColData(1, i < names.size() && !names[i].empty() ? names[i] : "Player " + std::to_string(row));
        for (int c = 2; c < columns; ++c) SetColData(c, std::to_string(row * 10 + c));
        return RowData();
    }
    // Keeps the name of the cell object, which carries its row and column, so a test can tell
    // which button was clicked.
    void DelClick(engine::GameObject* cell) override { clicked.push_back(cell->name); }
    std::vector<std::string> clicked;
};

class Table : public UiFixture {
protected:
    // pageSize 8; eight columns, the last a button; rows 80 high; 400 visible (5 rows).
    TableWidget* MakeTable(int rowHeight = 80, int height = 400) {
        root = engine::GameObject::Create("Screen");
        ui::build::Panel(root, 0);
        source = root->AddComponent<MemorySource>();
        source->columns = 8;
        source->pageSize = 8;
        // Seven shares of 0.12 and one of 0.16 add up to 1, so the eight columns fill the table's
        // width.
        for (int c = 0; c < 7; ++c) source->rowLayouts.emplace_back(CellLayout::STR, CellLayout::CENTER, 0.12f, 0, 0);
        source->rowLayouts.emplace_back(CellLayout::BUTTON, CellLayout::CENTER, 0.16f, 120, 48);
        table = TableWidget::Build(root, "Table", {0, 200, 0}, 1600, 60, rowHeight, 1);
        // Set before Create, which lays the table out: 400 / 80 gives the 5 visible rows the
        // scroll tests count on.
        table->height = height;
        table->Create(source);
        return table;
    }
    // Takes the row within the page and gives the text with its colour tags still in it.
    std::string Text(int row, int column) const {
        return table->GetRow(row)->mCells[static_cast<std::size_t>(column)]->label->text;
    }
    engine::GameObject* root = nullptr;
    MemorySource* source = nullptr;
    TableWidget* table = nullptr;
};

TEST_F(Table, RowsAreNamedByPageRowAndButtonCellsByRowAndColumnAndStartHidden) {
    MakeTable();
    source->total = 100;
    source->listed = 8;
    table->RefreshData();
    // The page size decides how many row objects exist, not the total of 100.
    ASSERT_EQ(table->mRows.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(table->GetRow(i)->gameObject()->name, std::to_string(i));
        EXPECT_TRUE(table->GetRow(i)->gameObject()->activeSelf());
    }
    ASSERT_EQ(table->btnList.size(), 8u);
    engine::GameObject* button = table->GetRow(3)->mCells[7]->obj.Get();
    EXPECT_EQ(button->name, "3_7");
    // A refresh leaves the buttons hidden; RefershTableButton shows or hides one by page row and
    // column.
    for (const auto& b : table->btnList) EXPECT_FALSE(b->activeSelf()) << b->name;

    table->RefershTableButton(3, 7, true);
    for (const auto& b : table->btnList) EXPECT_EQ(b->activeSelf(), b->name == "3_7") << b->name;
    table->RefershTableButton(3, 7, false);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(Table, AShownButtonCellHandsItsObjectToTheSourceAndARowClickOnlyLogs) {
    MakeTable();
    source->total = 8;
    source->listed = 8;
    table->RefreshData();
    // Button cells start hidden, so this one is shown and given a frame before its click handler
    // is read.
    table->RefershTableButton(2, 7, true);
    Step();
    engine::GameObject* button = table->GetRow(2)->mCells[7]->obj.Get();
    auto* listener = button->GetComponent<engine::UIEventListener>();
    ASSERT_TRUE(listener->onClick);
    listener->onClick(button);
    EXPECT_EQ(source->clicked, std::vector<std::string>{"2_7"});

    // Capturing starts after the button click, so the message found can come only from the row
    // click.
    engine::LogCapture log;
    engine::GameObject* row = table->GetRow(2)->gameObject();
    engine::UIEventListener::Get(row)->onClick(row);
    EXPECT_TRUE(log.Contains("OnRowClicked"));
    // Still the one entry from the button, so the row click did not reach the source.
    EXPECT_EQ(source->clicked.size(), 1u);
}

TEST_F(Table, TextCellsHaveNoHitAreaOfTheirOwnSoTouchesReachTheRow) {
    MakeTable();
    // Stops before column 7, the button, which needs a hit area. No refresh is needed, since
    // Create has already made the rows.
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(table->GetRow(0)->mCells[static_cast<std::size_t>(c)]->obj->GetComponent<engine::UICollider>(),
                  nullptr);
}

TEST_F(Table, RowHeightsFollowTheScreenRatioButTheVisibleHeightDoesNot) {
    // Has to be set before MakeTable, since the row and header sizes are scaled while the table is
    // built: 60 x 1.5 = 90.
    Constant::ratioChanged = 1.5f;
    MakeTable(60, 450);
    EXPECT_EQ(table->rowHeight, 90);
    EXPECT_EQ(table->headerHeight, 90);
    EXPECT_EQ(table->height, 450);
    // 450 / 90 = 5: the unscaled height is divided by the scaled row height.
    EXPECT_EQ(table->rowCount, 5);
    // Rows hang down from 0 and are placed by their centre: one full row of 90 plus half of the
    // next, 45, gives -135.
    EXPECT_FLOAT_EQ(table->GetRow(1)->transform().localPosition().y, -135.f);
}

// One page as the source reports it, and what must be seen. highlightedRow counts within the page,
// so it is own - offset when that row is shown.
struct PageCase {
    const char* what;
    int offset, total, listed, own;
    int shownRows;
    int highlightedRow;  // -1: none
};

TEST_F(Table, APageShowsTheRowsItsListHoldsAndHighlightsOnlyThePlayersRow) {
    // With offset 96 and own 99 the highlight is on row 3. In the empty list own - offset is 0,
    // but row 0 is hidden, so nothing is highlighted.
    const PageCase cases[] = {
        {"a full page with the player in it", 10, 100, 8, 13, 8, 3},
        {"the player outside the page", 10, 100, 8, 40, 8, -1},
        {"the last page of a ranking, shorter than a page", 96, 100, 4, 99, 4, 3},
        {"a ranking shorter than a page", 0, 3, 3, -1, 3, -1},
        {"a list shorter than the total it announces", 0, 100, 5, 2, 5, 2},
        {"an empty list", 0, 100, 0, 0, 0, -1},
    };
    // One table serves all the cases, so rows hidden for the page of 3 must come back for the page
    // of 5.
    MakeTable();
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        source->offset = c.offset;
        source->total = c.total;
        source->listed = c.listed;
        source->own = c.own;
        table->RefreshData();
        for (int i = 0; i < 8; ++i) {
            TableRow* row = table->GetRow(i);
            EXPECT_EQ(row->gameObject()->activeSelf(), i < c.shownRows) << "row " << i;
            if (i >= c.shownRows) continue;
            const std::string text = Text(i, 1);
            EXPECT_EQ(engine::UIMarkup::Strip(text), "Player " + std::to_string(c.offset + i));
            // rfind with position 0 matches only at the start, so this asks whether the text
            // begins with the highlight colour.
            const bool yellow = text.rfind(TableSource::COLOR_SELF, 0) == 0;
            EXPECT_EQ(yellow, i == c.highlightedRow) << "row " << i << ": " << text;
            EXPECT_EQ(Text(i, 0).rfind(TableSource::COLOR_SELF, 0) == 0, i == c.highlightedRow);
        }
    }
    // The highlight colour must not stay set on the source after a refresh, or it could colour
    // later rows.
    EXPECT_FALSE(source->hiliColor.has_value());
}

TEST_F(Table, ANameHoldingMarkUpShowsAsTypedAndKeepsTheHighlight) {
    MakeTable();
    source->total = 8;
    source->listed = 8;
    source->own = 1;
    // A complete colour pair, a stray closing tag in the player's own name, and closing tags
    // alone: each would change colours if it were read as markup.
    source->names = {"[FF0000]Red[-]", "me[-]x", "[-][-]"};
    table->RefreshData();
    for (int i = 0; i < 3; ++i) {
        const std::string text = Text(i, 1);
        EXPECT_EQ(engine::UIMarkup::Strip(text), source->names[static_cast<std::size_t>(i)]);
        const auto runs = engine::UIMarkup::Parse(text, engine::Color::white());
        // A single run means that no typed bracket opened or closed a colour; in row 1 the stray
        // "[-]" would otherwise end the yellow early.
        ASSERT_EQ(runs.size(), 1u) << text;
        const engine::Color want = i == 1 ? engine::Color(1, 1, 0, 1) : engine::Color::white();
        EXPECT_EQ(runs[0].color, want) << text;
    }
}

TEST_F(Table, TheHeaderIsGreyAndCentredOverTheColumns) {
    MakeTable();
    TableRow* header = table->mHeader.Get();
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->mCells.size(), 8u);
    EXPECT_EQ(header->mCells[0]->label->text, std::string("[949494]") + i18n::GetString(295) + "[-]");
    EXPECT_EQ(header->mCells[7]->label->text, std::string("[949494]") + i18n::GetString(302) + "[-]");
    // The last column is laid out as a button, yet its header cell is plain text.
    EXPECT_FALSE(header->mCells[7]->isButton);
    // The header is 60 high and sits on top of y 0, so its centre is at 30, with the rows below 0.
    EXPECT_FLOAT_EQ(header->transform().localPosition().y, 30.f);
}

// asked is the row passed to RefreshData; without one the table picks the first row from the
// player's position.
struct FirstRowCase {
    const char* what;
    int offset, own;
    std::optional<int> asked;
    int first;
    bool selfVisible;
};

TEST_F(Table, TheFirstRowIsTheOneAskedForOrPutsThePlayerAboutTheMiddle) {
    // The view holds 5 of 8 rows. Player 25 at offset 20 is row 5, and a view from 3 to 7 has it
    // in the middle. Player 27 is row 7, but the view can start no later than 8 - 5 = 3. Player 21
    // is row 1, too near the top to centre.
    const FirstRowCase cases[] = {
        {"asked for row 2", 0, -1, 2, 2, false},
        {"unranked player: from the top", 0, -1, std::nullopt, 0, false},
        {"the player in the first half of the view: from the top", 20, 21, std::nullopt, 0, true},
        {"the player further down: about the middle", 20, 25, std::nullopt, 3, true},
        {"the player near the end of the page: the view stops at its last row", 20, 27, std::nullopt, 3, true},
        {"the player on another page: from the top", 20, 3, std::nullopt, 0, false},
    };
    MakeTable();
    source->total = 100;
    source->listed = 8;
    for (const FirstRowCase& c : cases) {
        SCOPED_TRACE(c.what);
        source->offset = c.offset;
        source->own = c.own;
        table->RefreshData(c.asked);
        EXPECT_EQ(table->GetFirstRow(), c.first);
        // One past the last visible row: starting at 3 gives 8, while the page's last row is 7.
        EXPECT_EQ(table->GetLastRow(), c.first + table->rowCount);
        // Scrolling moves the content up by whole rows: first row 3 puts it at 3 x 80 = 240.
        EXPECT_FLOAT_EQ(table->scrollView->localPosition().y, static_cast<float>(c.first * 80));
        EXPECT_EQ(table->IsSelfVisiable(), c.selfVisible);
    }
}

TEST_F(Table, TheClipWindowCoversTheVisibleRowsWithSlackAtTheSides) {
    MakeTable();
    auto* clip = table->clipPanel.Get();
    EXPECT_TRUE(clip->clipping);
    const engine::Rect r = clip->baseClipRegion;
    // The 1600 wide table gets 200 of slack on each side.
    EXPECT_FLOAT_EQ(r.width, 2000.f);
    EXPECT_FLOAT_EQ(r.height, 400.f);
    // The region hangs down from y 0, so its centre is half the visible height below it.
    EXPECT_FLOAT_EQ(r.center().y, -200.f);
    EXPECT_FLOAT_EQ(r.center().x, 0.f);
    EXPECT_NE(table->dragPanel.Get(), nullptr);
}

TEST_F(Table, TheOwnRecordRowIsACopyOfTheFirstRowOutsideTheTable) {
    MakeTable();
    source->total = 8;
    source->listed = 8;
    table->RefreshData();
    auto* anchor = engine::GameObject::Create("Self");
    anchor->transform().SetParent(&root->transform(), false);
    TableRow* copy = table->CreateRow(&anchor->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &anchor->transform());
    // The copy sits at its new parent's origin and does not keep the first row's place in the
    // table.
    EXPECT_EQ(copy->transform().localPosition(), engine::Vector3::zero());
    ASSERT_EQ(copy->mCells.size(), 8u);
    EXPECT_EQ(copy->mCells[1]->label->text, Text(0, 1));
    EXPECT_FALSE(copy->mCells[7]->obj->activeSelf());
    // The copy's button is not added to the list, so showing button 0_7 in the table leaves the
    // copy's hidden.
    EXPECT_EQ(table->btnList.size(), 8u);
    table->RefershTableButton(0, 7, true);
    EXPECT_FALSE(copy->mCells[7]->obj->activeSelf());
}

struct LargeNumberCase {
    std::optional<int> n;
    const char* text;
};

// From 10000 to 100000 the value is shown with one rounded decimal: 15500 gives 1.55 and so
// "1.6W". Above that the fraction is cut off, so 999999 gives "99W" and not 100. Smaller and
// negative numbers stay as they are, and no number gives an empty text.
TEST(TableSourceFormat, LargeNumbersShowInTenThousands) {
    const LargeNumberCase cases[] = {
        {0, "0"},           {9999, "9999"},   {10000, "1.0W"},         {12345, "1.2W"},
        {15500, "1.6W"},    {99999, "10.0W"}, {100000, "10.0W"},       {100001, "10W"},
        {123456, "12W"},    {999999, "99W"},  {2147483647, "214748W"}, {-5, "-5"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableSource::FormatLargeNumber(c.n), c.text) << (c.n ? std::to_string(*c.n) : "none");
}

}  // namespace
