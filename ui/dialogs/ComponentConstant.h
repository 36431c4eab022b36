// ComponentConstant: the one place where the game's modal dialogs are made. Each maker loads the dialog's template,
// places it over the panel of the screen that asks (a sibling of `parentPanel`, or of the object tagged
// "PanelRoot" when none is given, with that panel's local position, scale and rotation), initialises its view with
// the caller's texts and callbacks, and pushes its controller onto `parent`'s back stack, so the back key reaches
// the dialog first. Without a parent the back key does not reach the dialog.
//
// Where neither a panel nor "PanelRoot" exists the dialog goes under the scene's UI root at its centre; without a
// UI root at all it cannot be shown: the maker logs it and answers none (callers treat that as "not shown").
#pragma once

#include <string>

#include "profile/services/FrontendServices.h"
#include "ui/base/UiDelegates.h"

class AbstractController;
class DialogCommonController;
class DialogLoadingController;
class DialogRateController;
class DialogBuyWithCoinController;
class ArchiveDialogController;
class InputCommonController;

class ComponentConstant {
public:
    // Request types of the user-info input dialog.
    static constexpr int UPDATE_INFO_TYPE_GET_AWARD = 0;
    static constexpr int UPDATE_INFO_TYPE_AFTER_GAME = 1;

    static constexpr const char* RES_DIALOG_COMMON = "Prefab/Component/DialogCommon";
    static constexpr const char* RES_DIALOG_RATE = "Prefab/Component/DialogRate";
    static constexpr const char* RES_DIALOG_BUY_WITH_COIN = "Prefab/Component/DialogBuyWithCoin";
    static constexpr const char* RES_DIALOG_LOADING = "Prefab/Component/DialogLoading";
    static constexpr const char* RES_DIALOG_ARCHIVEMENT = "Prefab/Component/DialogArchivement";
    static constexpr const char* RES_INPUT_USER_INFO = "Prefab/Component/InputUserInfoCommon";

    // The message only (title and button labels as in the template), under "PanelRoot" or a given panel.
    static DialogCommonController* CreateDialog(services::CommonController* commonController,
                                                AbstractController* parent, const std::string& msg,
                                                ClickDelegate delConfirm, ClickDelegate delCancel);
    static DialogCommonController* CreateDialog(services::CommonController* commonController,
                                                engine::GameObject* parentPanel, AbstractController* parent,
                                                const std::string& msg, ClickDelegate delConfirm,
                                                ClickDelegate delCancel);
    // A title and a message, with the buttons labelled "OK" and "Cancel".
    static DialogCommonController* CreateDialog(services::CommonController* commonController,
                                                AbstractController* parent, const std::string& title,
                                                const std::string& msg, ClickDelegate delConfirm,
                                                ClickDelegate delCancel);
    static DialogCommonController* CreateDialog(services::CommonController* commonController,
                                                engine::GameObject* parentPanel, AbstractController* parent,
                                                const std::string& title, const std::string& msg,
                                                ClickDelegate delConfirm, ClickDelegate delCancel);
    // One centred button; always under "PanelRoot".
    static AbstractController* CreateAlert(services::CommonController* commonController, AbstractController* parent,
                                           const std::string& title, const std::string& msg, ClickDelegate delConfirm,
                                           ClickDelegate delCancel);
    // The rate dialog; msg is not shown (its text is the template's).
    static DialogRateController* CreateRateDialog(services::CommonController* commonController,
                                                  engine::GameObject* parentPanel, AbstractController* parent,
                                                  const std::string& msg, ClickDelegate delConfirm,
                                                  ClickDelegate delCancel);
    // The not-enough-coins dialog for goods `title` priced productCoins; its Cancel and the back key call
    // delCancel.
    static DialogBuyWithCoinController* CreateBuyDialog(services::CommonController* commonController,
                                                        engine::GameObject* parentPanel, AbstractController* parent,
                                                        const std::string& title, int productCoins,
                                                        ClickDelegate delCancel);
    // Retained on the back stack.
    static DialogLoadingController* CreateDialogLoading(services::CommonController* commonController,
                                                        engine::GameObject* parentPanel, AbstractController* parent,
                                                        const std::string& msg);
    static ArchiveDialogController* CreateArchiveDialog(engine::GameObject* parentPanel, AbstractController* parent,
                                                        ClickDelegate delClose);
    // Placed inside the panel at its origin (the other dialogs sit beside it).
    static InputCommonController* CreateInputDialog(services::CommonController* commonController,
                                                    engine::GameObject* parentPanel, AbstractController* parent,
                                                    const std::string& title, const std::string& hint,
                                                    const std::string& nickName, const std::string& relName,
                                                    const std::string& phoneNumber, int nickCheck, int nameCheck,
                                                    int phoneCheck, bool needUpload, int type,
                                                    InputConfirmDelegate delConfirm);

    // Destroy the first dialog with the tag at the end of the frame; false when there is none. Back stacks are
    // not touched: the next back step drops the destroyed entry.
    static bool RemoveDialog();
    static bool RemoveDialogLoading();
    static bool RemoveDialogArchive();

    // Registers the dialogs' templates.
    static void RegisterTemplates();

    // The panel a dialog is placed by: the given one, else "PanelRoot", else the first UI root; none without any.
    static engine::GameObject* ResolvePanel(engine::GameObject* parentPanel);
    // The first panel of a screen (the screen's own object or the first below it that carries a UIPanel).
    static engine::GameObject* FirstPanelOf(const AbstractController* screen);

private:
    template <class C>
    static C* Place(const char* path, engine::GameObject* parentPanel, AbstractController* parent, bool inside);
    static bool RemoveByTag(const char* tag);
};
