#include "racepresentation/results/ResultHud.h"

#include "engine/core/GameObject.h"
#include "race/control/RaceManager.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/results/PauseScreen.h"
#include "racepresentation/results/ResultScreen.h"

namespace ringroad::results {

void ResultHud::ShowFinishedWindow() {
    FlashScreen([this] {
        if (RaceManager::IsNormal() && raceMgr && raceMgr->carCamera) raceMgr->carCamera->StartFinishedCarObserver();
        HideRacingWindow();
        OpenResult();
    });
}

void ResultHud::Reset() {
    RaceUI_Screen::Reset();
    // A new run ends on a result screen of its own.
    resultOpen = false;
}

void ResultHud::OpenResult() {
    // However often the finish is reported, one run opens one screen and pays once.
    if (resultOpen || !raceMgr) return;
    resultOpen = true;
    finishedWindowShown = true;
    result = ResultScreen::Create(*raceMgr);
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
    pause = PauseScreen::Create();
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

void FillParts(RacePresentation& parts) {
    ResultScreen::RegisterTemplate();
    PauseScreen::RegisterTemplate();
    parts.raceUI = [](RaceManager&) -> RaceUI* {
        auto* hud = engine::GameObject::Create("RaceUI");
        return hud->AddComponent<ResultHud>();
    };
}

}  // namespace ringroad::results
