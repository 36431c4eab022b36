/*
 * Builds the race side of a track scene and starts the selected level again on request.
 * RegisterWithTrackScenes installs a callback that makes a RaceResource from the built track's
 * art, with its ambience, road quality and sleep keeper. The resource's Start then makes the
 * camera, the sound object and the controller, and hands itself to the controller's Setup.
 * StartGame works the other way round: it gathers level, car and grid slot into a new request and
 * passes that to a starter.
 */
#include "race/control/RaceResource.h"

#include "assets/RaceSoundSynth.h"
#include "assets/SoundSynth.h"
#include "catalogue/AIInfoManager.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "profile/GameSettings.h"
#include "race/common/RaceConfig.h"
#include "race/common/VehicleInfo.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/control/RaceSession.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/FPSCounter2.h"
#include "race/presentation/RacePresentation.h"
#include "race/presentation/SoundController.h"
#include "race/replay/RaceGhostManager.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackScenes.h"
#include "race/track/ZorRaceWay.h"

StartGame::Starter StartGame::startNormalLevel;

void RaceResource::Awake() {
    // The direction is read from the request in RaceManager's statics, so that must be in place
    // before this runs; without a request the arrows keep the forward value 1.
    const bool reverse = RaceManager::levelConfig && RaceManager::levelConfig->IsRacingReverse();
    for (auto& m : roadDirMaterital)
        if (m) m->SetFloat("_Reverse", reverse ? -1.f : 1.f);
}

void RaceResource::Start() {
    const engine::Vector3 at = transform().position();
    const engine::Quaternion turn = transform().rotation();
    raceCamera = engine::GameObject::Create("RaceCamera");
    raceCamera->tag = "MainCamera";
    raceCamera->transform().SetPositionAndRotation(at, turn);
    const RacePresentation& presentation = RacePresentation::Get();
    if (CarCamera* cam = presentation.AddCarCamera(*raceCamera))
        cam->countDownSeconds = RaceSession::CountDownSeconds();

    raceSound = engine::GameObject::Create("RaceSound");
    raceSound->transform().SetPositionAndRotation(at, turn);
    SoundController* sound = presentation.AddSoundController(*raceSound);

    raceManagerObject = engine::GameObject::Create("RaceManager");
    raceManagerObject->transform().SetPositionAndRotation(at, turn);
    // The controller comes last because Setup takes the sound controller and this resource, whose
    // camera and sound objects then already exist. Only an empty maker falls back to the plain
    // RaceManager; a maker that answers null leaves the scene without a race.
    const RaceParts& parts = RaceParts::Current();
    RaceManager* mgr =
        parts.controller ? parts.controller(*raceManagerObject) : raceManagerObject->AddComponent<RaceManager>();
    if (mgr) mgr->Setup(*this, sound);
}

void RaceResource::RegisterWithTrackScenes() {
    TrackScenes::Register();
    TrackScenes::SetExtras([](TrackArt& art) {
        auto* go = engine::GameObject::Create("RaceResource");
        auto* res = go->AddComponent<RaceResource>();
        res->raceway = art.raceWay;
        res->mapTexture = art.mapPicture;
        res->topOffset = art.topOffset;
        res->leftOffset = art.leftOffset;
        res->rightOffset = art.rightOffset;
        res->cameraFarClippings = art.description.cameraFarClippings;
        res->farClippingFastest = art.description.farClippingFastest;
        res->music = assets::GameSounds::Get().Find(assets::SOUND_RACE_MUSIC);
        // The wind and the far crowd of the track, heard the same everywhere on it.
        auto* ambience = engine::GameObject::Create("Ambience");
        ambience->transform().SetParent(&go->transform(), false);
        auto* source = ambience->AddComponent<engine::AudioSource>();
        source->clip = assets::GameSounds::Get().Find(assets::SOUND_TRACK_AMBIENCE);
        source->loop = true;
        source->SetVolume(0.35f);
        res->envSounds.emplace_back(source);
        // At the lowest quality the road is drawn with the plain diffuse shader.
        auto* quality = go->AddComponent<RoadQuality>();
        // A track without a "Road" child leaves the list empty, and RoadQuality then has nothing
        // to change.
        if (engine::Transform* road = art.transform().Find("Road"))
            quality->roadRenders = road->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
        // The screen stays on from the first race to the end of the run (the keeper outlives the scene).
        if (!SleepModeManager::instance)
            engine::GameObject::Create("SleepModeManager")->AddComponent<SleepModeManager>();
    });
}

bool QualityManager::IsFastest() {
    return GetQualityLevel() == 0;
}
int QualityManager::GetQualityLevel() {
    return engine::QualitySettings::GetQualityLevel();
}

// The figures are copied before the level is tested, so they are current even at level 0, where
// the answer is false. Above it, 3 samples averaging 34 answer true, while 2 samples or an average
// of exactly 35 answer false.
bool QualityManager::CheckIfNeedSwitchQuality() {
    totalSamples = FPSCounter2::totalSamples;
    minimumFPS = FPSCounter2::minimumFPS;
    averageFPS = FPSCounter2::averageFPS;
    if (GetQualityLevel() == 0) return false;
    return totalSamples > ADJUST_SAMPLES - 1 && averageFPS < ADJUST_FPS_AVERAGE;
}

void RoadQuality::Awake() {
    if (!QualityManager::IsFastest()) return;
    // The shader is static, so a later track scene reuses the one already found.
    if (!newShader) newShader = engine::Shader::Find("Mobile/Diffuse");
    for (engine::MeshRenderer* r : roadRenders)
        if (r)
            if (engine::Material* m = r->material()) m->SetShader(newShader);
}

void SleepModeManager::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void SleepModeManager::OnDestroy() {
    // Clears the pointer only if it still names this keeper, so the end of an older one does not
    // hide its successor. Once it is null, the next track scene makes a new keeper.
    if (instance == this) instance = nullptr;
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
}

void StartGame::Start() {
    StartGameInvoke();
}

void StartGame::StartGameInvoke() {
    LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    if (!level) return;
    // The empty owner makes a shared_ptr that points at the level but never deletes it, so the
    // level must outlive every use of currentLevelInfo.
    services::RaceGhostManager::currentLevelInfo = std::shared_ptr<LevelInfo>(std::shared_ptr<LevelInfo>(), level);
    const auto opponents = AIInfoManager::GetAIInfosByLevelId(level->Id());
    auto racer = std::make_shared<VehicleInfo>(true, GameSettings::HeroName(), GameSettings::HeroHead(),
                                               CarInfoManager::GetCurrentCarInfo());
    std::shared_ptr<RaceConfig> config = RaceConfig::GetLevelConfig(*level, *racer);
    // With 5 opponents this gives 6, one past the last grid slot 5; RaceManager::StartLevel clamps
    // a slot to the opponent count.
    const int position = static_cast<int>(opponents.size()) + 1;
    // An installed starter replaces the replay manager's start entirely and must begin the race
    // itself.
    if (startNormalLevel) {
        startNormalLevel(config, racer, position);
    } else {
        // Through the replay manager, so a restarted race is recorded and replayed like the first one.
        RaceGhostManager::StartNornalLevel(config, racer, position, true);
    }
}

// Must run before the scene is loaded by name. The scene holds a single object, whose StartGame
// component launches the level from its Start.
void StartGame::RegisterScene() {
    engine::SceneManager::Register(SCENE_NAME,
                                   [] { engine::GameObject::Create("StartGame")->AddComponent<StartGame>(); });
}
