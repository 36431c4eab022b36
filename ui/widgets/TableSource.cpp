/*
 * Formats table cells into one reused row and builds the header once. A derived source can
 * override GetRowData, fill the row through the SetColData overloads and return it; these pass
 * each text through Wrap, which escapes it and adds the highlight.
 */
#include "ui/widgets/TableSource.h"

#include "engine/gui/UIMarkup.h"
#include "profile/text/i18n.h"

const std::vector<CellData>& TableSource::GetRowData(int /*absoluteRow*/) {
    return RowData();
}

bool TableSource::ContainsMySelf() {
    const int own = MyPosition();
    if (own < 0) return false;
    // With an offset of 16 and 8 records, row 23 gives 7 and is on the page; row 24 gives 8 and is
    // not.
    const int p = own - GetPageOffset();
    return p >= 0 && p < GetRecordCount();
}

const std::vector<CellLayout>& TableSource::GetHeaderLayout() {
    // Later changes to rowLayouts do not reach the header.
    if (!headerLayoutsBuilt) {
        headerLayoutsBuilt = true;
        headerLayouts.clear();
        for (const CellLayout& l : rowLayouts)
            headerLayouts.emplace_back(CellLayout::STR, CellLayout::CENTER, l.width, 0, 0);
    }
    return headerLayouts;
}

const std::vector<CellData>& TableSource::GetHeaderData() {
    if (!headerDataBuilt) {
        headerDataBuilt = true;
        headerData.clear();
        // Header texts are the game's own, so they keep whatever mark-up the text table gives them.
        for (int id : GetHeaderStrings()) {
            const std::string& text = i18n::GetString(id);
            // The colour in use at the first call stays in the header, whatever hiliColor becomes
            // later.
            headerData.emplace_back(hiliColor ? *hiliColor + text + "[-]" : text);
        }
    }
    return headerData;
}

std::vector<CellData>& TableSource::RowData() {
    // Only grows, and cells keep their content between rows, so a text-only write leaves the
    // previous row's icon in place.
    if (static_cast<int>(rowData.size()) < columns) rowData.resize(static_cast<std::size_t>(columns));
    return rowData;
}

std::string TableSource::Wrap(const std::string& text) const {
    // Escaped before the tags are added, so that those still work as mark-up.
    std::string plain = engine::UIMarkup::Escape(text);
    return hiliColor ? *hiliColor + plain + "[-]" : plain;
}

void TableSource::SetColData(int column, const std::string& text) {
    auto& row = RowData();
    // A column out of range is ignored.
    if (column < 0 || column >= static_cast<int>(row.size())) return;
    row[static_cast<std::size_t>(column)].SetData(Wrap(text));
}

// No number still writes the cell, replacing the previous row's text with an empty one.
void TableSource::SetColData(int column, std::optional<int> number) {
    SetColData(column, Number(number));
}

void TableSource::SetColData(int column, std::shared_ptr<engine::SpriteAtlas> atlas, const std::string& sprite,
                             const std::string& text) {
    auto& row = RowData();
    if (column < 0 || column >= static_cast<int>(row.size())) return;
    row[static_cast<std::size_t>(column)].SetData(std::move(atlas), sprite, Wrap(text));
}

void TableSource::SetColData(int column, std::shared_ptr<engine::SpriteAtlas> atlas, const std::string& sprite,
                             std::optional<int> number) {
    SetColData(column, std::move(atlas), sprite, Number(number));
}

std::string TableSource::Number(std::optional<int> n) {
    return n ? std::to_string(*n) : std::string();
}

std::string TableSource::FormatLargeNumber(std::optional<int> n) {
    if (!n) return {};
    const long long v = *n;
    if (v <= 9999) return std::to_string(v);
    // Cuts rather than rounds: 109999 gives "10W". Exactly 100000 falls through to the tenths and
    // gives "10.0W".
    if (v > 100000) return std::to_string(v / 10000) + "W";
    // Tenths of ten thousands, rounded half up from the exact value (15500 is 1.6W, not the float's 1.5W).
    const long long tenths = (v * 10 + 5000) / 10000;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "W";
}
