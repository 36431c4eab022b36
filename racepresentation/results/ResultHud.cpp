#include "racepresentation/results/ResultHud.h"

#include "catalogue/LevelInfo.h"
#include "engine/core/GameObject.h"
#include "profile/SceneConstant.h"
#include "race/common/RaceConst.h"
#include "race/control/RaceManager.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/results/NewPauseController.h"
#include "racepresentation/results/NewResultController.h"
#include "racepresentation/results/NewResultView.h"
#include "racepresentation/tutorial/RaceTutorial.h"

namespace ringroad::results {

void ResultHud::ShowFinishedWindow() {
    FlashScreen([this] {
        if (RaceManager::IsNormal() && raceMgr && raceMgr->carCamera) raceMgr->carCamera->StartFinishedCarObserver();
        HideRacingWindow();
        ShowSettlementWindow();
    });
}

void ResultHud::Reset() {
    RaceUI_Screen::Reset();
    // A new run ends on a result screen of its own, and starts its tutorial (if any is left) from the beginning.
    resultOpen = false;
    StopHelp();
}

void ResultHud::ShowSettlementWindow() {
    // However often the finish is reported, one run opens one screen and pays once.
    if (resultOpen || !raceMgr) return;
    resultOpen = true;
    finishedWindowShown = true;
    NewResultController* controller = NewResultController::Create(*raceMgr);
    result = controller ? controller->resultView : nullptr;
    if (result) {
        result->onRetry = [this] {
            result = nullptr;
            RestartRace();
        };
    }
}

void ResultHud::ShowPauseWindow() {
    RaceUI_Screen::ShowPauseWindow();
    if (pause) return;
    pause = NewPauseController::Create();
    if (!pause) return;
    pause->onResume = [this] { ContinueRace(); };
    pause->onRestart = [this] { RestartRace(); };
}

void ResultHud::HidePauseWindow() {
    RaceUI_Screen::HidePauseWindow();
    if (!pause) return;
    engine::Destroy(pause->gameObject());
    pause = nullptr;
}

TutorialController* ResultHud::ShowHelp() {
    if (tutorial) return tutorial;
    // Only a race the player drives teaches: not a replay, a ghost game or a prize race.
    if (!raceMgr || !RaceManager::IsNormal() || RaceManager::AfterGame() || SceneConstant::isAwardRank) return nullptr;
    // The auto-pilot has nothing to learn, and nobody would answer the control choice the count-down waits for.
    if (!playerDrives) return nullptr;
    const LevelInfo* level = raceMgr->Level();
    if (!level || !RaceConst::IsNewGuideLevelId(level->Id())) return nullptr;
    tutorial = tutorial::RaceTutorial::Create(*this);
    return tutorial;
}

void ResultHud::StopHelp() {
    if (!tutorial) return;
    engine::Destroy(tutorial->gameObject());
    tutorial = nullptr;
}

void ResultHud::SuspendHelp() {
    if (tutorial) tutorial->Suspend();
}

void ResultHud::ContinueHelp() {
    if (tutorial) tutorial->Continue();
}

void ResultHud::ShowShitMessage(int heroEvent) {
    RaceUI_Screen::ShowShitMessage(heroEvent);
    if (!tutorial || !raceMgr || !raceMgr->Level() || raceMgr->Level()->Id() != 2) return;
    if (auto* lesson = dynamic_cast<tutorial::ViewTouchDrift*>(tutorial->GetCurrentView()))
        lesson->OnHeroEvent(heroEvent);
}

void FillParts(RacePresentation& parts) {
    NewResultView::RegisterTemplate();
    tutorial::RaceTutorial::RegisterTemplate();
    NewPauseController::RegisterTemplate();
    parts.raceUI = [](RaceManager&) -> RaceUI* {
        auto* hud = engine::GameObject::Create("RaceUI");
        return hud->AddComponent<ResultHud>();
    };
}

}  // namespace ringroad::results
