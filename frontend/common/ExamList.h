// The exam list: nine grade exams, one page each, on an endless strip like the level map's. Page k is exam level
// 54 + k, whose pass grants skill rank k + 1. Every attempt needs a ticket bought with coins; the result screen
// uses it up after the race, so the next attempt pays again. The page is kept in the profile.
//
// Unlike the map, the list pages only on a long swipe (also with the mouse), keeps swiping while dialogs stand
// over it, refreshes its pages near the centre whatever the swipe state, and binds nothing to the end of a drag.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "frontend/common/SwipePager.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"
#include "ui/base/AbstractWidget.h"

class ArchiveInfo;
class ImageButtonWidget;
class LabelButtonWidget;
class LevelInfo;
class NewTitleBarInfoWidget;
class ItemIndexWidget;

namespace engine {
class AudioClip;
class GameObject;
class UICenterOnChild;
class UILabel;
class UIScrollView;
class UISprite;
}  // namespace engine

namespace frontend {

class CommonController;
class ExamController;
class ExamView;

inline constexpr const char* RES_VIEW_EXAM = "Prefab/View/ViewExam";

// One exam page: the rank it grants and what that brings on the left; the exam's track, ticket and button on
// the right.
class ItemExamWidget : public AbstractWidget {
public:
    static constexpr int WIDTH = 1920;

    // Builds the page under the grid at (index x itemWidth, -20, 0), then Init with the grid's parent as the
    // scroll object.
    static ItemExamWidget* Create(ExamView* view, engine::GameObject* parent, int index, ExamController* controller,
                                  CommonController* root, ClickDelegate delShowCarSelect, ClickDelegate delRefresh);
    void Init(engine::GameObject* viewScroll, ExamView* view, int index, ExamController* controller,
              CommonController* root, ClickDelegate delShowCarSelect, ClickDelegate delRefresh);
    void ShowInfo();
    // The exam button: with the ticket held the exam starts at once, else the ticket is bought first.
    void BuyTicket(engine::GameObject* button = nullptr);
    // The ticket is held: marks it, selects the exam and hands over to the list (the message is not shown).
    void ShowDetail(const std::string& msg = {});
    void Show() override;
    void Start() override {}
    // The near-centre refresh, whatever the swipe state.
    void Update() override;
    void UpdatePageInfo();
    // Springs the grid back onto its centred page.
    void OnDragFinished();

    int index = 0;
    LevelInfo* levelInfo = nullptr;
    ArchiveInfo* archiveInfo = nullptr;
    engine::Ref<ExamView> view;
    engine::Ref<engine::GameObject> viewScroll;
    engine::Ref<ExamController> controller;
    engine::Ref<CommonController> commonController;
    ClickDelegate delShowCarSelect, delRefresh;
    int count = 0;

    engine::Ref<engine::UILabel> labelHintTitle, labelTitle, labelHint1, labelHint2, labelHint3;
    engine::Ref<engine::UISprite> imgBargeBackground, imgBargeForeground, imgArchive, imgPass;
    engine::Ref<engine::UILabel> labelLevelTitle, labelLevelLapHint, labelLevelTicketCurrency;
    engine::Ref<engine::UISprite> imgLevel;
    engine::Ref<LabelButtonWidget> btnExam;
    engine::Ref<engine::GameObject> panelObtained;
    engine::Ref<engine::UISprite> imgObtainedBarge;
    engine::Ref<engine::UILabel> labelObtained;
};

class ExamView : public AbstractView {
public:
    static constexpr int PAGE_COUNT = 9;
    static constexpr int DEPTH_VIEW_SCROLL = 0;

    std::vector<engine::Ref<ItemExamWidget>> itemExamList;
    // One page's width on the strip, in the scroll panel's units: trunc(ratioWidth x 1920).
    int itemWidth = 1920;
    engine::Ref<NewTitleBarInfoWidget> titleBar;
    engine::Ref<engine::UIScrollView> viewScroll;
    engine::Ref<engine::UICenterOnChild> itemGrid;
    engine::Ref<ImageButtonWidget> imgPrev, imgNext;
    engine::Ref<ItemIndexWidget> itemIndex;
    engine::Ref<LabelButtonWidget> btnFreeCoins;
    std::vector<engine::Ref<engine::GameObject>> imgLoadingArray;
    engine::Ref<engine::GameObject> panMain;
    std::shared_ptr<engine::AudioClip> soundContinue;
    ClickDelegate delSelectPrev, delSelectNext, delShowCarSelect, delBack, delFreeCoins;
    engine::Ref<ExamController> examController;
    engine::Ref<CommonController> commonController;

    // The stored exam page clamped to 0..8 (no jump as on the level map).
    static int RestoredPage();
    // The level of exam page k (54 + k), or none.
    static int ExamLevelId(int page);
    int Page() const;
    // Places the strip on the restored page and shows it.
    void RestorePage();
    void StartUpdateLevelPageIndex(int direction = 0, float distance = 0.f);
    void UpdateIndexTip();
    // The endless strip; every page moved writes "Update tranform moved : " and its index to the log.
    void UpdateTransform();
    // The dots and the wrap again (nothing binds it to the end of a drag here).
    void DragFinish();
    // Clears the title bar's back-to-last-view callback.
    void RefreshAllItem(engine::GameObject* = nullptr);
    // Kept for callers that re-show the stored page at once.
    void ShowPage() { StartUpdateLevelPageIndex(); }
    void ShowInfo(int page);
    void ShowPanMain();
    void HidePanMain();
    void Resume();
    // The title bar's counters and the free-coins button, after a video reward.
    void Refresh(engine::GameObject* = nullptr);
    // The free-coins button follows video readiness.
    void UpdateBtnVideo();
    void Start() override;
    bool IsMoveable() const { return isMoveable; }
    void SetIsMoveable(bool value) { isMoveable = value; }
    ItemExamWidget* GetItemExamWidget(int page) const;
    // Where the strip stands: minus the scroll panel's x.
    float StripX() const;

private:
    void Build();
    bool isMoveable = true;
};

class ExamController : public AbstractController {
public:
    static inline engine::Ref<ExamController> instance;
    static ExamController* Create(CommonController* common);

    engine::Ref<ExamView> examView;
    // Screen y (pixels from the bottom) from which touches no longer swipe.
    float posMaxY = 0.f;
    void Init(CommonController* common);
    void Awake() override;
    void Start() override;
    void Update() override;
    void Back(engine::GameObject* button) override;

    void SelectPrev(engine::GameObject* = nullptr);
    void SelectNext(engine::GameObject* = nullptr);
    // The page's exam button (the page's BuyTicket).
    void BuyTicket(int page);
    // The view's car-screen callback, once a page holds its ticket: the car screen at once.
    void ShowDetail(engine::GameObject* button = nullptr);
    // Selects the exam of the page (holding its ticket) and goes on as ShowDetail.
    void ShowDetail(int page);
    // The analytics event of a first car choice, then the car screen a second later.
    void ShowCarSelect(engine::GameObject* button = nullptr);
    void ShowCarSelectInvoke();
    void OnVideoButtonClicked(engine::GameObject* = nullptr);
    void CheckUpdateLevelPageIndex();

    SwipePager swipe;
    // The shortest swipe that pages, in screen pixels.
    static float SwipeThreshold();

    static void BuildTemplate(engine::GameObject& root);

    // Set while a ticket purchase is open: a second tap buys and opens nothing more.
    bool busy = false;

private:
    void BackInvoke();
    engine::Ref<CommonController> commonController;
    bool leaving = false;
};

}  // namespace frontend
