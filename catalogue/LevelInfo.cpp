/*
 * Holds a level's fixed values and saved progress, keeps that progress up to date, and turns the
 * best run into a record for the server. Progress sits under keys made with the level's id; the
 * constructor reads it once, and the setters then change member and preference together. The
 * online record's car, crash and N2O counts live only in preferences, under the level's GID:
 * SaveRecord queues them, GetRecord joins them with the record time, and UploadSuccess files the
 * server's answer. The last failed level is one value shared by all levels.
 */
#include "catalogue/LevelInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/ContentMath.h"
#include "catalogue/ContentTable.h"
#include "catalogue/LimitInfoData.h"
#include "catalogue/ModeInfoData.h"
#include "catalogue/ShopInfoData.h"
#include "catalogue/TrackInfoData.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "profile/Format.h"

namespace {
constexpr int MAX_STARS = 3;
// Exam 54 is the exam of rank 1, exam 62 that of rank 9.
constexpr int EXAM_RANK_OFFSET = 53;

// Class-wide and not saved: -1 until a race is lost in this run (and again after a content reset in tests).
struct FailState {
    int lastFailedLevelId = -1;
};

// Answers a reference, so Fail can both compare with the shared value and overwrite it.
int& LastFailed() {
    static content::LazyState<FailState> state;
    return state.Get().lastFailedLevelId;
}
}  // namespace

LevelInfo::LevelInfo(int id, int gid, int chapterId, int raceType, int trackId, int isReverse, int roundAmount,
                     int tickitId, int limitType, std::optional<int> limitId, float timeLimitPass3Stars,
                     float timeLimitPass2Stars, float timeLimitPass1Star, int firstPassRewardCoin, int rewardCoin3Stars,
                     int rewardCoin2Stars, int rewardCoin1Star, int recordRewardCoin, int playRewardCoin,
                     int firstPassRewardSkillPoint, int rewardSkillPoint3Stars, int rewardSkillPoint2Stars,
                     int rewardSkillPoint1Star, int recordRewardSkillPoint, int playRewardSkillPoint)
    : ContentRecord(id, gid),
      mChapterId(chapterId),
      mRaceTypeId(raceType),
      mTrackId(trackId),
      bIsReverse(isReverse == 1),
      mRoundAmount(roundAmount),
      mPassLimit{timeLimitPass3Stars, timeLimitPass2Stars, timeLimitPass1Star},
      mFirstPassRewardCoin(firstPassRewardCoin),
      mRecordRewardCoin(recordRewardCoin),
      mPlayRewardCoin(playRewardCoin),
      mStarRewordCoin{rewardCoin3Stars, rewardCoin2Stars, rewardCoin1Star},
      mFirstPassRewardSkillPoint(firstPassRewardSkillPoint),
      mRecordRewardSkillPoint(recordRewardSkillPoint),
      mPlayRewardSkillPoint(playRewardSkillPoint),
      mStarRewardSkillPoint{rewardSkillPoint3Stars, rewardSkillPoint2Stars, rewardSkillPoint1Star},
      mLimitId(limitId.value_or(0)),
      mLimitType(limitType),
      mTicketId(tickitId) {
    // Screens index pictures and texts by the star count, so a damaged profile must not hand them anything else.
    mUnlockStars = std::clamp(engine::Prefs::GetInt(content::Key(LEVEL_UNLOCK_STARS, mId), 0), 0, MAX_STARS);
    // -1 marks a level without a record. SetRecordTime tests for exactly this value, so the two
    // must stay the same.
    mRecordTime = engine::Prefs::GetFloat(content::Key(LEVEL_RECORD_TIME, mId), -1.f);
    bIsSkillPointObtained = engine::Prefs::GetInt(content::Key(LEVEL_SKILL_POINT_OBTAINED, mId), 0) == 1;
    bIsSkillPointObtainedByPlay = engine::Prefs::GetInt(content::Key(LEVEL_SKILL_POINT_OBTAINED_BY_PLAY, mId), 0) == 1;
    mFailTime = engine::Prefs::GetInt(content::Key(LEVEL_FAIL_TIMES, mId), 0);
}

::TrackInfo& LevelInfo::TrackInfo() const {
    // The row is taken by position, so mTrackId must be an index of the track table. Inside
    // LevelInfo the method's name hides the class, hence ::TrackInfo in the signature.
    return TrackInfoData::datas()[mTrackId];
}

ModeInfo& LevelInfo::RaceType() const {
    return ModeInfoData::datas()[mRaceTypeId];
}

LimitInfo& LevelInfo::LimitType() const {
    return LimitInfoData::datas()[mLimitType];
}

ShopInfo& LevelInfo::TicketInfo() {
    mTicketInfo = &ShopInfoData::datas()[mTicketId];
    // For exam 56 the rank is 56 - 53 = 3, so the name of archive row 3 goes into the ticket's
    // name and description. Both are formatted from the text ids on each call, not from the
    // previous result. Levels with the same ticket id share one table row, so call this again
    // before showing another exam's ticket.
    if (IsExam()) {
        const std::string& rankName = ArchiveInfoData::datas()[mId - EXAM_RANK_OFFSET].ArchiveName();
        const auto& request = mTicketInfo->BuyInfo();
        request->SetName(Format(content::Text(mTicketInfo->GoodNameId()), rankName));
        request->SetDesc(Format(content::Text(mTicketInfo->HintId()), rankName));
    }
    return *mTicketInfo;
}

// With 2 stars held, 1 changes nothing and 5 is stored as 3, the same cap the constructor applies
// on loading.
void LevelInfo::SetUnlockStars(int stars) {
    if (stars <= mUnlockStars) return;
    mUnlockStars = std::min(stars, MAX_STARS);
    engine::Prefs::SetInt(content::Key(LEVEL_UNLOCK_STARS, mId), mUnlockStars);
}

void LevelInfo::SetIsSkillPointObtained(bool value) {
    if (!value) return;
    bIsSkillPointObtained = true;
    engine::Prefs::SetInt(content::Key(LEVEL_SKILL_POINT_OBTAINED, mId), 1);
}

void LevelInfo::SetIsSkillPointObtainedByPlay(bool value) {
    if (!value) return;
    bIsSkillPointObtainedByPlay = true;
    engine::Prefs::SetInt(content::Key(LEVEL_SKILL_POINT_OBTAINED_BY_PLAY, mId), 1);
}

void LevelInfo::SetRecordTime(float seconds) {
    const bool noRecord = mRecordTime == -1.f;
    // With 62.5 held, 61.0 replaces it; 0 or a negative time does not, although it is lower.
    const bool better = mRecordTime > 0.f && seconds > 0.f && seconds < mRecordTime;
    if (!noRecord && !better) return;
    mRecordTime = seconds;
    engine::Prefs::SetFloat(content::Key(LEVEL_RECORD_TIME, mId), mRecordTime);
}

int LevelInfo::FailCountAtime() const {
    engine::Log("FailCountAtime===" + std::to_string(mFailCountATime));
    return mFailCountATime;
}

// The total is saved, the count of repeated fails lives only in this object. Three losses in a row
// on one level bring that count to 0, 1, 2. A loss on another level does not reset it: the next
// loss here leaves it at 2, and the one after makes it 3.
void LevelInfo::Fail() {
    mFailTime = content::SaturatingAdd(mFailTime, 1);
    engine::Prefs::SetInt(content::Key(LEVEL_FAIL_TIMES, mId), mFailTime);
    if (LastFailed() == mId) {
        ++mFailCountATime;
        engine::Log("Fail===" + std::to_string(mFailCountATime));
    }
    // Must come after the comparison, or a first loss would already count as a repeated one.
    LastFailed() = mId;
}

int LevelInfo::LastFailedLevelId() {
    return LastFailed();
}

int LevelInfo::CurrentMostCoin() const {
    if (IsExam()) return 0;
    // Summed in 64 bits so that large rewards cannot overflow on the way. With 100 for a record,
    // 300 for three stars and 200 for the first pass, an unpassed level shows 600 and a passed one
    // 400.
    std::int64_t most = std::int64_t{mRecordRewardCoin} + mStarRewordCoin[0];
    if (UnlockStars() == 0) most += mFirstPassRewardCoin;
    return content::SaturatingAdd(most, 0);
}

int LevelInfo::CurrentMostSkillPoint() const {
    if (IsExam()) {
        const int examRank = mId - EXAM_RANK_OFFSET;
        // Exam 56 stands for rank 3: it still offers that rank's points while the player's current
        // rank is below 3, and nothing from then on.
        if (ArchiveInfoManager::GetCurrentArchivement().Id() < examRank) {
            return ArchiveInfoData::datas()[examRank].SkillPoint();
        }
        return 0;
    }
    std::int64_t most = std::int64_t{mStarRewardSkillPoint[0]} + mRecordRewardSkillPoint;
    // Stars alone do not decide here: the first-pass points can be settled while the level still
    // has no stars, and then they are left out.
    if (UnlockStars() == 0 && !IsSkillPointObtained()) most += mFirstPassRewardSkillPoint;
    return content::SaturatingAdd(most, 0);
}

void LevelInfo::SaveRecord(const services::RaceRegister& hero) {
    // Without a vehicle or its car info the car is filed as 0, which GetRecord turns into no car
    // at all.
    const CarInfo* car = hero.vehicle ? hero.vehicle->carInfo : nullptr;
    SaveRecord(car ? car->GID() : 0, hero.TotalCrashRoadCount(), hero.TotalN2OFireCount());
}

void LevelInfo::SaveRecord(int carGid, int crashCount, int n2oCount) {
    SetProperty(PROPERTY_UPLOAD, 1);
    SetProperty(PROPERTY_CARID, carGid);
    SetProperty(PROPERTY_CRASHCOUNT, crashCount);
    SetProperty(PROPERTY_N2OCOUNT, n2oCount);
}

services::EntityRecord& LevelInfo::GetRecord() {
    // The object is made on first use and overwritten on later calls, so a caller who wants to
    // keep a record must copy it.
    if (!myRecord) myRecord.emplace();
    services::EntityRecord& record = *myRecord;
    const int recordId = GetProperty(PROPERTY_RECORDID);
    // 0 is what GetProperty answers for a key never written, so it stands for no server id yet.
    record.id = recordId == 0 ? std::nullopt : std::optional<int>(recordId);
    record.uid = services::OnlineSettings::UserID();
    record.levelId = mGID;
    const int carId = GetProperty(PROPERTY_CARID);
    record.cid = carId == 0 ? std::nullopt : std::optional<int>(carId);
    record.t = TimeToHundredths(mRecordTime);
    record.n2o = GetProperty(PROPERTY_N2OCOUNT);
    record.crash = GetProperty(PROPERTY_CRASHCOUNT);
    return record;
}

bool LevelInfo::NeedUploaded() const {
    return GetProperty(PROPERTY_UPLOAD) == 1;
}

bool LevelInfo::IsBlack() const {
    return GetProperty(PROPERTY_STATUS) == -1;
}

void LevelInfo::UploadSuccess(const services::EntityRecord& record, const services::ResponseRecordUpdate& response) {
    if (!record.levelId) return;  // not a level's record: nothing to file it under
    const int levelGid = *record.levelId;
    // Stored before the verdict is looked at, so an answer without one still leaves its id for the
    // next upload.
    if (response.raceId) SetProperty(PROPERTY_RECORDID, levelGid, *response.raceId);
    // Without a verdict the record stays queued and goes out with the next update.
    if (!response.status) return;
    SetProperty(PROPERTY_STATUS, levelGid, *response.status);
    // A status of 0 or -1 takes the record out of the queue, and -1 also makes IsBlack true. With
    // 1 or more it stays queued.
    if (*response.status < 1) SetProperty(PROPERTY_UPLOAD, levelGid, 0);
}

int LevelInfo::GetProperty(std::string_view name) const {
    return GetProperty(name, mGID);
}

void LevelInfo::SetProperty(std::string_view name, int v) const {
    SetProperty(name, mGID, v);
}

int LevelInfo::GetProperty(std::string_view name, int append) {
    return engine::Prefs::GetInt(content::Key(name, append), 0);
}

// Static, so that UploadSuccess can file an answer by GID without finding the level first.
void LevelInfo::SetProperty(std::string_view name, int append, int v) {
    engine::Prefs::SetInt(content::Key(name, append), v);
}

int LevelInfo::TimeToHundredths(float seconds) {
    // The product is taken in float, as the time is held; then rounded half to even.
    const double scaled = static_cast<double>(seconds * 100.0f);
    // NaN would pass both range checks below, and converting it to int is undefined.
    if (std::isnan(scaled)) return 0;
    double rounded = std::round(scaled);  // halves away from zero
    // 0.125 s gives 12.5, which std::round makes 13; halving first gives 6.25, rounded to 6 and
    // doubled to 12. 0.375 s gives 37.5 and ends at 38 either way.
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5) rounded = 2.0 * std::round(scaled / 2.0);
    // Converting a double beyond the int range is undefined, so such values, infinities included,
    // stop at the limits.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}
