// The level map: nine chapter pages of six level tiles each, paged endlessly by swipes and the arrows, with the
// page kept in the profile. A tap on an open level selects it and opens the car screen; a locked chapter's page
// offers three ways in: the chapter for coins, the exam whose rank opens it, or the chapter still to be won.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "frontend/common/SwipePager.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

class ImageButtonWidget;
class LabelButtonWidget;
class NewTitleBarInfoWidget;
class ItemIndexWidget;
class LevelInfo;

namespace engine {
class AudioClip;
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace frontend {

class CommonController;

// One level tile.
struct NewItemLevelWidget {
    engine::Ref<engine::GameObject> root;
    engine::Ref<LabelButtonWidget> button;
    engine::Ref<engine::UILabel> title, hint, time;
    engine::Ref<engine::UISprite> lock, highlight;
    std::array<engine::Ref<engine::UISprite>, 3> stars;
};

// One chapter page with its lock panel: the coins line, the exam line (the rank whose exam opens the chapter)
// and the skill line (back to the chapter still to be won).
struct ItemChapterWidget {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::UILabel> title;
    engine::Ref<engine::GameObject> lockPanel;
    engine::Ref<engine::UILabel> lockDesc, lockPrice;
    engine::Ref<LabelButtonWidget> buyButton;
    engine::Ref<engine::UISprite> imgExamBargeBackground, imgExamBargeForeground;
    engine::Ref<engine::UILabel> labelExamHint;
    engine::Ref<LabelButtonWidget> btnLockChapter;
    engine::Ref<engine::UISprite> imgBackBargeBackground, imgBackBargeForeground;
    engine::Ref<engine::UILabel> labelBackHint;
    engine::Ref<LabelButtonWidget> btnBackToUnlockedChapter;
    std::array<NewItemLevelWidget, 6> tiles;
};

class LevelView : public AbstractView {
public:
    static constexpr int PAGE_COUNT = 9;
    std::array<ItemChapterWidget, PAGE_COUNT> pages;
    engine::Ref<LabelButtonWidget> btnFreeCoins;
    std::shared_ptr<engine::AudioClip> soundContinue;
    engine::Ref<NewTitleBarInfoWidget> titleBar;
    engine::Ref<ImageButtonWidget> imgPrev, imgNext;
    engine::Ref<ItemIndexWidget> itemIndex;
    engine::Ref<engine::GameObject> panMain;

    // The page to show: the stored page clamped to 0..8, or the next chapter when the last raced level was the
    // last won one of its chapter and the next level is open.
    static int RestoredPage();
    // Shows the stored page and fills it.
    void ShowPage();
    void RefreshPage(int page);
    void Resume();
    bool IsMoveable() const { return moveable; }
    void SetMoveable(bool value);
    // The title bar's counters and the free-coins button, after a video reward.
    void Refresh(engine::GameObject* = nullptr);
    // The free-coins button follows video readiness.
    void UpdateBtnVideo();
    void Start() override;

    ClickDelegate delSelectPrev, delSelectNext, delBack, delFreeCoins;

private:
    bool moveable = true;
};

class LevelController : public AbstractController {
public:
    static inline engine::Ref<LevelController> instance;
    static LevelController* Create(CommonController* common);

    engine::Ref<LevelView> levelView;
    void Init(CommonController* common);
    void Awake() override;
    void Start() override;
    void Update() override;
    void Back(engine::GameObject* button) override;

    void SelectPrevPage(engine::GameObject* = nullptr);
    void SelectNextPage(engine::GameObject* = nullptr);
    // A tap on an open level: selects it and switches to the car screen.
    void ShowCarSelect(int levelId);
    void BuyChapter(int chapterId);
    // The lock panel's exam line: the exam list on the exam of the rank that opens the chapter.
    void GotoExamView(int chapterId);
    // The lock panel's skill line: the first open chapter with a level still to win, or the page stays.
    void BackToUnlockedChapter(engine::GameObject* = nullptr);
    // That chapter, or -1 when every open chapter is won.
    static int FirstUnfinishedChapter();
    // The exam page that opens a chapter: the exam of the rank numbered as the chapter, kept inside the list.
    static int ExamPageForChapter(int chapterId);
    void OnVideoButtonClicked(engine::GameObject* = nullptr);

    SwipePager swipe;
    void ResetSwipe();

    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Ref<CommonController> commonController;
    bool leaving = false;
};

}  // namespace frontend
