/*
 * Turns a finished run into an outcome and writes its consequences to the profile. FromRegister
 * copies the race's register into a HeroResult, Decide judges it without touching stored data, and
 * ResultRules::Apply pays and stores, noting each step in the Report. Apply reads the old stars,
 * record and grade before it changes them, because the later decisions compare against those
 * values. NextLevelOf is asked after Apply, so that it sees a level this win has just opened.
 */
#include "racepresentation/results/ResultRules.h"

#include <algorithm>

#include "catalogue/AIInfoManager.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoData.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LimitInfoData.h"
#include "engine/core/Log.h"
#include "profile/GameSettings.h"
#include "profile/services/OnlineServices.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceRegister.h"

namespace ringroad::results {

namespace {

constexpr int kExamChapter = 9;
constexpr int kLevelsPerChapter = LevelInfoManager::PAGE_LEVEL_CAPACITY;

// True for 6, 16, 26 and so on.
bool IsRateLevel(int levelId) {
    return levelId % 10 == 6;
}

int GradeId() {
    return ArchiveInfoManager::GetCurrentArchivement().Id();
}

// Chapters and grades share their numbers: grade 2 opens chapter 2. A missing or already open
// chapter is left as it is.
void UnlockChapterOfGrade(int grade) {
    ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(grade);
    if (chapter && chapter->IsLocked()) chapter->UnlockChapterImmidietly(std::nullopt);
}

}  // namespace

float TotalOfLaps(const HeroResult& hero) {
    // A lap count beyond the array is cut to its size, and a negative one becomes 0, which ends in
    // -1 below.
    const int laps = std::clamp(hero.circles, 0, static_cast<int>(hero.lapTimes.size()));
    float total = 0.f;
    for (int i = 0; i < laps; ++i) {
        if (hero.lapTimes[i] <= 0.f) return -1.f;
        total += hero.lapTimes[i];
    }
    return laps > 0 ? total : -1.f;
}

Outcome Decide(int modeId, bool exam, const HeroResult& hero, const std::array<float, 3>& timeLimits, int priorStars) {
    Outcome out;
    switch (modeId) {
        case kModeRank:
            // Places 0, 1 and 2 give 3, 2 and 1 stars; a negative or later place is a loss.
            if (hero.standing >= 0 && hero.standing <= 2) {
                out.win = true;
                out.stars = 3 - hero.standing;
            }
            break;
        case kModeTime:
            if (hero.finishCode == RaceConst::RACE_FINISHED_SUCCESS) {
                out.win = true;
                // The comparison is strict. With limits 60, 70 and 80, a time of 60.0 earns two
                // stars and 75 earns one. The third limit is not compared, since the success code
                // alone secures the last star.
                out.stars = hero.totalTime < timeLimits[0] ? 3 : hero.totalTime < timeLimits[1] ? 2 : 1;
            }
            break;
        case kModeElimination:
            // Both the success code and one of the first two places are needed, so a win here has
            // 3 or 2 stars.
            if (hero.finishCode == RaceConst::RACE_FINISHED_SUCCESS && hero.standing >= 0 && hero.standing <= 1) {
                out.win = true;
                out.stars = 3 - hero.standing;
            }
            break;
        default:
            break;
    }
    // First place does not make a win by itself: the mode must have granted it above. firstPass
    // stays false for an exam; Apply works out examFirstPass instead.
    if (exam) {
        // An exam is passed only in first place, and earns no stars.
        if (hero.standing != 0) out.win = false;
        out.stars = 0;
        return out;
    }
    // A career win gives at least one star, so no stars before this race means the level had not
    // been won.
    if (out.win) out.firstPass = priorStars == 0;
    return out;
}

NextStep NextLevelOf(int levelId, bool win, bool prizeRace) {
    using Kind = NextStep::Kind;
    // The prize race is settled before the level lookup, and the exam before the win check, so a
    // lost exam leads to the exam list too.
    if (prizeRace) return {Kind::PrizeList, -1};
    const LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(levelId);
    if (!level) return {};
    if (level->IsExam()) return {Kind::ExamList, -1};
    if (!win) return {};
    const int nextId = levelId + 1;
    if (nextId == LevelInfo::FIRST_EXAM_ID) return {Kind::LevelList, -1};
    const LevelInfo* next = LevelInfoManager::GetLevelInfoByLevelId(nextId);
    if (!next || next->IsExam()) return {};
    const ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(next->ChapterId());
    // The unlock number is the last open position in the chapter: at 3, positions 0 to 3 may start
    // and 4 may not.
    if (!chapter || chapter->IsLocked() || nextId % kLevelsPerChapter > chapter->CurrentUnlockLevel()) return {};
    // A level without opponents is no race to start.
    if (AIInfoManager::GetAIInfosByLevelId(nextId).empty()) return {};
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    // No car at all leads to the car screen. A car limit wants that exact car, a class limit that
    // class or higher, and other limit types let the current car through.
    bool fits = car != nullptr;
    if (car && next->LimitTypeId() == LimitInfoData::LMT_CAR) fits = car->Id() == next->LimitId();
    if (car && next->LimitTypeId() == LimitInfoData::LMT_LVL) fits = car->ClassTypeId() >= next->LimitId();
    return {fits ? Kind::Level : Kind::CarScreen, nextId};
}

HeroResult FromRegister(const RaceRegister& hero, int circles, int carGid) {
    HeroResult r;
    r.standing = hero.standing;
    r.finishCode = hero.finishedStatus;
    r.totalTime = hero.totalTime;
    r.circles = circles;
    // Stops at the shorter of the two lists; laps without an entry keep 0 and so count as untimed.
    for (std::size_t i = 0; i < r.lapTimes.size() && i < hero.laps.size(); ++i) r.lapTimes[i] = hero.laps[i].time;
    r.n2oFireCount = hero.TotalN2OFireCount(circles);
    r.crashCount = hero.TotalCrashRoadCount(circles);
    r.carGid = carGid;
    return r;
}

const Report& ResultRules::ApplyPrize(LevelInfo& level, const HeroResult& hero) {
    if (applied) return report;
    applied = true;
    report = Report{};
    report.priorRecord = level.RecordTime();
    report.total = TotalOfLaps(hero);
    const float record = report.priorRecord;
    // The win uses the time the race measured, the new best the lap total. Against a record of 90,
    // a measured 88 with one untimed lap wins but is no new best.
    report.outcome.win = record <= 0.f || record > hero.totalTime;
    // The upload carries the lap total, so an untimed run is never a new best.
    report.newRecord = report.total > 0.f && (record <= 0.f || report.total < record);
    report.gradeBefore = report.gradeAfter = GradeId();
    return report;
}

bool ResultRules::UnlockNextLevel(const LevelInfo& level) {
    ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(level.ChapterId());
    // With position 2 just won, the chapter moves on if its unlock number is 2; at 4 this was a
    // replay.
    if (!chapter || chapter->CurrentUnlockLevel() != level.Id() % kLevelsPerChapter) return false;
    LevelInfoManager::UnlockNextLevel(level.ChapterId());
    return true;
}

const Report& ResultRules::Apply(LevelInfo& level, const HeroResult& hero) {
    if (applied) return report;
    applied = true;
    report = Report{};
    Report& r = report;
    const bool exam = level.IsExam();
    r.exam = exam;
    r.priorRecord = level.RecordTime();
    r.total = TotalOfLaps(hero);
    const int priorStars = level.UnlockStars();

    // Both calls come before the decision and so are made for a lost run as well.
    GameSettings::SetMaxRaceLevelPassed(level.GID());
    LevelInfoManager::UseExam(level.Id());

    r.outcome = Decide(level.RaceTypeId(), exam, hero, level.TimeLimitPassStandard(), priorStars);
    const Outcome& o = r.outcome;
    if (!exam) {
        engine::Log(" ==================== currentLevel:" + std::to_string(level.Id()));
        if (IsRateLevel(level.Id()) && GameSettings::IsRated() != 1) r.rateOffer = true;
    }

    // The copy taken at the start serves both record checks, for the upload here and for the
    // reward further down.
    const float record = r.priorRecord;
    const bool timed = r.total > 0.f;
    // A winning run goes to the upload queue when it beats the stored record or there is none to beat.
    if (o.win && timed && (record <= 0.f || record > r.total)) {
        level.SaveRecord(hero.carGid, hero.crashCount, hero.n2oFireCount);
        r.recordQueued = true;
    }

    // Read before any points or exam grade are given, so that a difference from gradeAfter shows a
    // rise.
    r.gradeBefore = GradeId();
    // Profile and report totals change together here; paying around this helper would make the
    // screen's sums wrong.
    auto pay = [&r](int coins, int points) {
        if (coins) GameSettings::AddCountCoin(coins);
        if (points) ArchiveInfoManager::AddSkillPoint(points);
        r.coins += coins;
        r.skillPoints += points;
    };

    if (o.win && exam) {
        r.examNumber = level.Id() - LevelInfo::FIRST_EXAM_ID + 1;
        if (ArchiveInfo* grade = ArchiveInfoManager::GetArchivementById(r.examNumber)) {
            // Must be read before ObtainByExam.
            r.examFirstPass = !grade->IsObtainedByExam();
            grade->ObtainByExam();
            // The levels of the chapters below the exam count their first-pass skill points as settled.
            const int below = r.examNumber * kLevelsPerChapter;
            for (int id = 0; id < below; ++id) {
                LevelInfo* l = LevelInfoManager::GetLevelInfoByLevelId(id);
                if (l && !l->IsSkillPointObtained()) l->SetIsSkillPointObtained(true);
            }
        }
    } else if (o.win) {
        level.SetUnlockStars(o.stars);
        // The reward lists start with the best result: three stars read index 0, one star index 2.
        // Replayed wins are paid this row too.
        const int star = 3 - o.stars;
        r.rows[1] = {true, level.StarRewardCoin()[star], level.StarRewardSkillPoint()[star]};
        pay(r.rows[1].coins, r.rows[1].skillPoints);
        r.unlockedNext = UnlockNextLevel(level);
    } else {
        // A career loss counts until the level has its first stars, an exam loss while the current
        // grade has not been obtained by exam.
        const bool counted = exam ? [&] {
            ArchiveInfo* grade = ArchiveInfoManager::GetArchivementById(r.gradeBefore);
            return grade && !grade->IsObtainedByExam();
        }()
                                  : priorStars == 0;
        if (counted) {
            level.Fail();
            r.failCounted = true;
        }
    }

    if (o.win && !exam && o.firstPass) {
        r.rows[0].shown = true;
        r.rows[0].coins = level.FirstPassRewardCoin();
        r.rows[0].skillPoints = level.FirstPassRewardSkilPoint();
        // The coins are paid on every first pass, the points only in the middle branch below. The
        // row keeps its points figure regardless, and firstPassPoints tells the screen what became
        // of them.
        pay(r.rows[0].coins, 0);
        if (level.IsSkillPointObtained()) {
            // An exam win marks levels as obtained but not by play, which is how the two cases are
            // told apart.
            r.firstPassPoints = level.IsSkillPointObtainedByPlay() ? Report::FirstPassPoints::HadByPlay
                                                                   : Report::FirstPassPoints::HadByExam;
        } else if (level.ChapterId() >= GradeId()) {
            pay(0, r.rows[0].skillPoints);
            level.SetIsSkillPointObtained(true);
            level.SetIsSkillPointObtainedByPlay(true);
            r.firstPassPoints = Report::FirstPassPoints::Paid;
        } else {
            r.firstPassPoints = Report::FirstPassPoints::Withheld;
        }
    }

    if (o.win && !exam && timed && (record <= 0.f || r.total < record)) {
        r.rows[2] = {true, level.RecordRewardCoin(), level.RecordRewardSkillPoint()};
        pay(r.rows[2].coins, r.rows[2].skillPoints);
        r.newRecord = true;
    }

    if (timed) level.SetRecordTime(r.total);

    r.gradeAfter = GradeId();
    // The chapter of the grade now held opens with it (an exam has opened it already).
    if (o.win) UnlockChapterOfGrade(r.gradeAfter);
    if (o.win) {
        // The rankings open on the level (or exam) last won.
        services::Registered<services::OnlineServices>::Get().RememberWonLevel(level.Id());
        // The profile's change and the queued record go to the server.
        services::Registered<services::OnlineServices>::Get().UpdateAll();
    }
    return r;
}

bool ResultRules::PayVideoReward() {
    // Nothing is paid before a result exists, because the kind of reward depends on its win.
    if (!applied || videoPaid) return false;
    videoPaid = true;
    if (report.outcome.win)
        GameSettings::AddCountCoin(kVideoCoins);
    else
        GameSettings::AddCountN2O(kVideoN2O);
    return true;
}

bool ResultRules::PayRateReward() {
    // ratePaid guards this object, the stored flag guards later results.
    if (ratePaid || GameSettings::IsRated() == 1) return false;
    ratePaid = true;
    GameSettings::SetIsRated(1);
    GameSettings::AddCountCoin(kRateCoins);
    GameSettings::AddCountN2O(kRateN2O);
    return true;
}

}  // namespace ringroad::results
