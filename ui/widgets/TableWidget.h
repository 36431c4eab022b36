// The table of a server ranking: a fixed header row and one row object per row of a page, inside a clipped window
// that the player drags up and down. Rows are built once from templates and refilled for every page; each row is
// a strip of cells laid out left to right by the column layouts, a cell being a text, an icon with a text, or a
// button. The rows come from a TableSource.
//
// Layout (table space, y up): the header sits above the table's origin, the rows hang below it under scrollView,
// page row i centred at y = -rowHeight * (i + 0.5). The clip window runs from the origin down `height` units.
// Dragging moves scrollView (it is the clip panel's object, which carries the UIScrollView): its local y is how
// far the page has been pulled up, so y / rowHeight is the top visible row.
//
// Names: row objects are named by their page row ("0".."7"), button cells by page row and column ("3_7").
// Button cells start hidden and are shown by RefershTableButton.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "ui/base/AbstractWidget.h"
#include "ui/widgets/TableSource.h"

namespace engine {
class Transform;
class UICollider;
class UIEventListener;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class Template;
}  // namespace engine

// One cell of a row (a plain object owned by its row).
class CellWidget {
public:
    // Taken off each cell's width, and the gap between a cell's icon and its text.
    static constexpr int ITEM_SPACE = 10;

    engine::Ref<engine::UILabel> label;
    engine::Ref<engine::UISprite> icon;
    engine::Ref<engine::UIEventListener> button;
    engine::Ref<engine::UICollider> boxCollider;
    bool isButton = false;
    engine::Ref<engine::GameObject> obj;

    CellWidget(engine::GameObject* cell, engine::Vector2 rowSize, const CellLayout& layout, ClickDelegate click);

    void SetData(const CellData& data);
    void SetSprite(const std::shared_ptr<engine::SpriteAtlas>& atlas, const std::optional<std::string>& name);
    void SetLabel(const std::optional<std::string>& text);
    void Clear();
};

class TableRow : public AbstractWidget {
public:
    static constexpr const char* RES_ROW = "Prefab/component/ItemTableRow";
    static constexpr const char* RES_CELL_ICON = "Prefab/Component/ItemTableCellIcon";
    static constexpr const char* RES_CELL_STR = "Prefab/Component/ItemTableCellStr";
    static constexpr const char* RES_CELL_BTN = "Prefab/Component/ItemTableCellBtn";

    std::vector<std::unique_ptr<CellWidget>> mCells;
    int mColumn = 0;
    // The row's strip (from the template; may be none).
    engine::Ref<engine::UISprite> background;

    // One row object under parent, centred at `center`, with a cell per layout; none without the templates.
    static TableRow* Create(engine::Transform* parent, engine::Vector3 center, engine::Vector2 size,
                            const std::vector<CellLayout>& layouts, ClickDelegate click);

    void InitCells(engine::Vector3 center, engine::Vector2 size, const std::vector<CellLayout>& layouts,
                   ClickDelegate click);
    void CreateCell(float left, engine::Vector2 size, const CellLayout& layout, int column, ClickDelegate click);
    engine::GameObject* CreateCellStr(engine::Vector3 center);
    engine::GameObject* CreateCellBtn(engine::Vector3 center);
    engine::GameObject* CreateCellIcon(engine::Vector3 center);

    // Shows the row and puts one cell's data into each cell, by column.
    void SetRowData(const std::vector<CellData>& data);
    // Hides the row (the cells keep their content).
    void Clear();

    void Start() override;
    void OnRowClicked(engine::GameObject* sender);

    engine::Vector2 Size() const { return size; }

    // The four templates (a strip with a hit area; a text; an icon and a text; a button with an icon and a text).
    static void RegisterTemplates();

private:
    static const engine::Template* Cached(const char* path);
    engine::Vector2 size;
};

class TableWidget : public AbstractWidget {
public:
    // Set by the screen's template.
    int width = 1600;
    int headerHeight = 60;
    int rowHeight = 80;
    engine::Ref<engine::UIPanel> clipPanel;
    engine::Ref<engine::Transform> scrollView;
    // The visible row area's height; set before Create (not scaled).
    int height = 400;

    // Worked out by Create.
    int rowCount = 0;
    int pageSize = 0;
    engine::Ref<TableRow> mHeader;
    std::vector<engine::Ref<TableRow>> mRows;
    engine::Ref<TableSource> dataProvider;
    engine::Ref<engine::UIScrollView> dragPanel;
    std::vector<engine::Ref<engine::GameObject>> btnList;

    // Builds the header, the page's rows, their names and the clipping. Once.
    void Create(TableSource* provider);
    // Fills every row object from the loaded page, then SetFirstRow(firstRow).
    void RefreshData(std::optional<int> firstRow = std::nullopt);
    // Scrolls so that the given page row is the top visible one; none puts the player's row about the middle.
    void SetFirstRow(std::optional<int> firstRow = std::nullopt);
    // The page rows at the top of the visible area and just below its bottom.
    int GetFirstRow() const;
    int GetLastRow() const;
    bool IsSelfVisiable() const;
    bool IsRowVisiable(int pageRow) const;
    TableRow* GetRow(int index) const;
    // A separate row copied from page row 0 (its cells, their content and visibility) under parent; its cells are
    // not table buttons. The ranking tabs show the player's own record in it.
    TableRow* CreateRow(engine::Transform* parent);
    // Shows or hides the button cell at that page row and column.
    void RefershTableButton(int row, int column, bool show);
    void SetDragFinished(std::function<void()> callback);

    // The table's object tree for a screen's template: the table object at `at` under parent, and its clip panel
    // (at panel depth clipDepth) with a vertical scroll view. Set `height`, then Create.
    static TableWidget* Build(engine::GameObject* parent, const std::string& name, engine::Vector3 at, int rowWidth,
                              int header, int row, int clipDepth);

private:
    int Own() const;
    int Offset() const;
    float ScrollY() const;
};
