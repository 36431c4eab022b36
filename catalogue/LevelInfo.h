// One race of the career: its chapter, mode, track and direction, laps, car limit, star times and rewards, with
// the player's progress on it (best stars, best time, fails, skill-point flags) and its online record, the best
// run waiting for upload. Levels 0..53 are the career (chapter = id / 6), 54..62 the nine grade exams.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/ContentRecord.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/RaceServices.h"

class LimitInfo;
class ModeInfo;
class ShopInfo;
class TrackInfo;

class LevelInfo : public content::ContentRecord {
public:
    static constexpr const char* LEVEL_UNLOCK_STARS = "LevelunlockStars";
    static constexpr const char* LEVEL_SKILL_POINT_OBTAINED_BY_PLAY = "LevelSkillPointObtainedByPlay";
    static constexpr const char* LEVEL_SKILL_POINT_OBTAINED = "LevelSkillPointObtained";
    static constexpr const char* LEVEL_RECORD_TIME = "LevelRecordTime";
    static constexpr const char* LEVEL_FAIL_TIMES = "FailTimes";
    // Online-record keys: followed by the level's GID, not its id.
    static constexpr const char* PROPERTY_N2OCOUNT = "LV_N2OCount_";
    static constexpr const char* PROPERTY_CRASHCOUNT = "LV_CrashCount_";
    static constexpr const char* PROPERTY_CARID = "LV_CarID_";
    static constexpr const char* PROPERTY_RECORDID = "LV_RecordID_";
    static constexpr const char* PROPERTY_UPLOAD = "LV_Upload";
    static constexpr const char* PROPERTY_STATUS = "LV_Status";

    static constexpr int FIRST_EXAM_ID = 54;
    static constexpr int LAST_EXAM_ID = 62;

    // Stores the values (three-value arrays in 3-2-1 star order), then reads the saved progress of `id`.
    // `isReverse` counts as true (driven forward) only when it is exactly 1.
    LevelInfo(int id, int gid, int chapterId, int raceType, int trackId, int isReverse, int roundAmount, int tickitId,
              int limitType, std::optional<int> limitId, float timeLimitPass3Stars, float timeLimitPass2Stars,
              float timeLimitPass1Star, int firstPassRewardCoin, int rewardCoin3Stars, int rewardCoin2Stars,
              int rewardCoin1Star, int recordRewardCoin, int playRewardCoin, int firstPassRewardSkillPoint,
              int rewardSkillPoint3Stars, int rewardSkillPoint2Stars, int rewardSkillPoint1Star,
              int recordRewardSkillPoint, int playRewardSkillPoint);
    virtual ~LevelInfo() = default;
    LevelInfo(const LevelInfo&) = default;
    LevelInfo(LevelInfo&&) = default;
    LevelInfo& operator=(const LevelInfo&) = delete;

    // Chapter 0..8, 9 for exams; for a prize-race level the server's match id.
    int ChapterId() const { return mChapterId; }
    // A grade exam: told by the id, never by the chapter field, which a prize-race level fills with a match id.
    bool IsExam() const { return mId >= FIRST_EXAM_ID && mId <= LAST_EXAM_ID; }
    int RoundAmount() const { return mRoundAmount; }
    int LimitId() const { return mLimitId; }
    // True when the level is driven forward (the race's Positive direction), false in reverse.
    bool IsReverse() const { return bIsReverse; }
    int FailTimes() const { return mFailTime; }
    int TicketId() const { return mTicketId; }
    int RaceTypeId() const { return mRaceTypeId; }
    int TrackId() const { return mTrackId; }
    int LimitTypeId() const { return mLimitType; }

    ::TrackInfo& TrackInfo() const;
    ModeInfo& RaceType() const;
    LimitInfo& LimitType() const;

    // Star times of a time race in seconds: under [0] three stars, under [1] two, [2] the one-star time.
    const std::array<float, 3>& TimeLimitPassStandard() const { return mPassLimit; }
    const std::array<int, 3>& StarRewardCoin() const { return mStarRewordCoin; }
    const std::array<int, 3>& StarRewardSkillPoint() const { return mStarRewardSkillPoint; }
    int FirstPassRewardCoin() const { return mFirstPassRewardCoin; }
    int RecordRewardCoin() const { return mRecordRewardCoin; }
    int PlayRewardCoin() const { return mPlayRewardCoin; }
    int FirstPassRewardSkilPoint() const { return mFirstPassRewardSkillPoint; }
    int RecordRewardSkillPoint() const { return mRecordRewardSkillPoint; }
    int PlayRewardSkillPoint() const { return mPlayRewardSkillPoint; }

    // The level's entry goods; for an exam its request is named for the exam's skill rank.
    ShopInfo& TicketInfo();

    // Best stars 0..3; setting only ever raises them.
    virtual int UnlockStars() const { return mUnlockStars; }
    virtual void SetUnlockStars(int stars);
    // First-pass skill points settled (won, or forfeited by an exam). Only true is stored.
    virtual bool IsSkillPointObtained() const { return bIsSkillPointObtained; }
    virtual void SetIsSkillPointObtained(bool value);
    // First-pass skill points granted by a win. Only true is stored.
    virtual bool IsSkillPointObtainedByPlay() const { return bIsSkillPointObtainedByPlay; }
    virtual void SetIsSkillPointObtainedByPlay(bool value);

    // Best time in seconds, -1 when none. A new time is kept when none is held, or when both it and the held
    // time are above 0 and it is lower. A held 0 is never replaced.
    float RecordTime() const { return mRecordTime; }
    void SetRecordTime(float seconds);

    // Failed races of this level since start-up that directly followed a failed race of this level.
    int FailCountAtime() const;
    // Counts a lost race.
    void Fail();

    // The most a win can still bring: shown by the race's reward hint.
    int CurrentMostCoin() const;
    int CurrentMostSkillPoint() const;

    // Queues the player's run as the level's online record (the time is RecordTime).
    void SaveRecord(const services::RaceRegister& hero);
    void SaveRecord(int carGid, int crashCount, int n2oCount);
    // The online record to upload or show; the same object, refilled on every call.
    services::EntityRecord& GetRecord();
    bool NeedUploaded() const;
    // The server rejected the level's record.
    bool IsBlack() const;
    // Stores the server's answer for one uploaded record (paired with it by position).
    static void UploadSuccess(const services::EntityRecord& record, const services::ResponseRecordUpdate& response);

    // The integer under `name` + this level's GID (default 0), and its write.
    int GetProperty(std::string_view name) const;
    void SetProperty(std::string_view name, int v) const;
    static int GetProperty(std::string_view name, int append);
    static void SetProperty(std::string_view name, int append, int v);

    // A race time as the server takes it: whole hundredths of a second, the time times 100 rounded to the
    // nearest integer, an exact half to the even one (no record, -1 s, gives -100). The online client uses the
    // same rule wherever it sends a time.
    static int TimeToHundredths(float seconds);

    // The level of the last failed race since start-up, -1 before any (not saved).
    static int LastFailedLevelId();

protected:
    int mChapterId;
    int mRaceTypeId;
    int mTrackId;
    bool bIsReverse = false;
    int mRoundAmount;
    std::array<float, 3> mPassLimit;
    int mFirstPassRewardCoin;
    int mRecordRewardCoin;
    int mPlayRewardCoin;
    std::array<int, 3> mStarRewordCoin;
    int mFirstPassRewardSkillPoint;
    int mRecordRewardSkillPoint;
    int mPlayRewardSkillPoint;
    std::array<int, 3> mStarRewardSkillPoint;
    int mLimitId = 0;
    int mLimitType;
    int mTicketId;
    ShopInfo* mTicketInfo = nullptr;
    int mUnlockStars = 0;
    bool bIsSkillPointObtained = false;
    bool bIsSkillPointObtainedByPlay = false;
    float mRecordTime = -1.f;
    int mFailTime = 0;
    int mFailCountATime = 0;
    std::optional<services::EntityRecord> myRecord;
};
