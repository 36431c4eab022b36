// What the profile, the catalogue and the screen switching need of the online competition: the prize-race list's
// screen, the current prize race with its car limit, the level-record entity with the server's verdict on it, and
// the stored online user id. The online client builds its records on these (aliasing or deriving from them) and
// registers its screen through OnlineServices.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/services/Registered.h"

class AIInfoMatch;

namespace engine {
class GameObject;
}

namespace services {

class CommonController;

// The server's answer to a prize race's result, as the result screen needs it.
struct MatchUploadAnswer {
    int error = 0;              // 0: the server answered; else the request's error code (1 network, 2 server...)
    std::optional<int> status;  // the server's verdict when it answered: 0 accepted
    std::string recordPath;     // the name to upload the race's recording under; empty when none is asked for
};

// One opponent the server chose for a prize race, with the name it races under.
struct PrizeOpponent {
    std::shared_ptr<::AIInfoMatch> info;
    std::string name;
    // As the server sent them (each may be missing): skill points, avatar number and car global id.
    std::optional<int> skillPoint;
    std::optional<int> icon;
    std::optional<int> carGid;
};

// The online client's side of the seam; the default creates nothing.
class OnlineServices {
public:
    virtual ~OnlineServices() = default;
    // AwardRankController::Create: re-initialise and show the prize-race list's live instance, or instantiate
    // "Prefab/View/ViewAwardRank" and keep its controller as the single instance.
    virtual void CreateAwardRank(CommonController* commonController);
    // OnlineController::UpdateAll: send the profile delta and the level records waiting for upload.
    virtual void UpdateAll() {}
    // OnlineSettings::IsBlackUser: whether the server black-listed the player.
    virtual bool IsBlackUser() { return false; }
    // ViewOnline::Show: the rankings screen over the running screen, on a tab (RankingsTab), its level tab on a
    // career level (0..53) and its exam tab on an exam (54..62); none takes the last level or exam the player won.
    virtual void OpenRankings(int /*tab*/, std::optional<int> /*levelId*/, std::optional<int> /*examId*/) {}
    // ViewOnline::Show with its parent: the screen opens over the running screen, so this is OpenRankings.
    void ShowRanking(engine::GameObject* /*parent*/, int tab, int levelId, int examId) {
        OpenRankings(tab, levelId, examId);
    }
    // After a won race of a level: remembers it as the last level (or exam) won, which the rankings open on.
    virtual void RememberWonLevel(int /*levelId*/) {}

    // The prize race's result upload (OnlineController::UploadMatchRecode): the run's nitro uses, road-side crashes
    // and time in seconds for the current match. `done` runs once with the answer; before it runs on an accepted
    // answer the client has stored the match's entry (best time, car, nitro, crashes) and the award list it sent.
    // By default there is no server to ask: `done` runs at once with a network error.
    virtual void UploadMatchRecode(int n2oCount, int crashCount, float seconds,
                                   std::function<void(const MatchUploadAnswer&)> done);
    // OnlineController::UploadRecodeFile: the race's recording under the name the server gave; `done` gets the
    // error code (0 uploaded). By default a network error at once.
    virtual void UploadRecodeFile(const std::string& recordPath, std::function<void(int error)> done);
    // OnlineController::ShowErrorMessage: the error dialog for `code` over `parent`, offering `retry` where trying
    // again can help and `cancel` to give up. By default no dialog: the caller gives up at once.
    virtual void ShowErrorMessage(int code, engine::GameObject* parent, std::function<void()> retry,
                                  std::function<void()> cancel);
    // The opponents of the prize race the server accepted the start of, in grid order (AwardRankManager's
    // CurrentAIInfo); none by default, and none when the server named no opponent the game can race.
    virtual std::vector<PrizeOpponent> PrizeRaceOpponents() { return {}; }
    // The name of the prize race being raced (AwardRankManager::CurrentEntity), as the server sent it; empty when
    // there is none or it has no name.
    virtual std::string PrizeRaceName() { return {}; }
    // The text of the best prize of the prize race being raced (EntityAwardRank::GetHightestAward of the current
    // match), for the race's hint panel; empty without a current match.
    virtual std::string CurrentPrizeHighestAward() { return {}; }
};

// The rankings screen's tabs.
enum RankingsTab { RANKINGS_SKILL = 0, RANKINGS_WEALTH = 1, RANKINGS_LEVEL = 2, RANKINGS_EXAM = 3 };

// The result screen's rankings button after a race of `levelId`: an exam opens the exam tab on it, a career level
// the level tab on it.
inline void OpenRankingsForLevel(int levelId) {
    const bool exam = levelId >= 54;
    Registered<OnlineServices>::Get().OpenRankings(exam ? RANKINGS_EXAM : RANKINGS_LEVEL,
                                                   exam ? std::nullopt : std::optional<int>(levelId),
                                                   exam ? std::optional<int>(levelId) : std::nullopt);
}

struct AwardRankController {
    static void Create(CommonController* commonController) {
        Registered<OnlineServices>::Get().CreateAwardRank(commonController);
    }
};

// One prize race, as far as the car manager reads it.
class EntityAwardRank {
public:
    virtual ~EntityAwardRank() = default;
    // Global id (32001 to 32007) of the race's car-limit kind; may be absent.
    std::optional<int> carLimitType;
    // For the car kinds a car global id (30001 to 30016), for the class kinds a class global id (33001 to 33004).
    std::optional<int> carLimitValue;

    // Index id (0 to 6) of the car-limit row whose global id is carLimitType; 0 when it is absent or no row has it.
    int GetLimitTypeId() const;
    // Index id (0 to 3) of the class row whose global id is carLimitValue; 0 when it is absent or no row has it.
    int GetLimitClassId() const;
    // What the car screen shows of the match: its name, and whether entry is free or costs MatchFee coins.
    virtual std::string MatchName() const { return {}; }
    virtual bool MatchIsFree() const { return true; }
    virtual int MatchFee() const { return 0; }
    // The match's track name, laps and direction (non-zero: reversed) ("" and 0 when unknown).
    virtual std::string MatchTrackName() const { return {}; }
    virtual int MatchLaps() const { return 0; }
    virtual int MatchTrackDirection() const { return 0; }

    // How the two lookups find rows: the catalogue registers its tables' global-id searches here.
    class Lookups {
    public:
        virtual ~Lookups() = default;
        virtual std::optional<int> LimitIdByGid(int /*gid*/) const { return std::nullopt; }
        virtual std::optional<int> ClassIdByGid(int /*gid*/) const { return std::nullopt; }
    };
};

struct AwardRankManager {
    // The prize race being viewed or raced; none until the list has one.
    static inline std::shared_ptr<EntityAwardRank> CurrentEntity;
    static void ResetForTests() { CurrentEntity.reset(); }
};

// The level-record entity of the online protocol. A new one has every field empty.
struct EntityRecord {
    std::optional<int> id;            // the server's id of the player's record of the level
    std::optional<int> uid;           // online user id
    std::optional<std::string> name;  // owner's nickname (rows received)
    std::optional<int> icon;          // owner's avatar index (rows received)
    std::optional<int> skill;         // owner's skill points (rows received)
    std::optional<int> levelId;       // level or exam global id
    std::optional<int> cid;           // car global id of the record run
    std::optional<int> t;             // best time in whole hundredths of a second
    std::optional<int> n2o;           // fires of bought nitro in the record run
    std::optional<int> crash;         // road-side crashes in the record run
};

// The server's verdict on one uploaded level record, paired by position with the records sent.
struct ResponseRecordUpdate {
    // 0 accepted, -1 rejected, other negative values errors; the record stays queued while it is 1 or more.
    std::optional<int> status;
    // The server's id of the record.
    std::optional<int> raceId;
};

// The stored online user.
struct OnlineSettings {
    // What an int key reads as when it is absent (the store holds no such value otherwise).
    static constexpr int NOT_EXISTS = -100000000;
    static constexpr const char* KEY_USERID = "OL_USERID";
    // The user id the server gave, stored under "OL_USERID"; absent when none is stored.
    static std::optional<int> UserID();
    // Stores a given id; an absent one leaves the key as it is.
    static void SetUserID(std::optional<int> id);
};

}  // namespace services
