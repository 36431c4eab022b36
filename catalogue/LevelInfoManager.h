// The front of the career: the nine chapter pages of six levels and the exam list, the selected level that the
// next race and its result screen work on, the career's unlock rules, the exam tickets, the total of stars and
// the level records waiting for upload. The profile load runs Init once.
#pragma once

#include <optional>
#include <vector>

#include "profile/services/OnlineServices.h"

class ChapterInfo;
class LevelInfo;

class LevelInfoManager {
public:
    static constexpr int PAGE_LEVEL_CAPACITY = 6;
    static constexpr int PAGE_COUNT = 9;
    static constexpr const char* EXAM_HAVE_REST_PERMISSION_TAG = "ExamHavePermission";

    // Builds the pages, the exam list and the chapter list, then opens chapter 0 (on a first launch).
    static void Init();

    // Page `chapterId` for 0..8, the exam list for any other id (an empty list before Init).
    static const std::vector<LevelInfo*>& GetLevelInfosByChapterId(int chapterId);
    // Career chapter 0..8; null otherwise, the exam chapter included.
    static ChapterInfo* GetChapterInfoById(int chapterId);
    static ChapterInfo& GetExamChapter();
    static const std::vector<ChapterInfo*>& GetGameChapters();
    // Chapter of a level: id / 6 for 0..53, the exam chapter for 54..62, null otherwise.
    static ChapterInfo* GetChapterInfoByLevelInfoId(int levelId);
    // The table row, null outside 0..62.
    static LevelInfo* GetLevelInfoByLevelId(int levelId);
    static LevelInfo* GetLevelInfoByGID(int gid);

    // The level of the next race: in prize-race mode the match level the race keeps (none before any match),
    // else the selected table row.
    static LevelInfo* GetSelectedLevelInfo();
    // Selects table level `levelId`; anything outside 0..62 selects level 0.
    static void SetSelectedLevelInfo(int levelId);

    // After the win of a chapter's last open level: opens its next level and, after the sixth, the next chapter.
    static void UnlockNextLevel(int chapterId);
    // Whether career level `levelId` is still closed in `chapterId`; exams and other ids are never locked. A
    // chapter id outside 0..8 with a career level counts as locked.
    static bool IsLevelLocked(int chapterId, int levelId);

    // Exam tickets (ids 54..62; other ids are ignored): one ticket pays for one attempt.
    static bool IsExamBuyed(int levelId);
    static void BuyExam(int levelId);
    static void UseExam(int levelId);

    // The chapter opened since the level screen last looked, to be announced now; the claim is cleared
    // (GameSettings::ChapterNew stores none), so it is announced once. Null when none waits.
    static ChapterInfo* TakeChapterNew();

    // Stars of the whole career.
    static int StarCount();

    // The online records of every level waiting for upload, in level order; none when no level waits.
    static std::optional<std::vector<services::EntityRecord>> GetNeedUploadRecords();
};
