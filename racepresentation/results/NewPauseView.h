// The pause screen's view: its title, the resume, restart and quit buttons (which run what the controller gives
// them) and the music and sound switches, which store their settings at once so a change survives whichever
// button follows. Each switch is two widgets in one place, the "on" one and the "off" one, of which exactly one
// is shown; each carries both captions, the one that holds lit.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "ui/base/AbstractView.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine
class ImageButtonWidget;
class LabelButtonWidget;

namespace ringroad::results {

class NewPauseView : public AbstractView {
public:
    static constexpr const char* TAG_SOUND_BACKGROUND = "SoundBackground";

    LabelButtonWidget* btnResume = nullptr;
    LabelButtonWidget* btnRestart = nullptr;
    LabelButtonWidget* btnQuit = nullptr;
    ImageButtonWidget* widgetSoundOn = nullptr;
    ImageButtonWidget* widgetSoundOff = nullptr;
    ImageButtonWidget* widgetMusicOn = nullptr;
    ImageButtonWidget* widgetMusicOff = nullptr;
    engine::UILabel* labelBackgroundMusic = nullptr;
    engine::UILabel* labelSound = nullptr;
    engine::UILabel* labelTitle = nullptr;
    // The captions on the four switch widgets: labelBgMusicOnOff is the "off" caption on the music's "on" widget.
    engine::UILabel* labelBgMusicOnOn = nullptr;
    engine::UILabel* labelBgMusicOnOff = nullptr;
    engine::UILabel* labelBgMusicOffOn = nullptr;
    engine::UILabel* labelBgMusicOffOff = nullptr;
    engine::UILabel* labelSoundOnOn = nullptr;
    engine::UILabel* labelSoundOnOff = nullptr;
    engine::UILabel* labelSoundOffOn = nullptr;
    engine::UILabel* labelSoundOffOff = nullptr;

    // The buttons' actions, given by the controller.
    std::function<void()> delResume, delRestart, delQuit;
    // The background music's object, found by its tag when the screen starts (none in a scene without music).
    engine::Ref<engine::GameObject> soundBackground;

    void Build();
    void Start() override;
    // The switches as the stored settings hold them; the restart button shown.
    void Init();
    // Music off stops the background music now; on again only stores the choice (the race starts it next time).
    void MusicChange();
    // Mutes or unmutes every UI sound at once.
    void SoundChange();
    bool MusicOn() const { return bMusicOn; }
    bool SoundOn() const { return bSoundOn; }

private:
    void ShowSwitches();
    bool bMusicOn = true;
    bool bSoundOn = true;
};

}  // namespace ringroad::results
