// The rows of a prize race's ranking for the table of its detailed ranking: the cells of the answer the tab holds,
// and the replay button on every row that has a recording.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "online/client/OnlineRecords.h"
#include "ui/widgets/TableSource.h"

namespace online {

class TabMatch;

class MatchDataProvider : public TableSource {
public:
    std::shared_ptr<engine::SpriteAtlas> atlasAvatar, atlasIcons;
    // The answer shown (none before the first).
    std::shared_ptr<ResponseAwarkRankQuery> response;

    // The column layouts of the prize ranking.
    static std::vector<CellLayout> Layouts();

    bool NeedClick(int pageRow) override;
    std::vector<int> GetHeaderStrings() override;
    const std::vector<CellData>& GetRowData(int absoluteRow) override;
    // The cells of an item at an absolute row (the own row's too).
    const std::vector<CellData>& SetRowData(int absoluteRow, const EntityAwardRankItem& item);
    int GetRecordCount() override;
    int GetPageOffset() const override;
    int GetRowCount() const override;
    int MyPosition() const override;
};

}  // namespace online
