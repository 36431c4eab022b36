#include "online/prize/MatchDataProvider.h"

#include "online/prize/TabMatch.h"
#include "profile/text/i18n.h"
#include "ui/UiStyle.h"

namespace online {

std::vector<CellLayout> MatchDataProvider::Layouts() {
    using C = CellLayout;
    return {
        {C::STR, C::CENTER, 0.07f, 0, 0}, {C::STR, C::LEFT, 0.22f, 0, 0},         {C::STR, C::CENTER, 0.14f, 0, 0},
        {C::STR, C::CENTER, 0.14f, 0, 0}, {C::STR, C::CENTER, 0.17f, 0, 0},       {C::BOTH, C::CENTER, 0.08f, 40, 40},
        {C::STR, C::CENTER, 0.07f, 0, 0}, {C::BUTTON, C::CENTER, 0.11f, 140, 44},
    };
}

bool MatchDataProvider::NeedClick(int pageRow) {
    if (!response || !response->rankList || pageRow < 0 || pageRow >= static_cast<int>(response->rankList->size()))
        return false;
    const auto& item = (*response->rankList)[static_cast<std::size_t>(pageRow)];
    return item && item->replayFile && !item->replayFile->empty();
}

std::vector<int> MatchDataProvider::GetHeaderStrings() {
    return TabMatch::HeaderStrings();
}

const std::vector<CellData>& MatchDataProvider::GetRowData(int absoluteRow) {
    const int index = absoluteRow - GetPageOffset();
    static const EntityAwardRankItem none;
    if (!response || !response->rankList || index < 0 || index >= static_cast<int>(response->rankList->size()) ||
        !(*response->rankList)[static_cast<std::size_t>(index)])
        return SetRowData(absoluteRow, none);
    return SetRowData(absoluteRow, *(*response->rankList)[static_cast<std::size_t>(index)]);
}

const std::vector<CellData>& MatchDataProvider::SetRowData(int absoluteRow, const EntityAwardRankItem& item) {
    const std::vector<std::string> t = TabMatch::RowTexts(absoluteRow, item);
    for (int c = 0; c < TabMatch::COLUMNS && c < static_cast<int>(t.size()); ++c) {
        if (c == 5)
            SetColData(c, atlasIcons, ui::style::SPRITE_ICON_N2O, t[5]);
        else if (c == 7)
            SetColData(c, atlasIcons, ui::style::SPRITE_BUTTON_SECONDARY, i18n::GetString(43));
        else
            SetColData(c, t[static_cast<std::size_t>(c)]);
    }
    return RowData();
}

int MatchDataProvider::GetRecordCount() {
    return response && response->rankList ? static_cast<int>(response->rankList->size()) : 0;
}

int MatchDataProvider::GetPageOffset() const {
    return response && response->pageOffset ? *response->pageOffset : 0;
}

int MatchDataProvider::GetRowCount() const {
    return response && response->totalCount ? *response->totalCount : 0;
}

int MatchDataProvider::MyPosition() const {
    return response && response->myPosition ? *response->myPosition : -1;
}

}  // namespace online
