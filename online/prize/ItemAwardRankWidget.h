// One page of the prize-race carousel: a match's title, validity dates, track, fee, free-entry condition, state
// badge, action button and award rows. The rules of what a page shows are static functions, so they are checked
// without building a page.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "online/client/OnlineRecords.h"
#include "ui/base/AbstractWidget.h"
#include "ui/base/UiDelegates.h"

class LabelButtonWidget;

namespace services {
class CommonController;
}

namespace engine {
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace online {

class AwardRankController;
class AwardRankView;

// One award row of a page: an optional highlight and five labels (place, a second line, name, time, prize).
struct AwardRankRow {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::UISprite> highlight;
    std::array<engine::Ref<engine::UILabel>, 5> labels;
};

class ItemAwardRankWidget : public AbstractWidget {
public:
    static constexpr int AWARD_ROWS = 5;
    // The page's card, in grid units, and its centre's height in the carousel.
    static constexpr float CARD_W = 1600.f;
    static constexpr float CARD_H = 760.f;
    static constexpr float CARD_Y = -20.f;
    static constexpr int BADGES = 3;

    // ---- the rules ------------------------------------------------------------------------------------------
    // The entry a row shows out of n ordered entries and `rows` rows; -1 hides the row. The last row always shows
    // the last entry (the player's own when there is one), or entry rows-1 when there are more entries than rows.
    static int AwardRowEntry(int row, int n, int rows);
    struct RowTexts {
        std::string place, name, time, prize;
        bool highlight = false;   // the player's own row
        bool secondLine = false;  // the second label shows
    };
    // What a row shows of an entry in a match of the given state.
    static RowTexts AwardRowTexts(const EntityAwardRankResult& entry, std::optional<int> state);
    struct ButtonPlan {
        bool shown = false;
        int textId = 0;
        bool enabled = false;
    };
    // The page's action button for the match's state and the player's prize.
    static ButtonPlan StartButtonPlan(const EntityAwardRank& match);
    // The badge (0 prizes, 1 in review, 2 not begun) a state shows; -1 for none.
    static int BadgeFor(std::optional<int> state);
    // The validity line: the first and last day of the match as month and day.
    static std::string ValidityText(const EntityAwardRank& match);
    // The free-entry condition: hidden, or the rank named and whether the player's own rank reaches it.
    struct ConditionPlan {
        bool shown = false;
        std::string rankName;
        bool lineShown = false;
    };
    static ConditionPlan Condition(const EntityAwardRank& match);

    // ---- the page -------------------------------------------------------------------------------------------
    // Within this distance (panel units) of the page the carousel is near enough for the dots to follow it, and
    // within NEAR_CENTRE it has arrived; the dots are refreshed at most NEAR_REFRESHES times on the way in.
    static constexpr float NEAR_PAGE = 500.f;
    static constexpr float NEAR_CENTRE = 5.f;
    static constexpr int NEAR_REFRESHES = 5;
    // The track picture's box on the page.
    static constexpr float TRACK_PIC_W = 660.f;
    static constexpr float TRACK_PIC_H = 230.f;

    engine::Ref<engine::UILabel> labelTitle, labelValidityTime, labelRoadName, labelCost, labelCondition, labelBtnText;
    engine::Ref<engine::UISprite> imgLevel, texLine;
    engine::Ref<engine::GameObject> panelObtained, objStart;
    engine::Ref<LabelButtonWidget> btnStart;
    std::array<engine::Ref<engine::UISprite>, BADGES> spriteState;
    std::array<AwardRankRow, AWARD_ROWS> rankItems;

    // Builds a page for match `index` under the grid at its place in the carousel.
    static ItemAwardRankWidget* Create(AwardRankView* view, engine::GameObject* grid, int index,
                                       AwardRankController* controller, services::CommonController* common,
                                       ClickDelegate start);
    void Init(engine::GameObject* scroll, AwardRankView* owner, int itemIndex, AwardRankController* owningController,
              services::CommonController* common, ClickDelegate start);
    int Index() const { return index; }
    const std::shared_ptr<EntityAwardRank>& AwardRankInfo() const { return entityAwardRank; }

    void ShowInfo();
    // The button by the match's state; with a text and a flag, that label and state.
    void RefershStartButton();
    void RefershStartButton(const std::string& text, bool enabled);
    void ShowMatchState(std::optional<int> state);
    void RefreshAwardRankList();
    void ShowDetail(engine::GameObject* sender);
    void Show() override;
    // The carousel settled on this page: it becomes the current match, and the dots and arrows follow.
    void OnFinished();
    // A drag of the carousel ended: the grid centres the page nearest to the window's centre.
    void OnDragFinished();
    // The dots again, counted.
    void UpdatePageInfo();
    // Every frame: while the carousel comes near this page the dots follow it (see NEAR_PAGE).
    void Update() override;
    int RefreshCount() const { return count; }

    // The carousel this page slides in (the grid's parent).
    engine::Ref<engine::GameObject> viewScroll;
    engine::Ref<AwardRankController> controller;
    engine::Ref<services::CommonController> commonController;

private:
    // Puts the track picture on imgLevel, fitted into its box with the picture's own shape.
    void ShowTrackPicture(const std::string& trackPic);
    engine::Ref<AwardRankView> view;
    int index = 0;
    // How often the dots were refreshed as the carousel came near this page; 0 while it is far.
    int count = 0;
    std::shared_ptr<EntityAwardRank> entityAwardRank;
    ClickDelegate delStart;
};

}  // namespace online
