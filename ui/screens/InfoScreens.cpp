/*
 * Builds and runs four pop-up screens: help, customer service, about and a hint dialog. In each, a
 * view holds the widgets and a controller opens and closes it. BuildTemplate makes the template
 * and Create instantiates it; in the three overlays, Awake then hands the controller's handlers to
 * the view, which passes them on to its buttons. The overlays keep their back callback in a
 * static, whereas the hint dialog sits under a resolved panel and captures its callback in a
 * lambda. Closing goes through BeginClosing, so a repeated click does not close a screen twice.
 */
#include "ui/screens/InfoScreens.h"

#include "catalogue/HelpInfo.h"
#include "catalogue/HelpInfoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UITexture.h"
#include "engine/gui/UITweener.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"
#include "ui/widgets/ToastWidget.h"

using namespace ui::style;

namespace {

// Answers null when no template loads for the path or when its root has no component C, so callers
// of Create must expect null.
template <class C>
C* CreateOverlay(const char* path) {
    const engine::Template* t = engine::Resources::Load(path);
    if (t == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    return o->GetComponent<C>();
}

// Calls a copy, since the callback may open the same screen again, and Create would then replace
// the static while it is still running.
void RunOnce(ClickDelegate& callback) {
    // The static keeps its value until the next Create, but one close runs it once.
    const ClickDelegate call = callback;
    ui::Call(call, nullptr);
}

void Copy(int textId, int toastId) {
    PlatformUtil::CopyText(i18n::GetString(textId));
    ToastWidget::Toast(engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT), i18n::GetString(toastId));
}

// An overlay's root: its own UI root (it is made at the scene root), a panel over the screens, the dim.
engine::UITexture* OverlayRoot(engine::GameObject& root, const char* tag) {
    root.tag = tag;
    root.AddComponent<engine::UIRoot>();
    ui::build::Panel(&root, DEPTH_DIALOG);
    return ui::build::Dim(&root, 0);
}

}  // namespace

// ---- help ------------------------------------------------------------------------------------------------------

void HelpView::Start() {
    // delBack must be set by now; HelpController::Awake does it, so this relies on Awake coming
    // before Start.
    if (auto* b = btnClose.Get()) b->SetDelegate(delBack);
    if (auto* t = labelTitle.Get()) t->text = i18n::GetString(349);
    if (auto* h = labelHint.Get()) {
        std::string text;
        // All pages go into one label, each text ending in a line break: two pages give Q1, A1,
        // Q2, A2 on successive lines.
        for (const HelpInfo& page : HelpInfoData::datas())
            text += i18n::GetString(page.TxtQuestionId()) + "\n" + i18n::GetString(page.TxtAnswerId()) + "\n";
        h->text = text;
    }
}

void HelpView::Update() {
    const float notches = engine::Input::mouseScrollDelta();
    auto* scroll = pages.Get();
    if (notches == 0.f || scroll == nullptr) return;
    // A turn away from the player shows what is above: the pages move down.
    scroll->MoveRelative({0.f, -notches * WHEEL_STEP, 0.f});
    scroll->RestrictWithinBounds(true);
}

// One static callback serves all instances: a second Create replaces it, even if the template then
// fails to load.
HelpController* HelpController::Create(ClickDelegate onBack) {
    delOnBack = std::move(onBack);
    return CreateOverlay<HelpController>(RES_VIEW_HELP);
}

void HelpController::Awake() {
    if (auto* v = GetComponent<HelpView>()) v->delBack = ui::Weak(this, &HelpController::Close);
}

// Closes after 0.2 seconds. BeginClosing is not called until then, so IsClosing alone would let a
// second click through; IsInvoking catches it, provided its string matches the name given to
// Invoke.
void HelpController::Close(engine::GameObject*) {
    if (IsClosing() || IsInvoking("CloseInvoke")) return;
    Invoke("CloseInvoke", 0.2f, &HelpController::CloseInvoke);
}

void HelpController::CloseInvoke() {
    // Fails if Back closed the screen during the 0.2 second wait; the callback has then run
    // already and must not run again.
    if (!BeginClosing()) return;
    RunOnce(delOnBack);
    Remove();
}

void HelpController::Back(engine::GameObject*) {
    if (!BeginClosing()) return;
    // Removing first works because delOnBack is static and does not go away with the controller.
    // Unlike Close, this does not wait.
    Remove();
    RunOnce(delOnBack);
}

void HelpController::BuildTemplate(engine::GameObject& root) {
    OverlayRoot(root, Constant::TAG_VIEW_HELP);
    auto* v = root.AddComponent<HelpView>();
    auto* main = ui::build::Child(&root, "PanMain");
    ui::build::Frame(main, "Background", {1500, 900}, 1);
    ui::build::Sprite(main, "Header", SPRITE_PANEL_HEADER, {1484, 96}, {0, 394, 0}, 2, 14);
    v->labelTitle = ui::build::Label(main, "LabelTitle", "", FONT_TITLE, {0, 394, 0}, 4);
    // The pages scroll in a clipped window.
    auto* list = ui::build::PanelChild(main, "Pages", DEPTH_DIALOG + 1);
    auto* clip = list->GetComponent<engine::UIPanel>();
    clip->clipping = true;
    // Left, bottom, width, height: x runs from -690 to 690 and y from -400 to 320, so the window
    // ends below the header, whose lower edge is at 394 - 48 = 346.
    clip->baseClipRegion = {-690, -400, 1380, 720};
    auto* scroll = list->AddComponent<engine::UIScrollView>();
    scroll->movement = engine::UIScrollView::Movement::Vertical;
    v->pages = scroll;
    auto* text = ui::build::Label(list, "LabelHint", "", FONT_SMALL, {0, 310, 0}, 2, TEXT_SECONDARY, 1340);
    // With the pivot at the top middle, the text starts at y 310, just inside the window's upper
    // edge, and grows downward however long it is.
    text->pivot = {0.5f, 1.f};
    text->alignment = engine::UILabel::Alignment::Left;
    text->spacingY = 6;
    text->gameObject()->AddComponent<engine::UICollider>();
    text->gameObject()->AddComponent<engine::UIDragScrollView>();
    v->labelHint = text;
    v->btnClose = ui::dialog::IconButton(main, "BtnClose", SPRITE_BUTTON_CLOSE, {730, 430, 0}, {72, 72});
    root.AddComponent<HelpController>();
}

// ---- customer service --------------------------------------------------------------------------------------------

void NewHelpView::Start() {
    if (auto* b = btnBack.Get()) b->SetDelegate(delBack);
    if (auto* b = btnConfirm.Get()) {
        b->SetDelegate(delBack);
        b->SetLabel(3);
    }
    if (auto* b = btnCallPhone.Get()) {
        b->SetDelegate(delCallPhone);
        b->SetLabel(247);
    }
    if (auto* b = btnCopyQQ.Get()) {
        b->SetDelegate(delCopyQQ);
        b->SetLabel(248);
    }
    if (auto* b = btnCopyQQGroup.Get()) {
        b->SetDelegate(delCopyQQGroup);
        b->SetLabel(250);
    }
    if (auto* t = labelTitle.Get()) t->text = i18n::GetString(67);
}

NewHelpController* NewHelpController::Create(ClickDelegate onBack) {
    delOnBack = std::move(onBack);
    return CreateOverlay<NewHelpController>(RES_NEW_VIEW_HELP);
}

void NewHelpController::Awake() {
    gameObject()->name = "NewViewHelp";
    if (auto* v = GetComponent<NewHelpView>()) {
        v->delBack = ui::Weak(this, &NewHelpController::Close);
        v->delCopyQQ = ui::Weak(this, &NewHelpController::CopyQQ);
        v->delCopyQQGroup = ui::Weak(this, &NewHelpController::CopyQQGroup);
        v->delCallPhone = ui::Weak(this, &NewHelpController::CallPhone);
    }
}

void NewHelpController::Start() {
    UMengConstant::CheckFirstServiceView();
}

void NewHelpController::Close(engine::GameObject*) {
    if (IsClosing() || IsInvoking("CloseInvoke")) return;
    // Out starts the panel's closing movement, and the 0.2 seconds below leave it time to show;
    // without a panel the screen just waits and closes.
    if (auto* v = GetComponent<NewHelpView>())
        if (auto* p = v->panel.Get()) p->Out();
    Invoke("CloseInvoke", 0.2f, &NewHelpController::CloseInvoke);
}

void NewHelpController::CloseInvoke() {
    // Tests IsClosing rather than calling BeginClosing: Back makes that call itself and would
    // return without removing the screen if closing had begun here.
    if (IsClosing()) return;
    RunOnce(delOnBack);
    Back(nullptr);
}

// Called directly, this closes at once without running delOnBack, which is left to CloseInvoke;
// HelpController::Back does run it.
void NewHelpController::Back(engine::GameObject*) {
    if (!BeginClosing()) return;
    Remove();
}

void NewHelpController::CopyQQ(engine::GameObject*) {
    Copy(249, 252);
}

void NewHelpController::CopyQQGroup(engine::GameObject*) {
    Copy(251, 252);
}

// Dials nothing: text 253 is copied like the other contacts, with toast 254 in place of 252.
void NewHelpController::CallPhone(engine::GameObject*) {
    Copy(253, 254);
}

void NewHelpController::BuildTemplate(engine::GameObject& root) {
    auto* mask = OverlayRoot(root, "NewViewHelp");
    auto* v = root.AddComponent<NewHelpView>();
    v->mask = mask;
    auto* main = ui::build::Child(&root, "PanMain");
    auto* pop = main->AddComponent<SwitchScaleWidget>();
    pop->needScale = true;
    pop->scaleOut = {0.7f, 0.7f, 1.f};
    // Close calls Out through this reference; if it were unset, the screen would disappear without
    // the movement.
    v->panel = pop;
    ui::build::Frame(main, "Background", {960, 680}, 1);
    ui::build::Sprite(main, "Header", SPRITE_PANEL_HEADER, {944, 96}, {0, 284, 0}, 2, 14);
    v->labelTitle = ui::build::Label(main, "LabelTitle", "", FONT_TITLE, {0, 284, 0}, 4);
    v->btnCallPhone = ui::dialog::Button(main, "BtnCallPhone", SPRITE_BUTTON_SECONDARY, " ", {0, 130, 0}, {720, 92});
    v->btnCopyQQ = ui::dialog::Button(main, "BtnCopyQQ", SPRITE_BUTTON_SECONDARY, " ", {0, 20, 0}, {720, 92});
    v->btnCopyQQGroup =
        ui::dialog::Button(main, "BtnCopyQQGroup", SPRITE_BUTTON_SECONDARY, " ", {0, -90, 0}, {720, 92});
    for (auto* b : {v->btnCallPhone.Get(), v->btnCopyQQ.Get(), v->btnCopyQQGroup.Get()})
        ui::build::Sprite(b->gameObject(), "IconCopy", SPRITE_ICON_COPY, {44, 44}, {310, 0, 0}, 8);
    v->btnConfirm =
        ui::dialog::Button(main, "BtnConfirm", SPRITE_BUTTON_PRIMARY, " ", {0, -240, 0}, {BUTTON_WIDTH, BUTTON_HEIGHT});
    v->btnBack = ui::dialog::IconButton(main, "BtnBack", SPRITE_BUTTON_CLOSE, {460, 320, 0}, {72, 72});
    root.AddComponent<NewHelpController>();
}

// ---- about -------------------------------------------------------------------------------------------------------

void NewAboutView::Fill() {
    // Runs from NewAboutController::Awake after the handlers are set; any earlier, SetDelegate
    // would be given empty ones.
    if (auto* b = btnCallPhone.Get()) {
        b->SetDelegate(delCallPhone);
        b->SetLabel(247);
    }
    if (auto* b = btnCopyQQ.Get()) {
        b->SetDelegate(delCopyQQ);
        b->SetLabel(248);
    }
    if (auto* b = btnCopyQQGroup.Get()) {
        b->SetDelegate(delCopyQQGroup);
        b->SetLabel(250);
    }
    auto set = [](const engine::Ref<engine::UILabel>& l, const std::string& text) {
        if (auto* label = l.Get()) label->text = text;
    };
    set(labelTitle, i18n::GetString(238));
    set(labelGameName, i18n::GetString(239));
    set(labelGameType, i18n::GetString(240));
    set(labelTamsel, i18n::GetString(240) + i18n::GetString(242));
    set(labelVer, i18n::GetString(241) + PlatformUtil::GetVersionName());
    set(labelAnoncementTitle, i18n::GetString(243));
    const auto channel = PlatformUtil::GetChannelId();
    // A missing channel id counts as not a partner, and the test before && keeps it from being
    // dereferenced. Text 244 is a pattern that takes 246 for the partner channel and 245
    // otherwise.
    const bool partner = channel && *channel == NewAboutController::PARTNER_CHANNEL;
    set(labelAnoncement, Format(i18n::GetString(244), i18n::GetString(partner ? 246 : 245)));
}

void NewAboutView::Start() {
    if (auto* b = btnBack.Get()) b->SetDelegate(delBack);
    // The contact buttons stay visible for language 0 alone. Fill has already given them labels
    // and handlers, so here they just need hiding.
    if (i18n::CurrentLanguage() != 0)
        for (LabelButtonWidget* b : {btnCallPhone.Get(), btnCopyQQ.Get(), btnCopyQQGroup.Get()})
            if (b) b->Hide();
}

NewAboutController* NewAboutController::Create(ClickDelegate onBack) {
    delUpdateUI = std::move(onBack);
    return CreateOverlay<NewAboutController>(RES_NEW_VIEW_ABOUT);
}

void NewAboutController::Awake() {
    if (auto* v = GetComponent<NewAboutView>()) {
        v->delBack = ui::Weak(this, &NewAboutController::Back);
        v->delCopyQQ = ui::Weak(this, &NewAboutController::CopyQQ);
        v->delCopyQQGroup = ui::Weak(this, &NewAboutController::CopyQQGroup);
        v->delCallPhone = ui::Weak(this, &NewAboutController::CallPhone);
        v->Fill();
    }
}

void NewAboutController::Start() {
    UMengConstant::CheckFirstAboutView();
}

void NewAboutController::Back(engine::GameObject*) {
    // There is no delay here, unlike in the help screens' Close: this one test has to stop a
    // second click from running the callback again.
    if (!BeginClosing()) return;
    RunOnce(delUpdateUI);
    Remove();
}

void NewAboutController::CopyQQ(engine::GameObject*) {
    Copy(249, 252);
}

void NewAboutController::CopyQQGroup(engine::GameObject*) {
    Copy(251, 252);
}

void NewAboutController::CallPhone(engine::GameObject*) {
    Copy(253, 254);
}

void NewAboutController::Feedback(engine::GameObject*) {
    PlatformUtil::ShowFeedBack();
}

void NewAboutController::BuildTemplate(engine::GameObject& root) {
    auto* mask = OverlayRoot(root, Constant::TAG_VIEW_ABOUT);
    auto* v = root.AddComponent<NewAboutView>();
    v->mask = mask;
    auto* main = ui::build::Child(&root, "PanMain");
    ui::build::Frame(main, "Background", {1280, 860}, 1);
    ui::build::Sprite(main, "Header", SPRITE_PANEL_HEADER, {1264, 96}, {0, 374, 0}, 2, 14);
    v->labelTitle = ui::build::Label(main, "LabelTitle", "", FONT_TITLE, {0, 374, 0}, 4);
    v->labelGameName = ui::build::Label(main, "LabelGameName", "", FONT_HEADLINE, {0, 260, 0}, 4, GOLD);
    // Sits 10 above LabelTamsel at y 190, so showing both would overlap. Fill still writes its
    // text.
    v->labelGameType = ui::build::Label(main, "LabelGameType", "", FONT_SMALL, {0, 200, 0}, 4);
    v->labelGameType->gameObject()->SetActive(false);  // the developer line below says it already
    v->labelTamsel = ui::build::Label(main, "LabelTamsel", "", FONT_BODY, {0, 190, 0}, 4);
    v->labelVer = ui::build::Label(main, "LabelVer", "", FONT_BODY, {0, 135, 0}, 4);
    v->btnCallPhone = ui::dialog::Button(main, "BtnCallPhone", SPRITE_BUTTON_SECONDARY, " ", {-400, 50, 0}, {380, 80});
    v->btnCopyQQ = ui::dialog::Button(main, "BtnCopyQQ", SPRITE_BUTTON_SECONDARY, " ", {0, 50, 0}, {380, 80});
    v->btnCopyQQGroup =
        ui::dialog::Button(main, "BtnCopyQQGroup", SPRITE_BUTTON_SECONDARY, " ", {400, 50, 0}, {380, 80});
    // The same three texts get buttons 720 wide on the customer service screen but 380 here, hence
    // the smaller font.
    for (auto* b : {v->btnCallPhone.Get(), v->btnCopyQQ.Get(), v->btnCopyQQGroup.Get()})
        b->label->fontSize = FONT_SMALL;
    ui::build::Sprite(main, "NoticeBack", SPRITE_PANEL_INNER, {1160, 300}, {0, -200, 0}, 2, 12);
    v->labelAnoncementTitle = ui::build::Label(main, "LabelAnoncementTitle", "", FONT_BODY, {0, -80, 0}, 4, ACCENT);
    v->labelAnoncement =
        ui::build::Label(main, "LabelAnoncement", "", FONT_SMALL, {0, -210, 0}, 4, TEXT_SECONDARY, 1080);
    v->btnBack = ui::dialog::IconButton(main, "BtnBack", SPRITE_BUTTON_CLOSE, {620, 410, 0}, {72, 72});
    root.AddComponent<NewAboutController>();
}

// ---- hint ----------------------------------------------------------------------------------------------------------

void NewDialogHintView::InitDialog(services::CommonController* common, ClickDelegate delClose,
                                   const std::string& hint) {
    commonController = common;
    if (auto* b = btnClose.Get()) b->SetDelegate(std::move(delClose));
    if (auto* c = content.Get()) c->text = hint;
}

void NewDialogHintView::MoveOut() {
    if (auto* p = panMain.Get())
        if (auto* pop = p->GetComponent<SwitchScaleWidget>()) pop->Out();
    // Begin is given the end value, 0; setting from to 1 makes the fade start opaque whatever
    // alpha the object has now.
    auto* fade = engine::TweenAlpha::Begin(gameObject(), 0.2f, 0.f);
    fade->from = 1.f;
    fade->method = engine::UITweener::Method::EaseOut;
}

NewDialogHintController* NewDialogHintController::Create(services::CommonController* common, const std::string& hint,
                                                         ClickDelegate delClose) {
    engine::GameObject* panel = ComponentConstant::ResolvePanel(nullptr);
    const engine::Template* t = engine::Resources::Load(NewDialogHintView::RES_DIALOG_HINT);
    // Checked before Instantiate, so a failed call leaves no stray dialog in the scene.
    if (panel == nullptr || t == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    o->transform().SetParent(&panel->transform(), false);
    auto* c = o->GetComponent<NewDialogHintController>();
    if (auto* v = o->GetComponent<NewDialogHintView>()) {
        // A click may come when the controller is gone, so the lambda holds a Ref and tests it.
        // IsClosing keeps a second click during the 0.2 second fade from calling delClose again.
        engine::Ref<NewDialogHintController> self(c);
        v->InitDialog(
            common,
            [self, delClose](engine::GameObject* button) {
                if (!self || self->IsClosing()) return;
                ui::Call(delClose, button);
                self->Close(button);
            },
            hint);
    }
    return c;
}

void NewDialogHintController::Awake() {
    HoldLevelView();
}

void NewDialogHintController::Close(engine::GameObject*) {
    if (!BeginClosing()) return;
    // Undoes the HoldLevelView of Awake. It stands behind the BeginClosing test so that one hold
    // gets one release, and it does not wait for the fade.
    ReleaseLevelView();
    auto* v = GetComponent<NewDialogHintView>();
    // Without a view or without scaleAble there is no movement to wait for, and the dialog goes at
    // once.
    if (v == nullptr || !v->scaleAble) {
        Remove();
        return;
    }
    v->MoveOut();
    // Same length as the fade in MoveOut; change both together, or the dialog is cut off mid-fade
    // or lingers unseen.
    Invoke("CloseInvoke", 0.2f, [this] { Remove(); });
}

void NewDialogHintController::BuildTemplate(engine::GameObject& root) {
    // The title, text 238, is read while the template is built, so dialogs made from it keep that
    // wording; the hint arrives later, through InitDialog.
    const ui::dialog::Frame f =
        ui::dialog::Build(root, Constant::TAG_DIALOG_HINT, DEPTH_DIALOG, {760, 420}, i18n::GetString(238), true);
    auto* v = root.AddComponent<NewDialogHintView>();
    v->mask = f.mask;
    v->panMain = f.panMain;
    v->btnClose = f.close;
    v->content = ui::build::Label(f.panMain, "LabelContent", "", FONT_BODY, {0, -20, 0}, 4, TEXT_SECONDARY, 640);
    root.AddComponent<NewDialogHintController>();
}
