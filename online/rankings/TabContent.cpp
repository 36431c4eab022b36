/*
 * Pages through a server ranking one loaded page at a time and keeps the table, scroll bar and
 * bottom button in step with it. A request leaves through RequestDatas to the data provider and
 * returns through OnRequestCallback, which redraws from the accepted answer or opens the error
 * dialog. requestPageOffset and firstRow remember what was asked for, so a retry repeats it and a
 * drag does not ask again for the same page. Until Start has run with a table and a provider, an
 * invalidation is only noted.
 */
#include "online/rankings/TabContent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIScrollBar.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UIWidget.h"
#include "online/client/OnlineController.h"
#include "profile/text/i18n.h"
#include "ui/base/AbstractView.h"

namespace online {

void TabContent::Start() {
    TabBody::Start();
    if (!dataProvider) dataProvider = GetComponent<TableDataProvider>();
    TableWidget* table = tableWidget.Get();
    TableDataProvider* provider = dataProvider.Get();
    if (table == nullptr || provider == nullptr) {
        engine::LogWarning("Rankings: a tab without its table or data source");
        return;
    }
    // The visible rows run from the table's origin down to the own-row anchor, less the own row itself.
    if (auto* anchor = self.Get()) {
        // The anchor lies at a negative y in the table's space, hence the sign change: an anchor
        // at -400 with rows 50 high leaves a height of 350.
        const engine::Vector3 local = table->transform().InverseTransformPoint(anchor->position());
        table->height = static_cast<int>(-local.y) - table->rowHeight;
    }
    table->Create(provider);
    // No row shows until an answer fills it: a screen whose first page fails shows an empty table, not template
    // rows.
    table->RefreshData(std::nullopt);
    table->SetDragFinished(ui::WeakCall(this, [this] { OnTableDragFinished(); }));
    if (auto* bar = scrollBar.Get())
        if (auto* bg = bar->background.Get()) bg->height = static_cast<float>(table->height);
    // An invalidation noted before the start is covered by the first request below.
    needInvalidate = false;
    started = true;
    OnStart();
    // This comes after OnStart because a subclass prepares its query there: TabRecord picks its
    // car in that hook. No offset lets the server choose the player's page.
    RequestDatas(std::nullopt, std::nullopt);
}

void TabContent::OnEnable() {
    // A body that has not started yet loads its first page when it starts.
    if (needInvalidate && started) {
        // Cleared before the call, because InvalidateData sets it again if the body still cannot
        // load.
        needInvalidate = false;
        InvalidateData();
    }
}

void TabContent::OnBottomBarClicked() {
    if (showSelfCallback) showSelfCallback();
}

void TabContent::RequestDatas(std::optional<int> offset, std::optional<int> first) {
    requestPageOffset = offset;
    firstRow = first;
    if (TableDataProvider* p = dataProvider.Get())
        p->RequestDatas(offset, ui::WeakCall(this, [this](int code) { OnRequestCallback(code); }));
}

void TabContent::InvalidateData() {
    if (gameObject()->activeInHierarchy() && started)
        RequestDatas(requestPageOffset, firstRow);
    else
        needInvalidate = true;
}

// The table is refreshed first, since the scroll bar and the bottom button read its first row and
// whether the own row is in view.
void TabContent::OnRequestCallback(int code) {
    if (code == OnlineController::Error::SUCCESS) {
        RefreshTable();
        UpdateScrollbar();
        UpdateSelfButton();
        AfterRequestCallback(0);
        return;
    }
    // The table keeps the page it shows; the dialog offers the retry or closes the screen.
    ShowErrorMessage(code);
    AfterRequestCallback(code);
}

// firstRow counts within the loaded page and serves one successful answer. A failed request leaves
// it set, so the retry still lands on the intended row.
void TabContent::RefreshTable() {
    if (TableWidget* t = tableWidget.Get()) t->RefreshData(firstRow);
    firstRow.reset();
}

// The division is between ints: 12 rows with 8 visible give 8 / 8 = 1, the whole bar, while 100
// rows give 8 / 92 = 0, raised to 0.08.
float TabContent::ScrollBarSize(int total, int visible) {
    const int span = std::max(total - visible, visible);
    if (span <= 0) return 1.f;
    return std::max(0.08f, static_cast<float>(visible / span));
}

void TabContent::UpdateScrollbar() {
    TableWidget* t = tableWidget.Get();
    TableDataProvider* p = dataProvider.Get();
    engine::UIScrollBar* bar = scrollBar.Get();
    if (t == nullptr || p == nullptr || bar == nullptr) return;
    const int total = p->GetRowCount();
    const int visible = t->rowCount;
    const int span = std::max(total - visible, visible);
    bar->barSize = ScrollBarSize(total, visible);
    // The value uses the absolute first row: page offset 42 plus row 4 of 100 rows with 8 visible
    // gives 46 / 92 = 0.5.
    bar->SetValue(span > 0 ? static_cast<float>(p->GetPageOffset() + t->GetFirstRow()) / static_cast<float>(span)
                           : 0.f);
}

void TabContent::UpdateSelfButton() {
    TableDataProvider* p = dataProvider.Get();
    TableWidget* t = tableWidget.Get();
    if (p == nullptr || t == nullptr) return;
    auto top = ui::WeakCall(this, [this] { ShowTopCallback(); });
    if (p->MyPosition() == -1) {
        ShowSelfButton(TEXT_SHOW_TOP, top);
    } else if (p->ContainsMySelf()) {
        if (t->IsSelfVisiable())
            ShowSelfButton(TEXT_SHOW_TOP, top);
        else
            ShowSelfButton(TEXT_SHOW_SELF, ui::WeakCall(this, [this] { FocusSelfCallback(); }));
    } else {
        ShowSelfButton(TEXT_SHOW_SELF, ui::WeakCall(this, [this] { RequestSelfCallback(); }));
    }
}

void TabContent::ShowSelfButton(int textId, std::function<void()> action) {
    auto* label = labelShowSelf.Get();
    if (label == nullptr) return;
    label->text = i18n::GetString(textId);
    showSelfCallback = std::move(action);
}

// With the first page already loaded this only scrolls; otherwise page 0 is requested and the
// answer does the updates.
void TabContent::ShowTopCallback() {
    TableDataProvider* p = dataProvider.Get();
    if (p == nullptr) return;
    if (p->GetPageOffset() != 0) {
        RequestDatas(0, 0);
        return;
    }
    if (TableWidget* t = tableWidget.Get()) t->SetFirstRow(0);
    UpdateScrollbar();
    UpdateSelfButton();
}

void TabContent::FocusSelfCallback() {
    if (TableWidget* t = tableWidget.Get()) t->SetFirstRow(std::nullopt);
    UpdateScrollbar();
    UpdateSelfButton();
}

void TabContent::RequestSelfCallback() {
    RequestDatas(std::nullopt, std::nullopt);
}

void TabContent::OnTableDragFinished() {
    UpdateScrollbar();
    UpdateSelfButton();
    TableWidget* t = tableWidget.Get();
    TableDataProvider* p = dataProvider.Get();
    if (t == nullptr || p == nullptr) return;
    const int first = t->GetFirstRow();
    const int last = t->GetLastRow();
    const int size = p->GetPageSize();
    // Neighbouring pages overlap by one screenful: a page of 50 with 8 visible rows moves by 42.
    const int step = size - t->rowCount;
    const int offset = p->GetPageOffset();
    const int total = p->GetRowCount();
    if (last >= size) {
        int newOffset = offset + step;
        int newFirst = 1;
        // Near the end the page is pulled back but the same absolute row stays first. With 80
        // rows, offset 0 and step 42, the new offset is 38 and the first row 5, absolute row 43,
        // as 42 + 1 would be.
        if (newOffset >= total - step) {
            newOffset = total - step;
            newFirst = offset + step + 1 - (total - step);
        }
        if (newOffset <= offset) return;
        if (requestPageOffset && *requestPageOffset == newOffset) return;
        RequestDatas(newOffset, newFirst);
        return;
    }
    if (first != 0 || offset < 1) return;
    const int newOffset = std::max(0, offset - step);
    // Puts the row just above the old top first: offset 42 with step 42 gives page 0, row 41;
    // offset 38 gives page 0, row 37.
    const int newFirst = offset - step >= 0 ? step - 1 : offset - 1;
    engine::Log("OnTableDragFinished:" + (requestPageOffset ? std::to_string(*requestPageOffset) : std::string()) +
                ", newOffset:" + std::to_string(newOffset) + "," + std::to_string(newFirst));
    if (requestPageOffset && *requestPageOffset == newOffset) return;
    RequestDatas(newOffset, newFirst);
}

// Climbs from the body's own object to the nearest view and keeps it for later calls.
AbstractView* TabContent::Screen() {
    if (!screen)
        for (engine::Transform* t = &transform(); t != nullptr; t = t->parent())
            if (auto* v = t->gameObject()->GetComponent<AbstractView>()) {
                screen = v;
                break;
            }
    return screen.Get();
}

void TabContent::ShowErrorMessage(int code) {
    AbstractView* view = Screen();
    engine::GameObject* parent = view ? view->gameObject() : gameObject();
    OnlineController::ShowErrorMessage(code, parent, ui::Weak(this, &TabContent::ErrorDialogConfirm),
                                       ui::Weak(this, &TabContent::ErrorDialogCancel));
}

// Repeats the request with its remembered offset; if the body is inactive by now, the retry waits
// for OnEnable.
void TabContent::ErrorDialogConfirm(engine::GameObject* /*sender*/) {
    InvalidateData();
}

void TabContent::ErrorDialogCancel(engine::GameObject* /*sender*/) {
    if (AbstractView* view = Screen()) view->Hide(true);
}

}  // namespace online
