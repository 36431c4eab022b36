/*
 * Shows the full-screen detailed ranking around a TabMatch and connects its buttons to the prize
 * race controller. Show stores the controller and the way back, then Create places an instance of
 * the template that BuildTemplate describes, and Start wires the title bar, back button and tab.
 * The tab's race and prize buttons come back here as StartGame and GetAward, which pass the work
 * on to the controller. Every way of leaving ends in Hide, which releases the stored controller
 * and delegate and reports back once.
 */
#include "online/prize/ViewAwardRankOnline.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "online/client/OnlineController.h"
#include "online/prize/AwardRankController.h"
#include "online/prize/AwardRankManager.h"
#include "online/prize/AwardRankView.h"
#include "online/prize/TabMatch.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/SwitchWidget.h"

using namespace ui::style;

namespace online {

ViewAwardRankOnline* ViewAwardRankOnline::Show(AwardRankController* controller, engine::GameObject* parentPanel, int,
                                               BackDelegate back) {
    // Both are stored before the view is created, because Start hands the controller to the title
    // bar and Hide later runs the back delegate.
    awardrankController = controller;
    delBack = std::move(back);
    return Create(parentPanel);
}

ViewAwardRankOnline* ViewAwardRankOnline::Create(engine::GameObject* parentPanel) {
    const engine::Template* t = engine::Resources::Load(Constant::RES_VIEW_AWARD_RANK_ONLINE);
    if (!t) return nullptr;
    engine::GameObject* anchor = parentPanel;
    engine::Transform* parent = anchor ? anchor->transform().parent() : nullptr;
    // With a usable anchor the view becomes its sibling and copies its placement below. Otherwise
    // it goes under the object tagged as the panel root and, with the anchor cleared, keeps the
    // template's own placement.
    if (!anchor || !parent) {
        anchor = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
        parent = anchor ? &anchor->transform() : nullptr;
        anchor = nullptr;
    }
    engine::GameObject* o = engine::Instantiate(t, parent);
    if (anchor) {
        // A panel that slides (its SwitchWidget) is placed where it comes to rest, not where the slide has it now.
        const auto* slide = anchor->GetComponent<SwitchWidget>();
        o->transform().SetLocalPosition(
            slide && slide->HasPosIn() && slide->IsMoving() ? slide->PosIn() : anchor->transform().localPosition());
        o->transform().SetLocalScale(anchor->transform().localScale());
        o->transform().SetLocalRotation(anchor->transform().localRotation());
    }
    return o->GetComponent<ViewAwardRankOnline>();
}

void ViewAwardRankOnline::Start() {
    if (auto* l = labelWaiting.Get()) l->text = i18n::GetString(27) + "...";
    if (auto* b = btnBack.Get()) b->SetDelegate(ui::Weak(this, &ViewAwardRankOnline::OnBackButtomClicked));
    if (auto* bar = titleBar.Get()) {
        bar->SetNeededController(awardrankController.Get(), nullptr);
        bar->delBackToLastView = ui::Weak(this, &ViewAwardRankOnline::OnBackButtomClicked);
        if (auto* back = bar->btnBack.Get())
            back->SetDelegate(ui::Weak(this, &ViewAwardRankOnline::OnBackButtomClicked));
        bar->SetStateSingleLine(AwardRankController::PlainText(i18n::GetString(210)),
                                ui::Weak(this, &ViewAwardRankOnline::OnBackButtomClicked));
    }
    // The tab looks these up at each press, so it does not matter whether its OnStart ran before
    // this.
    if (auto* tab = tblAwarkRank.Get()) {
        tab->delStartGame = ui::Weak(this, &ViewAwardRankOnline::StartGame);
        tab->delGetAward = ui::Weak(this, &ViewAwardRankOnline::GetAward);
    }
    // The standings should include what the player did since the last update.
    OnlineController::Create()->UpdateAll();
}

void ViewAwardRankOnline::Update() {
    // A view that is already closing must not react to the back key again.
    if (hidden || !engine::Input::backKeyUp()) return;
    // A dialog over the ranking takes the back key first.
    if (auto* c = awardrankController.Get(); c && c->LiveViewCount() > 1) return;
    OnBackButtomClicked();
}

void ViewAwardRankOnline::Hide(bool destroy) {
    if (hidden) return;
    // Set before anything else, so that a second call, even one made while closing, returns at
    // once and the back delegate runs a single time.
    hidden = true;
    AbstractView::Hide(destroy);
    // Copied and cleared before the call: the delegate may open another ranking through Show, and
    // clearing afterwards would wipe what that one had just stored.
    BackDelegate back = delBack;
    awardrankController = nullptr;
    delBack = nullptr;
    if (back) back(gameObject(), true);
}

void ViewAwardRankOnline::OnBackButtomClicked(engine::GameObject*) {
    Hide(true);
}

void ViewAwardRankOnline::StartGame(engine::GameObject*) {
    AwardRankController* controller = awardrankController.Get();
    auto match = AwardRankManager::Instance().GetCurrentEntity();
    // IsStarting stops a second press from beginning another start while the first is still under
    // way.
    if (!match || !ui::IsAlive(controller) || controller->IsStarting()) return;
    // Makes the match on screen the current one before the controller is asked to charge for it or
    // start it.
    AwardRankManager::SetCurrentEntity(match);
    AwardRankView::FromAwardRank = true;
    // A balance below the fee ends in the buy flow's not-enough-coins dialog; a fee the match does not name is
    // left to the start's answer, where the fee is taken (and cannot be).
    if (!match->isMatchFree() && match->costValue && GameSettings::CountCoin() < *match->costValue) {
        controller->BuyMatchCoin();
        return;
    }
    ShowWaiting(true, i18n::GetString(191) + "...");
    controller->DoGetMatchStartInfo();
}

void ViewAwardRankOnline::GetAward(engine::GameObject*) {
    AwardRankController* controller = awardrankController.Get();
    if (!ui::IsAlive(controller)) return;
    // RefershButton is handed over as the dialog's callback, so the button changes without a new
    // ranking request.
    controller->ShowInputDialog(ui::Weak(this, &ViewAwardRankOnline::RefershButton));
}

void ViewAwardRankOnline::RefershButton(engine::GameObject*) {
    // The same look PlanFor chooses for a claimed prize: text 207, disabled.
    if (auto* tab = tblAwarkRank.Get()) tab->RefershStartButton(i18n::GetString(207), false);
}

void ViewAwardRankOnline::ShowWaiting(bool show, const std::string& text) {
    // The tab owns the box, while the text goes to labelWaiting, which is the label inside that
    // same box.
    if (auto* tab = tblAwarkRank.Get()) tab->ShowWaiting(show);
    if (auto* l = labelWaiting.Get()) l->text = text;
}

void ViewAwardRankOnline::BuildTemplate(engine::GameObject& root) {
    ui::build::Panel(&root, 4);
    auto* view = root.AddComponent<ViewAwardRankOnline>();
    ui::build::Dim(&root, 0, BACKDROP_BOTTOM);
    ui::build::Sprite(&root, "Glow", SPRITE_GLOW, {2600, 1300}, {0, 200, 0}, 1, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.3f));
    // Everything but the title bar scales as one on screens narrower than the design.
    engine::GameObject* content = ui::build::Child(&root, "Content");
    // The factor only shrinks: a visible width of 1350 gives 0.75, and anything from 1800 up stays
    // at 1.
    const float s = std::min(1.f, AwardRankView::VisibleWidth() / 1800.f);
    content->transform().SetLocalScale({s, s, 1.f});
    engine::GameObject* body = ui::build::Child(content, "TabMatch", {0, -50, 0});
    // Must come before labelWaiting is taken over below, because Build creates that label.
    view->tblAwarkRank = TabMatch::Build(body);
    engine::GameObject* back =
        ui::build::Button(content, "BtnBack", SPRITE_BUTTON_MUTED, AwardRankController::PlainText(i18n::GetString(210)),
                          {-700, -470, 0}, 6, {380, 84}, FONT_SMALL);
    auto* b = back->AddComponent<LabelButtonWidget>();
    b->needAdapt = false;
    if (auto* l = back->transform().Find("Label")) b->label = l->gameObject()->GetComponent<engine::UILabel>();
    view->btnBack = b;
    // The waiting text is the one of the tab's waiting box.
    view->labelWaiting = view->tblAwarkRank->labelWaiting;
    view->titleBar = NewTitleBarInfoWidget::Create(&root, nullptr, nullptr);
}

void ViewAwardRankOnline::ResetForTests() {
    // These two values are set by Show and outlast a view that was never hidden, so a test clears
    // them to start without another test's controller or delegate.
    awardrankController = nullptr;
    delBack = nullptr;
}

}  // namespace online
