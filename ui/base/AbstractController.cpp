/*
 * Runs the back stack and the shared freeze on the level map. Each controller's Update looks for a
 * back-key release; the first one to see it picks the most recently enabled controller with a live
 * stack and makes that one step back. The frame number, the enable stamps and the count of map
 * holds are static, so all controllers work from the same values. A derived class that overrides
 * OnEnable, Update or OnDestroy has to call the base method to keep this working.
 */
#include "ui/base/AbstractController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "profile/Constant.h"
#include "profile/SceneConstant.h"
#include "profile/services/FrontendServices.h"

void AbstractController::Back(engine::GameObject*) {}

void AbstractController::PushView(services::AbstractController* view) {
    auto* controller = dynamic_cast<AbstractController*>(view);
    if (controller == nullptr) {
        if (view != nullptr) engine::Log("PushView: not a screen controller, ignored");
        return;
    }
    viewList.emplace_back(controller);
}

int AbstractController::LiveViewCount() const {
    int n = 0;
    for (const auto& entry : viewList)
        if (ui::IsAlive(entry.Get())) ++n;
    return n;
}

void AbstractController::PopView() {
    // Entries destroyed without a PopView (removed by tag, or closed earlier in this frame) are dropped first,
    // so the step reaches the entry beneath them.
    while (!viewList.empty() && !ui::IsAlive(viewList.back().Get())) viewList.pop_back();
    if (viewList.empty()) return;
    const std::size_t position = viewList.size() - 1;
    // Copied, not referenced, because Back may push onto viewList and move its storage.
    const engine::Ref<AbstractController> top = viewList.back();
    top->Back(nullptr);
    // Back may have pushed a new dialog or popped itself; take off the entry that was asked, where it still is.
    if (position == 0 || position >= viewList.size() || !(viewList[position] == top)) return;
    AbstractController* entry = top.Get();
    if (entry != nullptr && entry->IsRetain()) return;
    // Erases by position, since the entry may no longer be last. If Back on A in [screen, A]
    // pushes B, the list is [screen, A, B], position 1 goes and [screen, B] remains.
    viewList.erase(viewList.begin() + static_cast<std::ptrdiff_t>(position));
}

AbstractController* AbstractController::TopBackKeyTarget() {
    AbstractController* best = nullptr;
    for (auto* c : engine::GameObject::FindObjectsOfType<AbstractController>()) {
        if (!c->isActiveAndEnabled() || !ui::IsAlive(c) || c->LiveViewCount() == 0) continue;
        // Stamps grow with each enabling, so the largest belongs to the controller that became
        // active last.
        if (best == nullptr || c->activeStamp > best->activeStamp) best = c;
    }
    return best;
}

void AbstractController::BackKeyStep() {
    if (!engine::Input::backKeyUp()) return;
    if (viewList.empty()) return;
    // One release, one step: the first controller to see it hands it to the top-most one for the whole frame.
    if (backKeyHandledFrame == engine::Time::frameCount()) return;
    if (engine::GameObject::FindWithTag(Constant::TAG_VIEW_GUIDE) != nullptr) return;
    AbstractController* target = TopBackKeyTarget();
    if (target == nullptr) return;
    // Recorded before the step, so the other controllers' Updates in this frame see the release as
    // used. Without it, one key release could close several dialogs.
    backKeyHandledFrame = engine::Time::frameCount();
    target->PopView();
}

void AbstractController::OnEnable() {
    // Enabling again takes a new, higher stamp, which brings a reactivated screen back to the
    // front for the back key.
    activeStamp = ++nextStamp;
}

void AbstractController::Update() {
    BackKeyStep();
}

void AbstractController::OnDestroy() {
    // Covers controllers destroyed without closing themselves; a hold left behind would keep the
    // count above zero and the map frozen.
    ReleaseLevelView();
}

static engine::GameObject* LevelUiRoot() {
    return engine::GameObject::FindWithTag(Constant::TAG_UI_ROOT);
}

void AbstractController::DisableLevelView() {
    if (auto* root = LevelUiRoot())
        services::Registered<services::FrontendServices>::Get().SetLevelViewMoveable(root, false);
}

void AbstractController::EnableLevelView() {
    // Acts at once without looking at the hold count; code that shares the freeze with other
    // dialogs goes through ReleaseLevelView.
    if (auto* root = LevelUiRoot())
        services::Registered<services::FrontendServices>::Get().SetLevelViewMoveable(root, true);
}

void AbstractController::DisableCarView() {
    if (auto* common = SceneConstant::CommonController()) common->DisableView();
}

void AbstractController::EnableCarView() {
    if (auto* common = SceneConstant::CommonController()) common->EnableView();
}

void AbstractController::HideLevelView() {
    if (engine::GameObject::FindWithTag(Constant::TAG_VIEW_LEVEL_DETAIL) != nullptr) return;
    if (auto* root = LevelUiRoot())
        services::Registered<services::FrontendServices>::Get().SetLevelPanMainShown(root, false);
}

void AbstractController::ShowLevelView() {
    if (engine::GameObject::FindWithTag(Constant::TAG_VIEW_LEVEL_DETAIL) != nullptr) return;
    if (auto* root = LevelUiRoot())
        services::Registered<services::FrontendServices>::Get().SetLevelPanMainShown(root, true);
}

void AbstractController::HoldLevelView() {
    if (holdsLevelView) return;
    holdsLevelView = true;
    ++levelViewHolds;
    DisableLevelView();
}

void AbstractController::ReleaseLevelView() {
    if (!holdsLevelView) return;
    holdsLevelView = false;
    if (levelViewHolds > 0) --levelViewHolds;
    // With two dialogs holding, the first release takes the count from 2 to 1 and the map stays
    // frozen; the second reaches 0 and frees it.
    if (levelViewHolds == 0) EnableLevelView();
}

void AbstractController::ResetForTests() {
    levelViewHolds = 0;
    nextStamp = 0;
    backKeyHandledFrame = -1;
}
