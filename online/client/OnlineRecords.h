// The records the game and its server exchange. Each is plain data: every field may be absent, and the field's name
// is its JSON key. A nested record or a list entry is held by shared_ptr (null: absent), so screens can keep a record
// of an answer after a later answer replaced the list it came in.
//
// Every record lists its fields once, in its VisitFields overload, in declaration order with a base class's fields
// first; the JSON writer, the reader and the test server all walk that one list, so the wire cannot drift from it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/services/OnlineServices.h"

class AIInfoMatch;
class TrackInfo;

namespace online {

template <class T>
using Opt = std::optional<T>;
using OptInt = std::optional<int>;
using OptLong = std::optional<std::int64_t>;
using OptText = std::optional<std::string>;
using OptBool = std::optional<bool>;
using OptInts = std::optional<std::vector<int>>;
template <class R>
using Records = std::optional<std::vector<std::shared_ptr<R>>>;

using services::EntityRecord;
using services::ResponseRecordUpdate;

// ---- Prize races ----

struct EntityAwardRankResult {
    OptText userName;
    OptInt matchNo;
    OptInt matchTime;
    OptInt awardType;
    OptText award;
    OptInt awardGid;
    OptInt awardNum;
    OptBool isUser;
};

// One prize race. The car-limit fields live in the base, which the car catalogue reads.
struct EntityAwardRank : services::EntityAwardRank {
    OptInt matchId;
    OptText name;
    OptLong begin;
    OptLong end;
    OptInt costType;
    OptInt costValue;
    OptInt skillPoint;
    OptInt trackId;
    OptInt trackLap;
    OptInt trackDir;
    // carLimitType, carLimitValue: inherited
    OptInt state;
    Records<EntityAwardRankResult> awardList;

    // Whether the race can be set up from the server's values: a track the game has and 1 to 3 laps.
    bool HasRaceableTrack() const;

    // ---- What the game makes of a match (online/prize/EntityAwardRank.cpp) ----
    enum ChallengeState {
        MATCH_STATE_UNBEGIN = 0,  // announced, not open yet
        MATCH_STATE_ING = 1,      // open: players enter and race
        MATCH_STATE_REVIEW = 2,   // closed, results being checked
        MATCH_STATE_AWARD = 3,    // prizes announced, claims open
        MATCH_STATE_OVER = 4,
    };
    // The values kept per match in the preferences, under "<matchId> <slot name>".
    enum InterfaceEnum {
        writeAwardInfo = 0,   // int, the claim is recorded (read default 65535)
        writeRecode = 1,      // float, the player's accepted time in seconds (-1)
        writeCarGid = 2,      // int, car of that run (-1)
        writeN20Count = 3,    // int, N2O of that run (0)
        writeCrashCount = 4,  // int, crashes of that run (0)
    };
    static constexpr int PREFAB_UNSET = 65535;
    // A date and time of the server's clock, which runs eight hours ahead of UTC.
    struct MatchDate {
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
    };

    // Entry is free when the player's rank reaches skillPoint, or costType or costValue is 0. An absent fee
    // field never makes a match free.
    bool isMatchFree() const;
    std::string MatchName() const override { return name.value_or(""); }
    bool MatchIsFree() const override { return isMatchFree(); }
    int MatchFee() const override { return costValue.value_or(0); }
    std::string MatchTrackName() const override { return GetRoadName(); }
    int MatchLaps() const override { return trackLap.value_or(0); }
    int MatchTrackDirection() const override { return trackDir.value_or(0); }
    int GetEntityAwardRankResultNum() const;
    // The entry at the index; none outside the list.
    std::shared_ptr<EntityAwardRankResult> GetEntityAwardRankResult(int index) const;
    // The other players' entries keep their order at the front; the player's follow at the end, in the reverse
    // of their order before.
    void SortAwardList();
    MatchDate GetMatchBegin() const;
    MatchDate GetMatchEnd() const;
    static MatchDate DateOf(std::int64_t milliseconds);
    // The track row of trackId, or none; its name and picture, empty without one.
    const TrackInfo* GetTrackInfo() const;
    std::string GetRoadName() const;
    std::string GetRoadImageName() const;
    // The key of a slot of this match ("1207 writeRecode"; an absent id gives the key without digits).
    std::string PrefabKey(InterfaceEnum slot) const;
    static std::string PrefabKey(std::optional<int> matchId, InterfaceEnum slot);
    static const char* SlotName(InterfaceEnum slot);
    // True when the slot holds an int other than 65535 and 0.
    bool GetPrefabValue(InterfaceEnum slot) const;
    // Stores the value under the slot. Recording the claim (writeAwardInfo with a value that reads as claimed)
    // grants the player's in-game prizes first, and only the first time: a claim already recorded grants nothing,
    // whoever asks again.
    void SetPrefabValue(InterfaceEnum slot, int value);
    static void SetUserRecode(int matchId, float seconds);
    static float GetUserRecode(int matchId);
    static void SetUserCarGid(int matchId, int gid);
    static int GetUserCarGid(int matchId);
    static void SetUserN2oCount(int matchId, int count);
    static int GetUserN2oCount(int matchId);
    static void SetUserCrashCount(int matchId, int count);
    static int GetUserCrashCount(int matchId);
    // The first entry marked as the player's decides: a prize unless its awardType is 0.
    bool isUserHasAward() const;
    // The prize text of the first entry (once sorted, the best entry that is not the player's); empty when the
    // list is empty.
    std::string GetHightestAward() const;
    // The match's award list becomes a copy of the given one (the answer of a finished run).
    void RefershAwardList(const Records<EntityAwardRankResult>& list);
};

struct EntityAwardRankAIInfo {
    OptText aiName;
    OptInt aiIcon;
    OptInt carId;
    OptInt carLevel;
    OptInt carPaint;
    OptInt n2oCount;
    OptInt crashCount;
    OptInt skillPoint;
};

struct EntityAwardRankItem {
    OptInt userId;
    OptText userName;
    OptInt userIcon;
    OptInt skillPoint;
    OptInt carId;
    OptInt matchTime;
    OptInt n2oCount;
    OptInt crashCount;
    OptText replayFile;
    OptInt replaySize;
};

struct EntityUserInfo {
    OptInt id;
    OptText name;
    OptInt icon;
    OptText imei;
    OptText imsi;
    OptText phonenum;
    OptText psw;
    OptInt skill;
    OptInt star;
    OptInt exam;
    OptInt car;
    OptInt coin;
    OptInt n2o;
    OptInt paint;
    OptInt wealth;
    OptInt smsPay;
    OptInt thirdPay;
};

// ---- Requests ----

struct RequestQueryBase {
    OptInt pageOffset;
    OptInt pageSize;
};

struct RequestUserQuery : RequestQueryBase {
    OptInt userId;
    OptInt queryType;  // 1 skill, 2 wealth
};

struct RequestRecordQuery : RequestQueryBase {
    OptInt userId;
    OptInt levelId;
    OptInt carId;
};

struct RequestMatchRank : RequestQueryBase {
    OptInt userId;
    OptInt matchId;
    OptInt protocolVer;
};

struct RequestAwardRankQuery : RequestQueryBase {
    OptInt userId;
    OptInt zorChannel;
    OptInt protocolVer;
};

// The profile as a delta against what the server last acknowledged (see UserDelta.h).
struct RequestUserUpdate {
    OptInt id;
    OptText name;
    OptInt icon;
    OptText imei;
    OptText imsi;
    OptText phonenum;
    OptInt skillPoint;
    OptInt starCount;
    OptInt examPassCount;
    OptInts carIds;
    OptInt coinCount;
    OptInt n2oCount;
    OptInts paintIds;
    OptInt smsPay;
    OptInt thirdPay;
    OptInt wealth;
    OptText sign;
    OptText umengChannel;
    OptText zorChannel;
    OptText mac;
    OptText gsm;
    OptInt ver;
};

struct RequestAwardRankUpdate : RequestQueryBase {
    std::shared_ptr<RequestUserUpdate> userUpdateReq;
    std::shared_ptr<RequestAwardRankQuery> matchQueryReq;
};

struct RequestAIInfoQuery : RequestQueryBase {
    OptInt userId;
    OptInt matchId;
    OptInt protocolVer;
};

struct RequestGetAwardQuery : RequestQueryBase {
    OptInt userId;
    OptInt matchId;
    OptText userName;
    OptText realName;
    OptText phoneNum;
    OptInt protocolVer;
};

struct RequestUploadAwardRankRecode : RequestQueryBase {
    OptInt userId;
    OptInt matchId;
    OptInt matchTime;
    OptInt carId;
    OptInt carLevel;
    OptInt carPaint;
    OptInt n2oCount;
    OptInt crashCount;
    OptText userName;
    OptText realName;
    OptText phoneNum;
    OptInt protocolVer;
};

struct RequestUpdate {
    std::shared_ptr<RequestUserUpdate> user;
    Records<EntityRecord> records;
};

// ---- Answers ----

struct ResponseQueryBase {
    OptInt status;
    OptInt myPosition;
    OptInt totalCount;
    OptInt pageOffset;
};

struct ResponseUserQuery : ResponseQueryBase {
    Records<EntityUserInfo> userList;
};

struct ResponseRecordQuery : ResponseQueryBase {
    Records<EntityRecord> recordList;
};

struct ResponseAwarkRankQuery : ResponseQueryBase {
    Records<EntityAwardRankItem> rankList;
};

struct ResponseAwardRank : ResponseQueryBase {
    OptLong curDate;
    Records<EntityAwardRank> matchList;
};

// The opponents the server chose for a prize race, in grid order.
struct ResponseAIInfo : ResponseQueryBase {
    Records<EntityAwardRankAIInfo> aiList;

    // A race holds at most eight cars, the player's included.
    static constexpr int MAX_OPPONENTS = 7;

    // The race opponent for entry `index`; none for an index outside the list or past MAX_OPPONENTS, and for an
    // entry that lacks one of the numbers the opponent is made from (the race is then not started).
    std::shared_ptr<AIInfoMatch> GetAIInfoMatchById(int index) const;
    // Whether every entry the race would use makes an opponent, and there is at least one.
    bool HasUsableOpponents() const;
    // The per-slot values.
    static int GetRotate(int crashCount);
    static int GetGroup(int index);
    static int GetCompensate(int index);
    static std::string GetRhythmType(int index);
};

struct ResponseUserUpdate {
    OptInt status;
    OptInt userId;
};

struct ResponseAwardRankUpdate : ResponseQueryBase {
    std::shared_ptr<ResponseUserUpdate> userUpdateRsp;
    std::shared_ptr<ResponseAwardRank> matchQueryRsp;
};

struct ResponseAwardRankRecode : ResponseQueryBase {
    OptText recordPath;
    Records<EntityAwardRankResult> awardList;
};

struct ResponseUpdate {
    OptInt status;
    std::shared_ptr<ResponseUserUpdate> user;
    Records<ResponseRecordUpdate> records;
};

// ---- Field lists ----

template <class V>
void VisitFields(V& v, EntityAwardRankResult& r) {
    v("userName", r.userName);
    v("matchNo", r.matchNo);
    v("matchTime", r.matchTime);
    v("awardType", r.awardType);
    v("award", r.award);
    v("awardGid", r.awardGid);
    v("awardNum", r.awardNum);
    v("isUser", r.isUser);
}

template <class V>
void VisitFields(V& v, EntityAwardRank& r) {
    v("matchId", r.matchId);
    v("name", r.name);
    v("begin", r.begin);
    v("end", r.end);
    v("costType", r.costType);
    v("costValue", r.costValue);
    v("skillPoint", r.skillPoint);
    v("trackId", r.trackId);
    v("trackLap", r.trackLap);
    v("trackDir", r.trackDir);
    v("carLimitType", r.carLimitType);
    v("carLimitValue", r.carLimitValue);
    v("state", r.state);
    v("awardList", r.awardList);
}

template <class V>
void VisitFields(V& v, EntityAwardRankAIInfo& r) {
    v("aiName", r.aiName);
    v("aiIcon", r.aiIcon);
    v("carId", r.carId);
    v("carLevel", r.carLevel);
    v("carPaint", r.carPaint);
    v("n2oCount", r.n2oCount);
    v("crashCount", r.crashCount);
    v("skillPoint", r.skillPoint);
}

template <class V>
void VisitFields(V& v, EntityAwardRankItem& r) {
    v("userId", r.userId);
    v("userName", r.userName);
    v("userIcon", r.userIcon);
    v("skillPoint", r.skillPoint);
    v("carId", r.carId);
    v("matchTime", r.matchTime);
    v("n2oCount", r.n2oCount);
    v("crashCount", r.crashCount);
    v("replayFile", r.replayFile);
    v("replaySize", r.replaySize);
}

template <class V>
void VisitFields(V& v, EntityUserInfo& r) {
    v("id", r.id);
    v("name", r.name);
    v("icon", r.icon);
    v("imei", r.imei);
    v("imsi", r.imsi);
    v("phonenum", r.phonenum);
    v("psw", r.psw);
    v("skill", r.skill);
    v("star", r.star);
    v("exam", r.exam);
    v("car", r.car);
    v("coin", r.coin);
    v("n2o", r.n2o);
    v("paint", r.paint);
    v("wealth", r.wealth);
    v("smsPay", r.smsPay);
    v("thirdPay", r.thirdPay);
}

template <class V>
void VisitFields(V& v, EntityRecord& r) {
    v("id", r.id);
    v("uid", r.uid);
    v("name", r.name);
    v("icon", r.icon);
    v("skill", r.skill);
    v("levelId", r.levelId);
    v("cid", r.cid);
    v("t", r.t);
    v("n2o", r.n2o);
    v("crash", r.crash);
}

template <class V>
void VisitFields(V& v, ResponseRecordUpdate& r) {
    v("status", r.status);
    v("raceId", r.raceId);
}

template <class V>
void VisitFields(V& v, RequestQueryBase& r) {
    v("pageOffset", r.pageOffset);
    v("pageSize", r.pageSize);
}

template <class V>
void VisitFields(V& v, RequestUserQuery& r) {
    VisitFields(v, static_cast<RequestQueryBase&>(r));
    v("userId", r.userId);
    v("queryType", r.queryType);
}

template <class V>
void VisitFields(V& v, RequestRecordQuery& r) {
    VisitFields(v, static_cast<RequestQueryBase&>(r));
    v("userId", r.userId);
    v("levelId", r.levelId);
    v("carId", r.carId);
}

template <class V>
void VisitFields(V& v, RequestMatchRank& r) {
    VisitFields(v, static_cast<RequestQueryBase&>(r));
    v("userId", r.userId);
    v("matchId", r.matchId);
    v("protocolVer", r.protocolVer);
}

template <class V>
void VisitFields(V& v, RequestAwardRankQuery& r) {
    VisitFields(v, static_cast<RequestQueryBase&>(r));
    v("userId", r.userId);
    v("zorChannel", r.zorChannel);
    v("protocolVer", r.protocolVer);
}

template <class V>
void VisitFields(V& v, RequestUserUpdate& r) {
    v("id", r.id);
    v("name", r.name);
    v("icon", r.icon);
    v("imei", r.imei);
    v("imsi", r.imsi);
    v("phonenum", r.phonenum);
    v("skillPoint", r.skillPoint);
    v("starCount", r.starCount);
    v("examPassCount", r.examPassCount);
    v("carIds", r.carIds);
    v("coinCount", r.coinCount);
    v("n2oCount", r.n2oCount);
    v("paintIds", r.paintIds);
    v("smsPay", r.smsPay);
    v("thirdPay", r.thirdPay);
    v("wealth", r.wealth);
    v("sign", r.sign);
    v("umengChannel", r.umengChannel);
    v("zorChannel", r.zorChannel);
    v("mac", r.mac);
    v("gsm", r.gsm);
    v("ver", r.ver);
}

template <class V>
void VisitFields(V& v, RequestAwardRankUpdate& r) {
    VisitFields(v, static_cast<RequestQueryBase&>(r));
    v("userUpdateReq", r.userUpdateReq);
    v("matchQueryReq", r.matchQueryReq);
}

template <class V>
void VisitFields(V& v, RequestAIInfoQuery& r) {
    VisitFields(v, static_cast<RequestQueryBase&>(r));
    v("userId", r.userId);
    v("matchId", r.matchId);
    v("protocolVer", r.protocolVer);
}

template <class V>
void VisitFields(V& v, RequestGetAwardQuery& r) {
    VisitFields(v, static_cast<RequestQueryBase&>(r));
    v("userId", r.userId);
    v("matchId", r.matchId);
    v("userName", r.userName);
    v("realName", r.realName);
    v("phoneNum", r.phoneNum);
    v("protocolVer", r.protocolVer);
}

template <class V>
void VisitFields(V& v, RequestUploadAwardRankRecode& r) {
    VisitFields(v, static_cast<RequestQueryBase&>(r));
    v("userId", r.userId);
    v("matchId", r.matchId);
    v("matchTime", r.matchTime);
    v("carId", r.carId);
    v("carLevel", r.carLevel);
    v("carPaint", r.carPaint);
    v("n2oCount", r.n2oCount);
    v("crashCount", r.crashCount);
    v("userName", r.userName);
    v("realName", r.realName);
    v("phoneNum", r.phoneNum);
    v("protocolVer", r.protocolVer);
}

template <class V>
void VisitFields(V& v, RequestUpdate& r) {
    v("user", r.user);
    v("records", r.records);
}

template <class V>
void VisitFields(V& v, ResponseQueryBase& r) {
    v("status", r.status);
    v("myPosition", r.myPosition);
    v("totalCount", r.totalCount);
    v("pageOffset", r.pageOffset);
}

template <class V>
void VisitFields(V& v, ResponseUserQuery& r) {
    VisitFields(v, static_cast<ResponseQueryBase&>(r));
    v("userList", r.userList);
}

template <class V>
void VisitFields(V& v, ResponseRecordQuery& r) {
    VisitFields(v, static_cast<ResponseQueryBase&>(r));
    v("recordList", r.recordList);
}

template <class V>
void VisitFields(V& v, ResponseAwarkRankQuery& r) {
    VisitFields(v, static_cast<ResponseQueryBase&>(r));
    v("rankList", r.rankList);
}

template <class V>
void VisitFields(V& v, ResponseAwardRank& r) {
    VisitFields(v, static_cast<ResponseQueryBase&>(r));
    v("curDate", r.curDate);
    v("matchList", r.matchList);
}

template <class V>
void VisitFields(V& v, ResponseAIInfo& r) {
    VisitFields(v, static_cast<ResponseQueryBase&>(r));
    v("aiList", r.aiList);
}

template <class V>
void VisitFields(V& v, ResponseUserUpdate& r) {
    v("status", r.status);
    v("userId", r.userId);
}

template <class V>
void VisitFields(V& v, ResponseAwardRankUpdate& r) {
    VisitFields(v, static_cast<ResponseQueryBase&>(r));
    v("userUpdateRsp", r.userUpdateRsp);
    v("matchQueryRsp", r.matchQueryRsp);
}

template <class V>
void VisitFields(V& v, ResponseAwardRankRecode& r) {
    VisitFields(v, static_cast<ResponseQueryBase&>(r));
    v("recordPath", r.recordPath);
    v("awardList", r.awardList);
}

template <class V>
void VisitFields(V& v, ResponseUpdate& r) {
    v("status", r.status);
    v("user", r.user);
    v("records", r.records);
}

}  // namespace online
