// The two short scenes before the main menu. The splash ("Welcome") fixes the frame rate, mutes itself and the
// button clicks when the player switched sound off, measures the screen against the 1920 x 1080 design and loads
// the preload scene at once. The preload scene reads the player's profile once for the whole run, then loads the
// main menu in the background while it shows the percentage.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

namespace engine {
class AsyncOperation;
class AudioClip;
class AudioSource;
class UILabel;
}  // namespace engine

namespace frontend {

inline constexpr const char* SCENE_NAME_WELCOME = "Welcome";

// The splash scene's script.
class Welcome : public engine::Component {
public:
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::UILabel> labelComp;
    engine::Ref<engine::GameObject> imageLogo, imageLogoEn;
    // Set by the screenshots: stay on the splash instead of going on.
    static inline bool holdForTests = false;

    void Awake() override;
    void Start() override;
    // The ratio log line for the ratios measured now.
    static std::string RatioLine();
};

class PreloadView : public AbstractView {
public:
    engine::Ref<engine::UILabel> labelLoading, labelProgress;
    engine::Ref<engine::GameObject> barFore;
    std::shared_ptr<engine::AudioClip> soundLoading;
    void Start() override;
    void RefreshProgress(int progress);
    int ShownProgress() const { return shown; }

private:
    int shown = -1;
};

class PreloadController : public AbstractController {
public:
    engine::Ref<PreloadView> preloadView;
    std::string scene2Load;
    std::shared_ptr<engine::AsyncOperation> async;
    int progress = 0;
    bool isLoaded = false;
    static inline bool holdForTests = false;

    void Awake() override;
    void Start() override;
    // Replaces the base's frame step: the preload scene does not react to the back key.
    void Update() override;
    void Back(engine::GameObject* button) override;
    void LoadData();
    engine::Routine loadScene();
    // The share of the preload's work done, in percent: the profile read, then the main menu's build step by
    // step (the figure the bar shows).
    int WorkDone() const;
};

void BuildWelcomeScene();
void BuildPreloadScene();

}  // namespace frontend
