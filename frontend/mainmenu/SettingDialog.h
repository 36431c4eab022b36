// The settings dialog over the main menu: four switches (music, sound effects, steering by tilt or by the
// on-screen keys, the race camera's near or far view), each stored the moment it is pressed. The close and confirm
// buttons pop the dialog out and run the opener's callback; the back key removes it at once, without the callback.
// Closing never undoes a change.
#pragma once

#include "engine/core/Ref.h"
#include "ui/base/AbstractView.h"
#include "ui/dialogs/AbstractDialogController.h"

class ImageButtonWidget;
class LabelButtonWidget;
class SwitchScaleWidget;
namespace engine {
class UILabel;
}

namespace frontend {

class NewSettingView : public AbstractView {
public:
    engine::Ref<ImageButtonWidget> btnClose;
    engine::Ref<LabelButtonWidget> btnConfirm;
    engine::Ref<engine::UILabel> labelTitle, labelMusic, labelSound, labelSight, labelGravity;
    engine::Ref<LabelButtonWidget> widgetMusicOn, widgetMusicOff, widgetSoundOn, widgetSoundOff;
    engine::Ref<LabelButtonWidget> widgetGravityOn, widgetGravityOff, widgetFirstSightOn, widgetFirstSightOff;
    engine::Ref<engine::UILabel> labelMusicOn, labelMusicOff, labelSoundOn, labelSoundOff;
    engine::Ref<engine::UILabel> labelGravityOn, labelGravityOff, labelFirstSightOn, labelFirstSightOff;
    engine::Ref<engine::GameObject> widgetMusic, widgetSound, widgetSight, widgetControll;
    engine::Ref<SwitchScaleWidget> panel;
    ClickDelegate delClose;
    engine::Ref<engine::GameObject> soundBackground;

    bool bMusicOn = true, bSoundOn = true, bGravityOn = true, bFirstSightOn = true;

    void Start() override;
    void Init();
    void MusicChange(engine::GameObject* obj);
    void SoundChange(engine::GameObject* obj);
    void ControlChange(engine::GameObject* obj);
    void SightChange(engine::GameObject* obj);

private:
    void ShowStates();
};

class NewSettingController : public AbstractDialogController {
public:
    static constexpr const char* RES_NEW_VIEW_SETTING = "Prefab/View/NewViewSetting";
    static inline ClickDelegate delUpdateUI;

    // Opens the dialog at the scene root; the caller pushes it on its back stack.
    static NewSettingController* Create(ClickDelegate delUpdateUI);
    static void Init(ClickDelegate delUpdate) { delUpdateUI = std::move(delUpdate); }

    void Awake() override;
    void Start() override;
    // The close and confirm buttons: pop out, then the callback and the removal.
    void Close(engine::GameObject* obj);
    void CloseInvoke();
    // The back key: removed at once.
    void Back(engine::GameObject* button) override;

    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Ref<NewSettingView> pauseView;
};

}  // namespace frontend
