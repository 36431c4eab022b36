// The loading dialog ("Prefab/Component/DialogLoading", tag "DialogLoading"): a message with a turning spinner
// while something is pending. The factory retains it on the opener's back stack, so the back key never takes it
// off; each release only logs "back". While it is open the level map is frozen and the 3D showroom is off.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "profile/services/FrontendServices.h"
#include "ui/base/AbstractView.h"
#include "ui/dialogs/AbstractDialogController.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

class DialogLoadingView : public AbstractView {
public:
    engine::Ref<services::CommonController> commonController;
    bool scaleAble = true;
    engine::Ref<engine::GameObject> panMain;
    engine::Ref<engine::UILabel> content;
    engine::Ref<engine::UISprite> iconLoading;

    void Init(services::CommonController* common, const std::string& msg);
    void DisableScale();
    // Turns the spinner one degree the negative way each fixed step.
    void FixedUpdate() override;
};

class DialogLoadingController : public AbstractDialogController {
public:
    void Start() override;
    // Both: release the map and the showroom and remove the dialog at once.
    void Close();
    void CloseInvoke() { Close(); }
    void Back(engine::GameObject* button) override;
    void OnDestroy() override;

    static void BuildTemplate(engine::GameObject& root);

private:
    bool carViewOff = false;
};
