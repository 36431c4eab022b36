/*
 * Asks the player to rate the game and passes the answer to the caller through one of two
 * callbacks. The opener's Init call stores those callbacks in the view, while the controller's
 * Awake gives the view its own Confirm and Cancel, which Start then hands to the buttons. Confirm,
 * Cancel and CloseWithoutDoAnything meet in Finish, which lets one close through, runs the chosen
 * callback, releases the level view and starts the fade. The object is removed after the fade, or
 * at once when scaling is off.
 */
#include "ui/dialogs/DialogRate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UITweener.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {
constexpr int TEXT_OK = 3;
}  // namespace

void DialogRateView::InitDialog(services::CommonController* common, const std::string&, ClickDelegate confirm,
                                ClickDelegate cancel) {
    commonController = common;
    delConfirmAdditional = std::move(confirm);
    delCancelAdditional = std::move(cancel);
    if (engine::Time::timeScale() < 1.f) DisableScale();
}

void DialogRateView::InitDialog(services::CommonController* common, const std::string&, const std::string& msg,
                                ClickDelegate confirm, ClickDelegate cancel) {
    InitDialog(common, msg, std::move(confirm), std::move(cancel));
    if (auto* l = labelConfirm.Get()) l->text = i18n::GetString(TEXT_OK);
}

void DialogRateView::InitAlert(services::CommonController* common, const std::string& titleText, const std::string& msg,
                               ClickDelegate confirm, ClickDelegate cancel) {
    InitDialog(common, msg, std::move(confirm), std::move(cancel));
    if (auto* t = title.Get()) t->text = titleText;
    if (auto* b = btnConfirm.Get()) {
        const engine::Vector3 p = b->transform().localPosition();
        b->transform().SetLocalPosition({0, p.y, p.z});
    }
}

void DialogRateView::MoveOut() {
    auto* fade = engine::TweenAlpha::Begin(gameObject(), 0.2f, 0.f);
    // The fade goes from opaque to clear in 0.2 seconds, the same time Close waits before
    // CloseInvoke removes the object; change the two together.
    fade->from = 1.f;
    fade->method = engine::UITweener::Method::EaseOut;
}

void DialogRateView::Start() {
    if (auto* b = btnConfirm.Get()) b->SetDelegate(delConfirm);
    if (auto* b = btnClose.Get()) b->SetDelegate(delClose);
}

void DialogRateController::Awake() {
    view = GetComponent<DialogRateView>();
    if (auto* v = view.Get()) {
        v->delConfirm = ui::Weak(this, &DialogRateController::Confirm);
        v->delClose = ui::Weak(this, &DialogRateController::Cancel);
    }
    // Paired with ReleaseLevelView in Finish.
    HoldLevelView();
}

void DialogRateController::Finish(const ClickDelegate& callerCallback, engine::GameObject* button) {
    // The gate comes before the callback, so a second tap during the fade cannot run the caller's
    // code again.
    if (!BeginClosing()) return;
    const ClickDelegate call = callerCallback;
    ui::Call(call, button);
    ReleaseLevelView();
    Close();
}

void DialogRateController::Confirm(engine::GameObject* button) {
    auto* v = view.Get();
    // The conditional yields a copy of the stored callback, so the callback may change the view's
    // delegates while it runs. With no view an empty delegate goes in, and the dialog still
    // closes.
    Finish(v ? v->delConfirmAdditional : ClickDelegate{}, button);
}

void DialogRateController::Cancel(engine::GameObject* button) {
    auto* v = view.Get();
    Finish(v ? v->delCancelAdditional : ClickDelegate{}, button);
}

void DialogRateController::CloseWithoutDoAnything(engine::GameObject* button) {
    Finish(ClickDelegate{}, button);
}

// Only the last step of closing: a direct call passes by the BeginClosing gate, the caller's
// callback and ReleaseLevelView, which are all in Finish. When InitDialog has cleared scaleAble,
// there is no fade and no delay.
void DialogRateController::Close() {
    auto* v = view.Get();
    if (v == nullptr || !v->ScaleAble()) {
        Remove();
        return;
    }
    v->MoveOut();
    Invoke("CloseInvoke", 0.2f, &DialogRateController::CloseInvoke);
}

void DialogRateController::Back(engine::GameObject* button) {
    // Awake binds delClose to Cancel, so the back key counts as a refusal and runs the caller's
    // cancel callback.
    if (auto* v = view.Get()) ui::Call(v->delClose, button);
}

void DialogRateController::SetDepth(int depth) {
    if (auto* p = GetComponent<engine::UIPanel>()) p->depth = depth;
}

void DialogRateController::BuildTemplate(engine::GameObject& root) {
    using namespace ui::style;
    // "Enjoying the race? Rate us" in both languages comes with the art: five stars over the invitation.
    const ui::dialog::Frame f =
        ui::dialog::Build(root, "DialogRate", DEPTH_DIALOG, {DIALOG_WIDTH, DIALOG_HEIGHT}, "", true);
    f.title->text = i18n::CurrentLanguage() == 0 ? "喜欢这款游戏吗？" : "Enjoying Ringroad?";
    // The stars are 104 apart around the middle: i = 0 gives x = -208, i = 2 gives 0 and i = 4
    // gives 208. At 84 wide, that leaves gaps of 20.
    for (int i = 0; i < 5; ++i)
        ui::build::Sprite(f.panMain, "Star" + std::to_string(i), SPRITE_STAR, {84, 84},
                          {static_cast<float>(i - 2) * 104.f, 80, 0}, 4);
    ui::build::Label(f.panMain, "LabelContent",
                     i18n::CurrentLanguage() == 0 ? "给我们五星好评，领取10000金币和10个氮气！"
                                                  : "Rate us five stars and get 10000 coins and 10 N2O!",
                     FONT_BODY, {0, -40, 0}, 4, TEXT_SECONDARY, DIALOG_WIDTH - 2 * DIALOG_PADDING - 40);
    auto* view = root.AddComponent<DialogRateView>();
    view->title = f.title;
    auto* confirm = ui::dialog::Button(f.panMain, "BtnConfirm", SPRITE_BUTTON_PRIMARY, i18n::GetString(3), {0, -180, 0},
                                       {BUTTON_WIDTH + 60, BUTTON_HEIGHT});
    view->btnConfirm = confirm;
    view->labelConfirm = confirm->label;
    view->btnClose = f.close;
    // Added after the view, because the controller's Awake looks the view up on this same object.
    root.AddComponent<DialogRateController>();
}
