/*
 * Connects the UI to the rest of the program. RegisterUi enters the template builders under their
 * resource paths and installs FrameworkServices as the UIServices implementation, through which
 * code that knows just that interface can bind clicks, show toasts and open the buy dialog. It has
 * to run before one of these templates is loaded by path or the service is used.
 */
#include "ui/UiRegistration.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/gui/UIEvents.h"
#include "profile/services/UIServices.h"
#include "ui/base/AbstractController.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogBuyWithCoin.h"
#include "ui/particles/ParticleConstant.h"
#include "ui/screens/DrawerAvatar.h"
#include "ui/screens/InfoScreens.h"
#include "ui/widgets/ItemMarkCornerWidget.h"
#include "ui/widgets/ItemNewStoreGoodsView.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/TableWidget.h"
#include "ui/widgets/ToastWidget.h"

namespace ui {
namespace {

// Holds no state: each method passes its call on to the UI classes, so one instance can serve the
// whole program.
class FrameworkServices : public services::UIServices {
public:
    void BindClick(services::AbstractWidget& widget) override {
        // Assigns the handler, so binding a widget again replaces its earlier click action instead
        // of adding a second one.
        engine::UIEventListener::Get(widget.gameObject())->onClick = widget.Delegate();
    }
    float Toast(engine::GameObject* parentPanel, const std::string& msg) override {
        return ToastWidget::Toast(parentPanel, msg);
    }
    services::AbstractController* CreateBuyDialog(services::CommonController* commonController,
                                                  engine::GameObject* parentPanel, services::AbstractController* parent,
                                                  const std::string& title, int productCoins,
                                                  services::ClickDelegate cancel) override {
        // The buy flow opens the dialog over the buying screen's own first panel.
        auto* screen = dynamic_cast<AbstractController*>(parent);
        // A panel given by the caller wins. Otherwise it comes from the screen, which is null when
        // parent is null or not an AbstractController of the UI.
        engine::GameObject* panel = parentPanel ? parentPanel : ComponentConstant::FirstPanelOf(screen);
        // Copied before the call below moves cancel away; afterwards the original could no longer
        // be relied on to report the failure.
        services::ClickDelegate onCancel = cancel;
        AbstractController* dialog =
            ComponentConstant::CreateBuyDialog(commonController, panel, screen, title, productCoins, std::move(cancel));
        if (dialog == nullptr && onCancel) {
            // Not shown, so nobody can cancel it: the purchase fails now instead of staying pending.
            engine::Log("Buy: the not-enough-coins dialog could not be shown; the purchase failed");
            // There is no clicked object to pass, so the handler must accept null. It runs before
            // this method returns, and the caller then gets a null dialog as well.
            onCancel(nullptr);
        }
        return dialog;
    }
};

}  // namespace

// Stores builders under paths and creates no screens itself. Classes with several templates
// register their own set through RegisterTemplates; the others are entered here one by one.
void RegisterUi() {
    engine::Resources::Register(ItemMarkCornerWidget::RES_PATH, &ItemMarkCornerWidget::BuildTemplate);
    ItemNewStoreGoodsView::RegisterTemplates();
    ParticleConstant::RegisterTemplates();
    TableRow::RegisterTemplates();
    ComponentConstant::RegisterTemplates();
    engine::Resources::Register(ToastWidget::RES_ITEM_TOAST, &ToastWidget::BuildTemplate);
    engine::Resources::Register(NewTitleBarInfoWidget::RES_TITLE_BAR_INFO, &NewTitleBarInfoWidget::BuildTemplate);
    engine::Resources::Register(ItemAvatarWidget::RES_ITEM_AVATAR, &ItemAvatarWidget::BuildTemplate);
    engine::Resources::Register(HelpController::RES_VIEW_HELP, &HelpController::BuildTemplate);
    engine::Resources::Register(NewHelpController::RES_NEW_VIEW_HELP, &NewHelpController::BuildTemplate);
    engine::Resources::Register(NewAboutController::RES_NEW_VIEW_ABOUT, &NewAboutController::BuildTemplate);
    // The path constant belongs to the view and the builder to the controller, unlike the entries
    // above, where one class supplies both.
    engine::Resources::Register(NewDialogHintView::RES_DIALOG_HINT, &NewDialogHintController::BuildTemplate);
    // The registry takes ownership of the service through the unique_ptr.
    services::Registered<services::UIServices>::Register(std::make_unique<FrameworkServices>());
}

}  // namespace ui
