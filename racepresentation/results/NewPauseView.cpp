/*
 * Lays out the pause panel in code and keeps its two switches in step with the stored settings.
 * Build makes the widgets and connects the buttons, then Init reads the settings and shows the
 * matching half of each switch. A tap flips the flag, applies the effect, stores the setting and
 * redraws through ShowSwitches.
 */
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
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"

using namespace ui::style;

namespace ringroad::results {

void NewPauseView::Build() {
    engine::GameObject* root = gameObject();
    ui::build::Dim(root, 0);
    auto* panel = ui::build::Child(root, "Panel");
    ui::build::Frame(panel, "Frame", {760, 640}, 1);
    // The header leaves an even margin in the 760 by 640 frame: (760 - 736) / 2 = 12 at the sides,
    // and its top edge at 253 + 55 = 308 is 12 below the frame's 320.
    ui::build::Sprite(panel, "Header", SPRITE_PANEL_HEADER, {736, 110}, {0, 253, 0}, 2, BORDER_PANEL);
    labelTitle = ui::build::Label(panel, "LabelTitle", i18n::GetString(2), FONT_HEADLINE, {0, 253, 0}, 3);

    auto caption = [&](const char* name, int textId, float y) {
        auto* l = ui::build::Label(panel, name, i18n::GetString(textId), FONT_BODY, {-300, y, 0}, 3);
        // The pivot at the left edge makes x = -300 the start of the text, so both captions line
        // up whatever their length.
        l->pivot = {0.f, 0.5f};
        return l;
    };
    // One widget of a switch: its plate with the "on" and the "off" caption side by side.
    auto half = [&](const char* name, const char* sprite, float y, engine::UILabel** on, engine::UILabel** off) {
        auto* w = ui::dialog::IconButton(panel, name, sprite, {200, y, 0}, {220, 76});
        *on = ui::build::Label(w->gameObject(), std::string(name) + "On", i18n::GetString(264), FONT_BODY, {-52, 0, 0},
                               7);
        *off = ui::build::Label(w->gameObject(), std::string(name) + "Off", i18n::GetString(265), FONT_BODY, {52, 0, 0},
                                7);
        return w;
    };
    labelBackgroundMusic = caption("LabelBackgroundMusic", 258, 120.f);
    widgetMusicOn = half("WidgetMusicOn", SPRITE_BUTTON_SECONDARY, 120.f, &labelBgMusicOnOn, &labelBgMusicOnOff);
    widgetMusicOff = half("WidgetMusicOff", SPRITE_BUTTON_MUTED, 120.f, &labelBgMusicOffOn, &labelBgMusicOffOff);
    labelSound = caption("LabelSound", 259, 20.f);
    widgetSoundOn = half("WidgetSoundOn", SPRITE_BUTTON_SECONDARY, 20.f, &labelSoundOnOn, &labelSoundOnOff);
    widgetSoundOff = half("WidgetSoundOff", SPRITE_BUTTON_MUTED, 20.f, &labelSoundOffOn, &labelSoundOffOff);
    // The caption of the state each widget stands for is lit, the other one dim.
    for (engine::UILabel* lit : {labelBgMusicOnOn, labelBgMusicOffOff, labelSoundOnOn, labelSoundOffOff})
        lit->color = TEXT;
    for (engine::UILabel* dim : {labelBgMusicOnOff, labelBgMusicOffOn, labelSoundOnOff, labelSoundOffOn})
        dim->color = LABEL_GREY;
    // Both halves run the same toggle. Only one is visible at a time, and the new state comes from
    // the flag, not from which half was tapped.
    for (ImageButtonWidget* w : {widgetMusicOn, widgetMusicOff})
        w->SetDelegate([this](engine::GameObject*) { MusicChange(); });
    for (ImageButtonWidget* w : {widgetSoundOn, widgetSoundOff})
        w->SetDelegate([this](engine::GameObject*) { SoundChange(); });

    btnResume =
        ui::dialog::Button(panel, "BtnResume", SPRITE_BUTTON_PRIMARY, i18n::GetString(121), {0, -100, 0}, {440, 88});
    // The callback is looked up at the tap, not now, because the controller sets it only after the
    // view is built. Until then a tap does nothing.
    btnResume->SetDelegate([this](engine::GameObject*) {
        if (delResume) delResume();
    });
    // Restart and Quit share the width of Resume: they cover -220 to -20 and 20 to 220, under a
    // button that runs from -220 to 220.
    btnRestart = ui::dialog::Button(panel, "BtnRestart", SPRITE_BUTTON_SECONDARY, i18n::GetString(123), {-120, -222, 0},
                                    {200, 80});
    btnRestart->SetDelegate([this](engine::GameObject*) {
        if (delRestart) delRestart();
    });
    btnQuit =
        ui::dialog::Button(panel, "BtnQuit", SPRITE_BUTTON_MUTED, i18n::GetString(122), {120, -222, 0}, {200, 80});
    btnQuit->SetDelegate([this](engine::GameObject*) {
        if (delQuit) delQuit();
    });
    // Shown as stored from the first frame; Start reads the settings again as the screen opens.
    Init();
}

void NewPauseView::Start() {
    // Until this lookup has run, switching the music off stores the choice but has no source to
    // stop.
    soundBackground = engine::GameObject::FindWithTag(TAG_SOUND_BACKGROUND);
    Init();
}

void NewPauseView::Init() {
    // Only values above 0 count as on. Init just reads: neither the volume nor the music is
    // touched here.
    bSoundOn = GameSettings::SoundSwitch() > 0;
    bMusicOn = GameSettings::MusicSwitch() > 0;
    if (btnRestart) btnRestart->gameObject()->SetActive(true);
    ShowSwitches();
}

// Activates one half of each pair and deactivates the other, so it has to run after every change
// of bMusicOn or bSoundOn.
void NewPauseView::ShowSwitches() {
    auto show = [](ImageButtonWidget* on, ImageButtonWidget* off, bool state) {
        if (on) on->gameObject()->SetActive(state);
        if (off) off->gameObject()->SetActive(!state);
    };
    show(widgetMusicOn, widgetMusicOff, bMusicOn);
    show(widgetSoundOn, widgetSoundOff, bSoundOn);
}

void NewPauseView::MusicChange() {
    bMusicOn = !bMusicOn;
    if (!bMusicOn) {
        // The music stops now; switching it on again only stores the choice, the race starts it next time.
        if (soundBackground)
            if (auto* source = soundBackground->GetComponent<engine::AudioSource>()) source->Stop();
    }
    GameSettings::SetMusicSwitch(bMusicOn ? 1 : 0);
    ShowSwitches();
}

void NewPauseView::SoundChange() {
    bSoundOn = !bSoundOn;
    // The volume changes as well as the setting, so the choice is heard at once: 1 for on, 0 for
    // off.
    engine::UISound::SetVolume(bSoundOn ? 1.f : 0.f);
    GameSettings::SetSoundSwitch(bSoundOn ? 1 : 0);
    ShowSwitches();
}

}  // namespace ringroad::results
