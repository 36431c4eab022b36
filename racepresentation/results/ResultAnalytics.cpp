/*
 * Reports a finished race to UMeng as analytics events and changes nothing in the race or its
 * result. SendRaceEvents covers how the race was driven: frame rates, nitro and crash counts,
 * controls and camera view. SendOutcomeEvents covers what came of it: pass or fail, a first pass,
 * a grade gained. Frame-rate events are held back by flags kept in Prefs; the rest go out on every
 * call whose conditions hold, so a second call for the same race would count it twice.
 */
#include "racepresentation/results/ResultAnalytics.h"

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "engine/store/Prefs.h"
#include "platform/UMengConstant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "race/control/RaceResource.h"
#include "race/presentation/FPSCounter2.h"

namespace ringroad::results {

namespace {

// Only levels of these two chapters send the per-level frame-rate event.
constexpr int kFirstChapter = 0;
constexpr int kExamChapter = 9;

std::string LevelText(const LevelInfo& level) {
    return "Level-" + std::to_string(level.Id());
}

// An id with no grade behind it gives 0, so the event is still sent.
int GradeGid(int gradeId) {
    const ArchiveInfo* grade = ArchiveInfoManager::GetArchivementById(gradeId);
    return grade ? grade->GID() : 0;
}

// Each frame-rate event goes once: its key reads 0 until it was sent.
bool TakeOnce(const std::string& key) {
    if (engine::Prefs::GetInt(key, 0) != 0) return false;
    // The flag is stored before the caller sends, so an event that gets lost is not tried again.
    engine::Prefs::SetInt(key, 1);
    return true;
}

}  // namespace

// Two-digit buckets with a shared top: 7 gives "07", while 10 and 25 both give "10".
std::string CountLabel(int count) {
    return count >= 11 ? "10" : Format("{0:D2}", count);
}

// Coarser than CountLabel above five: 0 to 5 give "00" to "05", 6 to 10 give "10", and 11 or more
// give "20".
std::string FailLabel(int failTimes) {
    if (failTimes < 6) return "0" + std::to_string(failTimes);
    return failTimes < 11 ? "10" : "20";
}

// The chapter is tested before TakeOnce because TakeOnce writes its key: the other way round,
// levels of other chapters would be marked as sent with nothing sent.
void UpdateResultUMeng(const LevelInfo& level) {
    const int gid = level.GID();
    const int quality = QualityManager::GetQualityLevel();
    // The race's own frame rate (the sampler's) per level where slow machines show first, and once the quality
    // manager's view beside it.
    if ((level.ChapterId() == kFirstChapter || level.ChapterId() == kExamChapter) &&
        TakeOnce(KEY_FPS_RACE + std::to_string(gid))) {
        UMengConstant::OnEvent(
            UMengConstant::EVENT_ID_FPS,
            Format(UMengConstant::VAL_FPS_RACE, gid,
                   UMengConstant::FormatFPS(FPSCounter2::minimumFPS, FPSCounter2::averageFPS), quality));
    }
    // This key carries no level, so one event goes out in all, from whichever level gets here
    // first.
    if (TakeOnce(KEY_FPS_CHECK)) {
        UMengConstant::OnEvent(
            UMengConstant::EVENT_ID_FPSC,
            Format(UMengConstant::VAL_FPS_RACEC,
                   UMengConstant::FormatFPS(QualityManager::minimumFPS, QualityManager::averageFPS),
                   UMengConstant::FormatFPS(FPSCounter2::minimumFPS, FPSCounter2::averageFPS), quality));
    }
}

void SendRaceEvents(const LevelInfo& level, const HeroResult& hero) {
    const int gid = level.GID();
    UpdateResultUMeng(level);
    UMengConstant::OnEvent(UMengConstant::EVENT_ID_TOOL,
                           Format(UMengConstant::VAL_TOOL_N2O, gid, CountLabel(hero.n2oFireCount)));
    UMengConstant::OnEvent(UMengConstant::EVENT_ID_CRUSH,
                           Format(UMengConstant::VAL_CRUSH, gid, CountLabel(hero.crashCount)));
    // A control way other than these two sends no event; the view below works the same way.
    if (GameSettings::ControlWay() == GameSettings::ControlWayEnum::GRAVITY)
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_DRIVE, Format(UMengConstant::VAL_DRIVE_GS, gid));
    else if (GameSettings::ControlWay() == GameSettings::ControlWayEnum::KEY)
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_DRIVE, Format(UMengConstant::VAL_DRIVE_TS, gid));
    if (GameSettings::DriveView() == GameSettings::DriveViewEnum::OVERLOOK)
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_DRIVE, Format(UMengConstant::VAL_DRIVE_NEAR, gid));
    else if (GameSettings::DriveView() == GameSettings::DriveViewEnum::STANDARD)
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_DRIVE, Format(UMengConstant::VAL_DRIVE_FAR, gid));
}

void SendOutcomeEvents(const LevelInfo& level, const Report& r, int carGid) {
    const int gid = level.GID();
    const Outcome& o = r.outcome;
    // The fail count is read from the level at this moment, so resetting it before this call would
    // change the label sent.
    auto firstPass = [&] {
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_CAR_USE, Format(UMengConstant::VAL_CAR_USE_RACE, gid, carGid));
        UMengConstant::CheckPassEventFirstPass(gid, FailLabel(level.FailTimes()));
    };
    if (o.win) {
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_PASS, Format(UMengConstant::VAL_PASS_RACE_PASS_CNT, gid));
        UMengConstant::FinishLevel(LevelText(level));
        // An exam has its own first-pass flag and never sends the star event.
        if (r.exam) {
            if (r.examFirstPass) firstPass();
        } else if (o.firstPass) {
            firstPass();
            if (o.stars != 0)
                UMengConstant::OnEvent(UMengConstant::EVENT_ID_PASS,
                                       Format(UMengConstant::VAL_PASS_RACE_STAR, gid, o.stars));
        }
    } else {
        UMengConstant::FailLevel(LevelText(level));
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_PASS, Format(UMengConstant::VAL_PASS_RACE_FAIL_CNT, gid));
    }
    if (!o.win) return;
    // A grade gained: an exam names its own grade, a career level the grade reached.
    if (r.exam && r.gradeBefore < r.gradeAfter) {
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_RANK,
                               Format(UMengConstant::VAL_RANK_RACE, GradeGid(r.examNumber), gid));
        // The player level follows the grade reached, even where the event above names a different
        // one: exam 2 lifting the grade from 1 to 3 would send grade 2's GID but set level 3.
        UMengConstant::SetPlayerLevel(r.gradeAfter);
    } else if (!r.exam && r.gradeBefore != r.gradeAfter) {
        UMengConstant::OnEvent(UMengConstant::EVENT_ID_RANK,
                               Format(UMengConstant::VAL_RANK_RACE, GradeGid(r.gradeAfter), gid));
        UMengConstant::SetPlayerLevel(r.gradeAfter);
    }
}

}  // namespace ringroad::results
