/*
 * Turns a set of options into a running race. Start looks the level up, builds the player's entry
 * and the level's config, applies the overrides, hands both to RaceManager and asks for the track
 * scene. LoadContent must have run before it, since the level, the current car and the player's
 * name come from the loaded tables. The count-down length outlives Start in a file-level variable
 * that the race reads through CountDownSeconds.
 */
#include "race/control/RaceSession.h"

#include <cstdio>

#include "catalogue/CarInfoManager.h"
#include "catalogue/CatalogueStartup.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "profile/GameSettings.h"
#include "profile/services/RaceServices.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceResource.h"

namespace {
float countDownSeconds = 3.f;
}

void RaceSession::LoadContent() {
    if (GameSettings::isLoaded) return;
    CatalogueStartup::Register();
    GameSettings::LoadData();
}

void RaceSession::RegisterScenes() {
    RaceResource::RegisterWithTrackScenes();
    StartGame::RegisterScene();
}

bool RaceSession::Start(const Options& options) {
    LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(options.levelId);
    if (!level) {
        engine::Log("RaceSession: no level " + std::to_string(options.levelId));
        return false;
    }
    // Stored once the level is known, so an unknown id leaves the previous session's length in
    // place.
    countDownSeconds = options.countDownSeconds;
    RegisterScenes();
    LevelInfoManager::SetSelectedLevelInfo(options.levelId);
    // The aliasing constructor with an empty owner gives a pointer that never deletes the level,
    // which LevelInfoManager handed out as a raw pointer. The level must therefore outlive every
    // use of it.
    services::RaceGhostManager::currentLevelInfo = std::shared_ptr<LevelInfo>(std::shared_ptr<LevelInfo>(), level);
    auto racer = std::make_shared<VehicleInfo>(true, GameSettings::HeroName(), GameSettings::HeroHead(),
                                               CarInfoManager::GetCurrentCarInfo());
    std::shared_ptr<RaceConfig> config = RaceConfig::GetLevelConfig(*level, *racer);
    if (!config) return false;
    if (options.circles > 0) config->circles = options.circles;
    // Opponents can only be cut, never added: with 5 in the level, 3 keeps the first three, 0
    // leaves the player alone, and 8 or -1 changes nothing.
    if (options.opponents >= 0 && options.opponents < config->GetAICount()) config->AIs.resize(options.opponents);
    // Runs before the AI count is read below, so opponents added or removed here also move the
    // player's slot: 5 of them put the player at 6.
    if (options.adjust) options.adjust(*config, *racer);
    RaceManager::isNormal = true;
    RaceManager::afterGame = false;
    const std::string scene = RaceManager::StartLevel(config, racer, config->GetAICount() + 1, false);
    if (!engine::SceneManager::IsRegistered(scene)) {
        engine::Log("RaceSession: no track scene " + scene);
        return false;
    }
    engine::SceneManager::LoadScene(scene);
    return true;
}

float RaceSession::CountDownSeconds() {
    return countDownSeconds;
}

void RaceSession::ResetForTests() {
    countDownSeconds = 3.f;
}

std::string RaceSession::ResultTable(const RaceManager& mgr) {
    std::string out;
    char line[256];
    const LevelInfo* level = mgr.Level();
    std::snprintf(line, sizeof line, "level %d  mode %d  laps %d  track %s  finish code %d\n", level ? level->Id() : -1,
                  mgr.ModeId(), mgr.Circles(), level ? level->TrackInfo().ModelName().c_str() : "?",
                  mgr.finishedStatus);
    out += line;
    out += "place  racer                 laps  distance(m)   time(s)  finished\n";
    for (size_t i = 0; i < mgr.registers.size(); ++i) {
        const RaceRegister* r = mgr.registers[i].get();
        // A skipped entry still uses up its place: with the second one null, the rows read 1, 3.
        if (!r) continue;
        const std::string name = r->vehicle ? r->vehicle->namePlayer : std::string("?");
        // StandInRacer reports its lap as at most circles - 1, hence the one added for finished
        // laps: 2 + 1 shows 3 in a three-lap race. Names are cut at 20 bytes, which keeps the row
        // inside the buffer.
        std::snprintf(line, sizeof line, "%5zu  %-20.20s  %4d  %11.1f  %8.2f  %s%s\n", i + 1, name.c_str(),
                      r->currentLap + (r->isFinishedLaps ? 1 : 0), r->passDistance, r->totalTime,
                      r->isFinishedLaps ? "yes" : "no", r->vehicle && r->vehicle->isHero ? "  (player)" : "");
        out += line;
    }
    return out;
}
