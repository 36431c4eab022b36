/*
 * Turns a finished race into the result screen's data, sounds and reports. Create instantiates the
 * screen and passes the race to Init, which collects the registers and finds the player's, and
 * AnalyzeResult then builds the data, has the rules applied and updates the view. Awake has to
 * come before Init, since it finds the view and sets up the sound player and clips that the
 * analysis uses.
 */
#include "racepresentation/results/NewResultController.h"

#include "assets/ResultSoundSynth.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/ClassInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "platform/PlatformUtil.h"
#include "profile/SceneConstant.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/RaceManager.h"
#include "racepresentation/results/NewResultView.h"
#include "racepresentation/results/ResultAnalytics.h"
#include "racepresentation/sound/UiOneShots.h"

namespace ringroad::results {

void NewResultController::Awake() {
    sounds = gameObject()->GetComponent<racepresentation::UiOneShots>();
    if (!sounds) sounds = gameObject()->AddComponent<racepresentation::UiOneShots>();
    resultView = gameObject()->GetComponent<NewResultView>();
    resultAudio = assets::ResultSound(assets::SOUND_RESULT_SHOW);
    winAudio = assets::ResultSound(assets::SOUND_RESULT_WIN);
    loseAudio = assets::ResultSound(assets::SOUND_RESULT_LOSE);
    starAudio = assets::ResultSound(assets::SOUND_RESULT_STAR);
    // The view decides when a star sounds; this hook sends it through the same player as the other
    // clips, so it appears in PlayedClips too.
    if (resultView) resultView->soundStar = [this] { Play(starAudio); };
}

NewResultController* NewResultController::Create(RaceManager& mgr) {
    const engine::Template* t = engine::Resources::Load(NewResultView::RES_VIEW_RESULT);
    if (!t) {
        NewResultView::RegisterTemplate();
        t = engine::Resources::Load(NewResultView::RES_VIEW_RESULT);
    }
    engine::GameObject* o = engine::Instantiate(t);
    o->name = "UI Root (2D)";
    auto* controller = o->GetComponent<NewResultController>();
    if (controller) controller->Init(mgr);
    return controller;
}

// A register without a vehicle still gives a row: not the hero, with empty names, but with its
// time and lap state. The class stays at its default unless the car's info and class are both
// known.
RacerData RacerOf(const RaceRegister& reg) {
    RacerData racer;
    const VehicleInfo* v = reg.vehicle.get();
    racer.isHero = v && v->isHero;
    racer.name = v ? v->namePlayer : "";
    racer.carName = v ? v->carName : "";
    racer.totalTime = reg.totalTime;
    racer.finishedLaps = reg.isFinishedLaps;
    if (v && v->carInfo)
        if (const ClassInfo* c = v->carInfo->ClassType()) racer.classType = c->ClassTypeName();
    return racer;
}

void NewResultController::Init(RaceManager& mgr) {
    // Both are reset so that nothing stays from an earlier race. The stored pointers are borrowed
    // from the race manager's registers and are valid only while it keeps them.
    registers.clear();
    hero = nullptr;
    for (const auto& reg : mgr.registers) {
        if (!reg) continue;
        registers.push_back(reg.get());
        // The player's register; should there be more than one, the last counts.
        if (reg->vehicle && reg->vehicle->isHero) hero = reg.get();
    }
    AnalyzeResult(mgr);
}

void NewResultController::AnalyzeResult(RaceManager& mgr) {
    NewResultView* view = resultView;
    if (!view) return;
    LevelInfo* level =
        mgr.levelConfig && mgr.levelConfig->info ? mgr.levelConfig->info : LevelInfoManager::GetSelectedLevelInfo();
    const int circles = mgr.Circles();
    ScreenData data;
    data.modeId = mgr.ModeId();
    data.circles = circles;
    for (const RaceRegister* reg : registers) data.racers.push_back(RacerOf(*reg));
    if (!level || !hero) {
        // Nothing to decide or pay; the screen still leads back to the lists or runs the race again.
        view->ShowWithoutResult(level ? level->Id() : 0, level ? level->GID() : 0);
        return;
    }
    // Stops at the shorter of the two lists: a player with two laps fills the first two entries,
    // and the rest keep their defaults.
    for (std::size_t c = 0; c < data.laps.size() && c < hero->laps.size(); ++c)
        data.laps[c] = {hero->laps[c].time, hero->laps[c].n2oFireCount, hero->laps[c].crashRoadSideCount};
    data.timeLimits = level->TimeLimitPassStandard();
    data.advice = AdviceFor(*level, hero->vehicle.get());
    data.n2oFireCount = hero->TotalN2OFireCount(circles);
    data.crashCount = hero->TotalCrashRoadCount(circles);
    const int carGid = hero->vehicle && hero->vehicle->carInfo ? hero->vehicle->carInfo->GID() : 0;
    const HeroResult result = FromRegister(*hero, circles, carGid);
    // Gathered before the rules run, so these grades show the state before any payment. Only
    // skillPoints is read again afterwards, in both branches.
    data.grades = NewResultView::GatherGrades();

    // The race's own figures go first, whatever the outcome.
    SendRaceEvents(*level, result);
    ResultRules& rules = view->Rules();
    if (SceneConstant::isAwardRank) {
        // A prize race is decided by ApplyPrize, sends no outcome events and plays a single sound.
        // The view gets the report through Last().
        isWinner = rules.ApplyPrize(*level, result).outcome.win;
        Play(isWinner ? winAudio : loseAudio);
        data.grades.skillPoints = ArchiveInfoManager::SkillPoint();
        // The standing counts from 0, so the winner's 0 is passed on as place 1.
        view->UpdateResult(data, rules.Last(), hero->standing + 1, level->Id(), level->GID());
    } else {
        // Apply must run before the outcome events and the view update, which both take its
        // report.
        const Report& report = rules.Apply(*level, result);
        isWinner = report.outcome.win;
        Play(resultAudio);
        SendOutcomeEvents(*level, report, carGid);
        data.grades.skillPoints = ArchiveInfoManager::SkillPoint();
        view->UpdateResult(data, report, hero->standing + 1, level->Id(), level->GID());
        Play(isWinner ? winAudio : loseAudio);
    }
    // The advert page between races, where the platform has one.
    PlatformUtil::Nox_ShowInterstitial(std::string(isWinner ? "success" : "fail"));
}

void NewResultController::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (sounds) sounds->Play(clip);
}

void NewResultController::PlayStarSound() {
    Play(starAudio);
}

const std::vector<std::string>& NewResultController::PlayedClips() const {
    // The result is a reference, so the empty case needs a list that outlives the call.
    static const std::vector<std::string> none;
    return sounds ? sounds->Played() : none;
}

}  // namespace ringroad::results
