// The not-enough-coins dialog ("Prefab/Component/DialogBuyWithCoin"): names the goods, shows the coin balance, the
// price and the shortfall, and offers Cancel, which ends the purchase as failed (the back key does the same).
// Closes like the common dialog, once; the level map is released when it goes.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "profile/services/FrontendServices.h"
#include "ui/base/AbstractView.h"
#include "ui/dialogs/AbstractDialogController.h"

class LabelButtonWidget;
namespace engine {
class UILabel;
class UITexture;
}  // namespace engine

class DialogBuyWithCoinView : public AbstractView {
public:
    engine::Ref<services::CommonController> commonController;
    bool scaleAble = true;
    engine::Ref<engine::UITexture> mask;
    engine::Ref<engine::GameObject> panMain;
    engine::Ref<engine::UILabel> title;
    engine::Ref<engine::UILabel> titleCurrentCoin, labelCurrentCoin;
    engine::Ref<engine::UILabel> titleLackCoin, labelLackCoin;
    engine::Ref<LabelButtonWidget> btnCancel;
    ClickDelegate delCancel;
    ClickDelegate delCancelAdditional;

    // The goods' name, the balance and the price with its shortfall, read now.
    void InitDialog(services::CommonController* common, const std::string& titleText, int productCoins,
                    ClickDelegate cancel);
    void DisableScale();
    bool ScaleAble() const { return scaleAble; }
    void MoveOut();
    void Start() override;
};

class DialogBuyWithCoinController : public AbstractDialogController {
public:
    void Awake() override;
    void Cancel(engine::GameObject* button);
    void Close();
    void CloseInvoke() { Remove(); }
    void Back(engine::GameObject* button) override { Cancel(button); }
    DialogBuyWithCoinView* View() const { return view.Get(); }

    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Ref<DialogBuyWithCoinView> view;
};
