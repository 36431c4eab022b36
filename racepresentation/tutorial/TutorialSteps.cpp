/*
 * Decides for each lesson whether it is still needed, what it puts on screen and when it counts as
 * learnt. Show is the way in and out: on opening it asks NeedShow, raises the count saved in
 * Prefs, calls OnShown and holds the race; on closing it calls OnHidden and lets the race go on.
 * Steps end through the tutorial's Switch2NextStep, reached from the GET button or StepDone, and
 * use the controller stored in tc for the box and the HUD. The drift lesson also follows the
 * player's drifts and judges them against the turn chosen in its OnShown.
 */
#include "racepresentation/tutorial/TutorialSteps.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/store/Prefs.h"
#include "platform/PlatformUtil.h"
#include "profile/GameSettings.h"
#include "race/car/RaceCarHost.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceRegister.h"
#include "race/control/IRaceCar.h"
#include "race/control/NitroPoint_Manager.h"
#include "race/control/RaceManager.h"
#include "race/presentation/CarCamera.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSection.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/tutorial/RaceTutorial.h"

namespace ringroad::tutorial {

namespace {

// Turns a stored key into the matching setter. A key not listed here is ignored, so a new flag
// needs its own branch.
void SetFlag(const std::string& flag) {
    if (flag == RaceConst::KEY_LEVEL11)
        RaceConst::SetGuideFinished_LEVEL_11(true);
    else if (flag == RaceConst::KEY_LEVEL12)
        RaceConst::SetGuideFinished_LEVEL_12(true);
    else if (flag == RaceConst::KEY_LEVEL13)
        RaceConst::SetGuideFinished_LEVEL_13(true);
    else if (flag == RaceConst::KEY_LEVEL23)
        RaceConst::SetGuideFinished_LEVEL_23(true);
    else if (flag == RaceConst::KEY_LEVEL34)
        RaceConst::SetGuideFinished_LEVEL_34(true);
}

// Takes null because not every step has every object.
void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

bool ScreenKeys(const RaceTutorial* tc) {
    return !tc || tc->isScreenInputMode();
}

}  // namespace

// ---- the common step ----

AbstractTutorialView::AbstractTutorialView(std::string name_) : name(std::move(name_)) {}

// Opens or closes the step. On closing, NeedShow is not asked, so a step that has just used up its
// showings can still be hidden.
void AbstractTutorialView::Show(RaceTutorial& controller, bool show) {
    // Set before NeedShow, because some overrides look up the race through tc.
    tc = &controller;
    if (show && !NeedShow()) {
        // Seen often enough: straight on to the next step, without counting this one.
        controller.Switch2NextStep();
        return;
    }
    // Switch2NextStep also calls Show(false) on a step that was skipped. That one was never
    // visible, so its OnHidden, which may set a finished flag, must not run.
    const bool wasVisible = isVisible;
    isVisible = show;
    // The tutorial's layer comes up with the step and goes with it.
    SetShown(controller.cameraObject, show);
    SetShown(object, show);
    if (show) {
        startTime = engine::Time::realtimeSinceStartup();
        // Counted on opening, not on completion: a step that the player leaves halfway has still
        // been seen. It is raised before OnShown, which therefore reads the new count.
        SetShowCount(ShowCount() + 1);
        OnShown();
        if (needSuspend && controller.raceMgr) controller.raceMgr->Suspend();
    } else {
        if (wasVisible) OnHidden();
        if (needSuspend && controller.raceMgr) controller.raceMgr->Continue();
    }
}

// By default a step is shown once, and the count in Prefs carries that over to later races.
// Overrides allow more showings or ask for further conditions.
bool AbstractTutorialView::NeedShow() {
    return ShowCount() == 0;
}

void AbstractTutorialView::StepDone() {
    if (tc) tc->Switch2NextStep();
}

int AbstractTutorialView::ShowCount() const {
    return engine::Prefs::GetInt(name, 0);
}

void AbstractTutorialView::SetShowCount(int count) {
    engine::Prefs::SetInt(name, count);
}

// A negative startTime gives false, and the seconds run on real time, so they pass while the race
// is held.
bool AbstractTutorialView::CheckPasstime(float seconds) const {
    return startTime >= 0.f && engine::Time::realtimeSinceStartup() - startTime > seconds;
}

// ---- message-box steps ----

MessageStep::MessageStep(std::string name_, BoxTexts texts_) : AbstractTutorialView(std::move(name_)), texts(texts_) {}

void MessageStep::OnShown() {
    if (tc) tc->ShowMsgBox(texts.position, texts.tip1, texts.tip2, texts.tip31, texts.tip32, texts.button);
}

// The finished flag is set when a step that was really on screen closes, not when it opens.
void MessageStep::OnHidden() {
    if (!flagOnHide.empty()) SetFlag(flagOnHide);
}

ViewButtons::ViewButtons(std::string name_) : MessageStep(std::move(name_), {0, 592, 593, 594, 595, 583}) {}

void ViewButtons::OnShown() {
    MessageStep::OnShown();
    const RaceUI_Screen* hud = tc ? tc->raceUI : nullptr;
    // The hint points at the HUD's input switch, so it appears only if that button can be seen,
    // parents included.
    SetShown(inputHint, hud && hud->btnSwitchInput && hud->btnSwitchInput->activeInHierarchy());
}

ViewTurnAdvance1::ViewTurnAdvance1(std::string name_) : MessageStep(std::move(name_), {1, 608, 609, 611, 612, 610}) {}

ViewTurnAdvance2::ViewTurnAdvance2(std::string name_) : MessageStep(std::move(name_), {1, 614, 615, 616, 617, 610}) {
    flagOnHide = RaceConst::KEY_LEVEL23;
}

ViewPickNitroAdvance::ViewPickNitroAdvance(std::string name_)
    : MessageStep(std::move(name_), {1, 619, 620, 622, 623, 621}) {
    flagOnHide = RaceConst::KEY_LEVEL34;
}

// Besides being unseen, the step needs the race to have the nitro point it talks about; without a
// race or its nitro manager it is skipped.
bool ViewPickNitroAdvance::NeedShow() {
    const RaceManager* mgr = tc ? tc->raceMgr : nullptr;
    return AbstractTutorialView::NeedShow() && mgr && mgr->npm && mgr->npm->IsNitroPointExists(3);
}

ViewPickNitro::ViewPickNitro(std::string name_) : MessageStep(std::move(name_), {1, 587, 588, 589, 590, 583}) {}

// Shows the lesson at most twice (counts 0 and 1), and only while no bottle was picked up in the
// first lap. Bottles from later laps do not count, and a missing register is taken as none picked.
bool ViewPickNitro::NeedShow() {
    int picked = 0;
    if (tc && tc->raceMgr && tc->raceMgr->racer) {
        const auto reg = tc->raceMgr->racer->Register();
        if (reg && !reg->laps.empty()) picked = reg->laps[0].n2oPickCount;
    }
    if (ShowCount() <= 1 && picked == 0) return true;
    // Seen twice, or the player has found the bottles alone: the first lesson is over.
    RaceConst::SetGuideFinished_LEVEL_11(true);
    return false;
}

void ViewPickNitro::OnShown() {
    MessageStep::OnShown();
    // Listed again later, the step shows next at its second distance.
    if (tc && tc->ViewIndex() == 2 && stepDistances.size() > 1) showDistance = stepDistances[1];
}

ViewUseNitro::ViewUseNitro(std::string name_) : MessageStep(std::move(name_), {1, 597, 598, 600, 601, 599}) {
    flagOnHide = RaceConst::KEY_LEVEL12;
}

// The nitro control is switched on here and left on when the step closes, so the player can use it
// from then on.
void ViewUseNitro::OnShown() {
    MessageStep::OnShown();
    if (tc) tc->ShowControl_Nitro(true);
}

// ---- steering ----

ViewTouchTurn::ViewTouchTurn(std::string name_) : AbstractTutorialView(std::move(name_)) {}

// The steering mode is read when the step opens. In the touch guide this comes after the control
// choice, so texts and hints follow what the player picked.
void ViewTouchTurn::OnShown() {
    const bool keys = ScreenKeys(tc);
    if (tc) tc->ShowMsgBox(0, keys ? 578 : 624, keys ? 579 : 625, 584, 585, 583);
    SetShown(touchTurn, keys);
    SetShown(gravityTurn, !keys);
}

void ViewTouchTurn::OnHidden() {
    SetShown(touchTurn, false);
    SetShown(gravityTurn, false);
}

// ---- the control choice ----

ViewControlSelect::ViewControlSelect(std::string name_) : AbstractTutorialView(std::move(name_)) {
    // The race is still in its preview with the clock stopped; there is nothing to hold.
    needSuspend = false;
}

bool ViewControlSelect::GravityOffered() const {
    return GameSettings::GravitySensorEnable();
}

// This step opens no message box, so it has to raise the tap mask itself and drop it again in
// OnHidden.
void ViewControlSelect::OnShown() {
    chosen = false;
    if (tc) tc->EnableScreenCollider(true);
    SetShown(buttonGravity, GravityOffered());
    SetShown(buttonTouch, true);
    // Alone, the keys' card takes the middle.
    if (buttonTouch) buttonTouch->transform().SetLocalPosition({GravityOffered() ? touchX : 0.f, touchY, 0.f});
}

void ViewControlSelect::OnHidden() {
    if (tc) tc->EnableScreenCollider(false);
}

void ViewControlSelect::OnGravitySelected() {
    // Without an accelerometer tilt would leave the car unsteerable for the whole race.
    if (!GravityOffered()) return;
    Choose(0, "20001_FGS");
}

void ViewControlSelect::OnTouchSelected() {
    Choose(1, "20001_FTS");
}

void ViewControlSelect::Choose(int screenMode, const char* label) {
    // One choice a showing: a second tap during the flash would start the count-down twice.
    if (chosen || !isVisible || !tc) return;
    chosen = true;
    // The mode is switched before the flash, whose callback ends the step; later steps then find
    // the chosen mode in place.
    tc->UpdateSelectedViews(screenMode);
    if (tc->raceUI) {
        tc->raceUI->FlashScreen([this] { OnControlSelected(); });
    } else {
        OnControlSelected();
    }
    PlatformUtil::OnEvent(std::string("Drive"), std::string(label));
}

// Ends the choice and starts the count-down. The race manager is fetched first, so that nothing of
// the step or the tutorial is needed after StepDone.
void ViewControlSelect::OnControlSelected() {
    RaceTutorial* controller = tc;
    if (!controller) return;
    RaceManager* mgr = controller->raceMgr;
    StepDone();
    if (!mgr) return;
    // Moves on only a race that is still idle; one already further along keeps its state.
    if (mgr->Status() == RaceStatus::Idle) {
        if (RaceStatusItem* item = mgr->CurrentStatus()) item->MoveStatusNext();
        if (mgr->carCamera) mgr->carCamera->StartCountDownCarObserver();
    }
}

// ---- the drift lesson ----

bool DriftCoversTurn(float begin, float end, float turnStart, float turnLength, float roadLength) {
    if (end < begin) return false;
    // True when the turn's first or last point lies within the drift. For a turn from 300 to 380,
    // drifts of 290 to 320 and 350 to 400 count, while one of 310 to 370, wholly inside, does not.
    auto covers = [&](float d, float e) { return (begin <= d && d <= end) || (begin <= e && e <= end); };
    if (roadLength <= 0.f) return covers(turnStart, turnStart + turnLength);
    // The drift's distances grow over the laps, the turn's lies within one. On a road of 1000, a
    // drift from 2950 to 3050 has lap 2, and a turn at 20 is tried at 1020, 2020 and 3020; the
    // last one fits. The lap before is tried for a turn that runs across the lap line.
    const float lap = std::floor(begin / roadLength);
    for (float k = lap - 1.f; k <= lap + 1.f; k += 1.f) {
        const float d = turnStart + k * roadLength;
        if (covers(d, d + turnLength)) return true;
    }
    return false;
}

ViewTouchDrift::ViewTouchDrift(std::string name_) : AbstractTutorialView(std::move(name_)) {}

int ViewTouchDrift::PassDrift() {
    return engine::Prefs::GetInt(KEY_PASSDRIFT, 0);
}

void ViewTouchDrift::SetPassDrift(int value) {
    engine::Prefs::SetInt(KEY_PASSDRIFT, value);
    RaceConst::SetGuideFinished_LEVEL_13(true);
}

// Allows three showings in all (counts 0 to 2) and none after a passed drift, so success at the
// first turn skips the lessons at the next ones.
bool ViewTouchDrift::NeedShow() {
    if (ShowCount() <= 2 && PassDrift() == 0) return true;
    RaceConst::SetGuideFinished_LEVEL_13(true);
    return false;
}

float ViewTouchDrift::PlayerPassDistance() const {
    const RaceManager* mgr = tc ? tc->raceMgr : nullptr;
    return mgr && mgr->racer ? mgr->racer->PassDistance() : 0.f;
}

void ViewTouchDrift::OnShown() {
    const int i = tc ? tc->ViewIndex() : 0;
    const int n = static_cast<int>(stepDistances.size());
    // The same object stands in the list for each turn, so it sets its next distance itself. With
    // targets 260, 900 and 1500, opening at index 0 changes showDistance to 900.
    if (i >= 0 && i < n - 1) showDistance = stepDistances[i + 1];
    // A list position without data points at no turn and names the left side.
    const bool right = i >= 0 && i < static_cast<int>(leftOrRight.size()) && leftOrRight[i] != 0;
    const bool keys = ScreenKeys(tc);
    const int side = keys ? (right ? 581 : 580) : (right ? 628 : 627);
    if (tc) tc->ShowMsgBox(0, keys ? 603 : 626, side, 604, 605, 606, 599);
    SetShown(touchLeft, keys && !right);
    SetShown(touchRight, keys && right);
    SetShown(gravityLeft, !keys && !right);
    SetShown(gravityRight, !keys && right);

    // Cleared first, so that a showing without a target cannot have drifts judged against the turn
    // before.
    currentSection = nullptr;
    const ZorRaceWay* way = ZorRaceWay::instance;
    if (way && i >= 0 && i < n) {
        if (ZorSection* s = way->FindSection(stepDistances[i])) currentSection = s->Next();
    }
    if (currentSection) {
        engine::Log("next drift :" + currentSection->CachedGameObject()->name + ", from:" +
                    std::to_string(currentSection->distance) + ", distance:" + std::to_string(currentSection->length));
    }
}

// currentSection is kept: the player drives the turn after the box has closed, and OnDriftStop
// still needs it then.
void ViewTouchDrift::OnHidden() {
    SetShown(touchLeft, false);
    SetShown(touchRight, false);
    SetShown(gravityLeft, false);
    SetShown(gravityRight, false);
}

void ViewTouchDrift::OnHeroEvent(int heroEvent) {
    using E = StrategyManager::HeroEvent;
    engine::Log("OnHeroEvent ================ " + std::to_string(heroEvent));
    // Once a drift has passed, nothing more is measured.
    if (PassDrift() == 1) return;
    switch (static_cast<E>(heroEvent)) {
        case E::DriftStart:
            OnDriftStart();
            break;
        case E::DriftStop:
            OnDriftStop();
            break;
        case E::CrashRoadSide:
            OnCrash();
            break;
        default:
            break;
    }
}

void ViewTouchDrift::OnDriftStart() {
    drifting = true;
    beginDistance = PlayerPassDistance();
    engine::Log("OnDriftStart =================:" + std::to_string(beginDistance));
}

// Only a crash during a drift spoils it; touching the roadside before one has no effect.
void ViewTouchDrift::OnCrash() {
    if (drifting) crashRoadSide = true;
}

// Judges the drift that has just ended. It passes if it had no crash and met the lesson's turn; a
// stop without a start is ignored.
void ViewTouchDrift::OnDriftStop() {
    if (!drifting) return;
    drifting = false;
    const ZorRaceWay* way = ZorRaceWay::instance;
    if (!crashRoadSide && currentSection && way) {
        endDistance = PlayerPassDistance();
        // The section's distance counts from the start section's beginning; the car's from the start line.
        const float road = way->RoadLength();
        float start = currentSection->distance - way->StartPointOffset();
        if (road > 0.f) start = std::fmod(std::fmod(start, road) + road, road);
        engine::Log("OnDriftStop:" + std::to_string(beginDistance) + " to " + std::to_string(endDistance) +
                    ", check begin:" + std::to_string(start) + " => " + std::to_string(start + currentSection->length));
        if (DriftCoversTurn(beginDistance, endDistance, start, currentSection->length, road)) {
            engine::Log("OnDriftStop ======= drift SUCCESS===================");
            SetPassDrift(1);
        }
    }
    // Cleared whether or not the drift was judged, so a crash does not carry over to the next one.
    crashRoadSide = false;
}

}  // namespace ringroad::tutorial
