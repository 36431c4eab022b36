// The level map: nine chapter pages of six level tiles each on an endless strip that slides under the finger and
// settles on a page, paged by swipes and the arrows, with the page kept in the profile. A tap on an open level
// selects it and opens the car screen; a locked chapter's page offers three ways in: the chapter for coins, the
// exam whose rank opens it, or the chapter still to be won.
//
// The strip: the chapter pages stand itemWidth apart in the scroll panel (viewScroll) and the centring component
// on the grid (itemGrid) springs the current page into the clip window. Only the current page, its two neighbours
// and, on the first and last page, the page across the wrap are shown; UpdateTransform keeps the neighbours on
// either side by moving pages nine places along the strip, so the strip has no end.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "frontend/common/SwipePager.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"
#include "ui/base/AbstractWidget.h"

class ImageButtonWidget;
class LabelButtonWidget;
class NewTitleBarInfoWidget;
class ItemIndexWidget;
class LevelInfo;
class ChapterInfo;
class SwitchWidget;

namespace engine {
class AudioClip;
class GameObject;
class UICenterOnChild;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
}  // namespace engine

namespace frontend {

class CommonController;
class LevelController;
class LevelView;

// One level tile: the track picture, the title, the track and laps, the stars and best time once raced.
class NewItemLevelWidget : public AbstractWidget {
public:
    // Builds the tile under the page at its place (two rows of three), stores the arguments and shows the level.
    static NewItemLevelWidget* Create(engine::GameObject* parent, int index, AbstractController* controller,
                                      CommonController* root, LevelInfo* info, ClickDelegate delShowCarSelect);
    void Init(int index, AbstractController* controller, CommonController* root, LevelInfo* info,
              ClickDelegate delShowCarSelect);
    void ShowInfo(LevelInfo* level);
    void UpdateInfo() { ShowInfo(info); }
    // The tile's click: notes the place, selects the level and hands over to the map (ShowDetailInvoke).
    void ShowDetail(engine::GameObject* button = nullptr);
    void ShowDetailInvoke();
    // Laid out by its page; no adaptation of its own.
    void Start() override {}

    LevelInfo* info = nullptr;
    int index = 0;
    ClickDelegate delShowCarSelect;
    engine::Ref<AbstractController> controller;
    engine::Ref<CommonController> commonController;

    engine::Ref<LabelButtonWidget> button;
    engine::Ref<engine::UISprite> imgForeground;
    engine::Ref<engine::GameObject> panelStars;
    std::array<engine::Ref<engine::UISprite>, 3> stars;
    engine::Ref<engine::UISprite> imgLock, imgSelected;
    engine::Ref<engine::UILabel> labelTitle, labelHint;
    engine::Ref<engine::GameObject> panelTime;
    engine::Ref<engine::UILabel> labelTime;
};

// One chapter page with its lock panel: the coins line, the exam line (the rank whose exam opens the chapter)
// and the skill line (back to the chapter still to be won).
class ItemChapterWidget : public AbstractWidget {
public:
    static constexpr int WIDTH = 1920;

    // Builds the page under the grid at (index x itemWidth, 0, 0) and stores the arguments; the content is built
    // by the first Hide (Init).
    static ItemChapterWidget* Create(LevelView* view, engine::GameObject* parent, int index,
                                     AbstractController* controller, CommonController* root,
                                     ClickDelegate delShowCarSelect, ClickDelegate delShowStore,
                                     ClickDelegate delRefresh, ClickDelegate delUnlockAllPages,
                                     ClickDelegate delRefreshAllItems);
    // The tiles and the lock panel, once.
    void Init();
    void Show() override;
    // Deactivates the page; the first time it also builds the content.
    void Hide() override;
    void Start() override {}
    // The near-centre refresh (see the header of LevelView).
    void Update() override;
    // The page dots, arrows and shown pages once more, counting the refresh.
    void UpdatePageInfo();
    // Springs the grid back onto its centred page.
    void OnDragFinished();
    // The lock panel hidden and every tile shown again.
    void Unlock();
    // Fills the title, the tiles and the lock panel from the profile.
    void ShowInfo();

    void UnlockChapter(engine::GameObject* = nullptr);
    void UnlockChapterSuccess(engine::GameObject* = nullptr);
    // The exam list on the exam of the rank that opens the chapter.
    void GotoExamView(engine::GameObject* = nullptr);
    // The first open chapter with a level still to win, or the page stays.
    void BackToUnlockedChapter(engine::GameObject* = nullptr);

    // The page's chapter (LevelInfoManager::GetChapterInfoById(index)).
    ::ChapterInfo* ChapterInfo() const;

    int index = 0;
    engine::Ref<LevelView> view;
    engine::Ref<engine::GameObject> viewScroll;
    engine::Ref<AbstractController> controller;
    engine::Ref<CommonController> commonController;
    ClickDelegate delShowCarSelect, delShowStore, delRefresh, delUnlockAllPages, delRefreshAllItems;
    bool isInit = false;
    std::vector<engine::Ref<NewItemLevelWidget>> itemLevelList;
    int count = 0;

    engine::Ref<engine::GameObject> panLock;
    engine::Ref<engine::UILabel> labelTitle, labelDesc, labelCurrency;
    engine::Ref<LabelButtonWidget> btnBuyChapter;
    engine::Ref<engine::UISprite> imgExamBargeBackground, imgExamBargeForeground;
    engine::Ref<engine::UILabel> labelExamHint;
    engine::Ref<LabelButtonWidget> btnLockChapter;
    engine::Ref<engine::UISprite> imgBackBargeBackground, imgBackBargeForeground;
    engine::Ref<engine::UILabel> labelBackHint;
    engine::Ref<LabelButtonWidget> btnBackToUnlockedChapter;
};

// The map's view. Near-centre refresh: every frame, a shown page within 500 units of the clip window's centre
// refreshes the dots and shown pages once, and again (up to six times in all) while it stands within 5 units;
// further away its count starts again.
class LevelView : public AbstractView {
public:
    static constexpr int PAGE_COUNT = 9;
    static constexpr int DEPTH_VIEW_SCROLL = 0;

    std::vector<engine::Ref<ItemChapterWidget>> itemChapterList;
    // One page's width on the strip, in the scroll panel's units: trunc(ratioWidth x 1920).
    int itemWidth = 1920;
    engine::Ref<LabelButtonWidget> btnFreeCoins;
    std::shared_ptr<engine::AudioClip> soundContinue;
    engine::Ref<NewTitleBarInfoWidget> titleBar;
    engine::Ref<engine::UIScrollView> viewScroll;
    engine::Ref<engine::UICenterOnChild> itemGrid;
    engine::Ref<ImageButtonWidget> imgPrev, imgNext;
    engine::Ref<ItemIndexWidget> itemIndex;
    // Shown until the pages are built.
    std::vector<engine::Ref<engine::GameObject>> imgLoadingArray;
    engine::Ref<engine::GameObject> panMain;
    engine::Ref<LevelController> levelController;
    engine::Ref<CommonController> commonController;

    ClickDelegate delSelectPrev, delSelectNext, delShowCarSelect, delBack, delFreeCoins;

    // The page to show: the stored page clamped to 0..8, or the next chapter when the last raced level was the
    // last won one of its chapter and the next level is open.
    static int RestoredPage();
    // Places the strip on the restored page (scroll position and clip window) and shows it.
    void RestoreLevelPageIndex();
    // Shows the stored page: dots, arrows and shown pages, the spring onto it, the wrap.
    void StartUpdateLevelPageIndex(int direction = 0, float distance = 0.f);
    void UpdateIndexTip();
    void UpdateTransform();
    // A drag of the strip or the spring onto a page ended.
    void DragFinish();
    // Re-centres on the current page (the pages' refresh-all callback).
    void RefreshAllItem(engine::GameObject* = nullptr);
    void UnlockAllChapter(engine::GameObject* = nullptr);
    ItemChapterWidget* GetItemChapterWidget(int page) const;
    NewItemLevelWidget* GetItemLevelWidget(int page, int place) const;
    void ShowPanMain();
    void HidePanMain();
    // The front end's side of AbstractController::ShowLevelView / HideLevelView: the live map's main panel.
    static void SetPanMainShown(bool shown);
    // Kept for callers that re-show the stored page at once (tests and the lock panel's routes).
    void ShowPage() { StartUpdateLevelPageIndex(); }
    void Resume();
    bool IsMoveable() const { return isMoveable; }
    void SetIsMoveable(bool value);
    // The title bar's counters and the free-coins button, after a video reward.
    void Refresh(engine::GameObject* = nullptr);
    // The free-coins button follows video readiness.
    void UpdateBtnVideo();
    void Start() override;

    // The current page.
    int Page() const;
    // Where the strip stands: minus the scroll panel's x, in its units (page x itemWidth when settled).
    float StripX() const;

    // Set by the screenshot flow: the strip stops half-way to the next page and stays, to be pictured mid-slide.
    static inline bool holdMidSlideForScreenshots = false;

private:
    // Builds the nine pages and shows the restored one (the view's first run).
    void Build();
    bool isMoveable = true;
};

class LevelController : public AbstractController {
public:
    static inline engine::Ref<LevelController> instance;
    static LevelController* Create(CommonController* common);

    engine::Ref<LevelView> levelView;
    // Screen y (pixels from the bottom) from which touches no longer swipe: the top sixth is the title bar's.
    float posMaxY = 0.f;

    void Init(CommonController* common);
    void Awake() override;
    void Start() override;
    void Update() override;
    void Back(engine::GameObject* button) override;
    // Deactivates the map, or with isClean destroys it at once and unloads what nothing uses any more.
    using AbstractController::Remove;
    void Remove(bool isClean) override;

    // The swipe check of every frame.
    void CheckUpdateLevelPageIndex();
    void SelectPrev(engine::GameObject* = nullptr) { SelectPrevPage(); }
    void SelectNext(engine::GameObject* = nullptr) { SelectNextPage(); }
    void SelectPrevPage(float distance = 0.f);
    void SelectNextPage(float distance = 0.f);
    // A level tile was chosen (its level is selected): swiping off, the click sound, then the car screen.
    void ShowCarSelect(engine::GameObject* button);
    // Selects an open level and goes on as a tap on its tile would.
    void ShowCarSelect(int levelId);
    void ShowCarSelectInvoke();
    void BuyChapter(int chapterId);
    void GotoExamView(int chapterId);
    void BackToUnlockedChapter(engine::GameObject* = nullptr);
    // That chapter, or -1 when every open chapter is won.
    static int FirstUnfinishedChapter();
    // The exam page that opens a chapter: the exam of the rank numbered as the chapter, kept inside the list.
    static int ExamPageForChapter(int chapterId);
    void OnVideoButtonClicked(engine::GameObject* = nullptr);

    SwipePager swipe;
    // Clears the swipe state.
    void ResetMoveable();

    static void BuildTemplate(engine::GameObject& root);

private:
    void BackInvoke();
    engine::Ref<CommonController> commonController;
    bool leaving = false;
};

}  // namespace frontend
