// The rate dialog ("Prefab/Component/DialogRate"): an invitation to rate the game with a confirm button and a corner
// close button. Closes like the common dialog (the caller's callback first, then the level map is released), but
// fades without a pop-out. Only the first close counts, so the rating reward cannot be paid twice.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "profile/services/FrontendServices.h"
#include "ui/base/AbstractView.h"
#include "ui/dialogs/AbstractDialogController.h"

class ImageButtonWidget;
class LabelButtonWidget;
namespace engine {
class UILabel;
}

class DialogRateView : public AbstractView {
public:
    engine::Ref<services::CommonController> commonController;
    bool scaleAble = true;
    engine::Ref<engine::UILabel> title;
    engine::Ref<engine::UILabel> labelConfirm;
    engine::Ref<LabelButtonWidget> btnConfirm;
    engine::Ref<ImageButtonWidget> btnClose;
    ClickDelegate delConfirm, delClose;
    ClickDelegate delConfirmAdditional, delCancelAdditional;

    // The message and the title are the template's own: the code shows neither.
    void InitDialog(services::CommonController* common, const std::string& msg, ClickDelegate confirm,
                    ClickDelegate cancel);
    // As above, with the confirm label set to "OK" (text 3).
    void InitDialog(services::CommonController* common, const std::string& titleText, const std::string& msg,
                    ClickDelegate confirm, ClickDelegate cancel);
    // As the first form, then the title shows `titleText` and the confirm button moves to the middle (x = 0).
    void InitAlert(services::CommonController* common, const std::string& titleText, const std::string& msg,
                   ClickDelegate confirm, ClickDelegate cancel);
    void DisableScale() { scaleAble = false; }
    bool ScaleAble() const { return scaleAble; }
    void MoveOut();
    void Start() override;
};

class DialogRateController : public AbstractDialogController {
public:
    void Awake() override;
    void Confirm(engine::GameObject* button);
    void Cancel(engine::GameObject* button);
    void CloseWithoutDoAnything(engine::GameObject* button);
    void Close();
    void CloseInvoke() { Remove(); }
    void Back(engine::GameObject* button) override;
    void SetDepth(int depth);
    DialogRateView* View() const { return view.Get(); }

    static void BuildTemplate(engine::GameObject& root);

private:
    void Finish(const ClickDelegate& callerCallback, engine::GameObject* button);
    engine::Ref<DialogRateView> view;
};
