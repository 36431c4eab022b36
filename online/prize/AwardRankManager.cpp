#include "online/prize/AwardRankManager.h"

#include <utility>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfoMatch.h"
#include "catalogue/ModeInfoData.h"
#include "online/client/OnlineController.h"
#include "online/client/OnlineSettings.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/RaceServices.h"
#include "race/replay/GhostGameSetup.h"

namespace online {

AwardRankManager& AwardRankManager::Instance() {
    static AwardRankManager manager;
    return manager;
}

std::shared_ptr<EntityAwardRank> AwardRankManager::CurrentEntity() {
    return std::dynamic_pointer_cast<EntityAwardRank>(services::AwardRankManager::CurrentEntity);
}

void AwardRankManager::SetCurrentEntity(std::shared_ptr<EntityAwardRank> match) {
    services::AwardRankManager::CurrentEntity = std::move(match);
}

void AwardRankManager::GetAwardRank(Constant::VoidObjectDelegate callback) {
    onRequestCallback = std::move(callback);
    OnlineController* client = OnlineController::Create();
    const bool newUser = !OnlineSettings::UserID();
    auto done = [this, newUser](const std::any& req, const std::any& rsp, int code) {
        OnMatchList(req, rsp, code, newUser);
    };
    if (newUser)
        client->ListAwardRankUpdate(std::move(done));
    else
        client->ListAwardRank(std::move(done));
}

void AwardRankManager::Adopt(std::shared_ptr<ResponseAwardRank> list) {
    response = std::move(list);
    if (!response || !response->matchList || response->matchList->empty()) return;
    IsLoaded = true;
    for (auto& match : *response->matchList) {
        if (match) match->SortAwardList();
    }
}

void AwardRankManager::SetResponse(std::shared_ptr<ResponseAwardRank> list) {
    IsLoaded = false;
    Adopt(std::move(list));
}

void AwardRankManager::OnMatchList(const std::any& request, const std::any& answer, int code, bool newUser) {
    std::optional<int> status;
    if (newUser) {
        auto rsp = OnlineController::As<ResponseAwardRankUpdate>(answer);
        auto req = OnlineController::As<RequestAwardRankUpdate>(request);
        if (rsp) {
            status = rsp->status;
            user = rsp->userUpdateRsp;
            // The user part of the answer is applied as an update's would be: with a user part that went out it is
            // adopted (the new id, the values sent); without one only its status is kept.
            OnlineController::OnUpdateUserInfoCallback(req ? req->userUpdateReq : nullptr, user);
            Adopt(rsp->matchQueryRsp);
        } else {
            response.reset();
        }
    } else {
        auto rsp = OnlineController::As<ResponseAwardRank>(answer);
        if (rsp) status = rsp->status;
        Adopt(rsp);
    }
    // An answer without a status is not a success.
    if (code == OnlineController::Error::SUCCESS) code = status.value_or(OnlineController::Error::SERVER_ERROR);
    auto callback = std::move(onRequestCallback);
    onRequestCallback = nullptr;
    if (callback) callback(request, answer, code);
}

std::shared_ptr<EntityAwardRank> AwardRankManager::GetCurrentEntity() const {
    return GetEntityAwardRank(currentItem);
}

int AwardRankManager::GetEntityAwardRankNum() const {
    return response && response->matchList ? static_cast<int>(response->matchList->size()) : 0;
}

std::shared_ptr<EntityAwardRank> AwardRankManager::GetEntityAwardRank(int index) const {
    if (index < 0 || index >= GetEntityAwardRankNum()) return nullptr;
    return (*response->matchList)[static_cast<std::size_t>(index)];
}

void AwardRankManager::PrewPage() {
    const int n = GetEntityAwardRankNum();
    if (--currentItem < 0) currentItem = n >= WRAP_FROM ? n - 1 : 0;
}

void AwardRankManager::NextPage() {
    const int n = GetEntityAwardRankNum();
    if (++currentItem >= n) currentItem = n >= WRAP_FROM ? 0 : n - 1;
    if (currentItem < 0) currentItem = 0;
}

int AwardRankManager::GetFitFirstIndex() const {
    const int n = GetEntityAwardRankNum();
    for (int i = 0; i < n; ++i) {
        auto m = GetEntityAwardRank(i);
        if (m && m->state == EntityAwardRank::MATCH_STATE_AWARD && m->isUserHasAward() &&
            !m->GetPrefabValue(EntityAwardRank::writeAwardInfo))
            return i;
    }
    for (int state : {EntityAwardRank::MATCH_STATE_ING, EntityAwardRank::MATCH_STATE_UNBEGIN}) {
        for (int i = 0; i < n; ++i) {
            auto m = GetEntityAwardRank(i);
            if (m && m->state == state) return i;
        }
    }
    return 0;
}

bool AwardRankManager::PrepareMatchLevel() {
    auto match = CurrentEntity();
    if (!match || !match->HasRaceableTrack() || !match->matchId) return false;
    const int track = GhostGameSetup::GetTrackIdByGid(*match->trackId);
    if (track < 0) return false;
    // Id 63 is one past the level table, so nothing of the career is keyed by it. The record time is the player's
    // stored time as driven, not cut to whole seconds: the result screen shows it as the record and tests a new
    // best against it, and a cut time (61.99 s read as 61 s) would show a record never driven and call a faster
    // run (61.50 s) slower than it. A match never raced keeps -1.
    CurrentLevel = std::make_shared<LevelInfoMatch>(63, 20001, *match->matchId, ModeInfoData::RACE_RANK, track,
                                                    match->trackDir == 1 ? 1 : 0, *match->trackLap,
                                                    EntityAwardRank::GetUserRecode(*match->matchId));
    services::RaceGhostManager::currentLevelInfo = CurrentLevel;
    return true;
}

void AwardRankManager::KeepAcceptedRun(int n2oCount, int crashCount, float seconds,
                                       const ResponseAwardRankRecode& answer) {
    auto match = CurrentEntity();
    if (!match || !match->matchId) return;
    const int id = *match->matchId;
    EntityAwardRank::SetUserRecode(id, seconds);
    if (CarInfo* car = CarInfoManager::GetCurrentCarInfo()) EntityAwardRank::SetUserCarGid(id, car->GID());
    EntityAwardRank::SetUserN2oCount(id, n2oCount);
    EntityAwardRank::SetUserCrashCount(id, crashCount);
    match->RefershAwardList(answer.awardList);
    match->SortAwardList();
}

void AwardRankManager::ResetForTests() {
    AwardRankManager& m = Instance();
    m.response.reset();
    m.user.reset();
    m.currentItem = 0;
    m.onRequestCallback = nullptr;
    IsLoaded = false;
    CurrentAIInfo.reset();
    CurrentLevel.reset();
    services::AwardRankManager::ResetForTests();
}

}  // namespace online
