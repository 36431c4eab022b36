/*
 * Fills, wires and closes the dialog that tells the player how many coins are lacking.
 * BuildTemplate puts view and controller on one object; the controller's Awake stores its Cancel
 * in the view, and the view's Start hands that to the button. InitDialog supplies the texts and
 * the caller's callback. Cancel, reached from the button or the back key, then runs that callback,
 * releases the level view and closes.
 */
#include "ui/dialogs/DialogBuyWithCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UITexture.h"
#include "engine/gui/UITweener.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"

namespace {
constexpr int TEXT_CANCEL_GREY = 520;
constexpr int TEXT_REMAINING = 517;
constexpr int TEXT_PRICE = 518;
constexpr int TEXT_COINS = 523;
// Formatted with two numbers, the price first and the shortfall second, so the text behind this id
// has to suit that order.
constexpr int TEXT_COINS_SHORT = 524;
}  // namespace

void DialogBuyWithCoinView::InitDialog(services::CommonController* common, const std::string& titleText,
                                       int productCoins, ClickDelegate cancel) {
    commonController = common;
    delCancelAdditional = std::move(cancel);
    if (auto* l = title.Get()) l->text = titleText;
    if (auto* b = btnCancel.Get()) b->SetLabel(TEXT_CANCEL_GREY);
    if (auto* l = titleCurrentCoin.Get()) l->text = i18n::GetString(TEXT_REMAINING);
    if (auto* l = titleLackCoin.Get()) l->text = i18n::GetString(TEXT_PRICE);
    // Read once, so both rows agree with each other but do not follow later balance changes. With
    // a balance of 320 and a price of 500, the first row gets 320 and the second gets 500 and 180.
    const int balance = GameSettings::CountCoin();
    if (auto* l = labelCurrentCoin.Get()) l->text = Format(i18n::GetString(TEXT_COINS), balance);
    if (auto* l = labelLackCoin.Get())
        l->text = Format(i18n::GetString(TEXT_COINS_SHORT), productCoins, productCoins - balance);
    // The delayed removal in Close counts game time, which slows or stops below a scale of 1, so
    // such a dialog is removed without animation.
    if (engine::Time::timeScale() < 1.f) DisableScale();
}

void DialogBuyWithCoinView::DisableScale() {
    if (auto* p = panMain.Get())
        if (auto* pop = p->GetComponent<SwitchScaleWidget>()) pop->scaleAble = false;
    scaleAble = false;
}

void DialogBuyWithCoinView::MoveOut() {
    if (auto* p = panMain.Get())
        if (auto* pop = p->GetComponent<SwitchScaleWidget>()) pop->Out();
    auto* fade = engine::TweenAlpha::Begin(gameObject(), 0.2f, 0.f);
    // Starts the fade at full opacity, whatever the alpha is at this moment.
    fade->from = 1.f;
    fade->method = engine::UITweener::Method::EaseOut;
}

void DialogBuyWithCoinView::Start() {
    // Relies on Awake having filled delCancel; the button keeps what it is given here.
    if (auto* b = btnCancel.Get()) b->SetDelegate(delCancel);
}

void DialogBuyWithCoinController::Awake() {
    view = GetComponent<DialogBuyWithCoinView>();
    if (auto* v = view.Get()) v->delCancel = ui::Weak(this, &DialogBuyWithCoinController::Cancel);
    HoldLevelView();
}

void DialogBuyWithCoinController::Cancel(engine::GameObject* button) {
    // Lets only the first close through, so a second press during the fade cannot call the caller
    // again.
    if (!BeginClosing()) return;
    auto* v = view.Get();
    const ClickDelegate call = v ? v->delCancelAdditional : ClickDelegate{};
    ui::Call(call, button);
    // The map is released here too, so a cancelled chapter unlock leaves the level map swiping.
    ReleaseLevelView();
    Close();
}

void DialogBuyWithCoinController::Close() {
    auto* v = view.Get();
    if (v == nullptr || !v->ScaleAble()) {
        Remove();
        return;
    }
    v->MoveOut();
    // The delay equals the fade time in MoveOut; change both together, or the dialog vanishes
    // mid-fade or lingers invisible.
    Invoke("CloseInvoke", 0.2f, &DialogBuyWithCoinController::CloseInvoke);
}

void DialogBuyWithCoinController::BuildTemplate(engine::GameObject& root) {
    using namespace ui::style;
    const ui::dialog::Frame f =
        ui::dialog::Build(root, "DialogBuyWithCoin", DEPTH_DIALOG, {DIALOG_WIDTH, DIALOG_HEIGHT}, "", false);
    auto* view = root.AddComponent<DialogBuyWithCoinView>();
    view->mask = f.mask;
    view->panMain = f.panMain;
    view->title = f.title;
    // Pivots make the caption end at x -120 and the value begin at x -100, so the gap stays 20
    // however long the texts are. Both labels are stored through the references passed in.
    auto row = [&](float y, engine::Ref<engine::UILabel>& caption, engine::Ref<engine::UILabel>& value) {
        auto* c = ui::build::Label(f.panMain, "Caption", "", FONT_BODY, {-120, y, 0}, 4);
        c->pivot = {1.f, 0.5f};
        auto* v = ui::build::Label(f.panMain, "Value", "", FONT_BODY, {-100, y, 0}, 4, GOLD);
        v->pivot = {0.f, 0.5f};
        caption = c;
        value = v;
    };
    ui::build::Sprite(f.panMain, "IconCoin", SPRITE_ICON_COIN, {64, 64}, {-390, 50, 0}, 4);
    row(80, view->titleCurrentCoin, view->labelCurrentCoin);
    row(10, view->titleLackCoin, view->labelLackCoin);
    auto* cancel = ui::dialog::Button(f.panMain, "BtnCancel", SPRITE_PANEL_INNER, i18n::GetString(TEXT_CANCEL_GREY),
                                      {0, -180, 0}, {BUTTON_WIDTH, BUTTON_HEIGHT});
    view->btnCancel = cancel;
    root.AddComponent<DialogBuyWithCoinController>();
}
