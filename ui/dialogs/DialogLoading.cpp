/*
 * Shows a message with a turning icon while something is pending, and keeps the level view held
 * and the car view off meanwhile. The controller takes both in Start and gives them back in Close;
 * if the object goes away by another path, OnDestroy still restores the car view. The carViewOff
 * flag links the three, so that one disable gets one enable. BuildTemplate makes the object tree
 * and fills the references that the view's Init and FixedUpdate use.
 */
#include "ui/dialogs/DialogLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/Constant.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/SwitchScaleWidget.h"

void DialogLoadingView::Init(services::CommonController* common, const std::string& msg) {
    commonController = common;
    if (auto* c = content.Get()) c->text = msg;
    // A slowed or paused game (time scale below 1, such as 0) gets the panel without its scale
    // animation.
    if (engine::Time::timeScale() < 1.f) DisableScale();
}

void DialogLoadingView::DisableScale() {
    if (auto* p = panMain.Get())
        if (auto* pop = p->GetComponent<SwitchScaleWidget>()) pop->scaleAble = false;
    scaleAble = false;
}

void DialogLoadingView::FixedUpdate() {
    if (auto* icon = iconLoading.Get()) icon->transform().Rotate(0, 0, -1.f);
}

void DialogLoadingController::Start() {
    HoldLevelView();
    DisableCarView();
    carViewOff = true;
}

void DialogLoadingController::Close() {
    if (!BeginClosing()) return;
    ReleaseLevelView();
    if (carViewOff) EnableCarView();
    // Cleared before Remove, so that the OnDestroy which follows the removal does not enable the
    // car view a second time.
    carViewOff = false;
    Remove();
}

void DialogLoadingController::Back(engine::GameObject*) {
    engine::Log("back");
}

void DialogLoadingController::OnDestroy() {
    // Removed by its tag or with its scene: the showroom comes back all the same.
    if (carViewOff) EnableCarView();
    carViewOff = false;
    AbstractDialogController::OnDestroy();
}

void DialogLoadingController::BuildTemplate(engine::GameObject& root) {
    using namespace ui::style;
    root.tag = Constant::TAG_DIALOG_LOADING;
    ui::build::Panel(&root, DEPTH_LOADING);
    ui::build::Dim(&root, 0);
    auto* main = ui::build::Child(&root, "PanMain");
    auto* pop = main->AddComponent<SwitchScaleWidget>();
    pop->needScale = true;
    pop->scaleOut = {0.7f, 0.7f, 1.f};
    ui::build::Frame(main, "Background", {640, 240}, 1);
    auto* view = root.AddComponent<DialogLoadingView>();
    view->panMain = main;
    view->iconLoading = ui::build::Sprite(main, "IconLoading", SPRITE_SPINNER, {96, 96}, {-220, 0, 0}, 3);
    auto* label = ui::build::Label(main, "LabelContent", "", FONT_BODY, {40, 0, 0}, 3, TEXT, 400);
    view->content = label;
    root.AddComponent<DialogLoadingController>();
}
