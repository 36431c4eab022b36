/*
 * Sets up an engine that runs races without a window, picks a level for them and steps the frames
 * until the race reaches a wanted state.
 */
#include "bench/HeadlessRace.h"

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/QualitySettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Prefs.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceSession.h"

namespace bench {

namespace {
// Returns a value only so that it can initialise `storeOpened`, the member declared ahead of the
// engine; swapping those two members would open the store too late.
bool OpenStore() {
    engine::Prefs::ResetForTests(engine::DataFolder::Path());
    return true;
}
}  // namespace

int LongestTrackLevel() {
    int best = -1;
    int bestLength = 0;
    for (int id = 0; id <= 62; ++id) {
        LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(id);
        // The strict comparison keeps the lowest id when two tracks tie, and ids without a level
        // are skipped.
        if (level && level->RaceTypeId() == 0 && level->TrackInfo().Duration() > bestLength) {
            bestLength = level->TrackInfo().Duration();
            best = id;
        }
    }
    return best;
}

engine::Engine::Options HeadlessRace::Options() {
    engine::Engine::Options options;
    options.headless = true;
    options.frameDelta = 0.036f;
    // The benches measure the simulation: nothing is drawn or heard.
    options.unseen = true;
    return options;
}

HeadlessRace::HeadlessRace() : storeOpened(OpenStore()), eng(Options()) {
    engine::Physics::Install(eng);
    engine::QualitySettings::SetQualityLevel(0);
    RaceSession::LoadContent();
}

// Returns 0 if the status already holds. A result equal to `maxFrames` may mean success on the
// last frame or giving up, so callers must check the status themselves.
long HeadlessRace::StepUntil(RaceStatus status, long maxFrames) {
    long frames = 0;
    while ((!RaceManager::instance || RaceManager::instance->Status() != status) && frames < maxFrames) {
        eng.Step();
        ++frames;
    }
    return frames;
}

}  // namespace bench
