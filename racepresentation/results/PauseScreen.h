// The pause screen over a paused race: resume, restart and quit, and the music and sound switches, which store
// their settings at once so a change survives whichever button follows. The device back key resumes.
#pragma once

#include <functional>

#include "ui/base/AbstractController.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine
class LabelButtonWidget;

namespace ringroad::results {

class PauseScreen : public AbstractController {
public:
    static constexpr const char* RES_VIEW_PAUSE = "Prefab/View/NewViewPause";
    static constexpr const char* TAG_SOUND_BACKGROUND = "SoundBackground";
    static void RegisterTemplate();
    static PauseScreen* Create();

    // What the buttons do (the HUD gives them: they remove this screen first).
    std::function<void()> onResume;
    std::function<void()> onRestart;

    void Start() override;
    void Back(engine::GameObject* button) override;

    void Resume();
    void Restart();
    // Leaves the race without a result: the exam list after an exam, else the level list.
    void Quit();
    void MusicChange();
    void SoundChange();
    bool MusicOn() const { return musicOn; }
    bool SoundOn() const { return soundOn; }

    void Build();

private:
    void ShowSwitches();
    bool musicOn = true;
    bool soundOn = true;
    bool done = false;
    LabelButtonWidget* btnMusic = nullptr;
    LabelButtonWidget* btnSound = nullptr;
};

}  // namespace ringroad::results
