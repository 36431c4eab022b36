// A track scene's race set-up: the resource component that makes the race camera, the race sound object and the
// race controller when the scene starts; the quality answers; the road's simplified materials at the lowest
// quality; the screen-sleep keeper; and the component of the small scene "RestartGame" that starts the selected
// level again.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ZorRaceWay;

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Material;
class MeshRenderer;
class Shader;
}  // namespace engine

class RaceResource : public engine::Component {
public:
    void Awake() override;
    void Start() override;

    std::shared_ptr<engine::Image> mapTexture;
    float topOffset = 733.f;
    float leftOffset = 790.f;
    float rightOffset = 367.f;
    std::vector<std::shared_ptr<engine::Material>> roadDirMaterital;  // carry "_Reverse"
    // The track's race music and its ambient sources (looping, stopped until the race sound service plays them).
    std::shared_ptr<engine::AudioClip> music;
    std::shared_ptr<engine::AudioClip> BackgroundMusic() const { return music; }
    std::vector<engine::Ref<engine::AudioSource>> envSounds;
    engine::GameObject* raceSound = nullptr;  // the race sound object (made by the presentation's sound part)
    engine::GameObject* raceCamera = nullptr;
    engine::GameObject* raceManagerObject = nullptr;
    bool farClippingFastest = false;
    std::vector<float> cameraFarClippings;
    bool couldRemoveLightmaps = true;
    ZorRaceWay* raceway = nullptr;

    // Installs the race set-up on every track scene: its resource object is made after the track is built.
    static void RegisterWithTrackScenes();
};

class QualityManager {
public:
    static constexpr int ADJUST_SAMPLES = 3;
    static constexpr float ADJUST_FPS_AVERAGE = 35.f;
    static constexpr int MAX_MARKS_FASTEST = 64;
    static constexpr float FIXED_DELTATIME_FAST = 0.01f;
    static constexpr float FIXED_DELTATIME_FASTEST = 0.018f;
    static inline int totalSamples = 0;
    static inline float minimumFPS = 0.f;
    static inline float averageFPS = 0.f;

    static bool IsFastest();
    static int GetQualityLevel();
    // Copies the sampler's figures; true when a lower quality is called for (never at the lowest level).
    static bool CheckIfNeedSwitchQuality();
    // The quality level is kept as it is.
    static void Switch2Fastest() {}
};

class RoadQuality : public engine::Component {
public:
    void Awake() override;
    std::vector<engine::MeshRenderer*> roadRenders;
    static inline const engine::Shader* newShader = nullptr;
};

class SleepModeManager : public engine::Component {
public:
    static inline SleepModeManager* instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    // The screen never sleeps for the whole run, so these have nothing to do.
    static void ScreenNeverSleep() {}
    static void RestoreSleepMode() {}
    static void OnGameDestroyed() {}
};

// The "RestartGame" scene's component: starts the selected level with the player in the last grid slot.
class StartGame : public engine::Component {
public:
    static constexpr const char* SCENE_NAME = "RestartGame";
    void Start() override;
    void StartGameInvoke();
    // How a normal level starts (with recording, in the replay manager); the default asks the controller directly.
    using Starter = std::function<void(std::shared_ptr<class RaceConfig>, std::shared_ptr<class VehicleInfo>, int)>;
    static Starter startNormalLevel;
    static void RegisterScene();
};
