#include "racepresentation/results/NewPauseView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISound.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/LabelButtonWidget.h"

using namespace ui::style;

namespace ringroad::results {

void NewPauseView::Build() {
    engine::GameObject* root = gameObject();
    ui::build::Dim(root, 0);
    auto* panel = ui::build::Child(root, "Panel");
    ui::build::Frame(panel, "Frame", {760, 640}, 1);
    ui::build::Sprite(panel, "Header", SPRITE_PANEL_HEADER, {736, 110}, {0, 253, 0}, 2, BORDER_PANEL);
    ui::build::Label(panel, "LabelTitle", i18n::GetString(2), FONT_HEADLINE, {0, 253, 0}, 3);

    auto row = [&](const char* name, int textId, float y) {
        auto* l = ui::build::Label(panel, name, i18n::GetString(textId), FONT_BODY, {-300, y, 0}, 3);
        l->pivot = {0.f, 0.5f};
        auto* b = ui::dialog::Button(panel, std::string("Btn") + name, SPRITE_BUTTON_SECONDARY, i18n::GetString(264),
                                     {200, y, 0}, {220, 76});
        return b;
    };
    btnMusic = row("Music", 258, 120.f);
    btnMusic->SetDelegate([this](engine::GameObject*) { MusicChange(); });
    btnSound = row("Sound", 259, 20.f);
    btnSound->SetDelegate([this](engine::GameObject*) { SoundChange(); });

    auto* resume =
        ui::dialog::Button(panel, "BtnResume", SPRITE_BUTTON_PRIMARY, i18n::GetString(121), {0, -100, 0}, {440, 88});
    resume->SetDelegate([this](engine::GameObject*) {
        if (delResume) delResume();
    });
    auto* restart = ui::dialog::Button(panel, "BtnRestart", SPRITE_BUTTON_SECONDARY, i18n::GetString(123),
                                       {-120, -222, 0}, {200, 80});
    restart->SetDelegate([this](engine::GameObject*) {
        if (delRestart) delRestart();
    });
    auto* quit =
        ui::dialog::Button(panel, "BtnQuit", SPRITE_BUTTON_MUTED, i18n::GetString(122), {120, -222, 0}, {200, 80});
    quit->SetDelegate([this](engine::GameObject*) {
        if (delQuit) delQuit();
    });

    bSoundOn = GameSettings::SoundSwitch() > 0;
    bMusicOn = GameSettings::MusicSwitch() > 0;
    ShowSwitches();
}

void NewPauseView::ShowSwitches() {
    auto show = [](LabelButtonWidget* b, bool on) {
        if (!b) return;
        b->SetLabel(i18n::GetString(on ? 264 : 265));
        b->SetLabelColor(on ? TEXT : LABEL_GREY);
    };
    show(btnMusic, bMusicOn);
    show(btnSound, bSoundOn);
}

void NewPauseView::MusicChange() {
    bMusicOn = !bMusicOn;
    if (!bMusicOn) {
        // The music stops now; switching it on again only stores the choice, the race starts it next time.
        if (engine::GameObject* music = engine::GameObject::FindWithTag(TAG_SOUND_BACKGROUND))
            if (auto* source = music->GetComponent<engine::AudioSource>()) source->Stop();
    }
    GameSettings::SetMusicSwitch(bMusicOn ? 1 : 0);
    ShowSwitches();
}

void NewPauseView::SoundChange() {
    bSoundOn = !bSoundOn;
    engine::UISound::SetVolume(bSoundOn ? 1.f : 0.f);
    GameSettings::SetSoundSwitch(bSoundOn ? 1 : 0);
    ShowSwitches();
}

}  // namespace ringroad::results
