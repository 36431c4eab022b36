// The prize-race list's screen: a carousel of one page per match with page dots and arrows, a waiting panel and the
// title bar. From four matches on the carousel wraps: the pages are kept arranged around the current one in both
// directions. The controller (AwardRankController) on the same object holds the logic.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "ui/base/AbstractView.h"
#include "ui/base/UiDelegates.h"

class ImageButtonWidget;
class ItemIndexWidget;
class NewTitleBarInfoWidget;

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

namespace services {
class CommonController;
}

namespace online {

class ItemAwardRankWidget;

class AwardRankView : public AbstractView {
public:
    static constexpr int DEPTH_VIEW_SCROLL = 0;
    // Design units between two pages of the carousel.
    static constexpr float ITEM_WIDTH = 1920.f;
    // The window the carousel shows its current page in.
    static constexpr float CLIP_WIDTH = 1680.f;
    static constexpr float CLIP_HEIGHT = 900.f;

    // Open the detailed ranking once after the next carousel build (a start from it, or a prize race ending).
    static inline bool FromAwardRank = false;

    engine::Ref<NewTitleBarInfoWidget> titleBar;
    engine::Ref<engine::GameObject> panMain, panWaiting, viewScroll, itemGrid;
    engine::Ref<engine::UILabel> labelWaiting, labelEmpty;
    engine::Ref<ImageButtonWidget> imgPrev, imgNext;
    engine::Ref<ItemIndexWidget> itemIndex;
    std::vector<engine::Ref<ItemAwardRankWidget>> itemAwardRankList;
    engine::Ref<services::CommonController> commonController;

    ClickDelegate delSelectPrev, delSelectNext, delStart, delShowRank, delBack;

    // ---- the rules ------------------------------------------------------------------------------------------
    // Whether the left and right arrows show with n matches at page `current` (both always from four on).
    static bool LeftArrowShown(int n, int current);
    static bool RightArrowShown(int n, int current);
    // How far a page at x moves so the wrapped carousel stays arranged around the page at currentX: +-n pages or 0.
    static float WrapShift(float currentX, float pageX, int n);

    bool IsMoveable() const { return isMoveable; }
    void SetMoveable(bool value) { isMoveable = value; }
    void SetWatting(bool show, const std::string& text);
    // The carousel from the manager's list: the pages of an earlier build go first.
    void Init();
    void RestoreLevelPageIndex();
    void StartUpdatePageIndex();
    void UpdateIndexTip();
    void UpdateTransform();
    void RefershAllStartButtonState();
    void Resume();
    int PageCount() const;
    // Scales the carousel and places the arrows for the screen's width.
    void FitToScreen();
    static float VisibleWidth();

    static void BuildTemplate(engine::GameObject& root);

private:
    void ScrollTo(float pageX);
    bool isMoveable = true;
};

}  // namespace online
