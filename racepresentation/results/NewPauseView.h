// The pause screen's view: its title, the resume, restart and quit buttons (which run what the controller gives
// them) and the music and sound switches, which store their settings at once so a change survives whichever
// button follows.
#pragma once

#include <functional>

#include "ui/base/AbstractView.h"

namespace engine {
class GameObject;
}  // namespace engine
class LabelButtonWidget;

namespace ringroad::results {

class NewPauseView : public AbstractView {
public:
    static constexpr const char* TAG_SOUND_BACKGROUND = "SoundBackground";

    // The buttons' actions, given by the controller.
    std::function<void()> delResume, delRestart, delQuit;

    void Build();
    // Music off stops the menu music object now; on again only stores the choice (the race starts it next time).
    void MusicChange();
    // Mutes or unmutes every UI sound at once.
    void SoundChange();
    bool MusicOn() const { return bMusicOn; }
    bool SoundOn() const { return bSoundOn; }

private:
    void ShowSwitches();
    bool bMusicOn = true;
    bool bSoundOn = true;
    LabelButtonWidget* btnMusic = nullptr;
    LabelButtonWidget* btnSound = nullptr;
};

}  // namespace ringroad::results
