// The user-info input dialog ("Prefab/Component/InputUserInfoCommon"): nickname, true name and mobile number,
// each required or optional, needed to deliver a prize. Confirm checks the fields (colour mark-up stripped first),
// stores them in the profile and, when asked, sends the prize claim (PrizeClaim) behind a waiting overlay; it
// reports to the caller with its request type and whether the player confirmed.
//
// While a claim is pending the overlay takes every touch, confirm is ignored and the back key does nothing;
// otherwise the back key cancels like the close button. The claim's answer is dropped if the dialog is gone.
// A server error shows its message and the close button, and the dialog stays. The details typed here are
// personal: they are never written to the log.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "profile/services/FrontendServices.h"
#include "ui/base/AbstractView.h"
#include "ui/dialogs/AbstractDialogController.h"

class LabelButtonWidget;
class InputCommonController;
namespace engine {
class UIInput;
class UILabel;
class UISprite;
class UITexture;
}  // namespace engine

class InputCommonView : public AbstractView {
public:
    engine::Ref<InputCommonController> inputCommonController;
    engine::Ref<services::CommonController> commonController;
    bool scaleAble = true;
    engine::Ref<engine::UITexture> mask;
    engine::Ref<engine::GameObject> panMain;
    engine::Ref<engine::UILabel> title, content, error;
    engine::Ref<LabelButtonWidget> btnConfirm, btnClose;
    engine::Ref<engine::GameObject> inputNickName, inputRelName, inputPhoneNumber;
    engine::Ref<engine::UILabel> inputNick, inputName, inputPhone;
    engine::Ref<engine::UISprite> spriteNickCheck, spriteNameCheck, spritePhoneCheck;
    engine::Ref<engine::GameObject> panWaiting;
    ClickDelegate delConfirm, delClose;
    InputConfirmDelegate delConfirmAdditional;
    std::string nickName, relName, phoneNumber;
    bool nickCheck = false, nameCheck = false, phoneCheck = false;
    std::string nickDefault, nameDefault, phoneDefault;
    int type = 0;
    bool needUpload = false;

    void InitDialog(services::CommonController* common, const std::string& titleText, const std::string& hint,
                    const std::string& nick, const std::string& name, const std::string& phone, bool nickRequired,
                    bool nameRequired, bool phoneRequired, bool upload, int requestType, InputConfirmDelegate confirm);
    void ShowInfo();
    // Eleven digits: 1, then 3, 5 or 8, then nine more.
    static constexpr const char* PHONE_PATTERN = "^[1][358]\\d{9}$";
    static bool isPhoneNumber(const std::string& phone);
    void DisableScale();
    bool ScaleAble() const { return scaleAble; }
    void MoveOut();
    // The confirm (true) or close (false) path.
    void DelConfirmAdditional(engine::GameObject* button, bool confirm);
    // The claim's answer.
    void OnRequestCallback(int errorCode, int status);
    bool IsWaiting() const { return waiting; }
    // Input-change hooks of the three fields (each field's typing calls its own); the checks run on confirmation.
    void OnNickNameCheck() {}
    void OnRealNameCheck() {}
    void OnPhoneNumberCheck() {}
    // The text now in a field, mark-up stripped (its placeholder when nothing was typed).
    std::string FieldText(const engine::Ref<engine::UILabel>& label, const std::string& placeholder) const;

    void Start() override;
    // A field that shows its placeholder is drawn dimmer than one holding typed text.
    void LateUpdate() override;

private:
    void Finish(bool confirmed);
    bool waiting = false;
};

class InputCommonController : public AbstractDialogController {
public:
    void Awake() override;
    void Confirm(engine::GameObject* button);
    void Cancel(engine::GameObject* button);
    void Close();
    void CloseInvoke() { Remove(); }
    void Back(engine::GameObject* button) override;
    void SetDepth(int depth);
    InputCommonView* View() const { return inputCommonView.Get(); }
    using AbstractDialogController::BeginClosing;

    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Ref<InputCommonView> inputCommonView;
};
