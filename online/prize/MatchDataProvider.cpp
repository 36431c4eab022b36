/*
 * Feeds a ranking table with the players of the current match. GetRequest fills one reused query,
 * CallServer sends a copy of it, and AsResponse turns the answer into the type the other methods
 * rely on. Item looks up an entry of the held response, and GetRowData and SetRowData turn that
 * entry into cells.
 */
#include "online/prize/MatchDataProvider.h"

#include "online/client/OnlineController.h"
#include "online/client/OnlineSettings.h"
#include "online/prize/AwardRankManager.h"
#include "online/prize/TabMatch.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "ui/UiStyle.h"

namespace online {

// Icon 7 gives "Avatar_7"; without an icon the name is just "Avatar_".
std::string MatchDataProvider::AvatarSprite(const std::optional<int>& icon) {
    return "Avatar_" + (icon ? std::to_string(*icon) : std::string());
}

std::vector<CellLayout> MatchDataProvider::Layouts() {
    using C = CellLayout;
    // The order must match the column numbers in SetRowData: 1 is the avatar, 5 the icon with
    // text, 7 the button. The width fractions add up to 1.00, so widening one column means
    // narrowing another.
    return {
        {C::STR, C::CENTER, 0.07f, 0, 0}, {C::ICON, C::LEFT, 0.22f, 44, 44},      {C::STR, C::CENTER, 0.14f, 0, 0},
        {C::STR, C::CENTER, 0.14f, 0, 0}, {C::STR, C::CENTER, 0.17f, 0, 0},       {C::BOTH, C::CENTER, 0.08f, 40, 40},
        {C::STR, C::CENTER, 0.07f, 0, 0}, {C::BUTTON, C::CENTER, 0.11f, 100, 42},
    };
}

std::shared_ptr<RequestQueryBase> MatchDataProvider::GetRequest() {
    // One query, made on first use; the page fields are set on every send.
    if (!query) query = std::make_shared<RequestMatchRank>();
    // Read again on each call because the query outlives a change of match; with no current match
    // the old id is cleared.
    auto match = AwardRankManager::CurrentEntity();
    query->matchId = match ? match->matchId : std::nullopt;
    query->protocolVer = GameSettings::ProtocolVer();
    query->userId = OnlineSettings::UserID();
    return query;
}

void MatchDataProvider::CallServer(std::shared_ptr<RequestQueryBase> sent, Constant::VoidObjectDelegate callback) {
    // The query is the one GetRequest built; the sender keeps its own copy, so a later page cannot change it.
    auto typed = std::static_pointer_cast<RequestMatchRank>(sent);
    // The static cast checks no type, so this branch is taken only when the query passed in is
    // null.
    if (!typed) {
        TableDataProvider::CallServer(std::move(sent), std::move(callback));
        return;
    }
    OnlineController::Create()->ListMatchRank(std::make_shared<RequestMatchRank>(*typed), std::move(callback));
}

std::shared_ptr<ResponseQueryBase> MatchDataProvider::AsResponse(const std::any& answer) {
    return OnlineController::As<ResponseAwarkRankQuery>(answer);
}

std::optional<int> MatchDataProvider::ListLength(const ResponseQueryBase& answer) const {
    // Every answer this source holds came through its AsResponse, so it is the match ranking's answer.
    const auto& typed = static_cast<const ResponseAwarkRankQuery&>(answer);
    // A missing list gives no length at all, which callers can tell apart from an empty list's 0.
    if (!typed.rankList) return std::nullopt;
    return static_cast<int>(typed.rankList->size());
}

std::shared_ptr<ResponseAwarkRankQuery> MatchDataProvider::GetResponse() const {
    return std::static_pointer_cast<ResponseAwarkRankQuery>(response);
}

// Takes a row counted from 0 within the held page; no response, no list or a row out of range
// gives null.
std::shared_ptr<EntityAwardRankItem> MatchDataProvider::Item(int pageRow) const {
    auto r = GetResponse();
    if (!r || !r->rankList || pageRow < 0 || pageRow >= static_cast<int>(r->rankList->size())) return nullptr;
    return (*r->rankList)[static_cast<std::size_t>(pageRow)];
}

void MatchDataProvider::DelClick(engine::GameObject* cell) {
    ShowWaiting(true);
    TableDataProvider::DelClick(cell);
}

// Only a row whose entry names a replay file can be clicked.
bool MatchDataProvider::NeedClick(int pageRow) {
    auto item = Item(pageRow);
    return item && item->replayFile && !item->replayFile->empty();
}

std::vector<int> MatchDataProvider::GetHeaderStrings() {
    return TabMatch::HeaderStrings();
}

const std::vector<CellData>& MatchDataProvider::GetRowData(int absoluteRow) {
    static const EntityAwardRankItem none;
    // The list holds one page, so the offset comes off first: with an offset of 20, row 23 reads
    // entry 3. A row without an entry is drawn from the blank item.
    auto item = Item(absoluteRow - GetPageOffset());
    return SetRowData(absoluteRow, item ? *item : none);
}

const std::vector<CellData>& MatchDataProvider::SetRowData(int absoluteRow, const EntityAwardRankItem& item) {
    const std::vector<std::string> t = TabMatch::RowTexts(absoluteRow, item);
    // Stops at the shorter of the two counts, which keeps t[1] and t[5] in range. Column 7 ignores
    // its text but still needs an eighth string in t to be reached.
    for (int c = 0; c < TabMatch::COLUMNS && c < static_cast<int>(t.size()); ++c) {
        if (c == 1)
            SetColData(c, atlasAvatar, AvatarSprite(item.userIcon), t[1]);
        else if (c == 5)
            SetColData(c, atlasIcons, ui::style::SPRITE_ICON_N2O, t[5]);
        else if (c == 7)
            SetColData(c, atlasMatch, SPRITE_REPLAY, std::string());
        else
            SetColData(c, t[static_cast<std::size_t>(c)]);
    }
    return RowData();
}

}  // namespace online
