// The exam list: nine grade exams, one page each, paged endlessly like the level map. Page k is exam level 54 + k,
// whose pass grants skill rank k + 1. Every attempt needs a ticket bought with coins; the result screen uses it up
// after the race, so the next attempt pays again. The page is kept in the profile.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Ref.h"
#include "frontend/common/SwipePager.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

class ImageButtonWidget;
class LabelButtonWidget;
class NewTitleBarInfoWidget;
class ItemIndexWidget;

namespace engine {
class AudioClip;
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace frontend {

class CommonController;

inline constexpr const char* RES_VIEW_EXAM = "Prefab/View/ViewExam";

// One exam page.
struct ItemExamWidget {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::UILabel> labelHintTitle, labelTitle, labelHint1, labelHint2, labelHint3;
    engine::Ref<engine::UILabel> labelLevelTitle, labelLevelLapHint, labelLevelTicketCurrency;
    engine::Ref<engine::UISprite> imgBarge, imgPass;
    engine::Ref<LabelButtonWidget> btnExam;
    engine::Ref<engine::GameObject> panelObtained;
    engine::Ref<engine::UILabel> labelObtained;
};

class ExamView : public AbstractView {
public:
    static constexpr int PAGE_COUNT = 9;
    std::array<ItemExamWidget, PAGE_COUNT> pages;
    engine::Ref<NewTitleBarInfoWidget> titleBar;
    engine::Ref<ImageButtonWidget> imgPrev, imgNext;
    engine::Ref<ItemIndexWidget> itemIndex;
    engine::Ref<engine::GameObject> panMain;
    engine::Ref<LabelButtonWidget> btnFreeCoins;
    std::shared_ptr<engine::AudioClip> soundContinue;
    ClickDelegate delFreeCoins;

    // The stored exam page clamped to 0..8 (no jump as on the level map).
    static int RestoredPage();
    // The level of exam page k (54 + k), or none.
    static int ExamLevelId(int page);
    // Shows the stored page and fills it.
    void ShowPage();
    void ShowInfo(int page);
    void Resume();
    // The title bar's counters and the free-coins button, after a video reward.
    void Refresh(engine::GameObject* = nullptr);
    // The free-coins button follows video readiness.
    void UpdateBtnVideo();
    void Start() override;
    bool IsMoveable() const { return moveable; }
    void SetMoveable(bool value) { moveable = value; }

private:
    bool moveable = true;
};

class ExamController : public AbstractController {
public:
    static inline engine::Ref<ExamController> instance;
    static ExamController* Create(CommonController* common);

    engine::Ref<ExamView> examView;
    void Init(CommonController* common);
    void Awake() override;
    void Start() override;
    void Update() override;
    void Back(engine::GameObject* button) override;

    void SelectPrev(engine::GameObject* = nullptr);
    void SelectNext(engine::GameObject* = nullptr);
    // The exam button of a page: with the ticket held the exam starts at once, else the ticket is bought first.
    void BuyTicket(int page);
    // The ticket is held: marks it, selects the exam and opens the car screen (this list is destroyed).
    void ShowDetail(int page);
    void OnVideoButtonClicked(engine::GameObject* = nullptr);

    SwipePager swipe;
    // The shortest swipe that pages, in screen pixels.
    static float SwipeThreshold();

    static void BuildTemplate(engine::GameObject& root);

private:
    void BackInvoke();
    engine::Ref<CommonController> commonController;
    // Set while a ticket purchase is open or the list is leaving: a second tap buys and opens nothing more.
    bool busy = false;
    bool leaving = false;
};

}  // namespace frontend
