/*
 * Checks a recording's head against the game's tables and builds the level, the watched racer and
 * the race request from it. Prepare first makes sure the lists are long enough to index, then
 * looks up the track, the watched racer's car and paint, and those of the others, and builds only
 * when all are found. The first failure decides the result code.
 */
#include "race/replay/GhostGameSetup.h"

#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfoMatch.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/TrackInfoData.h"
#include "engine/core/Log.h"
#include "profile/GameSettings.h"
#include "race/common/RaceConfig.h"
#include "race/common/VehicleInfo.h"

namespace {
constexpr int GHOST_LEVEL_ID = 63;
constexpr int GHOST_LEVEL_GID = 20001;
}  // namespace

int RecodeHead::Read(Playback& playback) {
    return playback.ReadRecodeHead(carNum, pbDirection, pbRoadID, pbCircles, &pbCirclesTime, &pbBrand, &pbPaint,
                                   &pbName, &pbTopSpeed);
}

int GhostGameSetup::GetTrackIdByGid(int gid) {
    const TrackInfo* track = TrackInfoData::GetByGID(gid);
    // Callers must test for a negative value, since Prepare accepts 0 as a track id.
    return track != nullptr ? track->Id() : -1;
}

GhostGameSetup::Result GhostGameSetup::Prepare(const RecodeHead& head, int matchId, Plan& plan) {
    // Emptied at once and filled only at the end, so every refusal leaves an empty plan, even when
    // the caller passes in a used one.
    plan = Plan{};
    const int n = head.carNum;
    // The lower bound keeps n - 1 from going negative, and the equal sizes make every index below
    // n valid in the three lists read here.
    if (n < 1 || n > RaceConst::MAX_PLAYERS || head.pbBrand.size() != static_cast<std::size_t>(n) ||
        head.pbPaint.size() != head.pbBrand.size() || head.pbName.size() != head.pbBrand.size()) {
        engine::Log("GhostGameSetup: the recording's head was not read");
        return NO_RECORDING;
    }
    const int trackId = GetTrackIdByGid(head.pbRoadID);
    if (trackId < 0) {
        engine::Log("GhostGameSetup: the recording names an unknown track " + std::to_string(head.pbRoadID));
        return UNKNOWN_TRACK;
    }
    // The recorded player is the last entry: with 4 cars the watched index is 3 and the opponents
    // are 0 to 2.
    const std::size_t watched = static_cast<std::size_t>(n - 1);
    CarInfo* car = CarInfoManager::GetCarInfoByGID(head.pbBrand[watched]);
    if (car == nullptr) {
        engine::Log("GhostGameSetup: the recording names an unknown car " + std::to_string(head.pbBrand[watched]));
        return UNKNOWN_CAR;
    }
    PaintInfo* paint = PaintInfoManager::GetPaintInfoById(head.pbPaint[watched]);
    if (paint == nullptr) {
        engine::Log("GhostGameSetup: the recording names an unknown paint " + std::to_string(head.pbPaint[watched]));
        return UNKNOWN_PAINT;
    }
    // Opponents are looked up before anything is built, so a bad car and a bad paint each get
    // their own result and log line.
    for (std::size_t i = 0; i < watched; ++i) {
        if (CarInfoManager::GetCarInfoByGID(head.pbBrand[i]) == nullptr) {
            engine::Log("GhostGameSetup: the recording names an unknown car " + std::to_string(head.pbBrand[i]));
            return UNKNOWN_CAR;
        }
        if (PaintInfoManager::GetPaintInfoById(head.pbPaint[i]) == nullptr) {
            engine::Log("GhostGameSetup: the recording names an unknown paint " + std::to_string(head.pbPaint[i]));
            return UNKNOWN_PAINT;
        }
    }

    auto level = std::make_shared<LevelInfoMatch>(GHOST_LEVEL_ID, GHOST_LEVEL_GID, matchId, 0, trackId,
                                                  head.pbDirection, head.pbCircles, 0.f);
    // The name comes from the recording, but the HeroHead value comes from this game's own
    // settings.
    auto racer = std::make_shared<VehicleInfo>(true, head.pbName[watched], GameSettings::HeroHead(), car);
    racer->paintInfo = paint;
    // The count covers opponents only, while the lists go in whole with the watched racer's entry
    // last: 4 cars give a count of 3 and lists of 4.
    auto config = RaceConfig::GetLevelConfig(*level, *racer, n - 1, head.pbBrand, head.pbPaint, head.pbName);
    if (config == nullptr) {
        return UNKNOWN_CAR;  // RaceConfig has logged which
    }
    // Moving the shared pointers leaves the objects where they are, so the level and racer the
    // request was built from keep their addresses.
    plan = Plan{std::move(level), std::move(racer), std::move(config)};
    return READY;
}
