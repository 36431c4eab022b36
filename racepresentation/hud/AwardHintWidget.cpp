/*
 * Runs a list of timed horizontal slides and fills the rows of the panel. Enabling rewinds the
 * clock and the steps; after that Update measures the real time since its last call, and Advance
 * does one thing a frame with the current step: enter it, move it or finish it. Once the list is
 * used up, the object is switched off. SetContent is separate from the animation and picks the
 * texts by exam chapter, race mode or prize match.
 */
#include "racepresentation/hud/AwardHintWidget.h"

#include <algorithm>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ModeInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISound.h"
#include "engine/gui/UISprite.h"
#include "profile/Format.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
#include "profile/text/i18n.h"

namespace {

constexpr int EXAM_CHAPTER_ID = 9;
// A frame longer than this (a load, a stall) moves the animation no further, so no slide is skipped unseen.
constexpr float MAX_STEP = 0.1f;

std::string Text(int id) {
    return i18n::GetString(id);
}

}  // namespace

void AwardHintWidget::AnimationStep::Enter() {
    working = true;
    if (!sound.empty()) engine::UISound::Play(sound);
}

void AwardHintWidget::AnimationStep::Update(float t) {
    if (!working) return;
    // A step with no duration counts as finished, which also avoids dividing by zero. With a start
    // at 2 s and a duration of 0.5 s, time 2.25 gives 0.5, half the way.
    const float k = duration > 0.f ? (t - startTime) / duration : 1.f;
    MoveTarget2(xFrom + (xTo - xFrom) * std::clamp(k, 0.f, 1.f));
}

void AwardHintWidget::AnimationStep::MoveTarget2(float x) {
    if (!target) return;
    engine::Vector3 p = target->localPosition();
    p.x = x;
    target->SetLocalPosition(p);
}

void AwardHintWidget::OnEnable() {
    currentTime = 0.f;
    currentStep = 0;
    // Without this, the time spent disabled would count as the first frame's step.
    lastRealTime = engine::Time::realtimeSinceStartup();
    for (AnimationStep& s : animationSteps) s.Reset();
    // Only the first half of the list, the slides in, is moved to its start. Placing the later
    // slides too would overwrite the position of a part that has a step in both halves. With four
    // steps, steps 0 and 1 are placed.
    const std::size_t half = animationSteps.size() / 2;
    for (std::size_t i = 0; i < half; ++i) animationSteps[i].Move2xFrom();
}

void AwardHintWidget::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    const float dt = lastRealTime < 0.f ? 0.f : now - lastRealTime;
    lastRealTime = now;
    Advance(dt);
}

void AwardHintWidget::Advance(float dt) {
    // Reached on the frame after the last step ends; returning here also keeps the index below in
    // range.
    if (currentStep >= static_cast<int>(animationSteps.size())) {
        gameObject()->SetActive(false);
        return;
    }
    currentTime += std::clamp(dt, 0.f, MAX_STEP);
    AnimationStep& s = animationSteps[static_cast<std::size_t>(currentStep)];
    if (s.working) {
        if (currentTime < s.startTime + s.duration) {
            s.Update(currentTime);
        } else {
            // The last Update usually stopped short of the end, so the part is put exactly on xTo.
            s.Leave();
            s.Reset();
            // The next step is entered on a later frame at the earliest, even if its start time
            // has passed. It then joins its slide part way, because progress is counted from
            // startTime, so the list must be ordered by start time.
            ++currentStep;
        }
    } else if (currentTime >= s.startTime) {
        s.Enter();
    }
}

void AwardHintWidget::SetContent(const LevelInfo& level) {
    if (!SceneConstant::isAwardRank) {
        if (level.ChapterId() == EXAM_CHAPTER_ID) {
            SetModeDescription(383, 384);
            // The exam's badge: the rank it grants, one past its place in the exam chapter.
            const auto& exams = LevelInfoManager::GetExamChapter().LevelInfos();
            // If the first exam has id 90, level 92 gives rank 3. With an empty list the level
            // counts as the first and gives rank 1.
            const int first = exams.empty() ? level.Id() : exams.front()->Id();
            const ArchiveInfo* rank = ArchiveInfoData::GetById(std::clamp(level.Id() - first + 1, 0, 9));
            SetAwardSkillPoint(level.CurrentMostSkillPoint(), 116, rank ? rank->Icon() : std::string());
            SetAwardCoin(level.CurrentMostCoin());
            return;
        }
        SetAwardSkillPoint(level.CurrentMostSkillPoint());
        SetAwardCoin(level.CurrentMostCoin());
        switch (level.RaceType().Id()) {
            case 0:
                SetModeDescription(374, 377);
                break;
            case 1:
                SetModeDescription(375, 378);
                break;
            case 2:
                SetModeDescription(376, 379);
                break;
            // Other mode ids leave the mode row as it was.
            default:
                break;
        }
        return;
    }
    // A prize match: the match's best prize in the coin row, moved up to where the skill row sits.
    if (spriteMode && raceModeSprite) spriteMode->spriteName = raceModeSprite();
    if (labelMode) labelMode->text = "[FFFF00]" + Text(374) + "[-]  " + Text(217);
    if (widgetSkill) widgetSkill->SetActive(false);
    if (labelItem2) labelItem2->text = services::Registered<services::OnlineServices>::Get().CurrentPrizeHighestAward();
    if (widgetCoins) {
        widgetCoins->SetActive(true);
        if (widgetSkill) widgetCoins->transform().SetLocalPosition(widgetSkill->transform().localPosition());
    }
}

void AwardHintWidget::SetModeDescription(int mode, int desc) {
    // Calling an empty std::function throws, so the source of the name is checked as well as the
    // sprite.
    if (spriteMode && raceModeSprite) spriteMode->spriteName = raceModeSprite();
    if (labelMode) labelMode->text = "[FFFF00]" + Text(mode) + "[-]  " + Text(desc);
}

void AwardHintWidget::SetAwardSkillPoint(int skill, int strDesc, const std::string& icon) {
    // With nothing left to win the row is hidden and its text and icon stay untouched.
    if (skill <= 0) {
        if (widgetSkill) widgetSkill->SetActive(false);
        return;
    }
    if (labelItem1) labelItem1->text = Format(Text(strDesc), skill);
    if (spriteSkill) spriteSkill->spriteName = icon;
    if (widgetSkill) widgetSkill->SetActive(true);
}

void AwardHintWidget::SetAwardSkillPoint(int skill) {
    SetAwardSkillPoint(skill, 115, ArchiveInfoManager::GetCurrentArchivement().Icon());
}

void AwardHintWidget::SetAwardCoin(int coins) {
    if (coins <= 0) {
        if (widgetCoins) widgetCoins->SetActive(false);
        return;
    }
    if (labelItem2) labelItem2->text = Format(Text(115), coins);
    if (widgetCoins) widgetCoins->SetActive(true);
}
