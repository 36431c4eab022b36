/*
 * Runs the settings dialog: four two-sided rows (music, sound, viewpoint, controls), each reading
 * its state from GameSettings when the view starts and writing it back on each click, with no
 * separate save step. The view owns the rows and their flags, while the controller creates the
 * dialog, gives the view its close delegate and takes the dialog down. The controller's Awake must
 * therefore run before the view's Start, which copies that delegate to the buttons. BuildTemplate
 * lays out the objects with blank texts, and Start fills them in by text id. Closing through the
 * buttons goes Close, a short wait, CloseInvoke, then Back.
 */
#include "frontend/mainmenu/SettingDialog.h"

#include <functional>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISound.h"
#include "platform/UMengConstant.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/TweenVolume.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"

using namespace ui::style;

namespace frontend {
namespace {

// Each half of an On/Off pill, in design units.
constexpr engine::Vector2 PILL_WORD{216, 68};

// Exactly one of the pair is active after this, so the visible button always names the state in
// force and clicking it leaves that state.
void Show(const engine::Ref<LabelButtonWidget>& on, const engine::Ref<LabelButtonWidget>& off, bool state) {
    if (auto* b = on.Get()) b->gameObject()->SetActive(state);
    if (auto* b = off.Get()) b->gameObject()->SetActive(!state);
}

// A missing button is passed over, so a layout without one of the halves still starts.
void Bind(const engine::Ref<LabelButtonWidget>& button, ClickDelegate call, int text) {
    if (auto* b = button.Get()) {
        b->SetDelegate(std::move(call));
        b->SetLabel(text);
    }
}

void Text(const engine::Ref<engine::UILabel>& label, int text) {
    if (auto* l = label.Get()) l->text = i18n::GetString(text);
}

// The words of a pill are plain labels under its one visible button: a click on either reaches the row's switch.
void ClickToSet(const engine::Ref<engine::UILabel>& word, std::function<void(engine::GameObject*)> set) {
    auto* l = word.Get();
    if (l == nullptr) return;
    auto* listener = engine::UIEventListener::Get(l->gameObject());
    // The click area is widened from the word to the whole half of the pill. Without a collider on
    // the label there is nothing to resize, and the listener is still set.
    if (auto* hit = l->gameObject()->GetComponent<engine::UICollider>()) hit->size = PILL_WORD;
    listener->onClick = std::move(set);
}

// Moves relative to where the row stands now, so a second call with the same row lowers it again.
void MoveDown(const engine::Ref<engine::GameObject>& row, float by) {
    if (auto* o = row.Get()) {
        engine::Vector3 p = o->transform().localPosition();
        p.y -= by;
        o->transform().SetLocalPosition(p);
    }
}

}  // namespace

void NewSettingView::Start() {
    soundBackground = engine::GameObject::FindWithTag(Constant::TAG_SOUND_BACKGROUND);
    if (auto* b = btnClose.Get()) b->SetDelegate(delClose);
    if (auto* b = btnConfirm.Get()) {
        b->SetDelegate(delClose);
        b->SetLabel(3);
    }
    // One delegate for each row, shared by its two buttons and its two words. The handlers flip
    // the flag and ignore which object was clicked, so all four can use the same one.
    auto music = ui::Weak(this, &NewSettingView::MusicChange);
    auto sound = ui::Weak(this, &NewSettingView::SoundChange);
    auto control = ui::Weak(this, &NewSettingView::ControlChange);
    auto sight = ui::Weak(this, &NewSettingView::SightChange);
    Text(labelTitle, 255);
    Text(labelSound, 259);
    Text(labelMusic, 258);
    Text(labelSight, 257);
    Text(labelGravity, 256);
    Bind(widgetMusicOn, music, 264);
    Bind(widgetMusicOff, music, 265);
    Bind(widgetSoundOn, sound, 264);
    Bind(widgetSoundOff, sound, 265);
    Bind(widgetGravityOn, control, 260);
    Bind(widgetGravityOff, control, 261);
    Bind(widgetFirstSightOn, sight, 262);
    Bind(widgetFirstSightOff, sight, 263);
    Text(labelMusicOn, 264);
    Text(labelMusicOff, 265);
    Text(labelSoundOn, 264);
    Text(labelSoundOff, 265);
    Text(labelGravityOn, 260);
    Text(labelGravityOff, 261);
    Text(labelFirstSightOn, 262);
    Text(labelFirstSightOff, 263);
    // Either word of a pill takes a click: the unlit one switches the row to it, the lit one flips the row as its
    // button does. With two states both are the row's switch.
    ClickToSet(labelMusicOn, music);
    ClickToSet(labelMusicOff, music);
    ClickToSet(labelSoundOn, sound);
    ClickToSet(labelSoundOff, sound);
    ClickToSet(labelGravityOn, control);
    ClickToSet(labelGravityOff, control);
    ClickToSet(labelFirstSightOn, sight);
    ClickToSet(labelFirstSightOff, sight);
    Init();
}

// Call it once for each dialog: the flags could be read again without harm, but the rows would
// sink further each time.
void NewSettingView::Init() {
    bMusicOn = GameSettings::MusicSwitch() > 0;
    bSoundOn = GameSettings::SoundSwitch() > 0;
    bGravityOn = GameSettings::ControlWay() == GameSettings::ControlWayEnum::GRAVITY;
    // Drive view 0 is the first-sight side of the row and any other value shows the other side.
    // SightChange writes back 0 or 1 to match.
    bFirstSightOn = GameSettings::DriveView() == 0;
    // The upper two rows move by 80 and the lower two by 40, which evens out the spacing. From
    // 250, 140, -10 and -120 they come to 170, 60, -50 and -160, a step of 110 for rows 96 high.
    MoveDown(widgetMusic, 80);
    MoveDown(widgetSound, 80);
    MoveDown(widgetSight, 40);
    MoveDown(widgetControll, 40);
    ShowStates();
}

void NewSettingView::ShowStates() {
    Show(widgetMusicOn, widgetMusicOff, bMusicOn);
    Show(widgetSoundOn, widgetSoundOff, bSoundOn);
    Show(widgetGravityOn, widgetGravityOff, bGravityOn);
    Show(widgetFirstSightOn, widgetFirstSightOff, bFirstSightOn);
}

void NewSettingView::MusicChange(engine::GameObject*) {
    bMusicOn = !bMusicOn;
    ShowStates();
    // The background sound may be absent, or carry no audio source. The switch then still flips
    // and is stored, and only the playing is skipped.
    auto* source = soundBackground ? soundBackground->GetComponent<engine::AudioSource>() : nullptr;
    if (bMusicOn) {
        if (source != nullptr) {
            if (auto* fade = soundBackground->GetComponent<TweenVolume>()) {
                // Off and then on, because enabling a fade that is already enabled would change
                // nothing.
                fade->SetEnabled(false);
                fade->SetEnabled(true);
            }
            source->Stop();
            source->Play();
        }
        GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::ON);
    } else {
        if (source != nullptr) source->Stop();
        GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::OFF);
    }
}

void NewSettingView::SoundChange(engine::GameObject*) {
    bSoundOn = !bSoundOn;
    ShowStates();
    // Applied at once, so the interface sounds follow the switch while the dialog is still open.
    engine::UISound::SetVolume(bSoundOn ? 1.f : 0.f);
    GameSettings::SetSoundSwitch(bSoundOn ? GameSettings::SwitchEnum::ON : GameSettings::SwitchEnum::OFF);
}

// Only the stored setting changes here; nothing else is told of the new control way.
void NewSettingView::ControlChange(engine::GameObject*) {
    bGravityOn = !bGravityOn;
    ShowStates();
    GameSettings::SetControlWay(bGravityOn ? GameSettings::ControlWayEnum::GRAVITY : GameSettings::ControlWayEnum::KEY);
}

void NewSettingView::SightChange(engine::GameObject*) {
    bFirstSightOn = !bFirstSightOn;
    ShowStates();
    GameSettings::SetDriveView(bFirstSightOn ? 0 : 1);
}

NewSettingController* NewSettingController::Create(ClickDelegate onUpdate) {
    // Set before the template is loaded, so the previous callback is replaced even when loading
    // fails and null is returned.
    delUpdateUI = std::move(onUpdate);
    const engine::Template* t = engine::Resources::Load(RES_NEW_VIEW_SETTING);
    if (t == nullptr) return nullptr;
    return engine::Instantiate(t)->GetComponent<NewSettingController>();
}

void NewSettingController::Awake() {
    pauseView = GetComponent<NewSettingView>();
    // Has to be in place before the view's Start, which hands delClose to both the close and the
    // confirm button.
    if (auto* v = pauseView.Get()) v->delClose = ui::Weak(this, &NewSettingController::Close);
}

void NewSettingController::Start() {
    UMengConstant::CheckFirstSettingView();
}

void NewSettingController::Close(engine::GameObject*) {
    // A second click during the wait is ignored, so the panel isn't sent out twice and the timer
    // isn't started again.
    if (IsClosing() || IsInvoking("CloseInvoke")) return;
    if (auto* v = pauseView.Get())
        if (auto* p = v->panel.Get()) p->Out();
    Invoke("CloseInvoke", 0.2f, &NewSettingController::CloseInvoke);
}

void NewSettingController::CloseInvoke() {
    // Works on a copy: a callback that opens the settings again through Create reassigns
    // delUpdateUI while it is being run. The call comes before Back, so the dialog has not been
    // removed yet when the callback runs.
    const ClickDelegate call = delUpdateUI;
    ui::Call(call, nullptr);
    Back(nullptr);
}

// Takes the dialog down without the wait. Called directly while CloseInvoke is pending, it cancels
// that call and the update callback with it.
void NewSettingController::Back(engine::GameObject*) {
    if (!BeginClosing()) return;
    CancelInvoke("CloseInvoke");
    Remove();
}

namespace {

// One row: its caption on the left and a two-sided switch on the right, the side in force lit.
engine::GameObject* Row(engine::GameObject* parent, const char* name, float y, engine::Ref<engine::UILabel>& caption,
                        engine::Ref<LabelButtonWidget>& on, engine::Ref<LabelButtonWidget>& off,
                        engine::Ref<engine::UILabel>& labelOn, engine::Ref<engine::UILabel>& labelOff) {
    auto* row = ui::build::Child(parent, name, {0, y, 0});
    ui::build::Sprite(row, "Back", SPRITE_PANEL_INNER, {1000, 96}, {}, 2, 12);
    auto* c = ui::build::Label(row, "Label", "", FONT_BODY, {-460, 0, 0}, 4);
    // With the pivot on the left edge, captions of any length start at -460, 40 units inside the
    // row's back.
    c->pivot = {0.f, 0.5f};
    caption = c;
    ui::build::Sprite(row, "Track", SPRITE_SWITCH_TRACK, {440, 72}, {240, 0, 0}, 3, 24);
    labelOn = ui::build::Label(row, "LabelOn", "", FONT_SMALL, {130, 0, 0}, 4, LABEL_GREY);
    labelOff = ui::build::Label(row, "LabelOff", "", FONT_SMALL, {350, 0, 0}, 4, LABEL_GREY);
    // Both halves fit the track, which spans 20 to 460: this one covers 22 to 238 and the other
    // 242 to 458. The blank text is replaced by Bind.
    on = ui::dialog::Button(row, "On", SPRITE_BUTTON_PRIMARY, " ", {130, 0, 0}, {216, 68});
    off = ui::dialog::Button(row, "Off", SPRITE_BUTTON_SECONDARY, " ", {350, 0, 0}, {216, 68});
    on->label->fontSize = FONT_SMALL;
    off->label->fontSize = FONT_SMALL;
    return row;
}

}  // namespace

void NewSettingController::BuildTemplate(engine::GameObject& root) {
    // Opened at the scene root, so it carries its own UI root.
    root.AddComponent<engine::UIRoot>();
    const ui::dialog::Frame f =
        ui::dialog::Build(root, Constant::TAG_VIEW_SETTING, DEPTH_DIALOG, {1160, 820}, "", true);
    auto* v = root.AddComponent<NewSettingView>();
    v->labelTitle = f.title;
    v->btnClose = f.close;
    if (f.panMain) v->panel = f.panMain->GetComponent<SwitchScaleWidget>();
    // The heights given to the rows here are not the final ones, since the view's Init lowers
    // them.
    v->widgetMusic = Row(f.panMain, "WidgetMusic", 250, v->labelMusic, v->widgetMusicOn, v->widgetMusicOff,
                         v->labelMusicOn, v->labelMusicOff);
    v->widgetSound = Row(f.panMain, "WidgetSound", 140, v->labelSound, v->widgetSoundOn, v->widgetSoundOff,
                         v->labelSoundOn, v->labelSoundOff);
    v->widgetSight = Row(f.panMain, "WidgetSight", -10, v->labelSight, v->widgetFirstSightOn, v->widgetFirstSightOff,
                         v->labelFirstSightOn, v->labelFirstSightOff);
    v->widgetControll = Row(f.panMain, "WidgetControll", -120, v->labelGravity, v->widgetGravityOn, v->widgetGravityOff,
                            v->labelGravityOn, v->labelGravityOff);
    // Its top edge is at -272, leaving 64 units below the lowest row, which ends at -208 once Init
    // has moved it.
    v->btnConfirm = ui::dialog::Button(f.panMain, "BtnConfirm", SPRITE_BUTTON_PRIMARY, " ", {0, -320, 0}, {360, 96});
    // Added after the view, which its Awake looks up on the same object.
    root.AddComponent<NewSettingController>();
}

}  // namespace frontend
