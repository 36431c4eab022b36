/*
 * Builds a ranking table out of templates and refills the same row objects for every page. Create
 * makes a header and pageSize rows; each row turns the column layouts into cells, and each cell
 * fits its label, icon and hit area to its column. RefreshData then pulls cell data from the
 * TableSource, hides rows without a record and lets SetFirstRow scroll the page. The templates
 * have to be registered and Create has to run before a refresh can show anything. Positions from
 * the source count through the whole ranking, while row indices here count from the start of the
 * page.
 */
#include "ui/widgets/TableWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISprite.h"
#include "profile/Constant.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

namespace {

// Parenting comes first, so the position, rotation and scale that follow are relative to the new
// parent.
void Place(engine::GameObject* o, engine::Transform* parent, const engine::Vector3& at) {
    o->transform().SetParent(parent, false);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles(engine::Vector3::zero());
    o->transform().SetLocalScale(engine::Vector3::one());
}

}  // namespace

// ---- CellWidget ------------------------------------------------------------------------------------------------

CellWidget::CellWidget(engine::GameObject* cell, engine::Vector2 rowSize, const CellLayout& layout,
                       ClickDelegate click) {
    // The components found decide the kind of cell: no collider means text or icon with text, a
    // collider means a button column. A template that gains or loses a collider therefore changes
    // branch below.
    obj = cell;
    label = cell->GetComponentInChildren<engine::UILabel>(true);
    icon = cell->GetComponentInChildren<engine::UISprite>(true);
    boxCollider = cell->GetComponentInChildren<engine::UICollider>(true);
    // Taken directly, not through UIEventListener::Get: that would give every text cell a hit area of its own,
    // and text cells must leave touches to their row.
    auto* listener = cell->GetComponent<engine::UIEventListener>();
    button = listener ? listener : cell->AddComponent<engine::UIEventListener>();

    // Column widths are fractions of the row. In a 1600 wide row a column of 0.25 spans 400, and
    // 390 is left after ITEM_SPACE.
    const int w = static_cast<int>(rowSize.x * layout.width - static_cast<float>(ITEM_SPACE));
    const auto fw = static_cast<float>(w);
    const auto iw = static_cast<float>(layout.iconWidth);
    const auto ih = static_cast<float>(layout.iconHeight);
    auto* l = label.Get();
    auto* s = icon.Get();
    if (!boxCollider) {
        if (!s) {
            if (l) {
                l->width = fw;
                if (layout.align == CellLayout::LEFT) {
                    // The text starts at the cell's left edge.
                    l->pivot = {0.f, 0.5f};
                    l->alignment = engine::UILabel::Alignment::Left;
                    l->gameObject()->transform().SetLocalPosition({-fw * 0.5f, 0, 0});
                } else if (layout.align == CellLayout::RIGHT) {
                    // Only the alignment changes here; the label keeps the pivot and centred
                    // position from its template, so the text runs to the right edge of its full
                    // width.
                    l->alignment = engine::UILabel::Alignment::Right;
                }
            }
        } else {
            s->width = iw;
            s->height = ih;
            // Puts the icon's left edge on the cell's left edge. With fw 390 and an icon 48 wide
            // the centre is at -171, so the icon starts at -195.
            s->gameObject()->transform().SetLocalPosition({(iw - fw) * 0.5f, 0, 0});
            if (l) {
                l->width = fw - iw - static_cast<float>(ITEM_SPACE);
                // The label's pivot is its left edge in the icon template, so this is where the
                // text starts: 48 + 10 - 195 = -137, with 332 units of width left for it.
                l->gameObject()->transform().SetLocalPosition({iw + static_cast<float>(ITEM_SPACE) - fw * 0.5f, 0, 0});
            }
        }
    } else if (click) {
        button->onClick = std::move(click);
        // The hit area spans the column's whole usable width and is 20 units taller than the icon,
        // so it can be larger than the art.
        boxCollider->size = {fw, ih + 20.f};
        if (s) {
            s->width = iw;
            s->height = ih;
            // In the button template the sprite sits on the cell object itself. Resetting that
            // position would throw away the column centre the cell was just placed at.
            if (s->gameObject() != cell) s->gameObject()->transform().SetLocalPosition(engine::Vector3::zero());
            s->gameObject()->SetActive(true);
        }
        if (l) {
            l->width = fw - 20.f;
            l->gameObject()->transform().SetLocalPosition(engine::Vector3::zero());
            l->gameObject()->SetActive(true);
        }
        // Hidden until RefershTableButton shows it. Filling a row does not change this state.
        cell->SetActive(false);
        isButton = true;
    } else {
        // A button column without a click handler, as in the header row, keeps its place but shows
        // nothing. A sprite on the cell itself is disabled as a component, so the cell object
        // stays active.
        if (s && s->gameObject() != cell) s->gameObject()->SetActive(false);
        if (s && s->gameObject() == cell) s->SetEnabled(false);
        if (l) l->gameObject()->SetActive(false);
    }
}

void CellWidget::SetData(const CellData& data) {
    SetSprite(data.iconAtlas, data.iconName);
    SetLabel(data.text);
}

void CellWidget::SetSprite(const std::shared_ptr<engine::SpriteAtlas>& atlas, const std::optional<std::string>& name) {
    if (auto* s = icon.Get()) {
        // No atlas keeps the one the template gave.
        if (atlas) s->atlas = atlas;
        // A missing name blanks the sprite name, so a recycled row does not keep the previous
        // record's icon.
        s->spriteName = name.value_or("");
    }
}

void CellWidget::SetLabel(const std::optional<std::string>& text) {
    if (auto* l = label.Get()) l->text = text.value_or("");
}

// Empties the text and the sprite name; the null atlas leaves the current atlas in place for the
// next SetData.
void CellWidget::Clear() {
    SetLabel(std::nullopt);
    SetSprite(nullptr, std::nullopt);
}

// ---- TableRow --------------------------------------------------------------------------------------------------

const engine::Template* TableRow::Cached(const char* path) {
    // A lookup of the registration; nothing is loaded twice.
    return engine::Resources::Load(path);
}

// Returns null when the row template is not registered or carries no TableRow, so callers have to
// check. An empty click is allowed and leaves the button columns blank.
TableRow* TableRow::Create(engine::Transform* parent, engine::Vector3 center, engine::Vector2 size,
                           const std::vector<CellLayout>& layouts, ClickDelegate click) {
    const engine::Template* t = Cached(RES_ROW);
    if (t == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t, parent);
    Place(o, parent, center);
    auto* row = o->GetComponent<TableRow>();
    if (row == nullptr) return nullptr;
    row->InitCells(center, size, layouts, std::move(click));
    return row;
}

void TableRow::InitCells(engine::Vector3 /*center*/, engine::Vector2 rowSize, const std::vector<CellLayout>& layouts,
                         ClickDelegate click) {
    CacheObject();
    // Kept so that CreateRow can build a copy with the same, already scaled, dimensions.
    size = rowSize;
    if (auto* bg = background.Get()) {
        bg->width = rowSize.x;
        bg->height = rowSize.y;
    }
    if (auto* c = gameObject()->GetComponent<engine::UICollider>()) c->size = rowSize;
    mColumn = static_cast<int>(layouts.size());
    mCells.clear();
    // Walks the columns from the row's left edge, in row space with x = 0 at the middle. For a
    // 1600 wide row with columns 0.25 and 0.75, left is -800 and then -400, giving cell centres at
    // -600 and 200.
    float left = -rowSize.x * 0.5f;
    for (int j = 0; j < mColumn; ++j) {
        const CellLayout& layout = layouts[static_cast<std::size_t>(j)];
        // The click is passed by value, so each column gets its own copy and a button column can
        // move from it without emptying the next one's.
        CreateCell(left, rowSize, layout, j, click);
        left += rowSize.x * layout.width;
    }
}

void TableRow::CreateCell(float left, engine::Vector2 rowSize, const CellLayout& layout, int /*column*/,
                          ClickDelegate click) {
    const engine::Vector3 center{left + rowSize.x * layout.width * 0.5f, 0, 0};
    engine::GameObject* cell = nullptr;
    ClickDelegate handler;
    switch (layout.type) {
        case CellLayout::STR:
            cell = CreateCellStr(center);
            break;
        case CellLayout::BUTTON:
            cell = CreateCellBtn(center);
            // Only button cells receive the handler; for the other types it stays empty.
            handler = std::move(click);
            break;
        case CellLayout::ICON:
        case CellLayout::BOTH:
            cell = CreateCellIcon(center);
            break;
    }
    if (cell == nullptr) {
        // Without its template the column is left out; the row keeps its other cells.
        engine::LogWarning("TableRow: a cell template is missing");
        return;
    }
    mCells.push_back(std::make_unique<CellWidget>(cell, rowSize, layout, std::move(handler)));
}

namespace {
engine::GameObject* MakeCell(const char* path, engine::Transform* row, const engine::Vector3& at) {
    const engine::Template* t = engine::Resources::Load(path);
    if (t == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t, row);
    Place(o, row, at);
    return o;
}
}  // namespace

engine::GameObject* TableRow::CreateCellStr(engine::Vector3 center) {
    return MakeCell(RES_CELL_STR, &transform(), center);
}
engine::GameObject* TableRow::CreateCellBtn(engine::Vector3 center) {
    return MakeCell(RES_CELL_BTN, &transform(), center);
}
engine::GameObject* TableRow::CreateCellIcon(engine::Vector3 center) {
    return MakeCell(RES_CELL_ICON, &transform(), center);
}

// Cells and data are paired by index up to the shorter of the two. Surplus data is ignored, and
// surplus cells keep what they showed before.
void TableRow::SetRowData(const std::vector<CellData>& data) {
    gameObject()->SetActive(true);
    const std::size_t n = std::min(mCells.size(), data.size());
    for (std::size_t j = 0; j < n; ++j) mCells[j]->SetData(data[j]);
}

// Being inactive also takes the row out of the count SetFirstRow uses to find the end of a short
// page.
void TableRow::Clear() {
    gameObject()->SetActive(false);
}

void TableRow::Start() {
    AbstractWidget::Start();
    SetDelegate(ui::Weak(this, &TableRow::OnRowClicked));
}

void TableRow::OnRowClicked(engine::GameObject* /*sender*/) {
    engine::Log("OnRowClicked");
}

// Registers a builder under each path that Create and MakeCell load. What a builder attaches is a
// contract with the CellWidget constructor, which searches the cell for a label, a sprite and a
// collider.
void TableRow::RegisterTemplates() {
    using namespace ui::style;
    engine::Resources::Register(RES_ROW, [](engine::GameObject& root) {
        // The strip is a child: a widget's alpha carries to everything below it, and the cells must stay opaque.
        auto* strip =
            ui::build::Sprite(&root, "Background", SPRITE_WHITE, {100, 100}, {}, 1, 0.f, Rgb(255, 255, 255, 14));
        // Has no size yet; InitCells gives it the row's size.
        root.AddComponent<engine::UICollider>();
        root.AddComponent<engine::UIDragScrollView>();
        // Rows are placed by the table, so the screen adaptation leaves their positions alone.
        auto* row = root.AddComponent<TableRow>();
        row->needAdapt = false;
        row->background = strip;
    });
    // No collider here: adding one would make the constructor treat the text cell as a button.
    engine::Resources::Register(RES_CELL_STR, [](engine::GameObject& root) {
        auto* l = ui::build::Label(&root, "Label", "", FONT_SMALL, {}, 4);
        l->overflow = engine::UILabel::Overflow::ResizeHeight;
        l->maxLineCount = 1;
        l->alignment = engine::UILabel::Alignment::Center;
    });
    engine::Resources::Register(RES_CELL_ICON, [](engine::GameObject& root) {
        ui::build::Sprite(&root, "Icon", SPRITE_ICON_COIN, {48, 48}, {}, 3);
        auto* l = ui::build::Label(&root, "Label", "", FONT_SMALL, {}, 4);
        l->overflow = engine::UILabel::Overflow::ResizeHeight;
        l->maxLineCount = 1;
        // The constructor places this label by its left edge, so the pivot has to stay at the
        // left.
        l->pivot = {0.f, 0.5f};
        l->alignment = engine::UILabel::Alignment::Left;
    });
    engine::Resources::Register(RES_CELL_BTN, [](engine::GameObject& root) {
        // The sprite goes on the root, next to the collider, so hiding the cell hides the art, the
        // label and the hit area together.
        auto* bg = root.AddComponent<engine::UISprite>();
        ui::build::UseUiAtlas(bg);
        bg->spriteName = SPRITE_BUTTON_SECONDARY;
        bg->type = engine::UISprite::Type::Sliced;
        bg->border = BORDER_BUTTON;
        bg->depth = 3;
        root.AddComponent<engine::UICollider>();
        // A drag that starts on a button still scrolls the table.
        root.AddComponent<engine::UIDragScrollView>();
        auto* l = ui::build::Label(&root, "Label", "", FONT_CAPTION, {}, 5);
        l->overflow = engine::UILabel::Overflow::ResizeHeight;
        l->maxLineCount = 1;
        l->alignment = engine::UILabel::Alignment::Center;
    });
}

// ---- TableWidget -----------------------------------------------------------------------------------------------

int TableWidget::Own() const {
    auto* p = dataProvider.Get();
    return p ? p->MyPosition() : -1;
}

int TableWidget::Offset() const {
    auto* p = dataProvider.Get();
    return p ? p->GetPageOffset() : 0;
}

float TableWidget::ScrollY() const {
    auto* s = scrollView.Get();
    return s ? s->localPosition().y : 0.f;
}

// Meant to run once per table: rowHeight and headerHeight are scaled in place, so a second call
// would scale them again.
void TableWidget::Create(TableSource* provider) {
    if (provider == nullptr) return;
    CacheObject();
    if (!scrollView && clipPanel) scrollView = &clipPanel->transform();
    rowHeight = static_cast<int>(static_cast<float>(rowHeight) * Constant::ratioChanged);
    headerHeight = static_cast<int>(static_cast<float>(headerHeight) * Constant::ratioChanged);
    // Keeps the divisions by rowHeight here and in GetFirstRow and GetLastRow from dividing by
    // zero.
    rowHeight = std::max(rowHeight, 1);
    // Whole rows that fit in the window: 400 / 80 gives 5, and a remainder is dropped.
    rowCount = height / rowHeight;
    dataProvider = provider;
    pageSize = provider->pageSize;
    const auto fw = static_cast<float>(width);
    const auto rh = static_cast<float>(rowHeight);

    // The highlight is state on the source, set around the header calls and reset below so that it
    // does not carry over to the record rows.
    provider->hiliColor = TableSource::COLOR_HEADER;
    if (TableRow* header =
            TableRow::Create(&transform(), {0, static_cast<float>(headerHeight) * 0.5f, 0},
                             {fw, static_cast<float>(headerHeight)}, provider->GetHeaderLayout(), nullptr)) {
        mHeader = header;
        header->gameObject()->name = "Header";
        if (auto* bg = header->background.Get()) {
            bg->spriteName = ui::style::SPRITE_PANEL_HEADER;
            bg->type = engine::UISprite::Type::Sliced;
            bg->border = 14.f;
            bg->color = engine::Color::white();
        }
        header->SetRowData(provider->GetHeaderData());
    }
    provider->hiliColor.reset();

    mRows.clear();
    btnList.clear();
    // Rows go under the transform that dragging moves; the header is parented to the table and
    // stays put.
    engine::Transform* under = scrollView ? scrollView.Get() : &transform();
    engine::Ref<TableSource> source(provider);
    // Captures a Ref and checks it at click time, so a click arriving after the source is gone
    // does nothing.
    ClickDelegate click = [source](engine::GameObject* cell) {
        if (TableSource* s = source.Get(); ui::IsAlive(s)) s->DelClick(cell);
    };
    for (int i = 0; i < pageSize; ++i) {
        // With rowHeight 80, row 0 is centred at -40 and row 2 at -200.
        TableRow* row = TableRow::Create(under, {0, -rh * 0.5f - static_cast<float>(i) * rh, 0}, {fw, rh},
                                         provider->rowLayouts, click);
        if (row == nullptr) break;
        row->gameObject()->name = std::to_string(i);
        // Every other row a shade lighter, so a line can be followed across the columns.
        if (auto* bg = row->background.Get(); bg && i % 2 == 1) bg->color = ui::style::Rgb(255, 255, 255, 26);
        for (std::size_t j = 0; j < row->mCells.size(); ++j) {
            CellWidget& cell = *row->mCells[j];
            if (!cell.isButton) continue;
            // RefershTableButton finds buttons by this exact name, so both sides have to build it
            // the same way.
            cell.obj->name = std::to_string(i) + "_" + std::to_string(j);
            btnList.emplace_back(cell.obj.Get());
        }
        mRows.emplace_back(row);
    }

    if (auto* clip = clipPanel.Get()) {
        clip->clipping = true;
        const float h = static_cast<float>(height);
        // Given as left, bottom, width, height: width 1600 and height 400 yield -1000, -400, 2000,
        // 400. That leaves 200 spare units on each side, while top and bottom cut exactly at the
        // row area.
        clip->baseClipRegion = {-(fw + 400.f) * 0.5f, -h, fw + 400.f, h};
        // Without a clip panel dragPanel stays empty, and SetFirstRow and SetDragFinished then do
        // nothing.
        dragPanel = clip->gameObject()->GetComponent<engine::UIScrollView>();
    }
}

void TableWidget::RefreshData(std::optional<int> firstRow) {
    TableSource* p = dataProvider.Get();
    if (p == nullptr) return;
    const int offset = p->GetPageOffset();
    const int total = p->GetRowCount();
    const int own = p->MyPosition();
    // Only rows the answer's list holds are filled: a list shorter than the ranking's total announces leaves the
    // rest hidden instead of reading past its end.
    const int listed = p->GetRecordCount();
    for (int i = 0; i < static_cast<int>(mRows.size()); ++i) {
        TableRow* row = mRows[static_cast<std::size_t>(i)].Get();
        if (row == nullptr) continue;
        const int absolute = offset + i;
        // Set just before the row's data is requested and reset after it, so only the player's row
        // is asked for with this colour. With offset 8 and own position 13 that is page row 5.
        if (absolute == own) p->hiliColor = TableSource::COLOR_SELF;
        if (absolute < total && i < listed)
            row->SetRowData(p->GetRowData(absolute));
        else
            row->Clear();
        if (absolute == own) p->hiliColor.reset();
    }
    // Has to follow the loop, because SetFirstRow counts the rows that were just shown.
    SetFirstRow(firstRow);
}

void TableWidget::SetFirstRow(std::optional<int> firstRow) {
    int r = 0;
    if (firstRow) {
        r = *firstRow;
    } else {
        const int own = Own();
        // Own position 13 on a page starting at 8 is page row 5; with 5 rows visible, half rounds
        // down to 2, so row 3 comes to the top and the player sits in the middle.
        r = own == -1 ? 0 : std::max(0, own - Offset() - static_cast<int>(static_cast<float>(rowCount) * 0.5f));
        // Near the end of a ranking the view stops at the last row rather than showing empty rows below it.
        int shown = 0;
        for (const auto& row : mRows)
            if (row && row->gameObject()->activeSelf()) ++shown;
        // With 8 rows shown and 5 visible the top row is at most 3. A page shorter than the window
        // gives 0. A row passed in by the caller is not limited this way.
        r = std::min(r, std::max(0, shown - rowCount));
    }
    engine::UIScrollView* drag = dragPanel.Get();
    engine::Transform* s = scrollView.Get();
    if (drag == nullptr || s == nullptr) return;
    // A spring-back still running from the last drag would pull the new page away from the row asked for.
    if (auto* spring = drag->GetComponent<engine::UISpringPanel>()) spring->SetEnabled(false);
    drag->StopMomentum();
    const engine::Vector3 target{0, static_cast<float>(r * rowHeight), 0};
    // MoveRelative takes a distance, so the current position is subtracted. For row 3 at height 80
    // the view ends at y = 240, wherever it was before.
    drag->MoveRelative(target - s->localPosition());
}

// Rounds down while scrolled into the page, so a partly hidden top row still counts: y = 200 with
// height 80 gives 2.
int TableWidget::GetFirstRow() const {
    return static_cast<int>(ScrollY() / static_cast<float>(rowHeight));
}

// At y = 160 with a 400 high window and 80 high rows this gives 7, while rows 2 to 6 fill the
// window.
int TableWidget::GetLastRow() const {
    return static_cast<int>((ScrollY() + static_cast<float>(height)) / static_cast<float>(rowHeight));
}

bool TableWidget::IsSelfVisiable() const {
    return IsRowVisiable(Own() - Offset());
}

// Expects an index within the page, not a ranking position. Tests a span of rowCount rows from the
// first one, so a row that only peeks in at the bottom may not count.
bool TableWidget::IsRowVisiable(int pageRow) const {
    const int first = GetFirstRow();
    return first <= pageRow && pageRow < first + rowCount;
}

TableRow* TableWidget::GetRow(int index) const {
    if (index < 0 || index >= static_cast<int>(mRows.size())) return nullptr;
    return mRows[static_cast<std::size_t>(index)].Get();
}

// Takes a snapshot: later refreshes of row 0 do not reach the copy. Returns null before Create has
// made a row. Clicks on its buttons go to the same source.
TableRow* TableWidget::CreateRow(engine::Transform* parent) {
    TableRow* first = GetRow(0);
    TableSource* p = dataProvider.Get();
    if (first == nullptr || p == nullptr) return nullptr;
    engine::Ref<TableSource> source(p);
    ClickDelegate click = [source](engine::GameObject* cell) {
        if (TableSource* s = source.Get(); ui::IsAlive(s)) s->DelClick(cell);
    };
    TableRow* copy = TableRow::Create(parent, engine::Vector3::zero(), first->Size(), p->rowLayouts, click);
    if (copy == nullptr) return nullptr;
    copy->gameObject()->name = "RowSelf";
    copy->gameObject()->SetActive(first->gameObject()->activeSelf());
    if (auto* a = first->background.Get())
        if (auto* b = copy->background.Get()) b->color = a->color;
    const std::size_t n = std::min(first->mCells.size(), copy->mCells.size());
    for (std::size_t j = 0; j < n; ++j) {
        const CellWidget& from = *first->mCells[j];
        CellWidget& to = *copy->mCells[j];
        // Needed because button cells are built hidden; the copy takes over whichever state row
        // 0's button has now.
        if (auto* f = from.obj.Get())
            if (auto* t = to.obj.Get()) t->SetActive(f->activeSelf());
        if (auto* fl = from.label.Get())
            if (auto* tl = to.label.Get()) tl->text = fl->text;
        if (auto* fs = from.icon.Get())
            if (auto* ts = to.icon.Get()) {
                ts->atlas = fs->atlas;
                ts->spriteName = fs->spriteName;
            }
    }
    return copy;
}

// The row is a page row. The state belongs to the cell object and survives RefreshData, so callers
// have to set it again when a new page needs other buttons.
void TableWidget::RefershTableButton(int row, int column, bool show) {
    if (btnList.empty()) return;
    const std::string name = std::to_string(row) + "_" + std::to_string(column);
    for (const auto& ref : btnList)
        if (engine::GameObject* o = ref.Get(); o && o->name == name) o->SetActive(show);
}

// Works only after Create, which finds the scroll view; before that the callback is dropped.
void TableWidget::SetDragFinished(std::function<void()> callback) {
    if (auto* d = dragPanel.Get()) d->onDragFinished = std::move(callback);
}

// Makes the objects and stores the sizes unscaled; Create scales the heights and adds the rows.
TableWidget* TableWidget::Build(engine::GameObject* parent, const std::string& name, engine::Vector3 at, int rowWidth,
                                int header, int row, int clipDepth) {
    engine::GameObject* o = ui::build::Child(parent, name, at);
    auto* table = o->AddComponent<TableWidget>();
    table->width = rowWidth;
    table->headerHeight = header;
    table->rowHeight = row;
    // The clip panel is also the scroll view: dragging moves it and its clip window the other way.
    engine::GameObject* clip = ui::build::PanelChild(o, "ClipPanel", clipDepth);
    auto* scroll = clip->AddComponent<engine::UIScrollView>();
    scroll->movement = engine::UIScrollView::Movement::Vertical;
    table->clipPanel = clip->GetComponent<engine::UIPanel>();
    table->scrollView = &clip->transform();
    return table;
}
