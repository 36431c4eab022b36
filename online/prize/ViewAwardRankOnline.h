// The detailed ranking of one prize race, opened over the prize-race list: the match's standings page by page (its
// tab), the player's own row, the start and the claim of that match, and the way back to the carousel. It takes
// the back key itself; closing it rebuilds the carousel under it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "ui/base/AbstractView.h"
#include "ui/base/UiDelegates.h"

class LabelButtonWidget;
class NewTitleBarInfoWidget;

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

namespace online {

class AwardRankController;
class TabMatch;

class ViewAwardRankOnline : public AbstractView {
public:
    using BackDelegate = std::function<void(engine::GameObject* sender, bool rebuild)>;

    static inline engine::Ref<AwardRankController> awardrankController;
    static inline BackDelegate delBack;

    engine::Ref<TabMatch> tblAwarkRank;
    engine::Ref<LabelButtonWidget> btnBack;
    engine::Ref<engine::UILabel> labelWaiting;
    engine::Ref<NewTitleBarInfoWidget> titleBar;

    // Opens the view by the parent panel (the object tagged "PanelRoot" when none) for the controller.
    static ViewAwardRankOnline* Show(AwardRankController* controller, engine::GameObject* parentPanel, int index,
                                     BackDelegate back);
    static ViewAwardRankOnline* Create(engine::GameObject* parentPanel);

    void Start() override;
    void Update() override;
    void Hide(bool destroy) override;
    void OnBackButtomClicked(engine::GameObject* = nullptr);
    // The race and claim buttons of the tab.
    void StartGame(engine::GameObject* = nullptr);
    void GetAward(engine::GameObject* = nullptr);
    // The claim button after a claim: recorded, no longer pressable.
    void RefershButton(engine::GameObject* = nullptr);
    void ShowWaiting(bool show, const std::string& text);

    static void BuildTemplate(engine::GameObject& root);
    static void ResetForTests();

private:
    bool hidden = false;
};

}  // namespace online
