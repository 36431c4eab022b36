// What a table reads its rows from: the column layouts, one page of cells, the page's place in the whole ranking
// and the player's own row. The table widget knows nothing of where the rows come from; the rankings' data
// providers (online/rankings) derive from this and add the server query.
//
// Rows: an absolute row is a 0-based place in the whole ranking; page row i is absolute row GetPageOffset() + i.
// Every cell text this source formats is plain: a "[" in it (a player's name holding a colour code or "[-]")
// shows as typed. The only mark-up in a cell is the highlight colour the table sets around its own row.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "ui/base/UiDelegates.h"

namespace engine {
class SpriteAtlas;
}

// How one column is laid out.
struct CellLayout {
    enum CellType { STR = 0, ICON = 1, BOTH = 2, BUTTON = 3 };
    enum CellAlign { CENTER = 0, LEFT = 1, RIGHT = 2 };

    CellType type = STR;
    CellAlign align = CENTER;
    // The column's share of the row's width (nothing checks that a row's shares add up to 1).
    float width = 0.f;
    int iconWidth = 0;
    int iconHeight = 0;

    CellLayout() = default;
    CellLayout(CellType type, CellAlign align, float width, int iconWidth, int iconHeight)
        : type(type), align(align), width(width), iconWidth(iconWidth), iconHeight(iconHeight) {}
    CellLayout(const CellLayout&) = default;
    CellLayout& operator=(const CellLayout&) = default;
};

// The content of one cell: an icon (atlas and sprite) and a text, each possibly none.
struct CellData {
    std::shared_ptr<engine::SpriteAtlas> iconAtlas;
    std::optional<std::string> iconName;
    std::optional<std::string> text;

    CellData() = default;
    explicit CellData(std::optional<std::string> text) : text(std::move(text)) {}
    CellData(std::shared_ptr<engine::SpriteAtlas> atlas, std::optional<std::string> name,
             std::optional<std::string> text)
        : iconAtlas(std::move(atlas)), iconName(std::move(name)), text(std::move(text)) {}

    void SetData(std::shared_ptr<engine::SpriteAtlas> atlas, std::optional<std::string> name,
                 std::optional<std::string> value) {
        iconAtlas = std::move(atlas);
        iconName = std::move(name);
        text = std::move(value);
    }
    // The text only; the icon stays as it was.
    void SetData(std::optional<std::string> value) { text = std::move(value); }
};

class TableSource : public engine::Component {
public:
    // The colour the table gives the player's own row, and the grey of the header.
    static constexpr const char* COLOR_SELF = "[FFFF00]";
    static constexpr const char* COLOR_HEADER = "[949494]";

    // Rows a page (also the number of row objects of the table).
    int pageSize = 8;
    // Number of columns (the size of the row cells).
    int columns = 0;
    std::vector<CellLayout> rowLayouts;
    // While set, every text this source formats is wrapped as hiliColor + text + "[-]".
    std::optional<std::string> hiliColor;
    // The handler of the table's button cells.
    ClickDelegate delClick;

    // A button cell was clicked (its object is passed on).
    virtual void DelClick(engine::GameObject* cell) { ui::Call(delClick, cell); }
    void SetClick(ClickDelegate click) { delClick = std::move(click); }
    // Whether page row `pageRow`'s button cell is shown.
    virtual bool NeedClick(int /*pageRow*/) { return false; }
    // The text ids of the column headers.
    virtual std::vector<int> GetHeaderStrings() { return {}; }
    // The cells of an absolute row, formatted into the one shared row (consume them before the next call).
    virtual const std::vector<CellData>& GetRowData(int absoluteRow);
    // Rows in the loaded page's list.
    virtual int GetRecordCount() { return 0; }
    virtual int GetPageSize() { return pageSize; }
    // The absolute row of the loaded page's first row.
    virtual int GetPageOffset() const { return 0; }
    // Rows of the whole ranking; 0 when unknown.
    virtual int GetRowCount() const { return 0; }
    // The player's absolute row; -1 when the player is not ranked (or nothing is loaded).
    virtual int MyPosition() const { return -1; }

    // Whether the player's row is in the loaded page.
    bool ContainsMySelf();

    // One centred text layout per column, with the row layouts' widths; built once.
    const std::vector<CellLayout>& GetHeaderLayout();
    const std::vector<CellLayout>& GetRowLayout() const { return rowLayouts; }
    // The header texts (GetHeaderStrings), wrapped in hiliColor when set; built once.
    const std::vector<CellData>& GetHeaderData();

    // Writers of the shared row, each wrapping its text in hiliColor when set. Texts are shown as typed.
    void SetColData(int column, const std::string& text);
    void SetColData(int column, std::optional<int> number);
    void SetColData(int column, std::shared_ptr<engine::SpriteAtlas> atlas, const std::string& sprite,
                    const std::string& text);
    void SetColData(int column, std::shared_ptr<engine::SpriteAtlas> atlas, const std::string& sprite,
                    std::optional<int> number);

    // Up to 9999 as it is; above 100000 whole ten-thousands and "W" (123456 -> "12W"); in between one decimal
    // ("1.2W", "10.0W"), rounded from the decimal value. No value gives the empty text.
    static std::string FormatLargeNumber(std::optional<int> n);
    // A number's decimal text, empty when there is none.
    static std::string Number(std::optional<int> n);

protected:
    // The shared row, sized to `columns` on first use.
    std::vector<CellData>& RowData();
    std::string Wrap(const std::string& text) const;

private:
    std::vector<CellData> rowData;
    std::vector<CellLayout> headerLayouts;
    std::vector<CellData> headerData;
    bool headerLayoutsBuilt = false;
    bool headerDataBuilt = false;
};
