/*
 * Shows a message with confirm and cancel buttons and carries the answer back to the caller. The
 * view holds two sets of callbacks: the controller's own, set in Awake and handed to the buttons
 * in Start, and the caller's, set by the Init methods. A press enters the controller, which picks
 * the caller's callback and passes it to Finish. Finish lets one close through, and Close then
 * removes the dialog at once or after its animation.
 */
#include "ui/dialogs/DialogCommon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UITexture.h"
#include "engine/gui/UITweener.h"
#include "profile/Constant.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"

namespace {
constexpr int TEXT_OK = 3;
constexpr int TEXT_CANCEL = 4;
// Shared by the fade in MoveOut and the delayed removal in Close, so the dialog goes just as the
// fade ends.
constexpr float CLOSE_TIME = 0.2f;
}  // namespace

// ---- view ----------------------------------------------------------------------------------------------------

void DialogCommonView::InitDialog(services::CommonController* common, const std::string& msg, ClickDelegate confirm,
                                  ClickDelegate cancel) {
    commonController = common;
    if (auto* c = content.Get()) c->text = msg;
    delConfirmAdditional = std::move(confirm);
    delCancelAdditional = std::move(cancel);
    // Tested only while initialising: a dialog opened at normal speed still animates if the game
    // is paused later.
    if (engine::Time::timeScale() < 1.f) DisableScale();
}

void DialogCommonView::InitDialog(services::CommonController* common, const std::string& titleText,
                                  const std::string& msg, ClickDelegate confirm, ClickDelegate cancel) {
    // Runs first for the message, callbacks and pause check; only the title and button labels are
    // added here.
    InitDialog(common, msg, std::move(confirm), std::move(cancel));
    if (auto* t = title.Get()) t->text = titleText;
    if (auto* l = labelCancel.Get()) l->text = i18n::GetString(TEXT_CANCEL);
    if (auto* l = labelConfirm.Get()) l->text = i18n::GetString(TEXT_OK);
}

void DialogCommonView::InitAlert(services::CommonController* common, const std::string& titleText,
                                 const std::string& msg, ClickDelegate confirm, ClickDelegate cancel) {
    InitDialog(common, msg, std::move(confirm), std::move(cancel));
    // Hides the button only. The cancel callback is still stored, because the corner close button
    // and the back key lead to it.
    if (auto* b = btnCancel.Get()) b->Hide();
    if (auto* t = title.Get()) t->text = titleText;
    if (auto* b = btnConfirm.Get()) {
        auto p = b->transform().localPosition();
        // Only x changes: the template's confirm button at (190, -180) moves to (0, -180), the
        // middle of the panel.
        b->transform().SetLocalPosition({0, p.y, p.z});
    }
}

void DialogCommonView::DisableScale() {
    if (auto* p = panMain.Get())
        if (auto* pop = p->GetComponent<SwitchScaleWidget>()) pop->scaleAble = false;
    // Kept beside the widget's own flag because Close asks the view, not the widget, whether to
    // wait for an animation.
    scaleAble = false;
}

void DialogCommonView::MoveOut() {
    if (auto* p = panMain.Get())
        if (auto* pop = p->GetComponent<SwitchScaleWidget>()) pop->Out();
    auto* fade = engine::TweenAlpha::Begin(gameObject(), CLOSE_TIME, 0.f);
    // Overrides the starting alpha so the fade runs from fully opaque to 0.
    fade->from = 1.f;
    fade->method = engine::UITweener::Method::EaseOut;
}

void DialogCommonView::Start() {
    if (auto* b = btnConfirm.Get()) b->SetDelegate(delConfirm);
    if (auto* b = btnCancel.Get()) b->SetDelegate(delCancel);
    if (auto* b = btnClose.Get()) b->SetDelegate(delClose);
}

// ---- controller ------------------------------------------------------------------------------------------------

void DialogCommonController::Awake() {
    dialogCommonView = GetComponent<DialogCommonView>();
    if (auto* v = dialogCommonView.Get()) {
        v->delConfirm = ui::Weak(this, &DialogCommonController::Confirm);
        v->delCancel = ui::Weak(this, &DialogCommonController::Cancel);
        // The corner button shares Cancel, so closing that way reports a cancel to the caller.
        v->delClose = ui::Weak(this, &DialogCommonController::Cancel);
    }
    HoldLevelView();
}

// The one path for all answers. The guard comes before the callback, so a callback that triggers
// another close of this dialog returns here without running twice. The level view is released only
// after the callback has returned.
void DialogCommonController::Finish(const ClickDelegate& callerCallback, engine::GameObject* button) {
    if (!BeginClosing()) return;
    // A copy: the callback may open another dialog or change this one's fields.
    const ClickDelegate call = callerCallback;
    ui::Call(call, button);
    ReleaseLevelView();
    Close();
}

void DialogCommonController::Confirm(engine::GameObject* button) {
    auto* v = dialogCommonView.Get();
    Finish(v ? v->delConfirmAdditional : ClickDelegate{}, button);
}

void DialogCommonController::Cancel(engine::GameObject* button) {
    auto* v = dialogCommonView.Get();
    Finish(v ? v->delCancelAdditional : ClickDelegate{}, button);
}

void DialogCommonController::CloseWithoutDoAnything(engine::GameObject* button) {
    // Passes an empty callback, so neither of the caller's callbacks runs, while the level view is
    // still released and the dialog closes as usual.
    Finish(ClickDelegate{}, button);
}

void DialogCommonController::Close() {
    auto* v = dialogCommonView.Get();
    // Without a view there is nothing to animate, so removal is immediate, as it is when scaling
    // is disabled.
    if (v == nullptr || !v->ScaleAble()) {
        Remove();
        return;
    }
    v->MoveOut();
    Invoke("CloseInvoke", CLOSE_TIME, &DialogCommonController::CloseInvoke);
}

void DialogCommonController::CloseInvoke() {
    Remove();
}

void DialogCommonController::Back(engine::GameObject* button) {
    // Goes through the view's close callback, which Awake set to Cancel, so replacing delClose
    // changes the back key too. Without a view the key does nothing.
    if (auto* v = dialogCommonView.Get()) ui::Call(v->delClose, button);
}

void DialogCommonController::SetDepth(int depth) {
    if (auto* p = GetComponent<engine::UIPanel>()) p->depth = depth;
}

void DialogCommonController::BuildTemplate(engine::GameObject& root) {
    using namespace ui::style;
    // The title given here stays visible when the dialog is initialised with a message only.
    const ui::dialog::Frame f = ui::dialog::Build(root, Constant::TAG_DIALOG_COMMON, DEPTH_DIALOG,
                                                  {DIALOG_WIDTH, DIALOG_HEIGHT}, i18n::GetString(238), true);
    auto* view = root.AddComponent<DialogCommonView>();
    view->mask = f.mask;
    view->panMain = f.panMain;
    view->title = f.title;
    // The last argument limits the text to the dialog's width less the padding on both sides and
    // 40 more.
    view->content = ui::build::Label(f.panMain, "LabelContent", "", FONT_BODY, {0, 30, 0}, 4, TEXT_SECONDARY,
                                     DIALOG_WIDTH - 2 * DIALOG_PADDING - 40);
    auto* confirm = ui::dialog::Button(f.panMain, "BtnConfirm", SPRITE_BUTTON_PRIMARY, i18n::GetString(TEXT_OK),
                                       {190, -180, 0}, {BUTTON_WIDTH, BUTTON_HEIGHT});
    auto* cancel = ui::dialog::Button(f.panMain, "BtnCancel", SPRITE_BUTTON_MUTED, i18n::GetString(TEXT_CANCEL),
                                      {-190, -180, 0}, {BUTTON_WIDTH, BUTTON_HEIGHT});
    view->btnConfirm = confirm;
    view->btnCancel = cancel;
    // These refer to the buttons' own labels, so the titled InitDialog changes the button captions
    // by writing to them.
    view->labelConfirm = confirm->label;
    view->labelCancel = cancel->label;
    view->btnClose = f.close;
    // Added after the view and its links are in place, since the controller's Awake looks the view
    // up on this same object.
    root.AddComponent<DialogCommonController>();
}
