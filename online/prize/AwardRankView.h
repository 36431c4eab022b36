// The prize-race list's screen: a carousel of one page per match with page dots and arrows, a waiting panel and the
// title bar. The carousel is a strip the player drags: on release it slides to the nearest page (or, after a swipe,
// to the next one) and the page it settles on becomes the current match; the arrows slide it a page at a time.
// The neighbours of the current page are in the strip, so they come into view as it slides. From four matches on
// the carousel wraps: the pages are kept arranged around the current one in both directions. The controller
// (AwardRankController) on the same object holds the logic.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "ui/base/AbstractView.h"
#include "ui/base/UiDelegates.h"

class AbstractController;
class ImageButtonWidget;
class ItemIndexWidget;
class NewTitleBarInfoWidget;

namespace engine {
class AudioClip;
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
    // Grid units between two pages of the carousel (the grid is scaled to the screen, see ItemWidth).
    static constexpr float ITEM_WIDTH = 1920.f;
    // The height of the window the carousel slides in; its width is the screen's.
    static constexpr float CLIP_HEIGHT = 900.f;
    // The arrows nudge outwards and fade a little, back and forth, to say the carousel pages.
    static constexpr float ARROW_NUDGE = 24.f;
    static constexpr float ARROW_ALPHA_LOW = 0.55f;
    static constexpr float ARROW_TWEEN_SECONDS = 0.8f;
    // The current page's dot swells and settles when the page changes.
    static constexpr float DOT_POP_SCALE = 1.35f;
    static constexpr float DOT_POP_SECONDS = 0.25f;

    // Open the detailed ranking once after the next carousel build (a start from it, or a prize race ending).
    static inline bool FromAwardRank = false;

    engine::Ref<NewTitleBarInfoWidget> titleBar;
    // viewScroll is the clipped, dragged carousel (a UIScrollView on a clipping panel); itemGrid holds the pages
    // and centres one of them (UICenterOnChild).
    engine::Ref<engine::GameObject> panMain, panWaiting, viewScroll, itemGrid;
    engine::Ref<engine::UILabel> labelWaiting, labelEmpty;
    engine::Ref<ImageButtonWidget> imgPrev, imgNext;
    engine::Ref<ItemIndexWidget> itemIndex;
    std::vector<engine::Ref<ItemAwardRankWidget>> itemAwardRankList;
    engine::Ref<services::CommonController> commonController;
    // The sound of a race start, played on the way to the car screen.
    std::shared_ptr<engine::AudioClip> soundContinue;

    ClickDelegate delSelectPrev, delSelectNext, delStart, delShowRank, delBack;

    // ---- the rules ------------------------------------------------------------------------------------------
    // Whether the left and right arrows show with n matches at page `current` (both always from four on).
    static bool LeftArrowShown(int n, int current);
    static bool RightArrowShown(int n, int current);
    // How far a page at x moves so the wrapped carousel stays arranged around the page at currentX: +-n pages or 0
    // (x in grid units).
    static float WrapShift(float currentX, float pageX, int n);

    void Awake() override;
    bool IsMoveable() const { return isMoveable; }
    // Whether swipes and drags move the carousel (not while the detailed ranking is open).
    void SetMoveable(bool value);
    // Panel units between two pages: ITEM_WIDTH at the carousel's scale, cut to an integer.
    int ItemWidth() const { return itemWidth; }
    void SetWatting(bool show, const std::string& text);
    // The list's answer: on success the carousel is built, else the error dialog with its retry and cancel.
    void OnRequestCallback(const std::any& request, const std::any& answer, int code);
    // The dialog's retry loads the list again; its cancel leads back to the main menu.
    void ErrorDialogConfirm(engine::GameObject* sender = nullptr);
    void ErrorDialogCancel(engine::GameObject* sender = nullptr);
    // The carousel from the manager's list: the pages of an earlier build go first.
    void Init();
    // Places the carousel on the manager's current page at once (after a build).
    void RestoreLevelPageIndex();
    // Slides the carousel to the manager's current page: the dots and arrows follow, the grid centres the page.
    void StartUpdatePageIndex();
    void UpdateIndexTip();
    // From four pages on: keeps the pages arranged around the current one in both directions.
    void UpdateTransform();
    void RefershAllStartButtonState();
    void Resume();
    int PageCount() const;
    // Scales the carousel and places the arrows for the screen's width.
    void FitToScreen();
    static float VisibleWidth();
    // The page the grid centres now (the toolkit's centring arrived or was asked for), or none.
    ItemAwardRankWidget* CentredPage() const;
    // The carousel's x in panel units (minus the page x it shows) and a page's x in the same units.
    float ScrollX() const;
    float PageX(const ItemAwardRankWidget& page) const;

    // ---- the main panel's ways in and out (the common scene's screens use them) ------------------------------
    void SetNeededController(AbstractController* controller, services::CommonController* common);
    // The title bar's counters again.
    void Refresh();
    // Clears the title bar's way back to the last view.
    void RefreshAllItem();
    void MoveIn() {}
    void MoveOut() {}
    // The main panel slides back into place (movable again) or aside (not movable), by its SwitchWidget.
    void ShowPanMain();
    void HidePanMain();

    static void BuildTemplate(engine::GameObject& root);

private:
    void MovePanMain(const engine::Vector3& at);
    // The toolkit's centring of the page of `index`: a spring unless instant.
    void CenterOnPage(int index, bool instant);
    // The arrows' nudge and fade, started again.
    void RestartArrowTweens(ImageButtonWidget* arrow);
    void SetupArrowTweens(ImageButtonWidget* arrow, float outward);
    // A drag ended: the page under the finger's end re-centres.
    void OnScrollDragFinished();
    // The centring arrived on a page.
    void OnCentreFinished();
    bool isMoveable = true;
    int itemWidth = static_cast<int>(ITEM_WIDTH);
};

}  // namespace online
