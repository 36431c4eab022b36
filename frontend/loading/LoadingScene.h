// "LoadingScene": every race is entered through it. It shows the briefing of the race about to start (the level,
// its rule, the track and laps, the player's car) while the track scene loads in the background, then the track
// scene takes over. The load is started once and always goes on: nothing on this screen can hold it up.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

class CarInfo;
class LevelInfo;

namespace engine {
class AsyncOperation;
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace frontend {

// What the briefing of a career level says, worked out from the level and the player's car alone.
struct Briefing {
    struct Reward {
        std::string label;
        int coin = 0;
        int skillPoint = 0;
        bool shown = true;
    };
    std::string title, rule, track, car;
    // An exam shows the rank it grants and what the player still gets for it, instead of the rewards.
    bool exam = false;
    std::string examBadge, examHint;
    // The three finishing places (or, in a time race, the three limit times) with their rewards.
    std::array<Reward, 3> standings;
    Reward newRecord, firstPass;
    // The first-pass skill points were granted already (the row shows a note instead).
    bool firstPassObtained = false;
    std::string firstPassObtainedHint;

    static Briefing Of(const LevelInfo& level, const CarInfo* car);
};

// The reward panel's widgets: one row per standing, the new-record and first-pass rows.
struct RewardRow {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::UILabel> label, coin, skillPoint;
};

class LoadingView : public AbstractView {
public:
    engine::Ref<engine::UILabel> labelTitle, labelRule, labelTrack, labelCarName, labelTip, labelProgress;
    engine::Ref<engine::GameObject> panelRegular, panelExam;
    std::array<RewardRow, 3> stands;
    RewardRow rowNewRecord, rowFirstPlay;
    engine::Ref<engine::UILabel> labelFirstPlayObtained, panelExamHint;
    engine::Ref<engine::UISprite> panelExamBarge;

    // Fills the briefing from the selected level and the current car.
    void ShowBriefing();
    void RefreshProgress(int progress);
    void Start() override { ShowBriefing(); }
};

class LoadingController : public AbstractController {
public:
    engine::Ref<LoadingView> loadingView;

    void Awake() override;
    void Update() override;
    // Starts the background load of the track scene; a second call loads nothing more.
    void LoadScene();
    bool HasStartedLoad() const { return started; }
    // Screenshots of the briefing: nothing is loaded, the screen stays.
    static inline bool holdForScreenshots = false;

    static void BuildScene();

    // The menus' two large atlases ("Archive Atlas", "Avatar Atlas") are let go before a race, each only when
    // nothing on the screen draws from it. Answers how many were let go.
    static int ClearAtlas();
    // The release hooks of the car and paint factories, then the assets nothing uses any more.
    static void ReleaseAllResources();
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::AsyncOperation> async;
    bool started = false;
    bool qualityChecked = false;
    int frames = 0;
};

// Registers "LoadingScene" with the scene manager (safe to call again).
void RegisterLoadingScene();

}  // namespace frontend
