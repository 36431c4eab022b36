// NewTitleBarInfoWidget: the title bar along the top of the common scene's screens ("Prefab/Component/TitleBarInfo",
// tag "TitleBarInfo"): a back button, the player's coins, N2O and skill points (with the current rank's medal,
// which opens the skill-rank dialog), and a right-hand area each screen fills with one button, a two-line
// button or the car-class selector. The coin and N2O counters glow with the item light.
//
// The back button does what the back key does, 0.1 s of game time later ("GoBackInvoke" runs PopView on the
// screen's stack), so a dialog over the screen closes first. The bar slides in with its drawer when it starts.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "profile/services/FrontendServices.h"
#include "ui/base/AbstractWidget.h"

class AbstractController;
class LabelButtonWidget;
namespace engine {
class UILabel;
}

class NewTitleBarInfoWidget : public AbstractWidget {
public:
    static constexpr const char* RES_TITLE_BAR_INFO = "Prefab/Component/TitleBarInfo";
    static constexpr float OUT_OF_VIEW = 100.f;

    engine::Ref<AbstractController> parentController;
    engine::Ref<services::CommonController> commonController;
    engine::Ref<LabelButtonWidget> btnBack;
    engine::Ref<LabelButtonWidget> btnCoin;
    engine::Ref<LabelButtonWidget> btnN2O;
    engine::Ref<LabelButtonWidget> btnArchivement;
    // The panel the skill-rank dialog is placed by.
    engine::Ref<engine::GameObject> parentPanel;
    ClickDelegate delBackToLastView;
    engine::Ref<LabelButtonWidget> btnSingleLine;
    engine::Ref<LabelButtonWidget> btnDoubleLine;
    engine::Ref<engine::UILabel> labelBtnTop, labelBtnBottom;
    engine::Ref<engine::GameObject> panelClassSelect;
    engine::Ref<LabelButtonWidget> btnS, btnA, btnB, btnC;

    // Instantiates the bar under panelRoot at (0, 300, 0) with panelRoot's scale and rotation.
    static NewTitleBarInfoWidget* Create(engine::GameObject* panelRoot, AbstractController* controller,
                                         services::CommonController* common);
    void SetNeededController(AbstractController* controller, services::CommonController* common);
    void Init(AbstractController* controller, services::CommonController* common) {
        SetNeededController(controller, common);
    }
    // The counters again from the profile (N2O, coins, skill points).
    void UpdateData(engine::GameObject* obj);
    // UpdateData on every title bar in the scene.
    static void UpdateDataAfterGetReward();

    void GoBack(engine::GameObject* button);
    void GoBackInvoke();
    void ShowArchivement(engine::GameObject* button);
    void HideArchivement(engine::GameObject* button);
    // Closes what the bar opened (the skill-rank dialog).
    void HideAllPanels();
    void ShowBtnBack();
    void HideBtnBack();
    // Up / down by 100 units (the drawer's anchor offset when the bar is anchored).
    void OutView() override;
    void InView() override;
    void OnBack(engine::GameObject* obj);
    void SetStateSingleLine(const std::string& label, ClickDelegate click);
    void SetStateDoubleLine(const std::string& labelTop, const std::string& labelBottom, ClickDelegate click);
    ClickDelegate SetChangeClass(ClickDelegate delC, ClickDelegate delB, ClickDelegate delA, ClickDelegate delS);
    void OnUiUpdate(engine::GameObject*) {}

    void Awake() override;
    void Start() override;

    static void BuildTemplate(engine::GameObject& root);

private:
    void Move(float dy);
};
