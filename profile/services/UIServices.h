// What the profile, the catalogue and the screen switching need of the UI framework: the controller and widget
// bases, the click callback type, toasts and the not-enough-coins dialog. The UI framework builds its classes on
// these (its AbstractController and AbstractWidget derive from the ones here) and registers UIServices for the
// operations that need its widgets. The default shows nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "profile/services/Registered.h"

namespace services {

class CommonController;

// The callback of every button and of every confirm, cancel, close and back handler: the object that raised the
// event, or none.
using ClickDelegate = std::function<void(engine::GameObject* sender)>;

// The base of every screen and dialog controller: a component on the root object of a screen's template. Each
// controller keeps a back stack of the views and dialogs opened over it.
class AbstractController : public engine::Component {
public:
    // false: destroys the controller's object at the end of this frame; true: destroys it now and unloads the
    // assets nothing uses any more.
    virtual void Remove(bool isClean);
    // Puts a dialog's controller on this controller's back stack, so the device back key reaches the dialog first.
    // The base keeps no stack; the UI framework's controllers do.
    virtual void PushView(AbstractController* view);
};

// The base of widgets. Start runs the base's set-up first; SetDelegate binds the widget's click.
class AbstractWidget : public engine::Component {
public:
    void Start() override;
    virtual void SetDelegate(ClickDelegate click);
    // The bound click, empty until SetDelegate.
    const ClickDelegate& Delegate() const { return clickDelegate; }

protected:
    ClickDelegate clickDelegate;
};

// The UI framework's side of the seam.
class UIServices {
public:
    virtual ~UIServices() = default;
    // ToastWidget::Toast: shows msg briefly under parentPanel (under the object tagged "PanelRoot" when none);
    // answers the toast animation's length in seconds. The default shows nothing and answers 0.
    virtual float Toast(engine::GameObject* parentPanel, const std::string& msg);
    // ComponentConstant::CreateBuyDialog: opens the not-enough-coins dialog and answers its controller (its
    // Cancel, or the back key, calls cancel with the button and closes it). The default opens nothing, answers none
    // and never calls cancel.
    virtual AbstractController* CreateBuyDialog(CommonController* commonController, engine::GameObject* parentPanel,
                                                AbstractController* parent, const std::string& title, int productCoins,
                                                ClickDelegate cancel);
    // The framework's part of AbstractWidget::Start and SetDelegate (binding the click to the widget's button).
    virtual void StartWidget(AbstractWidget& /*widget*/) {}
    virtual void BindClick(AbstractWidget& /*widget*/) {}
};

struct ToastWidget {
    static float Toast(engine::GameObject* parentPanel, const std::string& msg) {
        return Registered<UIServices>::Get().Toast(parentPanel, msg);
    }
    static float Toast(const std::string& msg) { return Toast(nullptr, msg); }
};

struct ComponentConstant {
    static AbstractController* CreateBuyDialog(CommonController* commonController, engine::GameObject* parentPanel,
                                               AbstractController* parent, const std::string& title, int productCoins,
                                               ClickDelegate cancel) {
        return Registered<UIServices>::Get().CreateBuyDialog(commonController, parentPanel, parent, title, productCoins,
                                                             std::move(cancel));
    }
};

}  // namespace services
