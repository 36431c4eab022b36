/*
 * Creates the game's shared dialogs, removes some of them by tag and registers the templates they
 * are loaded from. Each kind of dialog goes the same way: Place finds a panel, instantiates the
 * template and positions it, the dialog's view is filled with the caller's texts and callbacks,
 * and PushOnto hands the controller to the parent screen. A creator returns none when Place fails,
 * so callers have to check the result. RegisterTemplates must run before the first dialog is
 * created, because Place loads by the paths registered there.
 */
#include "ui/dialogs/ComponentConstant.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "profile/Constant.h"
#include "ui/base/AbstractController.h"
#include "ui/dialogs/ArchiveDialog.h"
#include "ui/dialogs/DialogBuyWithCoin.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/dialogs/DialogRate.h"
#include "ui/dialogs/InputCommon.h"

using engine::GameObject;

// Falls back step by step: the caller's panel, then the object tagged as panel root, then any UI
// root. A panel already being destroyed counts as missing, since a dialog attached to it could go
// with it.
engine::GameObject* ComponentConstant::ResolvePanel(GameObject* parentPanel) {
    if (parentPanel != nullptr && !parentPanel->IsDestroying()) return parentPanel;
    if (GameObject* root = GameObject::FindWithTag(Constant::TAG_PANEL_ROOT)) return root;
    if (auto* ui = GameObject::FindObjectOfType<engine::UIRoot>()) return ui->gameObject();
    return nullptr;
}

// Gives the object of the first UIPanel found from the screen's object downwards, or none for a
// missing screen or one without a panel. The result can serve as the parentPanel of the creators.
engine::GameObject* ComponentConstant::FirstPanelOf(const AbstractController* screen) {
    if (screen == nullptr) return nullptr;
    auto* panel = screen->gameObject()->GetComponentInChildren<engine::UIPanel>();
    return panel ? panel->gameObject() : nullptr;
}

// Instantiates the template at path and returns its controller of type C. The dialog normally
// becomes a sibling of the panel, and with inside set a child of it. None comes back when there is
// no panel, no template or no such controller; the caller still has to fill the view and push the
// dialog.
template <class C>
C* ComponentConstant::Place(const char* path, GameObject* parentPanel, AbstractController*, bool inside) {
    GameObject* panel = ResolvePanel(parentPanel);
    if (panel == nullptr) {
        engine::Log(std::string("ComponentConstant: nowhere to show ") + path);
        return nullptr;
    }
    const engine::Template* t = engine::Resources::Load(path);
    if (t == nullptr) return nullptr;
    GameObject* dialog = engine::Instantiate(t);
    engine::Transform& p = panel->transform();
    engine::Transform& d = dialog->transform();
    // A UI root (or a panel at the top of its scene) has no parent to sit beside it in: the dialog goes inside.
    const bool under = inside || p.parent() == nullptr || panel->GetComponent<engine::UIRoot>() != nullptr;
    // The false keeps the local values instead of the world placement; the branches below then
    // overwrite all three of them.
    d.SetParent(under ? &p : p.parent(), false);
    // The fallback case: a sibling was wanted but the panel has to hold the dialog itself. Neutral
    // local values make it follow the panel exactly, as copying the panel's own values here would
    // apply them twice.
    if (under && !inside) {
        d.SetLocalPosition(engine::Vector3::zero());
        d.SetLocalScale(engine::Vector3::one());
        d.SetLocalRotation(engine::Quaternion::identity());
    } else if (inside) {
        d.SetLocalPosition(engine::Vector3::zero());
        d.SetLocalScale(engine::Vector3::one());
        d.SetLocalRotation(p.localRotation());
    } else {
        // As a sibling the dialog shares the panel's parent, so copying the local values lays it
        // exactly over the panel: a panel at x = 100 with scale 0.5 gets a dialog at x = 100 with
        // scale 0.5.
        d.SetLocalPosition(p.localPosition());
        d.SetLocalScale(p.localScale());
        d.SetLocalRotation(p.localRotation());
    }
    C* controller = dialog->GetComponent<C>();
    if (controller == nullptr) {
        engine::Log(std::string("ComponentConstant: ") + path + " has no controller");
        // Without a controller nobody could fill or close the dialog, so it is not left on the
        // screen. The function then returns none, as for the other failures.
        engine::Destroy(dialog);
    }
    return controller;
}

// With no parent the dialog is still shown, but it is not pushed onto any screen. The creators
// call this last, so the parent receives a dialog whose view is already filled.
static void PushOnto(AbstractController* parent, AbstractController* dialog) {
    if (parent != nullptr && dialog != nullptr) parent->PushView(dialog);
}

DialogCommonController* ComponentConstant::CreateDialog(services::CommonController* commonController,
                                                        AbstractController* parent, const std::string& msg,
                                                        ClickDelegate delConfirm, ClickDelegate delCancel) {
    // The nullptr stands for the panel and leaves the choice to ResolvePanel. It would fit either
    // pointer type, but the parent in third place cannot become a string, so the overload that
    // takes a panel is chosen and not the one with a title.
    return CreateDialog(commonController, nullptr, parent, msg, std::move(delConfirm), std::move(delCancel));
}

DialogCommonController* ComponentConstant::CreateDialog(services::CommonController* commonController,
                                                        GameObject* parentPanel, AbstractController* parent,
                                                        const std::string& msg, ClickDelegate delConfirm,
                                                        ClickDelegate delCancel) {
    // The parent plays no part in the placement, which depends on the panel alone; it matters only
    // for PushOnto.
    auto* c = Place<DialogCommonController>(RES_DIALOG_COMMON, parentPanel, parent, false);
    if (c == nullptr) return nullptr;
    c->View()->InitDialog(commonController, msg, std::move(delConfirm), std::move(delCancel));
    PushOnto(parent, c);
    return c;
}

DialogCommonController* ComponentConstant::CreateDialog(services::CommonController* commonController,
                                                        AbstractController* parent, const std::string& title,
                                                        const std::string& msg, ClickDelegate delConfirm,
                                                        ClickDelegate delCancel) {
    // Again no panel is given, so the dialog goes to the tagged panel root or, failing that, a UI
    // root.
    return CreateDialog(commonController, nullptr, parent, title, msg, std::move(delConfirm), std::move(delCancel));
}

DialogCommonController* ComponentConstant::CreateDialog(services::CommonController* commonController,
                                                        GameObject* parentPanel, AbstractController* parent,
                                                        const std::string& title, const std::string& msg,
                                                        ClickDelegate delConfirm, ClickDelegate delCancel) {
    auto* c = Place<DialogCommonController>(RES_DIALOG_COMMON, parentPanel, parent, false);
    if (c == nullptr) return nullptr;
    // Differs from the overload without a title only in the InitDialog it calls; template,
    // placement and push are the same.
    c->View()->InitDialog(commonController, title, msg, std::move(delConfirm), std::move(delCancel));
    PushOnto(parent, c);
    return c;
}

// Uses the template of the common dialog but fills it through InitAlert. There is no panel to
// choose, and the result is the base controller type, so callers do not get the common dialog's
// own interface.
AbstractController* ComponentConstant::CreateAlert(services::CommonController* commonController,
                                                   AbstractController* parent, const std::string& title,
                                                   const std::string& msg, ClickDelegate delConfirm,
                                                   ClickDelegate delCancel) {
    auto* c = Place<DialogCommonController>(RES_DIALOG_COMMON, nullptr, parent, false);
    if (c == nullptr) return nullptr;
    c->View()->InitAlert(commonController, title, msg, std::move(delConfirm), std::move(delCancel));
    PushOnto(parent, c);
    return c;
}

// Makes a new loading dialog on each call, without looking for one already on the screen.
DialogLoadingController* ComponentConstant::CreateDialogLoading(services::CommonController* commonController,
                                                                GameObject* parentPanel, AbstractController* parent,
                                                                const std::string& msg) {
    auto* c = Place<DialogLoadingController>(RES_DIALOG_LOADING, parentPanel, parent, false);
    if (c == nullptr) return nullptr;
    // A template without this view still gives a dialog, just without the message; the other
    // creators use View() and need it to be there.
    if (auto* v = c->GetComponent<DialogLoadingView>()) v->Init(commonController, msg);
    // Each dialog made here is retained once, before the parent gets to see it.
    c->Retain();
    PushOnto(parent, c);
    return c;
}

DialogRateController* ComponentConstant::CreateRateDialog(services::CommonController* commonController,
                                                          GameObject* parentPanel, AbstractController* parent,
                                                          const std::string& msg, ClickDelegate delConfirm,
                                                          ClickDelegate delCancel) {
    auto* c = Place<DialogRateController>(RES_DIALOG_RATE, parentPanel, parent, false);
    if (c == nullptr) return nullptr;
    c->View()->InitDialog(commonController, msg, std::move(delConfirm), std::move(delCancel));
    PushOnto(parent, c);
    return c;
}

// Takes no confirm callback: the caller supplies the title, productCoins and what happens on
// cancel, and hears of nothing else through this call.
DialogBuyWithCoinController* ComponentConstant::CreateBuyDialog(services::CommonController* commonController,
                                                                GameObject* parentPanel, AbstractController* parent,
                                                                const std::string& title, int productCoins,
                                                                ClickDelegate delCancel) {
    auto* c = Place<DialogBuyWithCoinController>(RES_DIALOG_BUY_WITH_COIN, parentPanel, parent, false);
    if (c == nullptr) return nullptr;
    c->View()->InitDialog(commonController, title, productCoins, std::move(delCancel));
    PushOnto(parent, c);
    return c;
}

// The callback is bound to both the close button and the dim. No common controller is passed, so
// the view's commonController field stays unset.
ArchiveDialogController* ComponentConstant::CreateArchiveDialog(GameObject* parentPanel, AbstractController* parent,
                                                                ClickDelegate delClose) {
    auto* c = Place<ArchiveDialogController>(RES_DIALOG_ARCHIVEMENT, parentPanel, parent, false);
    if (c == nullptr) return nullptr;
    c->View()->InitDialog(std::move(delClose));
    PushOnto(parent, c);
    return c;
}

InputCommonController* ComponentConstant::CreateInputDialog(services::CommonController* commonController,
                                                            GameObject* parentPanel, AbstractController* parent,
                                                            const std::string& title, const std::string& hint,
                                                            const std::string& nickName, const std::string& relName,
                                                            const std::string& phoneNumber, int nickCheck,
                                                            int nameCheck, int phoneCheck, bool needUpload, int type,
                                                            InputConfirmDelegate delConfirm) {
    // The one creator that passes inside as true: the dialog becomes a child of the panel, at its
    // origin with scale 1, instead of a sibling laid over it.
    auto* c = Place<InputCommonController>(RES_INPUT_USER_INFO, parentPanel, parent, true);
    if (c == nullptr) return nullptr;
    // The three check values arrive as numbers and become flags: 0 is off and anything else, such
    // as 1 or 2, is on. The type goes to the view along with the confirm callback, whose signature
    // has a place for it.
    c->View()->InitDialog(commonController, title, hint, nickName, relName, phoneNumber, nickCheck != 0, nameCheck != 0,
                          phoneCheck != 0, needUpload, type, std::move(delConfirm));
    PushOnto(parent, c);
    return c;
}

// Removes at most one object and tells whether it found one. With two dialogs of the same tag the
// first call removes one, the second the other, and a third returns false. The object is destroyed
// directly; no confirm, cancel or close callback is called here.
bool ComponentConstant::RemoveByTag(const char* tag) {
    // One already going this frame does not count: a second call removes the next one.
    for (GameObject* found : GameObject::FindGameObjectsWithTag(tag)) {
        // Destroy takes effect at the end of the frame, so the search can still return an object
        // that was removed a moment ago.
        if (found->IsDestroying()) continue;
        engine::Destroy(found);
        return true;
    }
    return false;
}

bool ComponentConstant::RemoveDialog() {
    return RemoveByTag(Constant::TAG_DIALOG_COMMON);
}

bool ComponentConstant::RemoveDialogLoading() {
    return RemoveByTag(Constant::TAG_DIALOG_LOADING);
}

bool ComponentConstant::RemoveDialogArchive() {
    return RemoveByTag(Constant::TAG_DIALOG_ARCHIVE);
}

// Ties each path to the function that builds its template. A new dialog needs an entry here as
// well as its creator, under the same path constant that is given to Place.
void ComponentConstant::RegisterTemplates() {
    engine::Resources::Register(RES_DIALOG_COMMON, &DialogCommonController::BuildTemplate);
    engine::Resources::Register(RES_DIALOG_LOADING, &DialogLoadingController::BuildTemplate);
    engine::Resources::Register(RES_DIALOG_RATE, &DialogRateController::BuildTemplate);
    engine::Resources::Register(RES_DIALOG_BUY_WITH_COIN, &DialogBuyWithCoinController::BuildTemplate);
    engine::Resources::Register(RES_INPUT_USER_INFO, &InputCommonController::BuildTemplate);
    engine::Resources::Register(RES_DIALOG_ARCHIVEMENT, &ArchiveDialogController::BuildTemplate);
    // Not a dialog and not loaded by Place: the rank panel creates nine of these items itself when
    // it is first shown, so this path has to be registered too.
    engine::Resources::Register(ItemArchivementWidget::RES_ITEM_ARCHIVEMENT, &ItemArchivementWidget::BuildTemplate);
}
