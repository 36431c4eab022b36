// "LoadingScene": every race is entered through it. It shows the briefing of the race about to start (the level,
// its rule, the track and laps, the player's car) while the track scene loads in the background, then the track
// scene takes over. The load is started once and always goes on: nothing on this screen can hold it up.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

namespace engine {
class AsyncOperation;
class GameObject;
class UILabel;
}  // namespace engine

namespace frontend {

class LoadingView : public AbstractView {
public:
    engine::Ref<engine::UILabel> labelTitle, labelRule, labelTrack, labelCarName, labelTip, labelProgress;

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

    static void BuildScene();

private:
    std::shared_ptr<engine::AsyncOperation> async;
    bool started = false;
    int frames = 0;
};

// Registers "LoadingScene" with the scene manager (safe to call again).
void RegisterLoadingScene();

}  // namespace frontend
