// The list of prize races, loaded from the server once and kept for the whole process: the match the carousel
// shows, paging between matches (the list wraps only from four matches on), and the match to show first. Its
// statics carry the match being entered and the opponents of its start across the scene loads to the car screen,
// the loading briefing, the race and the result screen. Main thread only.
#pragma once

#include <memory>

#include "online/client/OnlineRecords.h"

class LevelInfo;
#include "profile/Constant.h"

namespace online {

class AwardRankManager {
public:
    // The list pages from this many matches on.
    static constexpr int WRAP_FROM = 4;

    static AwardRankManager& Instance();

    // A list with at least one match has been loaded and may be reused.
    static inline bool IsLoaded = false;
    // The match being entered, claimed or ranked (also seen by the lower layers as services::AwardRankManager's
    // CurrentEntity); none until one is chosen.
    static std::shared_ptr<EntityAwardRank> CurrentEntity();
    static void SetCurrentEntity(std::shared_ptr<EntityAwardRank> match);
    // The server's answer to the start under way: the opponents of the race.
    static inline std::shared_ptr<ResponseAIInfo> CurrentAIInfo;
    // The level the car screen races CurrentEntity as (held here: the race keeps only a reference to it).
    static inline std::shared_ptr<LevelInfo> CurrentLevel;

    // Makes CurrentEntity's race level (its track, direction, laps and the player's stored time) and hands it to
    // the car screen as the level to race; false when the match names no track or lap count the game can race.
    static bool PrepareMatchLevel();
    // An accepted result of the current match: the run's values are kept for the match (its time, car, nitro and
    // crashes) and the award list the answer carries replaces the match's own.
    static void KeepAcceptedRun(int n2oCount, int crashCount, float seconds, const ResponseAwardRankRecode& answer);

    // Loads the list: interface match for a player with a user id, matchNewUser (with the profile delta) for one
    // without. The callback gets the request, the answer and 0, the transfer's code, or the answer's status.
    void GetAwardRank(Constant::VoidObjectDelegate callback);

    int CurrentItem() const { return currentItem; }
    void SetCurrentItem(int item) { currentItem = item; }
    // The match at currentItem; none without a list or outside it.
    std::shared_ptr<EntityAwardRank> GetCurrentEntity() const;
    int GetEntityAwardRankNum() const;
    std::shared_ptr<EntityAwardRank> GetEntityAwardRank(int index) const;
    // One match back or on: stops at the ends below four matches, wraps from four on.
    void PrewPage();
    void NextPage();
    // A prize waiting to be claimed first, else the first open match, else the first announced one, else 0.
    int GetFitFirstIndex() const;

    const std::shared_ptr<ResponseAwardRank>& Response() const { return response; }
    // Puts a list in place as a load would (tests and the development flow).
    void SetResponse(std::shared_ptr<ResponseAwardRank> list);

    static void ResetForTests();

private:
    void OnMatchList(const std::any& request, const std::any& answer, int code, bool newUser);
    void Adopt(std::shared_ptr<ResponseAwardRank> list);

    std::shared_ptr<ResponseAwardRank> response;
    std::shared_ptr<ResponseUserUpdate> user;
    int currentItem = 0;
    Constant::VoidObjectDelegate onRequestCallback;
};

}  // namespace online
