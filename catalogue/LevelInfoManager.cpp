/*
 * Groups the level and chapter tables into pages and answers the career's questions about
 * selection, locks, exam tickets, stars and pending uploads. Init must run before the page, exam
 * and chapter lists are used; lookups by id go straight to the tables and do not need those lists.
 * The lists and the selected level are state shared by the static methods, while tickets are kept
 * in preferences and the lock position in the chapters.
 */
#include "catalogue/LevelInfoManager.h"

#include <charconv>
#include <string>

#include "catalogue/ChapterInfoData.h"
#include "catalogue/ContentMath.h"
#include "catalogue/ContentTable.h"
#include "catalogue/LevelInfoData.h"
#include "catalogue/LevelInfoMatch.h"
#include "engine/store/Prefs.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/RaceServices.h"

namespace {
// The lists point into the content tables and own nothing. The selected id is used as a table
// index unchecked, so it must stay within 0..62.
struct ManagerState {
    std::vector<std::vector<LevelInfo*>> mPageList;
    std::vector<LevelInfo*> mExamList;
    std::vector<ChapterInfo*> mGameChapter;
    int mSelectedLevelId = 0;
};

ManagerState& State() {
    static content::LazyState<ManagerState> state;
    return state.Get();
}

constexpr int LAST_CAREER_LEVEL = LevelInfo::FIRST_EXAM_ID - 1;
constexpr int LAST_CAREER_CHAPTER = LevelInfoManager::PAGE_COUNT - 1;

bool IsExamId(int levelId) {
    return levelId >= LevelInfo::FIRST_EXAM_ID && levelId <= LevelInfo::LAST_EXAM_ID;
}
}  // namespace

void LevelInfoManager::Init() {
    ManagerState& s = State();
    // The profile load runs this once; a second run rebuilds the same lists rather than growing them.
    s.mPageList.clear();
    s.mExamList.clear();
    s.mGameChapter.clear();
    auto levels = LevelInfoData::datas();
    for (int p = 0; p < PAGE_COUNT; ++p) {
        std::vector<LevelInfo*> page;
        // Page 2, position 3 is row 2 * 6 + 3 = 15.
        for (int i = 0; i < PAGE_LEVEL_CAPACITY; ++i) page.push_back(&levels[p * PAGE_LEVEL_CAPACITY + i]);
        s.mPageList.push_back(std::move(page));
    }
    for (int id = LevelInfo::FIRST_EXAM_ID; id < LevelInfoData::_ID_MAX; ++id) s.mExamList.push_back(&levels[id]);
    auto chapters = ChapterInfoData::datas();
    for (int c = 0; c <= LAST_CAREER_CHAPTER; ++c) s.mGameChapter.push_back(&chapters[c]);
    chapters[ChapterInfoData::CPT_1].UnlockChapterImmidietly(std::nullopt);
}

const std::vector<LevelInfo*>& LevelInfoManager::GetLevelInfosByChapterId(int chapterId) {
    ManagerState& s = State();
    // Checked against the list's real size, not PAGE_COUNT, so a call before Init falls through to
    // the empty exam list instead of indexing an empty vector.
    if (chapterId >= 0 && chapterId < static_cast<int>(s.mPageList.size())) return s.mPageList[chapterId];
    return s.mExamList;
}

ChapterInfo* LevelInfoManager::GetChapterInfoById(int chapterId) {
    if (chapterId < 0 || chapterId > LAST_CAREER_CHAPTER) return nullptr;
    return ChapterInfoData::GetById(chapterId);
}

ChapterInfo& LevelInfoManager::GetExamChapter() {
    return ChapterInfoData::datas()[ChapterInfoData::CPT_EXAM];
}

const std::vector<ChapterInfo*>& LevelInfoManager::GetGameChapters() {
    return State().mGameChapter;
}

ChapterInfo* LevelInfoManager::GetChapterInfoByLevelInfoId(int levelId) {
    // Integer division gives the chapter: 53 / 6 = 8. The lower bound matters, since -1 / 6 is 0
    // and would name the first chapter.
    if (levelId >= 0 && levelId <= LAST_CAREER_LEVEL) return ChapterInfoData::GetById(levelId / PAGE_LEVEL_CAPACITY);
    if (IsExamId(levelId)) return &GetExamChapter();
    return nullptr;
}

LevelInfo* LevelInfoManager::GetLevelInfoByLevelId(int levelId) {
    return LevelInfoData::GetById(levelId);
}

LevelInfo* LevelInfoManager::GetLevelInfoByGID(int gid) {
    return LevelInfoData::GetByGID(gid);
}

LevelInfo* LevelInfoManager::GetSelectedLevelInfo() {
    // In prize mode only a match counts: a career start also leaves its level with the race controller, and that
    // level is no prize race's (none before the first match).
    if (SceneConstant::isAwardRank)
        return dynamic_cast<LevelInfoMatch*>(services::RaceGhostManager::currentLevelInfo.get());
    return &LevelInfoData::datas()[State().mSelectedLevelId];
}

void LevelInfoManager::SetSelectedLevelInfo(int levelId) {
    // The range check belongs here because GetSelectedLevelInfo indexes with the stored id
    // directly.
    State().mSelectedLevelId = content::IndexOr(levelId, LevelInfoData::_ID_MAX, 0);
}

void LevelInfoManager::UnlockNextLevel(int chapterId) {
    if (chapterId < 0 || chapterId > LAST_CAREER_CHAPTER) return;
    auto chapters = ChapterInfoData::datas();
    ChapterInfo& chapter = chapters[chapterId];
    constexpr int LAST_POSITION = PAGE_LEVEL_CAPACITY - 1;
    // Positions count from 0, so 5 is the sixth level and 6 means the whole chapter is done; a
    // finished chapter is not moved further.
    if (chapter.CurrentUnlockLevel() <= LAST_POSITION) chapter.UnlockNextLevel();
    // The position is read again because the step above may have changed it. A chapter that was
    // already finished also gets here and opens a successor that is still locked. The last career
    // chapter has none, as the exam chapter is not opened this way.
    if (chapter.CurrentUnlockLevel() == PAGE_LEVEL_CAPACITY && chapterId < LAST_CAREER_CHAPTER &&
        chapters[chapterId + 1].IsLocked()) {
        chapters[chapterId + 1].UnlockChapterImmidietly(std::nullopt);
    }
}

ChapterInfo* LevelInfoManager::TakeChapterNew() {
    const std::string text = GameSettings::ChapterNew();
    if (text.empty()) return nullptr;
    // Cleared before parsing, so text that is no valid chapter is dropped too and does not come
    // back on the next call.
    GameSettings::SetChapterNew("");
    int id = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be one number: "3" answers chapter 3, while "3x" or a number too large
    // for int answers null.
    if (error != std::errc() || end != text.data() + text.size()) return nullptr;
    return GetChapterInfoById(id);
}

bool LevelInfoManager::IsLevelLocked(int chapterId, int levelId) {
    if (levelId < 0 || levelId > LAST_CAREER_LEVEL) return false;
    if (chapterId < 0 || chapterId > LAST_CAREER_CHAPTER) return true;
    // Level 15 is position 15 % 6 = 3 and stays locked while the chapter's position is below 3.
    // Only the position is compared, so chapterId must be the level's own chapter.
    return ChapterInfoData::datas()[chapterId].CurrentUnlockLevel() < levelId % PAGE_LEVEL_CAPACITY;
}

bool LevelInfoManager::IsExamBuyed(int levelId) {
    if (!IsExamId(levelId)) return false;
    return engine::Prefs::GetInt(content::Key(EXAM_HAVE_REST_PERMISSION_TAG, levelId), 0) == 1;
}

void LevelInfoManager::BuyExam(int levelId) {
    if (!IsExamId(levelId)) return;
    // A flag, not a count: buying again before the attempt still leaves one ticket.
    engine::Prefs::SetInt(content::Key(EXAM_HAVE_REST_PERMISSION_TAG, levelId), 1);
}

void LevelInfoManager::UseExam(int levelId) {
    // Also filters out ids that are no exam, because IsExamBuyed answers false for them.
    if (!IsExamBuyed(levelId)) return;
    engine::Prefs::SetInt(content::Key(EXAM_HAVE_REST_PERMISSION_TAG, levelId), 0);
}

int LevelInfoManager::StarCount() {
    std::int64_t stars = 0;
    for (const auto& chapter : ChapterInfoData::datas()) stars += chapter.StarCount();
    return content::SaturatingAdd(stars, 0);
}

std::optional<std::vector<services::EntityRecord>> LevelInfoManager::GetNeedUploadRecords() {
    std::vector<services::EntityRecord> records;
    for (auto& level : LevelInfoData::datas()) {
        // push_back copies the record, so a later GetRecord on the same level does not change the
        // list. Table order must be kept, as the answers are paired with the records by position.
        if (level.NeedUploaded()) records.push_back(level.GetRecord());
    }
    if (records.empty()) return std::nullopt;
    return records;
}
