// The information screens the main menu opens as overlays (pushed on its back stack): help (the ten help pages
// in one scrolling text), customer service (support contacts that copy to the clipboard) and about (name,
// developer, version, contacts and rights notice), and the small hint dialog. Each controller keeps the opener's
// callback in a static field and runs it once when the screen closes.
#pragma once

#include "engine/core/Ref.h"
#include "profile/services/FrontendServices.h"
#include "ui/base/AbstractView.h"
#include "ui/dialogs/AbstractDialogController.h"

class ImageButtonWidget;
class LabelButtonWidget;
class SwitchScaleWidget;
namespace engine {
class UIScrollView;
class UILabel;
class UITexture;
}  // namespace engine

// ---- help ------------------------------------------------------------------------------------------------------
class HelpView : public AbstractView {
public:
    engine::Ref<engine::GameObject> itemGrid;
    engine::Ref<engine::UILabel> labelTitle, labelHint;
    engine::Ref<ImageButtonWidget> btnClose;
    ClickDelegate delBack;
    // The pages' scrolling window; the mouse wheel scrolls it as a drag does.
    engine::Ref<engine::UIScrollView> pages;
    // Design units the pages move per notch of the wheel.
    static constexpr float WHEEL_STEP = 120.f;
    void Start() override;
    void Update() override;
};

class HelpController : public AbstractDialogController {
public:
    static constexpr const char* RES_VIEW_HELP = "Prefab/View/ViewHelp";
    static inline ClickDelegate delOnBack;
    static HelpController* Create(ClickDelegate onBack);
    static void Init(ClickDelegate del) { delOnBack = std::move(del); }
    void Awake() override;
    // The close button: closes 0.2 s later.
    void Close(engine::GameObject* obj);
    void CloseInvoke();
    // The back key: at once.
    void Back(engine::GameObject* button) override;
    static void BuildTemplate(engine::GameObject& root);
};

// ---- customer service --------------------------------------------------------------------------------------------
class NewHelpView : public AbstractView {
public:
    ClickDelegate delBack, delCopyQQ, delCopyQQGroup, delCallPhone;
    engine::Ref<ImageButtonWidget> btnBack;
    engine::Ref<LabelButtonWidget> btnCallPhone, btnCopyQQ, btnCopyQQGroup, btnConfirm;
    engine::Ref<engine::UILabel> labelTitle;
    engine::Ref<SwitchScaleWidget> panel;
    engine::Ref<engine::UITexture> mask;
    void Start() override;
};

class NewHelpController : public AbstractDialogController {
public:
    static constexpr const char* RES_NEW_VIEW_HELP = "Prefab/View/NewViewHelp";
    static inline ClickDelegate delOnBack;
    static NewHelpController* Create(ClickDelegate onBack);
    static void Init(ClickDelegate del) { delOnBack = std::move(del); }
    void Awake() override;
    void Start() override;
    // Back and confirm buttons: scale out, then the callback and removal 0.2 s later.
    void Close(engine::GameObject* obj);
    void CloseInvoke();
    // The back key: removes the screen at once, without the callback.
    void Back(engine::GameObject* button) override;
    void CopyQQ(engine::GameObject*);
    void CopyQQGroup(engine::GameObject*);
    void CallPhone(engine::GameObject*);
    static void BuildTemplate(engine::GameObject& root);
};

// ---- about -------------------------------------------------------------------------------------------------------
class NewAboutView : public AbstractView {
public:
    ClickDelegate delBack, delCopyQQ, delCopyQQGroup, delCallPhone;
    engine::Ref<engine::UILabel> labelTitle, labelGameName, labelGameType, labelTamsel, labelVer;
    engine::Ref<LabelButtonWidget> btnCallPhone, btnCopyQQ, btnCopyQQGroup;
    engine::Ref<engine::UILabel> labelAnoncementTitle, labelAnoncement;
    engine::Ref<engine::UITexture> mask;
    engine::Ref<ImageButtonWidget> btnBack;
    // The texts and bindings, once the callbacks are filled.
    void Fill();
    void Start() override;
};

class NewAboutController : public AbstractDialogController {
public:
    static constexpr const char* RES_NEW_VIEW_ABOUT = "Prefab/View/NewViewAbout";
    // The channel whose builds are published by a partner.
    static constexpr const char* PARTNER_CHANNEL = "Ruv_10000000";
    static inline ClickDelegate delUpdateUI;
    static NewAboutController* Create(ClickDelegate onBack);
    static void Init(ClickDelegate del) { delUpdateUI = std::move(del); }
    void Awake() override;
    void Start() override;
    // The callback, then the screen goes.
    void Back(engine::GameObject* button) override;
    void CopyQQ(engine::GameObject*);
    void CopyQQGroup(engine::GameObject*);
    void CallPhone(engine::GameObject*);
    void Feedback(engine::GameObject*);
    static void BuildTemplate(engine::GameObject& root);
};

// ---- hint ----------------------------------------------------------------------------------------------------------
class NewDialogHintView : public AbstractView {
public:
    static constexpr const char* RES_DIALOG_HINT = "Prefab/Component/NewDialogHint";
    engine::Ref<services::CommonController> commonController;
    bool scaleAble = true;
    engine::Ref<engine::UITexture> mask;
    engine::Ref<engine::GameObject> panMain;
    engine::Ref<engine::UILabel> content;
    engine::Ref<ImageButtonWidget> btnClose;
    void InitDialog(services::CommonController* common, ClickDelegate delClose, const std::string& hint);
    void MoveOut();
};

class NewDialogHintController : public AbstractDialogController {
public:
    // Opens the hint over "PanelRoot" (the UI root without one) with the message; the close button runs delClose
    // and closes the hint.
    static NewDialogHintController* Create(services::CommonController* common, const std::string& hint,
                                           ClickDelegate delClose);
    void Awake() override;
    void Close(engine::GameObject*);
    static void BuildTemplate(engine::GameObject& root);
};
