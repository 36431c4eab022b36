/*
 * Brings up an engine with physics and level content for race tests, then starts races and steps
 * them frame by frame. StartRace registers a controller factory that logs status changes, and the
 * manager it yields is what RunUntil and Racers work on. Process-wide race state is reset on both
 * sides of a test.
 */
#include "tests/race/control/RaceTestSupport.h"

#include <algorithm>

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceResource.h"
#include "race/control/RaceStatics.h"
#include "race/control/StandInRacer.h"
#include "race/control/StrategyManager.h"

engine::Engine::Options RaceFixture::MakeOptions() {
    engine::Engine::Options o;
    // Two physics steps of 0.018 s.
    o.frameDelta = 0.036f;
    o.randomSeed = 7;
    return o;
}

void RaceFixture::SetUp() {
    RaceStatics::ResetForTests();
    EngineFixture::SetUp();
    engine::Physics::Install(Engine());
    engine::QualitySettings::SetQualityLevel(0);
    RaceSession::LoadContent();
}

void RaceFixture::TearDown() {
    EngineFixture::TearDown();
    // Comes after the engine is down, so objects being destroyed cannot dirty the statics again.
    RaceStatics::ResetForTests();
}

RaceManager* RaceFixture::StartRace(RaceSession::Options options) {
    statusLog.clear();
    scaleOnEnter.clear();
    // Registered before the start so that the listener is there for the first status change.
    RaceParts::Current().controller = [this](engine::GameObject& go) {
        auto* m = go.AddComponent<RaceManager>();
        m->statusListener = [this](RaceStatus from, RaceStatus to) { statusLog.emplace_back(from, to); };
        return m;
    };
    if (RaceManager::instance) {
        // The track scene goes first, and with it the old request, as when a race is started from the menus.
        engine::SceneManager::Register("RaceTestEmpty", [] {});
        // Unloading the old race clears RaceManager::instance; otherwise the wait below would end
        // at once on the old manager.
        engine::SceneManager::LoadScene("RaceTestEmpty");
        Step();
    }
    EXPECT_TRUE(RaceSession::Start(options)) << options.levelId;
    // The scene loads at the end of the frame; the controller sets up when the resource starts.
    StepUntil([] { return RaceManager::instance != nullptr; }, 5);
    mgr = RaceManager::instance;
    EXPECT_NE(mgr, nullptr);
    return mgr;
}

bool RaceFixture::RunUntil(RaceStatus status, float maxSeconds) {
    // Rounded up to whole frames: 60 s gives 1666 + 1 = 1667.
    const int frames = static_cast<int>(maxSeconds / FrameDelta()) + 1;
    return StepUntil([&] { return mgr && mgr->Status() == status; }, frames);
}

std::vector<StandInRacer*> RaceFixture::Racers() const {
    std::vector<StandInRacer*> out;
    if (!mgr) return out;
    for (IRaceCar* c : mgr->cars)
        if (auto* r = dynamic_cast<StandInRacer*>(c)) out.push_back(r);
    // The manager keeps its cars in standing order, so grid order is restored by id.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->Id() < b->Id(); });
    return out;
}

// The lowest matching id wins; -1 means no match. Content must be loaded first.
int LevelOf(int modeId, int trackId) {
    for (int id = 0; id <= 62; ++id) {
        LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(id);
        if (level && level->RaceTypeId() == modeId && level->TrackId() == trackId) return id;
    }
    return -1;
}
