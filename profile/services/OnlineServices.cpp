/*
 * Gives the online seam its offline behaviour: uploads report error 1 through their callback
 * before returning, so callers carry on without a server. The limit lookups go through a
 * separately registered table search, and the user id is kept in the preferences.
 */
#include "profile/services/OnlineServices.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

namespace services {

void OnlineServices::CreateAwardRank(CommonController*) {
    engine::Log("AwardRankController::Create: no prize-race screen is registered");
}

void OnlineServices::UploadMatchRecode(int, int, float, std::function<void(const MatchUploadAnswer&)> done) {
    MatchUploadAnswer answer;
    answer.error = 1;
    if (done) done(answer);
}

void OnlineServices::UploadRecodeFile(const std::string&, std::function<void(int error)> done) {
    if (done) done(1);
}

void OnlineServices::ShowErrorMessage(int, engine::GameObject*, std::function<void()>, std::function<void()> cancel) {
    // Calling retry here could loop, since the default uploads fail again at once.
    if (cancel) cancel();
}

int EntityAwardRank::GetLimitTypeId() const {
    if (!carLimitType) return 0;
    return Registered<Lookups>::Get().LimitIdByGid(*carLimitType).value_or(0);
}

int EntityAwardRank::GetLimitClassId() const {
    if (!carLimitValue) return 0;
    return Registered<Lookups>::Get().ClassIdByGid(*carLimitValue).value_or(0);
}

std::optional<int> OnlineSettings::UserID() {
    // The sentinel is the fallback for a missing key, so a stored 0 still counts as an id.
    const int id = engine::Prefs::GetInt(KEY_USERID, NOT_EXISTS);
    if (id == NOT_EXISTS) return std::nullopt;
    return id;
}

void OnlineSettings::SetUserID(std::optional<int> id) {
    if (id) engine::Prefs::SetInt(KEY_USERID, *id);
}

}  // namespace services
