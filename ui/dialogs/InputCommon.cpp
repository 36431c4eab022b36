// GCC 12 warns that std::regex's own automaton copies a std::function it may not have set (-Wmaybe-uninitialized,
// seen with the sanitizers' inlining). The warning is about the standard library's code, not ours, and its location
// lies in <functional>, which the first include below brings in, so it is silenced for this file before any include.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "ui/dialogs/InputCommon.h"

#include <cctype>
#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIInput.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIMarkup.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "engine/gui/UITweener.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/services/Registered.h"
#include "profile/text/InvalidNames.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/dialogs/PrizeClaim.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"

namespace {

constexpr int TEXT_WRONG_INFO = 212;

// Caption (required, optional), hint and placeholder text ids of the three rows.
struct Row {
    int required, optional, hint, placeholder;
};
constexpr Row NICK{36, 33, 39, 30};
constexpr Row NAME{37, 34, 40, 31};
constexpr Row PHONE{38, 35, 41, 32};

// Inside the view a field equal to its placeholder means "nothing entered". DelConfirmAdditional
// turns it back into an empty string before storing.
std::string OrPlaceholder(const std::string& value, const std::string& placeholder) {
    return value.empty() ? placeholder : value;
}

// Fails: a required field empty, at its placeholder or not valid; an optional one typed and not valid.
bool Fails(const std::string& text, const std::string& placeholder, bool required, bool valid) {
    // A placeholder counts as blank, so an optional field left untouched passes whatever `valid`
    // says, and a required one fails even if its placeholder would pass the check.
    const bool blank = text.empty() || text == placeholder;
    if (required) return blank || !valid;
    return !blank && !valid;
}

void ShowMark(const engine::Ref<engine::UISprite>& mark, bool shown) {
    if (auto* m = mark.Get()) m->gameObject()->SetActive(shown);
}

// The text label sits below the box that carries the UIInput, so the input is found by walking up
// from the label. Null when the label is gone or has no input above it.
engine::UIInput* InputOf(const engine::Ref<engine::UILabel>& label) {
    auto* l = label.Get();
    return l ? l->GetComponentInParent<engine::UIInput>() : nullptr;
}

}  // namespace

bool InputCommonView::isPhoneNumber(const std::string& phone) {
    // A mainland mobile number: 1, then 3, 5 or 8, then nine more digits.
    static const std::regex pattern(PHONE_PATTERN);
    // The whole string must match, so spaces or a country prefix make it fail, and so does a
    // number that begins with 17. The pattern is compiled once, on the first call.
    return std::regex_match(phone, pattern);
}

void InputCommonView::InitDialog(services::CommonController* common, const std::string& titleText,
                                 const std::string& hint, const std::string& nick, const std::string& name,
                                 const std::string& phone, bool nickRequired, bool nameRequired, bool phoneRequired,
                                 bool upload, int requestType, InputConfirmDelegate confirm) {
    commonController = common;
    // The placeholders have to be loaded before OrPlaceholder uses them below, and ShowInfo comes
    // last because it reads all the fields set here.
    nickDefault = i18n::GetString(NICK.placeholder);
    nameDefault = i18n::GetString(NAME.placeholder);
    phoneDefault = i18n::GetString(PHONE.placeholder);
    type = requestType;
    if (auto* l = content.Get()) l->text = hint;
    if (auto* l = title.Get()) l->text = titleText;
    nickName = OrPlaceholder(nick, nickDefault);
    relName = OrPlaceholder(name, nameDefault);
    phoneNumber = OrPlaceholder(phone, phoneDefault);
    nickCheck = nickRequired;
    nameCheck = nameRequired;
    phoneCheck = phoneRequired;
    needUpload = upload;
    delConfirmAdditional = std::move(confirm);
    if (engine::Time::timeScale() < 1.f) DisableScale();
    ShowInfo();
}

void InputCommonView::ShowInfo() {
    // The table refers to the view's own members, so it holds good only during this call.
    const struct {
        engine::GameObject* row;
        const Row& texts;
        bool required;
        const std::string& value;
        const std::string& placeholder;
    } rows[] = {{inputNickName.Get(), NICK, nickCheck, nickName, nickDefault},
                {inputRelName.Get(), NAME, nameCheck, relName, nameDefault},
                {inputPhoneNumber.Get(), PHONE, phoneCheck, phoneNumber, phoneDefault}};
    for (const auto& r : rows) {
        if (r.row == nullptr) continue;
        // The labels are taken by position: 0 is the caption, 1 the typed text, 2 the hint. That
        // is the order in which FieldRow creates them, so a label added or moved there must be
        // matched here. A row with fewer than three is left as it is.
        const auto labels = r.row->GetComponentsInChildren<engine::UILabel>(true);
        if (labels.size() < 3) continue;
        labels[0]->text = i18n::GetString(r.required ? r.texts.required : r.texts.optional);
        labels[2]->text = i18n::GetString(r.texts.hint);
        if (auto* input = labels[1]->GetComponentInParent<engine::UIInput>()) {
            input->defaultText = r.placeholder;
            // A value equal to the placeholder is put in as empty text, so the input shows it as
            // its default and not as something the player typed.
            if (!r.value.empty()) input->SetValue(r.value == r.placeholder ? std::string() : r.value);
        } else if (!r.value.empty()) {
            labels[1]->text = r.value;
        }
    }
}

std::string InputCommonView::FieldText(const engine::Ref<engine::UILabel>& label,
                                       const std::string& placeholder) const {
    std::string typed;
    if (auto* input = InputOf(label))
        typed = input->value();
    else if (auto* l = label.Get())
        typed = l->text;
    // Mark-up in a name would colour it in the rankings: symbols go before the check and the store.
    typed = engine::UIMarkup::Strip(typed);
    // Text that consists only of mark-up is empty once stripped, and so it counts as not entered.
    return typed.empty() ? placeholder : typed;
}

void InputCommonView::DisableScale() {
    if (auto* p = panMain.Get())
        if (auto* pop = p->GetComponent<SwitchScaleWidget>()) pop->scaleAble = false;
    scaleAble = false;
}

void InputCommonView::MoveOut() {
    if (auto* p = panMain.Get())
        if (auto* pop = p->GetComponent<SwitchScaleWidget>()) pop->Out();
    auto* fade = engine::TweenAlpha::Begin(gameObject(), 0.2f, 0.f);
    // The 0.2 second fade matches the delay in InputCommonController::Close, after which the
    // object is removed.
    fade->from = 1.f;
    fade->method = engine::UITweener::Method::EaseOut;
}

void InputCommonView::Start() {
    inputCommonController = GetComponent<InputCommonController>();
    // These delegates were put into the view by the controller's Awake, which must have run before
    // this point.
    if (auto* b = btnConfirm.Get()) b->SetDelegate(delConfirm);
    if (auto* b = btnClose.Get()) b->SetDelegate(delClose);
    const struct {
        const engine::Ref<engine::UILabel>& label;
        void (InputCommonView::*hook)();
    } hooks[] = {{inputNick, &InputCommonView::OnNickNameCheck},
                 {inputName, &InputCommonView::OnRealNameCheck},
                 {inputPhone, &InputCommonView::OnPhoneNumberCheck}};
    for (const auto& h : hooks)
        if (auto* input = InputOf(h.label)) {
            // Copied out of the table, which is gone once Start returns, while the callback stays
            // with the input.
            auto hook = h.hook;
            input->onChange = ui::WeakCall(this, [this, hook](const std::string&) { (this->*hook)(); });
        }
}

void InputCommonView::LateUpdate() {
    for (const auto* field : {&inputNick, &inputName, &inputPhone}) {
        auto* input = InputOf(*field);
        auto* label = field->Get();
        if (input == nullptr || label == nullptr) continue;
        // An empty field that has the focus already takes the colour of typed text; only an empty
        // one without focus is dimmed.
        const bool placeholder = input->value().empty() && !input->isSelected();
        label->color = placeholder ? ui::style::TEXT_SECONDARY : ui::style::TEXT;
    }
}

// The one way out for both answers. BeginClosing lets it run once; then the level view is released
// and the closing started before the caller hears of it. DialogRateController::Finish does it the
// other way round, callback first.
void InputCommonView::Finish(bool confirmed) {
    auto* controller = GetComponent<InputCommonController>();
    if (controller == nullptr || !controller->BeginClosing()) return;
    controller->ReleaseLevelView();
    controller->Close();
    // The call runs on a local copy, so the callback may replace delConfirmAdditional, for
    // instance through InitDialog, without destroying the delegate that is running.
    const InputConfirmDelegate call = delConfirmAdditional;
    ui::Call(call, nullptr, type, confirmed);
}

// Both buttons and the back key end up here. A cancel finishes at once, with nothing checked or
// stored. A confirm reads the three fields, checks them, stores them, and then either finishes or
// sends the claim and leaves the finish to OnRequestCallback.
void InputCommonView::DelConfirmAdditional(engine::GameObject*, bool confirm) {
    auto* controller = GetComponent<InputCommonController>();
    if (controller == nullptr || controller->IsClosing()) return;
    if (!confirm) {
        if (waiting) return;
        Finish(false);
        return;
    }
    // One claim at a time: taps while it is pending do nothing.
    if (waiting) return;
    const std::string nick = FieldText(inputNick, nickDefault);
    const std::string name = FieldText(inputName, nameDefault);
    const std::string phone = FieldText(inputPhone, phoneDefault);
    // All three fields are checked before the method can return, so one tap marks every bad field
    // and clears the marks of those corrected since the last try.
    const bool nickFails = Fails(nick, nickDefault, nickCheck, InvalidNames::isValidName(nick));
    const bool nameFails = Fails(name, nameDefault, nameCheck, InvalidNames::isValidName(name));
    ShowMark(spriteNickCheck, nickFails);
    ShowMark(spriteNameCheck, nameFails);
    const bool phoneFails = Fails(phone, phoneDefault, phoneCheck, isPhoneNumber(phone));
    ShowMark(spritePhoneCheck, phoneFails);
    if (nickFails || nameFails || phoneFails) {
        if (auto* e = error.Get()) {
            e->text = i18n::GetString(TEXT_WRONG_INFO);
            e->gameObject()->SetActive(true);
        }
        return;
    }
    if (auto* e = error.Get()) e->gameObject()->SetActive(false);
    // From placeholder back to empty, so that the prompt text reaches neither the profile nor the
    // claim. An optional field left blank therefore overwrites the stored value with an empty
    // string.
    nickName = nick == nickDefault ? std::string() : nick;
    relName = name == nameDefault ? std::string() : name;
    phoneNumber = phone == phoneDefault ? std::string() : phone;
    GameSettings::SetHeroName(nickName);
    GameSettings::SetRealName(relName);
    GameSettings::SetPhoneNumber(phoneNumber);
    // Shown even when there is nothing to upload; in that case it is not hidden again and covers
    // the dialog until the removal.
    if (auto* w = panWaiting.Get()) w->SetActive(true);
    if (!needUpload) {
        Finish(true);
        return;
    }
    // The flag and the hidden close button must come before the request. If the answer arrived
    // inside the call, OnRequestCallback would otherwise drop it as unexpected, and the dialog
    // would wait on with no answer to come.
    waiting = true;
    if (auto* b = btnClose.Get()) b->Hide();
    services::Registered<PrizeClaim>::Get().UploadGetAwardInfo(
        nickName, relName, phoneNumber,
        ui::WeakCall(this, [this](int errorCode, int status) { OnRequestCallback(errorCode, status); }));
}

void InputCommonView::OnRequestCallback(int errorCode, int status) {
    // Takes one answer for each request: a repeated one finds the flag cleared and is ignored.
    if (!waiting) return;
    waiting = false;
    if (auto* w = panWaiting.Get()) w->SetActive(false);
    // The error code goes first and the status counts only when it is 0: (7, 5) gives 7, (0, 5)
    // gives 5, and only (0, 0) is a success.
    const int code = errorCode != 0 ? errorCode : status;
    if (code != 0) {
        if (auto* e = error.Get()) {
            e->text = services::Registered<PrizeClaim>::Get().GetOnlineErrorMsg(code);
            e->gameObject()->SetActive(true);
        }
        // With the flag cleared and the button back, the player can correct the fields and confirm
        // again, or cancel. The details stored before the request stay in the profile.
        if (auto* b = btnClose.Get()) b->Show();
        return;
    }
    if (auto* e = error.Get()) e->gameObject()->SetActive(false);
    Finish(true);
}

// ---- controller ------------------------------------------------------------------------------------------------

void InputCommonController::Awake() {
    inputCommonView = GetComponent<InputCommonView>();
    if (auto* v = inputCommonView.Get()) {
        v->delConfirm = ui::Weak(this, &InputCommonController::Confirm);
        v->delClose = ui::Weak(this, &InputCommonController::Cancel);
    }
    // Released in InputCommonView::Finish, not in this class's Close.
    HoldLevelView();
}

void InputCommonController::Confirm(engine::GameObject* button) {
    if (auto* v = inputCommonView.Get()) v->DelConfirmAdditional(button, true);
}

void InputCommonController::Cancel(engine::GameObject* button) {
    if (auto* v = inputCommonView.Get()) v->DelConfirmAdditional(button, false);
}

void InputCommonController::Back(engine::GameObject* button) {
    // The back key cancels like the close button, and does nothing while the claim is pending.
    Cancel(button);
}

// Called by the view's Finish once the closing gate is passed. Without a view, or with scaling
// switched off by a time scale below 1, the dialog goes at once; otherwise it is removed when the
// 0.2 second fade ends.
void InputCommonController::Close() {
    auto* v = inputCommonView.Get();
    if (v == nullptr || !v->ScaleAble()) {
        Remove();
        return;
    }
    v->MoveOut();
    Invoke("CloseInvoke", 0.2f, &InputCommonController::CloseInvoke);
}

void InputCommonController::SetDepth(int depth) {
    if (auto* p = GetComponent<engine::UIPanel>()) p->depth = depth;
}

namespace {

using namespace ui::style;

// One row: caption, the typed text (in a field box), the hint, and the error mark, in that hierarchy order.
engine::GameObject* FieldRow(engine::GameObject* parent, const char* name, float y, engine::Ref<engine::UILabel>& text,
                             engine::Ref<engine::UISprite>& mark) {
    auto* row = ui::build::Child(parent, name, {0, y, 0});
    auto* caption = ui::build::Label(row, "Caption", "", FONT_BODY, {-250, 10, 0}, 4);
    caption->pivot = {1.f, 0.5f};
    auto* box = ui::build::Sprite(row, "Field", SPRITE_INPUT, {560, 76}, {40, 10, 0}, 3, 12);
    box->gameObject()->AddComponent<engine::UICollider>();
    auto* label = ui::build::Label(box->gameObject(), "Text", "", FONT_BODY, {-260, 0, 0}, 5);
    label->pivot = {0.f, 0.5f};
    // Mark-up is shown as typed and not interpreted while the player edits; FieldText removes it
    // on confirmation.
    label->supportEncoding = false;
    auto* input = box->gameObject()->AddComponent<engine::UIInput>();
    input->label = label;
    // As many characters as the game server takes for each of these texts.
    input->characterLimit = Constant::NICKNAME_LIMIT;
    auto* hint = ui::build::Label(row, "Hint", "", FONT_CAPTION, {-220, -48, 0}, 4);
    hint->pivot = {0.f, 0.5f};
    auto* check = ui::build::Sprite(row, "Check", SPRITE_ICON_INFO, {48, 48}, {350, 10, 0}, 5, 0, DANGER);
    // Hidden until a failed check shows it through ShowMark.
    check->gameObject()->SetActive(false);
    // The label and the mark go back through the two reference parameters, straight into the
    // view's fields, and the row itself is the return value.
    text = label;
    mark = check;
    return row;
}

}  // namespace

void InputCommonController::BuildTemplate(engine::GameObject& root) {
    // Asks for no corner button, so f.close is null; the labelled BtnClose beside the confirm
    // button takes its place.
    const ui::dialog::Frame f = ui::dialog::Build(root, "InputUserInfoCommon", DEPTH_DIALOG, {1200, 860}, "", false);
    auto* v = root.AddComponent<InputCommonView>();
    v->mask = f.mask;
    v->panMain = f.panMain;
    v->title = f.title;
    v->content = ui::build::Label(f.panMain, "LabelContent", "", FONT_SMALL, {0, 250, 0}, 4, TEXT_SECONDARY, 1040);
    // The rows stand 130 apart, at 140, 10 and -120. Each hint lies 48 below its row's origin, so
    // the last one is at -168, above the error line at -222.
    v->inputNickName = FieldRow(f.panMain, "InputNickName", 140, v->inputNick, v->spriteNickCheck);
    v->inputRelName = FieldRow(f.panMain, "InputRelName", 10, v->inputName, v->spriteNameCheck);
    v->inputPhoneNumber = FieldRow(f.panMain, "InputPhoneNumber", -120, v->inputPhone, v->spritePhoneCheck);
    auto* err = ui::build::Label(f.panMain, "LabelError", "", FONT_SMALL, {0, -222, 0}, 4, DANGER, 1040);
    err->gameObject()->SetActive(false);
    v->error = err;
    v->btnConfirm = ui::dialog::Button(f.panMain, "BtnConfirm", SPRITE_BUTTON_PRIMARY, i18n::GetString(3),
                                       {170, -330, 0}, {BUTTON_WIDTH, BUTTON_HEIGHT});
    v->btnClose = ui::dialog::Button(f.panMain, "BtnClose", SPRITE_BUTTON_MUTED, i18n::GetString(4), {-170, -330, 0},
                                     {BUTTON_WIDTH, BUTTON_HEIGHT});
    // The waiting overlay takes every touch while the claim is on its way.
    auto* waiting = ui::build::PanelChild(&root, "PanWaiting", DEPTH_DIALOG + 5);
    ui::build::Dim(waiting, 0);
    ui::build::Sprite(waiting, "Spinner", SPRITE_SPINNER, {120, 120}, {}, 2);
    waiting->SetActive(false);
    v->panWaiting = waiting;
    // Comes after the view, which the controller's Awake fetches from the same object.
    root.AddComponent<InputCommonController>();
}
