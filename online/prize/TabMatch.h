// The body of a prize race's detailed ranking: the server's standings of the current match page by page (it opens
// at the top, dragging past a page's end loads the next or previous one), the player's own result under them, a tip on
// the match's state, the race and prize buttons of that state, arrows to the previous and next match, and on every row
// with a recording a replay button that downloads it and starts a ghost race against it.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "online/client/OnlineRecords.h"
#include "online/rankings/TabContent.h"
#include "ui/base/AbstractWidget.h"
#include "ui/base/UiDelegates.h"

class LabelButtonWidget;
class ImageButtonWidget;
class TableRow;
class TableWidget;

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

namespace online {

class MatchDataProvider;

class TabMatch : public TabContent {
public:
    static constexpr int PAGE_SIZE = 8;

    // What the tab shows after a ranking answer, by the match's state and the player's position in it (-1 no
    // result, -2 a result judged invalid, else the player's absolute row).
    struct Plan {
        bool btnStart = false;  // race for a better rank
        bool btnNew = false;    // race at once
        bool btnAward = false;  // the prize button (see awardText)
        bool ownRow = false;
        bool tip = false;
        int tipText = 0;  // 0 leaves the text as it is
        int awardText = 0;
        bool awardEnabled = false;
    };
    static Plan PlanFor(std::optional<int> state, int myPosition, bool hasAward, bool claimed);
    static constexpr int COLUMNS = 8;
    // The texts of a ranking row at absolute row `row`: rank, name, skill grade, time, car, N2O, crashes and the
    // replay column (empty: it shows a button). Unknown cars and absent numbers show as empty texts.
    static std::vector<std::string> RowTexts(int row, const EntityAwardRankItem& item);
    // The text ids of the columns' headers.
    static std::vector<int> HeaderStrings();
    // The plan of a failed answer: no race button and no own row; the prize button and the tip stay as they are.
    static Plan FailedPlan();

    // ---- the template's objects -----------------------------------------------------------------------------
    engine::Ref<LabelButtonWidget> btnNew, btnStart, btnAward;
    engine::Ref<engine::UILabel> btnMatchTitle, labelNewGame, labelBetterGame, labAwardGame, labelTip;
    engine::Ref<ImageButtonWidget> btnLeft, btnRight;
    engine::Ref<engine::GameObject> panWaiting, ownRowAnchor;
    engine::Ref<engine::UILabel> labelWaiting;
    // The own-result row: a copy of the table's first row under the own-row anchor.
    engine::Ref<TableRow> rowSelf;

    // The detail view's start and claim, run by the three buttons.
    ClickDelegate delStartGame, delGetAward;

    // The player's own row, made on first use and refilled after every answer.
    std::shared_ptr<EntityAwardRankItem> recordSelf;
    // The page row whose replay button was pressed.
    int selectRowForFile = -1;

    static TabMatch* Build(engine::GameObject* body);

    void OnStart() override;
    void InitLevelButtons();
    // A request without an offset loads the current match's ranking from its top (so does the bottom bar's way
    // to the player's own row); a given offset loads that page.
    void RequestDatas(std::optional<int> offset = std::nullopt, std::optional<int> first = std::nullopt) override;
    void AfterRequestCallback(int code) override;
    void InvalidateData() override;
    void OnMatchLeft(engine::GameObject* = nullptr);
    void OnMatchRight(engine::GameObject* = nullptr);
    // The replay of page row `row`: checked, downloaded, raced as ghosts.
    void OnClickRow(int row);
    // A replay button cell of the table: its row object is named by its page row.
    void OnClick(engine::GameObject* cell);
    void GetReplayFile(engine::GameObject* = nullptr);
    void OnRequestCallback(const std::any& request, const std::any& answer, int code);
    void RefershStartButton(const std::string& text, bool enabled);
    void GetSelfInfo();
    // Shows the replay button of every page row with a recording, hides the others.
    void ReferTabelButon();
    void ShowWaiting(bool show);
    bool IsWaiting() const;

    MatchDataProvider* Provider() const;
    std::shared_ptr<ResponseAwarkRankQuery> Response() const;
    // The row of the answer's list at page row `row`, or none.
    std::shared_ptr<EntityAwardRankItem> RowItem(int row) const;
    // The page row has a recording to race against.
    bool NeedClick(int row) const;
    // The player's position in the last answer (-1 when it named none).
    int MyPosition() const;

private:
    void Apply(const Plan& plan);
};

}  // namespace online
