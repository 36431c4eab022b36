// The paged ranking tab against a ranking held in memory: which page a drag asks for, the scroll bar, the bottom
// bar, and what a failed or unusable answer leaves on screen.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIScrollBar.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISprite.h"
#include "online/client/OnlineController.h"
#include "online/rankings/TabContent.h"
#include "online/rankings/TableDataProvider.h"
#include "profile/text/i18n.h"
#include "tests/ui/UiFixture.h"
#include "ui/UiBuild.h"
#include "ui/base/AbstractView.h"

namespace {

using online::OnlineController;
using online::ResponseQueryBase;
using online::ResponseUserQuery;

// How the next answer goes wrong (nothing: a good page).
struct Fault {
    // Zero means the transfer went through; the answer can still be spoiled by `edit`. A non-zero
    // code reaches the callback with an empty answer, and `edit` is then not run.
    int code = 0;  // a transfer failure (2) or an unreadable answer (1)
    // Takes precedence over `code` and `edit`: the callback is stored unanswered until the test
    // calls it.
    bool hang = false;
    std::function<void(ResponseUserQuery&)> edit;
};

// A ranking of `total` players "P<n>"; the player is row `own` (-1: not ranked). Pages are answered at once,
// as the server would: without an offset the page around the player.
class MemoryRanking : public online::TableDataProvider {
public:
    int total = 100;
    int own = -1;
    // Used up from the front, one per request, and an empty queue means a good page. A single
    // queued fault therefore spoils one request and lets the retry after it succeed.
    std::deque<Fault> faults;
    // The offset of each request in order, including those that fail or hang. An empty entry means
    // the request left the choice of page to the server.
    std::vector<std::optional<int>> asked;
    std::vector<Constant::VoidObjectDelegate> hanging;

    std::shared_ptr<online::RequestQueryBase> GetRequest() override {
        return std::make_shared<online::RequestUserQuery>();
    }
    std::shared_ptr<ResponseQueryBase> AsResponse(const std::any& answer) override {
        return OnlineController::As<ResponseUserQuery>(answer);
    }
    // A missing list gives no length at all, which differs from the 0 of an empty list: a ranking
    // without players is a good answer, an answer without its list is not.
    std::optional<int> ListLength(const ResponseQueryBase& answer) const override {
        const auto& a = static_cast<const ResponseUserQuery&>(answer);
        if (!a.userList) return std::nullopt;
        return static_cast<int>(a.userList->size());
    }
    // Column 0 is the place counted from 1, column 1 the name. The name stays empty while there is
    // no response yet or when the row has no index in the loaded list.
    const std::vector<CellData>& GetRowData(int row) override {
        SetColData(0, std::optional<int>(row + 1));
        const auto* a = static_cast<const ResponseUserQuery*>(response.get());
        const auto i = ListIndex(row);
        SetColData(1, a && i ? (*a->userList)[*i]->name.value_or("") : std::string());
        return RowData();
    }
    // Stands in for the network. The offset is recorded before any fault applies, so failed
    // requests are counted too. Except for a hang, the callback runs before this returns, which
    // lets tests check the outcome right after the call without stepping frames.
    void CallServer(std::shared_ptr<online::RequestQueryBase> query, Constant::VoidObjectDelegate callback) override {
        asked.push_back(query->pageOffset);
        Fault f;
        if (!faults.empty()) {
            f = faults.front();
            faults.pop_front();
        }
        if (f.hang) {
            hanging.push_back(std::move(callback));
            return;
        }
        if (f.code != 0) {
            callback(query, std::any{}, f.code);
            return;
        }
        auto a = std::make_shared<ResponseUserQuery>();
        const int size = query->pageSize.value_or(8);
        // A given offset is taken as it is. Without one the player is placed half a page down,
        // held inside the ranking: own 40 of 100 with size 8 gives min(36, 92) = 36. Unranked,
        // min(-5, 92) is raised to 0, and a ranking shorter than a page also starts at 0.
        int offset = query->pageOffset.value_or(std::max(0, std::min(own - size / 2, total - size)));
        a->status = 0;
        a->totalCount = total;
        a->myPosition = own;
        a->pageOffset = offset;
        // Creates the list even if no row follows, so that an empty ranking is answered with an
        // empty list and not with a missing one.
        a->userList.emplace();
        // The last page may be short: offset 97 of 100 yields only P97, P98 and P99.
        for (int r = offset; r < std::min(offset + size, total); ++r) {
            auto u = std::make_shared<online::EntityUserInfo>();
            u->name = "P" + std::to_string(r);
            a->userList->push_back(u);
        }
        // Runs after every field is filled and before the callback, so an edit can spoil any part
        // of an otherwise good page.
        if (f.edit) f.edit(*a);
        callback(query, std::any(a), 0);
    }
};

// Keeps the code of each finished request, in order, so tests can tell how the tab judged an
// answer: 0 for a page it accepted, otherwise the error or the refusing status.
class RecordingTab : public online::TabContent {
public:
    std::vector<int> codes;
    void AfterRequestCallback(int code) override { codes.push_back(code); }
};

// A plain view on the root object, there for the tab to close when a refusal is dismissed.
class ClosableScreen : public AbstractView {};

// The game's dialogs replaced by a record of what was asked.
class RecordingDialogs : public online::ErrorDialogs {
public:
    // `retry` tells a confirm dialog from an alert. The delegates are kept so that a test can
    // press a button by calling one; an alert has no `confirm`, so check `retry` before calling
    // it.
    struct Shown {
        bool retry;
        ClickDelegate confirm, cancel;
    };
    std::vector<Shown> shown;
    void ShowConfirm(engine::GameObject*, const std::string&, const std::string&, ClickDelegate confirm,
                     ClickDelegate cancel) override {
        shown.push_back({true, std::move(confirm), std::move(cancel)});
    }
    void ShowAlert(engine::GameObject*, const std::string&, const std::string&, ClickDelegate cancel) override {
        shown.push_back({false, nullptr, std::move(cancel)});
    }
};

class Paging : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        OnlineController::ResetForTests();
        auto d = std::make_unique<RecordingDialogs>();
        // The registry takes ownership in the next line, so this plain pointer is taken first. It
        // is for looking only and must not be used once TearDown has reset the registration.
        dialogs = d.get();
        services::Registered<online::ErrorDialogs>::Register(std::move(d));
    }
    void TearDown() override {
        services::Registered<online::ErrorDialogs>::ResetForTests();
        OnlineController::ResetForTests();
        UiFixture::TearDown();
    }
    // pageSize 8, rows 80 high, 5 visible (step 3); the first page is answered when the tab starts.
    void MakeTab(int total, int own, std::function<void(MemoryRanking&)> before = nullptr) {
        screenObject = engine::GameObject::Create("Screen");
        ui::build::Panel(screenObject, 0);
        screenObject->AddComponent<ClosableScreen>();
        engine::GameObject* bodyObject = ui::build::Child(screenObject, "Body");
        tab = bodyObject->AddComponent<RecordingTab>();
        ranking = bodyObject->AddComponent<MemoryRanking>();
        ranking->total = total;
        ranking->own = own;
        ranking->columns = 2;
        ranking->rowLayouts = {{CellLayout::STR, CellLayout::CENTER, 0.2f, 0, 0},
                               {CellLayout::STR, CellLayout::LEFT, 0.8f, 0, 0}};
        // Runs before the Step below that starts the tab, so this is the place to queue a fault
        // for the very first request. `screenObject` is already set here, but the table and the
        // scroll bar are not built yet.
        if (before) before(*ranking);
        auto* table = TableWidget::Build(bodyObject, "Table", {0, 300, 0}, 1000, 60, 80, 1);
        tab->tableWidget = table;
        tab->self = &ui::build::Child(bodyObject, "Self", {0, 300 - 480, 0})->transform();
        tab->labelShowSelf = ui::build::Label(bodyObject, "BottomBar", "", 28, {0, -300, 0}, 2);
        auto* bar = ui::build::Child(bodyObject, "ScrollBar");
        auto* scroll = bar->AddComponent<engine::UIScrollBar>();
        scroll->direction = engine::UIScrollBar::Direction::Vertical;
        scroll->background = ui::build::Sprite(bar, "Track", "ui_progress_bg", {14, 100}, {}, 2);
        scroll->foreground = ui::build::Sprite(bar, "Thumb", "ui_progress_fg", {14, 20}, {}, 3);
        tab->scrollBar = scroll;
        Step();
    }
    TableWidget* Table() const { return tab->tableWidget.Get(); }
    // The row counts from the top of the loaded page, not of the view: with page 36 loaded,
    // Name(4) is P40 wherever the table is scrolled.
    std::string Name(int pageRow) const { return Table()->GetRow(pageRow)->mCells[1]->label->text; }
    // Loads the page at an offset, scrolled to a first row.
    void Show(int offset, int first) {
        // The answer arrives within this call. The record of requests is emptied afterwards, so a
        // test sees only what its own action asks for. A fault still in the queue would be used up
        // here, so queue faults after Show.
        tab->RequestDatas(offset, first);
        ASSERT_EQ(ranking->GetPageOffset(), offset);
        ranking->asked.clear();
    }
    engine::GameObject* screenObject = nullptr;
    RecordingTab* tab = nullptr;
    MemoryRanking* ranking = nullptr;
    RecordingDialogs* dialogs = nullptr;
};

// The request carries no offset, and the server's choice puts row 40 at 40 - 8 / 2 = 36, which
// makes it page row 4. Five rows of 80 give the height of 400, and the player's own name is
// wrapped in the colour code.
TEST_F(Paging, TheFirstPageIsTheOneTheServerChoosesForThePlayer) {
    MakeTab(100, 40);
    EXPECT_EQ(ranking->asked, (std::vector<std::optional<int>>{std::nullopt}));
    EXPECT_EQ(ranking->GetPageOffset(), 36);
    EXPECT_EQ(Table()->rowCount, 5);
    EXPECT_EQ(Table()->height, 400);
    EXPECT_EQ(Name(4), std::string(TableSource::COLOR_SELF) + "P40[-]");
    EXPECT_TRUE(Table()->IsSelfVisiable());
    EXPECT_EQ(tab->codes, std::vector<int>{0});
}

// Without `newOffset` the drag must ask for nothing, and `newFirst` is then not read. A null `log`
// means the log is not checked.
struct DragCase {
    const char* what;
    int offset, first;               // the loaded page, scrolled so that `first` is on top (last = first + 5)
    std::optional<int> lastRequest;  // an earlier request for this offset is still the last one
    std::optional<int> newOffset, newFirst;
    const char* log;
};

// Offsets move by the step of 3, held at 0 going up. The new first row shifts the view by one row:
// from page 0 row 3 (row 3 of the ranking) to page 3 row 1 (row 4), and from page 10 row 0 (row
// 10) to page 7 row 2 (row 9). Page 2 can only go up to 0, so its first row is 1.
TEST_F(Paging, ADragThatEndsAtAnEndOfThePageLoadsTheNextOrThePreviousPage) {
    const DragCase cases[] = {
        {"bottom of the first page", 0, 3, std::nullopt, 3, 1, nullptr},
        {"bottom near the end: the last page", 94, 3, std::nullopt, 97, 1, nullptr},
        {"bottom of the last page: nothing", 97, 3, std::nullopt, std::nullopt, std::nullopt, nullptr},
        {"top of a page further down", 10, 0, std::nullopt, 7, 2, "OnTableDragFinished:10, newOffset:7,2"},
        {"top of a page close to the start", 2, 0, std::nullopt, 0, 1, "OnTableDragFinished:2, newOffset:0,1"},
        {"top of the first page: nothing", 0, 0, std::nullopt, std::nullopt, std::nullopt, nullptr},
        {"neither end: nothing", 10, 1, std::nullopt, std::nullopt, std::nullopt, nullptr},
        {"the same page already asked for: nothing", 0, 3, 3, std::nullopt, std::nullopt, nullptr},
    };
    MakeTab(100, -1);
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.offset, c.first);
        ASSERT_EQ(Table()->GetFirstRow(), c.first);
        ASSERT_EQ(Table()->GetLastRow(), c.first + 5);
        // Set after Show, which makes a request of its own. The drag from page 0 would ask for
        // offset 3, and as that is already the last request, it is not sent twice.
        if (c.lastRequest) tab->requestPageOffset = c.lastRequest;
        engine::LogCapture log;
        tab->OnTableDragFinished();
        if (c.newOffset) {
            ASSERT_EQ(ranking->asked, (std::vector<std::optional<int>>{c.newOffset}));
            EXPECT_EQ(ranking->GetPageOffset(), *c.newOffset);
            EXPECT_EQ(Table()->GetFirstRow(), *c.newFirst);
        } else {
            EXPECT_TRUE(ranking->asked.empty());
        }
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << c.log;
    }
}

// Row 7 of page 0 is P7. After the drag page 3 is shown from row 1, so P7 is page row 4, the
// fourth of the five visible rows and not the fifth.
TEST_F(Paging, TheNewFirstRowContinuesTheViewOneRowFurther) {
    MakeTab(100, -1);
    Show(0, 3);
    const std::string bottom = Name(7);  // the last row on screen
    tab->OnTableDragFinished();
    // Page 3..10 from row 1: the row that was last on screen moves one up.
    EXPECT_EQ(Name(Table()->GetFirstRow() + 3), bottom);
}

// With 5 visible rows the limit is 10: up to there the bar is full size, and from 11 on it has the
// fixed size 0.08 however long the ranking is.
TEST_F(Paging, TheScrollBarIsWholeWhileTheRankingFitsTwiceIntoTheView) {
    struct Case {
        int total;
        float size;
    } cases[] = {{0, 1.f}, {3, 1.f}, {10, 1.f}, {11, 0.08f}, {100, 0.08f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(online::TabContent::ScrollBarSize(c.total, 5), c.size) << c.total;
    MakeTab(11, -1);
    EXPECT_FLOAT_EQ(tab->scrollBar->barSize, 0.08f);
    // The value is the first visible row of the whole ranking over the furthest row it can reach:
    // (3 + 2) / (11 - 5) = 5 / 6.
    Show(3, 2);
    tab->UpdateScrollbar();
    EXPECT_FLOAT_EQ(tab->scrollBar->value(), 5.f / 6.f);
}

TEST_F(Paging, TheBottomBarLeadsToTheTopOrToThePlayersRow) {
    // Not ranked: back to the top.
    MakeTab(100, -1);
    Show(20, 0);
    tab->UpdateSelfButton();
    EXPECT_EQ(tab->labelShowSelf->text, i18n::GetString(321));
    tab->OnBottomBarClicked();
    EXPECT_EQ(ranking->asked, (std::vector<std::optional<int>>{0}));
    EXPECT_EQ(ranking->GetPageOffset(), 0);
}

// Text 320 goes with a player out of view and 321 with one in view or not ranked. Where the click
// leads depends on whether the loaded page holds the player's row.
TEST_F(Paging, ARankedPlayerOutOfViewIsScrolledToOrLoaded) {
    MakeTab(100, 40);
    // In the loaded page but scrolled away: the bar scrolls to the row.
    Show(38, 3);
    // Page 38 holds rows 38 to 45 and is shown from row 41, so the player's row 40 is loaded but
    // just above the view. Scrolling is enough, and no request may be made.
    tab->UpdateSelfButton();
    EXPECT_FALSE(Table()->IsSelfVisiable());
    EXPECT_EQ(tab->labelShowSelf->text, i18n::GetString(320));
    tab->OnBottomBarClicked();
    EXPECT_TRUE(ranking->asked.empty());
    EXPECT_TRUE(Table()->IsSelfVisiable());
    EXPECT_EQ(tab->labelShowSelf->text, i18n::GetString(321));
    // Another page: the bar loads the player's page.
    Show(0, 0);
    tab->UpdateSelfButton();
    EXPECT_EQ(tab->labelShowSelf->text, i18n::GetString(320));
    // Rows 0 to 7 do not include row 40. The request goes out without an offset, so the server
    // picks the page around the player, as on the first load.
    tab->OnBottomBarClicked();
    EXPECT_EQ(ranking->asked, (std::vector<std::optional<int>>{std::nullopt}));
    EXPECT_TRUE(Table()->IsSelfVisiable());
}

// The failed request must change neither the page nor the scroll position. The retry has to
// remember both arguments, offset 20 and first row 1, and it succeeds because the one queued fault
// is used up.
TEST_F(Paging, AFailedPageKeepsTheRowsAndTheRetryRepeatsTheRequest) {
    MakeTab(100, -1);
    Show(10, 2);
    const std::string before = Name(0);
    ranking->faults.push_back({OnlineController::Error::NETWORK_ERROR, false, nullptr});
    tab->RequestDatas(20, 1);
    EXPECT_EQ(Name(0), before);
    EXPECT_EQ(ranking->GetPageOffset(), 10);
    EXPECT_EQ(Table()->GetFirstRow(), 2);
    EXPECT_EQ(tab->codes.back(), OnlineController::Error::NETWORK_ERROR);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    ASSERT_TRUE(dialogs->shown[0].retry);
    ranking->asked.clear();
    dialogs->shown[0].confirm(nullptr);
    EXPECT_EQ(ranking->asked, (std::vector<std::optional<int>>{20}));
    EXPECT_EQ(ranking->GetPageOffset(), 20);
    EXPECT_EQ(Table()->GetFirstRow(), 1);
    EXPECT_EQ(Name(0), "P20");
}

struct BadAnswer {
    const char* what;
    std::function<void(ResponseUserQuery&)> edit;
};

// Each answer arrives with transfer code 0, so it is the tab's own checks that turn it into
// SERVER_ERROR. With 100 players the valid positions are 0 to 99, and -1 is also valid for the own
// position. At offset 20 a full page of 8 is due, so 3 rows are too few, though they would do at
// offset 97.
TEST_F(Paging, AnAnswerThatDoesNotFitItsRankingKeepsTheRowsAndOffersTheRetry) {
    const BadAnswer cases[] = {
        {"no list", [](ResponseUserQuery& a) { a.userList.reset(); }},
        {"a list shorter than its page", [](ResponseUserQuery& a) { a.userList->resize(3); }},
        {"an offset beyond the ranking", [](ResponseUserQuery& a) { a.pageOffset = 100; }},
        {"a negative offset", [](ResponseUserQuery& a) { a.pageOffset = -8; }},
        {"an own position beyond the ranking", [](ResponseUserQuery& a) { a.myPosition = 100; }},
        {"an own position below -1", [](ResponseUserQuery& a) { a.myPosition = -7; }},
        {"no status", [](ResponseUserQuery& a) { a.status.reset(); }},
    };
    MakeTab(100, -1);
    for (const BadAnswer& c : cases) {
        SCOPED_TRACE(c.what);
        Show(10, 2);
        dialogs->shown.clear();
        // Queued after Show, which would otherwise receive the bad answer itself.
        ranking->faults.push_back({0, false, c.edit});
        tab->RequestDatas(20, 0);
        EXPECT_EQ(ranking->GetPageOffset(), 10);
        EXPECT_EQ(Name(0), "P10");
        EXPECT_EQ(Table()->GetFirstRow(), 2);
        EXPECT_EQ(tab->codes.back(), OnlineController::Error::SERVER_ERROR);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_TRUE(dialogs->shown[0].retry);
    }
}

// Unlike the fields in the test above, these two may be absent: the offset falls back to the 16
// that was asked for, and the own position to -1.
TEST_F(Paging, MissingOffsetAndOwnPositionReadAsTheOffsetAskedForAndNotRanked) {
    MakeTab(100, -1);
    ranking->faults.push_back({0, false, [](ResponseUserQuery& a) {
                                   a.pageOffset.reset();
                                   a.myPosition.reset();
                               }});
    tab->RequestDatas(16, 0);
    EXPECT_EQ(ranking->GetPageOffset(), 16);
    EXPECT_EQ(ranking->MyPosition(), -1);
    EXPECT_EQ(Name(0), "P16");
}

// A negative status in a well-formed answer is a decision of the server, not a failure. The status
// itself becomes the code, the first page stays on screen, and the dialog offers no retry;
// dismissing it closes the whole screen, not just the tab.
TEST_F(Paging, AServerRefusalShowsAnAlertThatClosesTheScreen) {
    MakeTab(100, -1);
    ranking->faults.push_back({0, false, [](ResponseUserQuery& a) { a.status = -1; }});
    tab->RequestDatas(8, 0);
    EXPECT_EQ(tab->codes.back(), -1);
    EXPECT_EQ(Name(0), "P0");
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_FALSE(dialogs->shown[0].retry);
    dialogs->shown[0].cancel(nullptr);
    EXPECT_TRUE(screenObject->IsDestroying());
}

// Invalidating a tab that is turned off must not send anything. The reload is put off until the
// tab is turned on, and then happens exactly once.
TEST_F(Paging, AHiddenTabReloadsWhenItIsShownAgain) {
    MakeTab(100, -1);
    ranking->asked.clear();
    tab->Turn(false);
    tab->InvalidateData();
    EXPECT_TRUE(ranking->asked.empty());
    tab->Turn(true);
    EXPECT_EQ(ranking->asked.size(), 1u);
}

TEST_F(Paging, TheWaitingBoxShowsUntilTheAnswerComes) {
    // The hang has to be queued through `before`, since the first request goes out while MakeTab
    // is still running.
    MakeTab(100, -1, [this](MemoryRanking& r) {
        r.waitingBox = ui::build::Child(screenObject, "Waiting");
        r.faults.push_back({0, true, nullptr});
    });
    EXPECT_TRUE(ranking->waitingBox->activeSelf());
    ASSERT_EQ(ranking->hanging.size(), 1u);
    // Answers the held request by hand with a failure, showing that the box is hidden on an error
    // as well and not only when a page arrives.
    ranking->hanging[0]({}, {}, OnlineController::Error::NETWORK_ERROR);
    EXPECT_FALSE(ranking->waitingBox->activeSelf());
}

}  // namespace
