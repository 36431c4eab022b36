// The data source of a prize race's ranking: the match's standings page by page from the server, and the replay
// button on every row that has a recording.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "online/client/OnlineRecords.h"
#include "online/rankings/TableDataProvider.h"

namespace online {

class MatchDataProvider : public TableDataProvider {
public:
    MatchDataProvider() { lowestOwnPosition = -2; }

    // The players' avatars, the small icons, and the match screens' own sprites (the replay button).
    std::shared_ptr<engine::SpriteAtlas> atlasAvatar, atlasIcons, atlasMatch;
    static constexpr const char* SPRITE_REPLAY = "btn_replay";

    // The column layouts of the prize ranking.
    static std::vector<CellLayout> Layouts();

    std::shared_ptr<RequestQueryBase> GetRequest() override;
    void CallServer(std::shared_ptr<RequestQueryBase> query, Constant::VoidObjectDelegate callback) override;
    std::shared_ptr<ResponseQueryBase> AsResponse(const std::any& answer) override;
    std::optional<int> ListLength(const ResponseQueryBase& answer) const override;
    // The answer held as the match ranking's own type (none before the first).
    std::shared_ptr<ResponseAwarkRankQuery> GetResponse() const;
    // The row of the loaded page at page row `pageRow`, or none.
    std::shared_ptr<EntityAwardRankItem> Item(int pageRow) const;

    bool NeedClick(int pageRow) override;
    // A replay button: the waiting box shows at once, then the tab's click (the download).
    void DelClick(engine::GameObject* cell) override;
    std::vector<int> GetHeaderStrings() override;
    const std::vector<CellData>& GetRowData(int absoluteRow) override;
    // "Avatar_" and the player's avatar number ("Avatar_" alone when the row has none).
    static std::string AvatarSprite(const std::optional<int>& icon);
    // The cells of an item at an absolute row (the own row's too).
    const std::vector<CellData>& SetRowData(int absoluteRow, const EntityAwardRankItem& item);

private:
    std::shared_ptr<RequestMatchRank> query;
};

}  // namespace online
