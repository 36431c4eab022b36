// The common dialog ("Prefab/Component/DialogCommon", tag "DialogCommon"): a title, a message and confirm and
// cancel buttons plus a corner close button; as an alert, one centred confirm button. Made by ComponentConstant.
//
// Closing, for any button or the back key (the close button and the back key count as cancel): the caller's
// callback for that button runs first, with the pressed button's object (none for the back key); the level map
// is released; then the main panel pops out and the dialog fades out over 0.2 s and is destroyed 0.2 s of game
// time later ("CloseInvoke"). A dialog opened while the game is paused (time scale below 1) does not animate and
// goes at the end of the frame. Only the first close counts.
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
class UITexture;
}  // namespace engine

class DialogCommonView : public AbstractView {
public:
    engine::Ref<services::CommonController> commonController;
    bool scaleAble = true;
    engine::Ref<engine::UITexture> mask;
    // Carries the SwitchScaleWidget that pops the dialog in and out.
    engine::Ref<engine::GameObject> panMain;
    engine::Ref<engine::UILabel> title;
    engine::Ref<engine::UILabel> content;
    engine::Ref<engine::UILabel> labelConfirm;
    engine::Ref<engine::UILabel> labelCancel;
    engine::Ref<LabelButtonWidget> btnConfirm;
    engine::Ref<LabelButtonWidget> btnCancel;
    engine::Ref<ImageButtonWidget> btnClose;
    // Filled by the controller.
    ClickDelegate delConfirm, delCancel, delClose;
    // The caller's callbacks; either may be none.
    ClickDelegate delConfirmAdditional, delCancelAdditional;

    // The message; the title and the button labels stay as the template has them.
    void InitDialog(services::CommonController* common, const std::string& msg, ClickDelegate confirm,
                    ClickDelegate cancel);
    // The title and message, with the labels "OK" and "Cancel".
    void InitDialog(services::CommonController* common, const std::string& titleText, const std::string& msg,
                    ClickDelegate confirm, ClickDelegate cancel);
    // One centred confirm button (the close button stays).
    void InitAlert(services::CommonController* common, const std::string& titleText, const std::string& msg,
                   ClickDelegate confirm, ClickDelegate cancel);
    void DisableScale();
    bool ScaleAble() const { return scaleAble; }
    services::CommonController* CommonController() const { return commonController.Get(); }
    // The pop-out and the 0.2 s fade.
    void MoveOut();

    void Start() override;
};

class DialogCommonController : public AbstractDialogController {
public:
    void Awake() override;
    void Confirm(engine::GameObject* button);
    void Cancel(engine::GameObject* button);
    void CloseWithoutDoAnything(engine::GameObject* button);
    void Close();
    void CloseInvoke();
    void Back(engine::GameObject* button) override;
    // The draw depth of the dialog's panel (online error messages sit at 3).
    void SetDepth(int depth);
    DialogCommonView* View() const { return dialogCommonView.Get(); }

    // Builds the template.
    static void BuildTemplate(engine::GameObject& root);

private:
    void Finish(const ClickDelegate& callerCallback, engine::GameObject* button);
    engine::Ref<DialogCommonView> dialogCommonView;
};
