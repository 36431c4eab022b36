// The level map: nine chapter pages of six level tiles each, paged endlessly by swipes and the arrows, with the
// page kept in the profile. A tap on an open level selects it and opens the car screen; a locked chapter's page
// offers the chapter for coins.
#pragma once

#include <array>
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
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace frontend {

class CommonController;

// One level tile.
struct LevelTile {
    engine::Ref<engine::GameObject> root;
    engine::Ref<LabelButtonWidget> button;
    engine::Ref<engine::UILabel> title, hint, time;
    engine::Ref<engine::UISprite> lock, highlight;
    std::array<engine::Ref<engine::UISprite>, 3> stars;
};

// One chapter page.
struct ChapterPage {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::UILabel> title;
    engine::Ref<engine::GameObject> lockPanel;
    engine::Ref<engine::UILabel> lockDesc, lockPrice;
    engine::Ref<LabelButtonWidget> buyButton;
    std::array<LevelTile, 6> tiles;
};

class LevelView : public AbstractView {
public:
    static constexpr int PAGE_COUNT = 9;
    std::array<ChapterPage, PAGE_COUNT> pages;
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

    ClickDelegate delSelectPrev, delSelectNext, delBack;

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

    SwipePager swipe;
    void ResetSwipe();

    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Ref<CommonController> commonController;
    bool leaving = false;
};

}  // namespace frontend
