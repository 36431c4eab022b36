/*
 * Passes the HUD's pause, resume, restart and exit requests to the race manager, and runs the two
 * dialogs of a prize match. Calls to the manager are skipped while it is not set. The dialogs are
 * kept as references that are checked for being alive before use, since they can be destroyed
 * elsewhere. The suspend alert replaces an open exit question, and both lead out through
 * ExitMatchConfirm.
 */
#include "racepresentation/hud/RaceUIBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/SceneConstant.h"
#include "profile/text/i18n.h"
#include "race/control/RaceManager.h"
#include "racepresentation/hud/RaceHud.h"
#include "ui/base/AbstractController.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogCommon.h"

void RaceUIBase::PauseRace() {
    UMengConstant::CheckFirstPause();
    if (raceMgr) raceMgr->Pause();
    PlatformUtil::Nox_ShowInterstitial("pause");
}

void RaceUIBase::ContinueRace() {
    HidePauseWindow();
    if (raceMgr) raceMgr->Resume();
}

void RaceUIBase::RestartRace() {
    HidePauseWindow();
    // The HUD is cleared before the race restarts.
    Reset();
    if (raceMgr) raceMgr->RestartGame();
}

void RaceUIBase::ExitRace() {
    // Both conditions are needed for the question; otherwise the request goes straight to the
    // manager as the end of a replay.
    if (SceneConstant::isAwardRank && RaceManager::IsNormal()) {
        ShowExitMatch();
        return;
    }
    if (raceMgr) raceMgr->ExitReplay();
}

void RaceUIBase::ShowExitMatch() {
    // A second tap while the question is up asks nothing more.
    if (ui::IsAlive(exitMatchDialog.Get()) && !exitMatchDialog->IsClosing()) return;
    DialogCommonController* dialog = ComponentConstant::CreateDialog(
        nullptr, panelControl, nullptr, i18n::GetString(TEXT_MATCH_TITLE), i18n::GetString(TEXT_EXIT_MATCH),
        [](engine::GameObject*) { ExitMatchConfirm(); }, nullptr);
    // Creation may yield null; the reference is then empty and the next tap tries again.
    if (dialog) dialog->SetDepth(EXIT_MATCH_DEPTH);
    exitMatchDialog = dialog;
}

void RaceUIBase::ExitMatchConfirm() {
    SceneConstant::ShowCommonScene(SceneConstant::Award);
}

void RaceUIBase::ShowMatchSuspendView() {
    // Repeated suspensions keep the one alert that is already up.
    if (ui::IsAlive(suspendAlert.Get())) return;
    // The question to leave has nothing left to ask once the match is suspended.
    if (ui::IsAlive(exitMatchDialog.Get())) engine::Destroy(exitMatchDialog->gameObject());
    exitMatchDialog = nullptr;
    auto leave = [](engine::GameObject*) { ExitMatchConfirm(); };
    AbstractController* alert =
        ComponentConstant::CreateAlert(nullptr, hudControl.Get(), i18n::GetString(TEXT_MATCH_TITLE),
                                       i18n::GetString(TEXT_MATCH_SUSPENDED), leave, leave);
    if (!alert) {
        // A suspended match cannot go on; without its alert the player would face a still picture.
        engine::LogWarning("RaceUI: the suspended match's alert cannot be shown; leaving for the prize races");
        ExitMatchConfirm();
        return;
    }
    suspendAlert = alert;
}

std::string RaceUIBase::FormatSeconds(int, int sec100) {
    // The leading :: is needed: inside the class the two-argument member hides the free function.
    return ::FormatSeconds(sec100);
}

DialogCommonController* RaceUIBase::ExitMatchDialog() const {
    DialogCommonController* d = exitMatchDialog.Get();
    // A dialog that is no longer alive is reported as null, so callers need only a null check.
    return ui::IsAlive(d) ? d : nullptr;
}

AbstractController* RaceUIBase::MatchSuspendAlert() const {
    AbstractController* a = suspendAlert.Get();
    return ui::IsAlive(a) ? a : nullptr;
}
