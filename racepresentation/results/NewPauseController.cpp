/*
 * Opens the pause screen and turns its buttons into one final action. Create instantiates the
 * template, Awake connects the view's three callbacks to Resume, Restart and Quit, and Start
 * reports the pause. The three actions share the done flag, so whichever comes first shuts out the
 * other two.
 */
#include "racepresentation/results/NewPauseController.h"

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/gui/UIRoot.h"
#include "platform/UMengConstant.h"
#include "profile/SceneConstant.h"
#include "racepresentation/results/NewPauseView.h"
#include "ui/UiBuild.h"

namespace ringroad::results {

namespace {
constexpr int kDepth = 30;  // over the HUD
}

std::function<void()> NewPauseController::sendPause = [] { UMengConstant::Pause(); };
std::function<void()> NewPauseController::sendResume = [] { UMengConstant::Resume(); };

void NewPauseController::RegisterTemplate() {
    engine::Resources::Register(RES_VIEW_PAUSE, [](engine::GameObject& root) {
        root.AddComponent<engine::UIRoot>();
        ui::build::Panel(&root, kDepth);
        // The view goes on before the controller, whose Awake looks it up on the same object.
        root.AddComponent<NewPauseView>()->Build();
        root.AddComponent<NewPauseController>();
    });
}

NewPauseController* NewPauseController::Create() {
    const engine::Template* t = engine::Resources::Load(RES_VIEW_PAUSE);
    // The template is registered on the first miss only, so one registered earlier under this path
    // is used instead.
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::Load(RES_VIEW_PAUSE);
    }
    return engine::Instantiate(t)->GetComponent<NewPauseController>();
}

void NewPauseController::Awake() {
    AbstractController::Awake();
    pauseView = gameObject()->GetComponent<NewPauseView>();
    if (!pauseView) return;
    pauseView->delResume = [this] { Resume(); };
    pauseView->delRestart = [this] { Restart(); };
    pauseView->delQuit = [this] { Quit(); };
}

void NewPauseController::Start() {
    PushView(this);
    if (sendPause) sendPause();
}

void NewPauseController::Back(engine::GameObject*) {
    Resume();
}

void NewPauseController::Resume() {
    if (done) return;
    // Set before the callbacks run, so that a call coming back in from them does nothing. onResume
    // goes last because it may remove this screen.
    done = true;
    if (sendResume) sendResume();
    // The HUD removes this screen as it continues the race.
    if (onResume) onResume();
}

void NewPauseController::Restart() {
    if (done) return;
    done = true;
    if (sendResume) sendResume();
    if (onRestart) onRestart();
}

void NewPauseController::Quit() {
    if (done) return;
    done = true;
    const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    // With no level selected the level test is false, so the player lands on the level list.
    SceneConstant::ShowCommonScene(level && level->IsExam() ? SceneConstant::Exam : SceneConstant::Level);
}

}  // namespace ringroad::results
