/*
 * Builds the main menu scene and runs it. BuildMainScene creates the backdrop, the audio object
 * and the widgets, stores the widgets in MainView and adds MainController last. The controller's
 * Awake fills the view's delegates, the view's Start hands them to the buttons, and from then on
 * taps come back to the controller, which opens dialogs, the avatar drawer or a screen of the
 * common scene. A few flags carry state between these calls: isFirstIn marks the first entry,
 * isShowed the opened sign-in, and videoPending a video whose coins are still owed. RefreshCoinN2o
 * keeps the coin and N2O counters up to date by itself.
 */
#include "frontend/mainmenu/MainMenu.h"

#include <algorithm>

#include "assets/GameAtlas.h"
#include "assets/MenuSoundSynth.h"
#include "assets/SoundSynth.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/render/Camera.h"
#include "frontend/common/CarScreen.h"
#include "frontend/mainmenu/MenuBackdrop.h"
#include "frontend/mainmenu/SettingDialog.h"
#include "frontend/mainmenu/SignIn.h"
#include "frontend/mainmenu/SignInCalendar.h"
#include "platform/PlatformUtil.h"
#include "platform/Plexa.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
#include "profile/text/i18n.h"
#include "race/car/CarFacotry.h"
#include "racepresentation/sound/MenuSounds.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/screens/DrawerAvatar.h"
#include "ui/screens/InfoScreens.h"
#include "ui/widgets/DrawerAnimationWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/ToastWidget.h"

using namespace ui::style;

namespace frontend {
namespace {

// A widget the scene did not build is an empty Ref and is skipped, so callers need no check of
// their own.
void BindButton(const engine::Ref<LabelButtonWidget>& button, const ClickDelegate& call) {
    if (auto* b = button.Get()) b->SetDelegate(call);
}

void Label(const engine::Ref<LabelButtonWidget>& button, int text) {
    if (auto* b = button.Get()) b->SetLabel(text);
}

void HideButton(const engine::Ref<LabelButtonWidget>& button) {
    if (auto* b = button.Get()) b->gameObject()->SetActive(false);
}

}  // namespace

// ---- the view -------------------------------------------------------------------------------------------------

void MainView::Start() {
    // Reads the delegates MainController::Awake has filled in, so Awake must come first. A
    // delegate assigned after this point would not reach its button, except delOnline, which
    // UpdateBtnVideo binds again.
    BindButton(btnAbout, delAbout);
    Label(btnAbout, 238);
    BindButton(btnQuit, delQuit);
    Label(btnQuit, 68);
    BindButton(btnSetting, delSetting);
    Label(btnSetting, 255);
    BindButton(btnHelp, delHelp);
    BindButton(btnOffline, delOffline);
    Label(btnOffline, 63);
    BindButton(btnExam, delExam);
    Label(btnExam, 65);
    BindButton(btnGarage, delShowGarage);
    // The rankings open over the menu, on the skill ranking.
    BindButton(btnRankings, [](engine::GameObject*) {
        services::Registered<services::OnlineServices>::Get().OpenRankings(services::RANKINGS_SKILL, std::nullopt,
                                                                           std::nullopt);
    });
    Label(btnRankings, 61);
    BindButton(btnService, delService);
    if (auto* b = btnService.Get()) b->SetLabel(i18n::CurrentLanguage() == 0 ? "客服" : "Service");
    // This button carries a number, the player's skill points, instead of a text from the table.
    // The medal beside it shows the current rank.
    if (auto* b = btnArchive.Get()) b->SetLabel(std::to_string(ArchiveInfoManager::SkillPoint()));
    if (auto* m = imgMedal.Get()) m->spriteName = ArchiveInfoManager::GetCurrentArchivement().Icon();
    ShowUserInfo();
    if (auto* b = btnMoreGame.Get()) {
        // delMoreGame is set only when the platform wants the button, so an empty delegate doubles
        // as the sign to hide it.
        b->gameObject()->SetActive(static_cast<bool>(delMoreGame));
        b->SetDelegate(delMoreGame);
    }
    BindButton(btnRate, delRate);
    Label(btnRate, 48);
    if (services::Registered<services::OnlineServices>::Get().IsBlackUser()) {
        HideButton(btnOnline);
        HideButton(btnAwardRank);
    } else {
        BindButton(btnOnline, delOnline);
        Label(btnOnline, 45);
        BindButton(btnAwardRank, delAwardRank);
        Label(btnAwardRank, 231);
    }
    const PlatformText channel = PlatformUtil::GetZorChannelID();
    // rfind with position 0 can match only at the very start, so this is a prefix test: "1035"
    // passes, "2103" does not. A missing channel id leaves the logo alone.
    if (channel && channel->rfind("103", 0) == 0)
        if (auto* l = logoSmall2.Get()) l->SetActive(false);
    // The English menu has no maker logos and no customer service (its contacts are Chinese ones). The prize
    // races stay: this game's English is a language a player picks, not the one row always in use, so an English
    // player reaches them as a Chinese one does.
    if (i18n::CurrentLanguage() != 0) {
        if (auto* l = logoSmall.Get()) l->SetActive(false);
        if (auto* l = logoSmall2.Get()) l->SetActive(false);
        HideButton(btnService);
    }
    UpdateBtnVideo();
}

bool MainView::ShouldShowFreeCoins() {
    return PlatformUtil::Nox_HasVideo();
}

// Shows the video button only while a video is ready, and binds its delegate again when showing
// it. The view's Start calls it once, then the controller calls it every second, since a video can
// become ready or run out while the menu is open.
void MainView::UpdateBtnVideo() {
    auto* b = btnOnline.Get();
    if (b == nullptr) return;
    if (ShouldShowFreeCoins()) {
        b->gameObject()->SetActive(true);
        b->SetDelegate(delOnline);
    } else {
        b->gameObject()->SetActive(false);
    }
}

bool MainView::ShouldShowFreeN2O() const {
    return PlatformUtil::Nox_HasVideo();
}

// Brings the tagged music source in line with the music switch, where 0 or less means off. It acts
// only when the two differ, so music already playing is not started again from the beginning.
void MainView::PlayBackgroundMusic() {
    auto* music = engine::GameObject::FindWithTag(Constant::TAG_SOUND_BACKGROUND);
    auto* source = music ? music->GetComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr) return;
    const bool on = GameSettings::MusicSwitch() > 0;
    if (on && !source->isPlaying()) source->Play();
    if (!on && source->isPlaying()) source->Stop();
}

// Also called through MainController::UpdateUserInfo when the drawer reports a change, so the top
// bar follows a new name or picture. Avatar index 3 gives the sprite "Avatar_3".
void MainView::ShowUserInfo() {
    if (auto* b = btnUserInfo.Get()) b->SetLabel(GameSettings::HeroName());
    if (auto* a = imgAvatar.Get()) a->spriteName = "Avatar_" + std::to_string(GameSettings::AvatarIndex());
}

// ---- counters -------------------------------------------------------------------------------------------------

void RefreshCoinN2o::Start() {
    // The first refresh comes at once, then one every 3 s, so coins just earned can take up to
    // that long to appear.
    InvokeRepeating("updateCoinN2o", 0.f, 3.f, &RefreshCoinN2o::updateCoinN2o);
}

void RefreshCoinN2o::updateCoinN2o() {
    // Until the profile is loaded there is nothing true to show, and the labels keep the "0" they
    // were built with.
    if (!GameSettings::isLoaded) return;
    if (auto* l = coinLabel.Get()) l->text = Format(stringFromat, GameSettings::CountCoin());
    if (auto* l = n2oLabel.Get()) l->text = Format(stringFromat, GameSettings::CountN2O());
}

// ---- the controller -------------------------------------------------------------------------------------------

void MainController::ResetForTests() {
    // Puts both flags back to the state of a first entry, so a test sees the welcome and the
    // sign-in check as a fresh start would.
    isFirstIn = true;
    isShowed = false;
}

// Needs MainView on the same object with its widgets already stored, because some buttons are
// bound here directly. Without a view nothing is set up.
void MainController::Awake() {
    mainView = GetComponent<MainView>();
    MainView* v = mainView.Get();
    if (v == nullptr) return;
    v->delAbout = ui::Weak(this, &MainController::ShowAbout);
    v->delHelp = ui::Weak(this, &MainController::ShowHelp);
    v->delSetting = ui::Weak(this, &MainController::ShowSetting);
    v->delOffline = ui::Weak(this, &MainController::ShowOfflineMode);
    // Quit takes the same path as the back key: with the avatar drawer open, it closes the drawer
    // first and leaves the game only on the next press.
    v->delQuit = ui::WeakCall(this, [this](engine::GameObject* b) { Back(b); });
    v->delShowGarage = ui::Weak(this, &MainController::ShowGarage);
    v->delService = ui::Weak(this, &MainController::ShowService);
    v->delExam = ui::Weak(this, &MainController::ShowExamMode);
    v->delAwardRank = ui::Weak(this, &MainController::ShowAwardRank);
    v->delOnline = ui::Weak(this, &MainController::ShowOnline);
    v->delRate = ui::Weak(this, &MainController::RateGame);
    if (PlatformUtil::NeedShowMoreGames()) v->delMoreGame = ui::Weak(this, &MainController::ShowMoreGames);
    // These three are bound here and not through a delegate of the view. btnUserInfo needs it
    // most, since ShowAvatar and HideAvatar keep swapping its action.
    BindButton(v->btnArchive, ui::Weak(this, &MainController::ShowArchive));
    BindButton(v->btnUserInfo, ui::Weak(this, &MainController::ShowAvatar));
    BindButton(v->btnDrawerClose, ui::Weak(this, &MainController::HideAvatar));
    if (auto* d = v->drawerAvatar.Get()) d->delupdate = ui::Weak(this, &MainController::UpdateUserInfo);
    UpdateUIButtons();
    // isFirstIn is still true here on a first entry, because CheckSignin, which clears it, is
    // first reached from Start. Clearing it any earlier would skip the car's preload and the
    // welcome.
    if (isFirstIn) {
        // Far outside every camera: only so the garage finds the car's model loaded.
        if (CarInfo* car = CarInfoManager::GetCurrentCarInfo())
            CarFacotry::CreateViewCar(car->Alias(), {-1000000.f, 0.f, 0.f}, engine::Quaternion::identity());
        PlatformUtil::Nox_ShowWelcome();
    }
}

void MainController::Start() {
    // The menu goes on the view stack before CheckSignin, which may already open a dialog on top
    // of it.
    PushView(this);
    UMengConstant::CheckFirstMainView();
    UMengConstant::CheckFirstVisitMainView();
    CheckSignin();
    services::Registered<services::OnlineServices>::Get().UpdateAll();
    // Keeps the video button in step with the platform, starting one second after the menu opens.
    InvokeRepeating("UpdateUIButtons", 1.f, 1.f, &MainController::UpdateUIButtons);
    engine::Log("main menu: ready");
}

void MainController::Update() {
    AbstractController::Update();
    // Any reading other than zero on one axis proves that a sensor is delivering, and turns the
    // setting on. Three exact zeros, as without a sensor, leave it off. Once it is on, the reading
    // is no longer taken.
    if (!GameSettings::GravitySensorEnable()) {
        const engine::Vector3 g = engine::Input::acceleration();
        if (g.x != 0.f || g.y != 0.f || g.z != 0.f) GameSettings::SetGravitySensorEnable(true);
    }
}

// The argument is ignored, so both gaining and losing focus run the check. This catches a day that
// changed while the game stayed open, and isShowed is passed along so that a sign-in already on
// screen is taken into account.
void MainController::OnApplicationFocus(bool) {
    CheckSignin();
}

// Runs from Start and on each focus change, so it must bear repeating: the first-game mark and the
// music are dealt with once, and the sign-in opens only when ShouldOpenSignIn agrees.
void MainController::CheckSignin() {
    // A positive value means the first game. Storing -1 makes the test fail from now on.
    if (GameSettings::IsFirstGame() > 0) GameSettings::SetIsFirstGame(-1);
    if (isFirstIn) {
        isFirstIn = false;
        AudioUtil::PlayBackgroundMusic();
    }
    engine::Log("get SignInDataTime");
    const long days = DaysSinceSignIn(GameSettings::SignInDataTime(), SignInClock::Today());
    if (!ShouldOpenSignIn(days, isShowed, GameSettings::LoginDayCount())) return;
    // isShowed is set only when the dialog really opened. If it did not, the next focus change
    // tries again.
    if (SignInController::ShowSignIn(this, ui::Weak(this, &MainController::BackToMainView))) {
        isShowed = true;
        engine::Log("main menu: the daily sign-in opens");
    }
}

void MainController::UpdateUIButtons() {
    if (auto* v = mainView.Get()) v->UpdateBtnVideo();
}

// Screen numbers as the callers use them: 0 for the levels, 1 for the cars, 2 for the exams, 3 for
// the prize races. When the common scene is not registered the tap is only logged and the menu
// stays, though the caller's analytics and flags are already set by then.
void MainController::OpenCommonScene(int screen) {
    if (!engine::SceneManager::IsRegistered(Constant::SCENE_NAME_COMMON)) {
        engine::Log("main menu: screen " + std::to_string(screen) + " of the common scene is not in this build yet");
        return;
    }
    SceneConstant::ShowCommonScene(screen);
}

void MainController::PlayContinue() {
    if (auto* v = mainView.Get()) AudioUtil::PlaySoundEffect(v->soundContinue);
}

void MainController::ShowOfflineMode(engine::GameObject*) {
    PlayContinue();
    UMengConstant::CheckFirstLevelView();
    UMengConstant::CheckFirstClickLevel();
    OpenCommonScene(0);
}

void MainController::ShowExamMode(engine::GameObject*) {
    UMengConstant::CheckFirstExamView();
    PlayContinue();
    OpenCommonScene(2);
}

void MainController::ShowGarage(engine::GameObject*) {
    UMengConstant::CheckFirstGarageView();
    // The car screen opens as the garage: the class buttons, no level, and its back leads to this menu.
    CarController::entry = CarController::main;
    // Both entry values are static and are read by the screen that opens next, so they must be set
    // before OpenCommonScene.
    CarView::entry = CarView::garage;
    UMengConstant::CheckFirstClickCar();
    // Static as well, so a value left over from an earlier visit would outlive its scene. It is
    // cleared before the car screen opens.
    SceneConstant::isAwardRank = false;
    OpenCommonScene(1);
}

void MainController::ShowAwardRank(engine::GameObject*) {
    PlayContinue();
    OpenCommonScene(3);
}

void MainController::ShowSetting(engine::GameObject*) {
    // Create may return null, and then nothing is pushed. The dialog gets BackToMainView as its
    // way back, as do the about, help, service and sign-in dialogs.
    if (auto* c = NewSettingController::Create(ui::Weak(this, &MainController::BackToMainView))) PushView(c);
}

void MainController::ShowAbout(engine::GameObject*) {
    if (auto* c = NewAboutController::Create(ui::Weak(this, &MainController::BackToMainView))) PushView(c);
}

void MainController::ShowHelp(engine::GameObject*) {
    UMengConstant::CheckFirstHelpView();
    if (auto* c = HelpController::Create(ui::Weak(this, &MainController::BackToMainView))) PushView(c);
}

void MainController::ShowService(engine::GameObject*) {
    // Not the dialog of the help button: that one opens HelpController, this one
    // NewHelpController.
    if (auto* c = NewHelpController::Create(ui::Weak(this, &MainController::BackToMainView))) PushView(c);
}

void MainController::ShowAvatar(engine::GameObject*) {
    UMengConstant::CheckFirstPersonalView();
    // The drawer and the archive dialog close each other: this call removes the dialog, and
    // ShowArchive slides the drawer out before it opens.
    HideArchive(nullptr);
    MainView* v = mainView.Get();
    if (v == nullptr) return;
    if (auto* d = v->panelAvatar.Get()) d->In();
    // From now on the same button closes the drawer, so tapping the player's name works as a
    // toggle.
    BindButton(v->btnUserInfo, ui::Weak(this, &MainController::HideAvatar));
}

// Reached from the drawer's close button, the user button, ShowArchive and Back. Binding
// ShowAvatar again here keeps the toggle right whichever of them closed the drawer.
void MainController::HideAvatar(engine::GameObject*) {
    MainView* v = mainView.Get();
    if (v == nullptr) return;
    if (auto* d = v->panelAvatar.Get()) d->Out();
    BindButton(v->btnUserInfo, ui::Weak(this, &MainController::ShowAvatar));
}

// No flag is kept: the drawer counts as open when its anchor sits exactly at the slide-in offset.
// The animation must therefore end on positionOffSetIn itself, or Back would not see the drawer.
bool MainController::IsDrawerOpen() const {
    const MainView* v = mainView.Get();
    if (v == nullptr || !v->panelAvatar) return false;
    auto* anchor = v->panelAvatar->GetComponent<engine::UIAnchor>();
    return anchor != nullptr && anchor->pixelOffset == v->panelAvatar->positionOffSetIn;
}

void MainController::UpdateUserInfo(engine::GameObject*) {
    if (auto* v = mainView.Get()) v->ShowUserInfo();
}

void MainController::ShowArchive(engine::GameObject*) {
    HideAvatar(nullptr);
    UMengConstant::CheckFirstRankView();
    MainView* v = mainView.Get();
    ComponentConstant::CreateArchiveDialog(v ? v->panelMain.Get() : nullptr, this,
                                           ui::Weak(this, &MainController::HideArchive));
}

void MainController::HideArchive(engine::GameObject*) {
    ComponentConstant::RemoveDialogArchive();
}

// Only asks. The text names the coins to be earned, and the video starts in OnVideoConfirm once
// the player agrees.
void MainController::ShowOnline(engine::GameObject*) {
    ComponentConstant::CreateDialog(nullptr, this, i18n::GetString(45), Format(i18n::GetString(46), FREE_COINS),
                                    ui::Weak(this, &MainController::OnVideoConfirm), nullptr);
}

void MainController::OnVideoConfirm(engine::GameObject*) {
    // Asked again because the video may have run out while the question was on screen.
    if (!PlatformUtil::Nox_HasVideo()) return;
    // Set before the video is requested, so that a reward reported during the call itself is still
    // accepted.
    videoPending = true;
    PlatformUtil::Nox_ShowVideo(this);
}

void MainController::OnAdRewarded(const std::string&) {
    // Only a video this menu asked for pays, and only once: the platform may repeat its message.
    if (!videoPending) return;
    // Cleared before the coins are added, so a repeated message finds the flag down and pays
    // nothing.
    videoPending = false;
    // The number in this text is typed out, so a change of FREE_COINS has to be made here too.
    ToastWidget::Toast("get 300 coins ");
    GameSettings::AddCountCoin(FREE_COINS);
    UpdateUIButtons();
}

// Closing neither pays nor clears videoPending. Payment hangs on the reward message alone, so it
// makes no difference which of the two messages arrives first.
void MainController::OnAdClosed(const std::string&) {}

void MainController::RateGame(engine::GameObject*) {
    // Nothing to open when the platform knows no store page.
    const PlatformText url = Plexa::GetGameUrl();
    // A missing address and an empty one are treated alike: the tap is logged and nothing opens.
    if (!url || url->empty()) {
        engine::Log("main menu: no store page to rate the game on");
        return;
    }
    Plexa::rateUs();
}

void MainController::ShowMoreGames(engine::GameObject*) {
    PlatformUtil::ShowMoreGames();
}

void MainController::Back(engine::GameObject*) {
    // An open drawer uses up the back press, and the next one leaves the game.
    if (IsDrawerOpen()) {
        HideAvatar(nullptr);
        return;
    }
    ExitGame();
}

// Calls the platform's exit first. On Android that is the only step here, while elsewhere the game
// then quits by itself.
void MainController::ExitGame() {
    Plexa::exit();
#ifndef __ANDROID__
    // The desktop has no platform exit screen: the game ends here (every profile value is already stored).
    engine::Log("main menu: quit");
    engine::Application::Quit();
#endif
}

void MainController::ConfirmExit(engine::GameObject*) {
    engine::Application::Quit();
}

void MainController::Init() {
    AudioUtil::PlayBackgroundMusic();
}

// Clears the mark that the sign-in is open. The other dialogs call this as well, so after any of
// them closes the next check rests on the days since the last sign-in and the login count.
void MainController::BackToMainView(engine::GameObject*) {
    isShowed = false;
}

// ---- the scene ------------------------------------------------------------------------------------------------

namespace {

// The label starts as a single space and gets its text later, from MainView::Start or from the
// builder. The font size is set afterwards because the dialog button takes none.
LabelButtonWidget* MenuButton(engine::GameObject* parent, const char* name, const char* sprite, engine::Vector3 at,
                              engine::Vector2 size, int fontSize) {
    auto* b = ui::dialog::Button(parent, name, sprite, " ", at, size);
    b->label->fontSize = fontSize;
    return b;
}

void BuildDrawer(engine::GameObject* panelRoot, MainView* v) {
    auto* holder = ui::build::PanelChild(panelRoot, "PanelAvatar", 8);
    auto* anchor = holder->AddComponent<engine::UIAnchor>();
    anchor->side = engine::UIAnchor::Side::Left;
    auto* slide = holder->AddComponent<DrawerAnimationWidget>();
    slide->playOnStart = false;
    // Offsets from the screen's left edge. The drawer travels 1080 units, from -560, outside the
    // screen, to 520. IsDrawerOpen compares against the first of these two.
    slide->positionOffSetIn = {520.f, -20.f};
    slide->positionOffSetOut = {-560.f, -20.f};
    slide->soundIn = assets::GameSounds::Get().Find(assets::SOUND_DRAWER_IN);
    slide->soundOut = assets::GameSounds::Get().Find(assets::SOUND_DRAWER_OUT);
    // playOnStart is off, so nothing else would move the drawer at the start. Without this line it
    // would not begin in its closed place.
    anchor->pixelOffset = slide->positionOffSetOut;
    v->panelAvatar = slide;
    v->drawerAvatar = DrawerAvatar::Build(holder);
    v->btnDrawerClose = MenuButton(holder, "BtnClose", SPRITE_BUTTON_CLOSE, {430, 250, 0}, {64, 64}, FONT_SMALL);
}

void BuildTopBar(engine::GameObject* panel, MainView* v, RefreshCoinN2o* counters, float edge) {
    // 540 is half the layout's height, so the bar's middle lies 60 units below the top edge. With
    // edge 1 that is y = 480.
    auto* bar = ui::build::Child(panel, "TopBar", {0, 540 * edge - 60, 0});
    // Much wider than the 1920 units of a 16:9 layout, so the strip still reaches both sides on a
    // wider screen.
    ui::build::Sprite(bar, "Strip", SPRITE_PANEL_HEADER, {3200, 124}, {}, 1, 14, Rgb(255, 255, 255, 230));
    auto* user = MenuButton(bar, "BtnUserInfo", SPRITE_BUTTON_MUTED, {-700, -4, 0}, {440, 96}, FONT_BODY);
    user->label->transform().SetLocalPosition({40, 0, 0});
    // "Avatar_0" here and "medal_01" below only fill the place until MainView::Start puts in the
    // player's own pictures. Both need the shared game atlas, where those sprite names are looked
    // up.
    auto* avatar = ui::build::Sprite(user->gameObject(), "Avatar", "Avatar_0", {80, 80}, {-168, 0, 0}, 6);
    avatar->atlas = assets::SharedGameAtlas();
    v->imgAvatar = avatar;
    v->btnUserInfo = user;
    auto* rank = MenuButton(bar, "BtnArchive", SPRITE_BUTTON_MUTED, {-330, -4, 0}, {240, 96}, FONT_BODY);
    rank->label->transform().SetLocalPosition({30, 0, 0});
    rank->label->color = GOLD;
    auto* medal = ui::build::Sprite(rank->gameObject(), "Medal", "medal_01", {56, 70}, {-70, 0, 0}, 6);
    medal->atlas = assets::SharedGameAtlas();
    v->imgMedal = medal;
    v->btnArchive = rank;
    // Coins and N2O.
    ui::build::Sprite(bar, "CoinBack", SPRITE_PANEL_INNER, {260, 76}, {300, -4, 0}, 2, 12);
    ui::build::Sprite(bar, "CoinIcon", SPRITE_ICON_COIN, {56, 56}, {200, -4, 0}, 3);
    // The two counter labels go to RefreshCoinN2o and not to the view, since that component alone
    // updates them.
    counters->coinLabel = ui::build::Label(bar, "Coin", "0", FONT_BODY, {320, -4, 0}, 4, GOLD);
    ui::build::Sprite(bar, "N2OBack", SPRITE_PANEL_INNER, {200, 76}, {560, -4, 0}, 2, 12);
    ui::build::Sprite(bar, "N2OIcon", SPRITE_ICON_N2O, {56, 56}, {490, -4, 0}, 3);
    counters->n2oLabel = ui::build::Label(bar, "N2O", "0", FONT_BODY, {580, -4, 0}, 4, N2O);
    v->btnSetting = MenuButton(bar, "BtnSetting", SPRITE_BUTTON_SECONDARY, {810, -4, 0}, {240, 84}, FONT_SMALL);
}

}  // namespace

// The order matters in two places: the view must exist before its widgets are stored in it, and
// the controller comes last because its Awake uses both.
void BuildMainScene() {
    // One of the race tracks with the game's cars lapping it, behind the menu.
    MenuBackdrop::Build();
    // The backdrop counts as TRACK_SHARE of the loading progress. The rest is reported in one step
    // at the end.
    engine::SceneManager::ReportBuildProgress(MenuBackdrop::TRACK_SHARE);

    engine::GameObject* sound = engine::GameObject::Create("MenuAudio");
    ringroad::racepresentation::AddMenuAudio(*sound);

    engine::GameObject* uiRoot = engine::GameObject::Create("UI Root");
    uiRoot->tag = Constant::TAG_UI_ROOT;
    uiRoot->AddComponent<engine::UIRoot>();
    engine::GameObject* panelRoot = ui::build::PanelChild(uiRoot, "PanelRoot", 0);
    panelRoot->tag = Constant::TAG_PANEL_ROOT;
    auto* v = panelRoot->AddComponent<MainView>();
    v->soundContinue = assets::GameSounds::Get().Find(assets::SOUND_MENU_CONTINUE);
    auto* counters = panelRoot->AddComponent<RefreshCoinN2o>();
    auto* panel = ui::build::Child(panelRoot, "PanelMain");
    v->panelMain = panel;
    // Laid out for 16:9: on a narrower screen (4:3) the menu is smaller, so nothing falls off its sides, and the
    // top bar and the bottom row stay at the screen's edges (`edge` is how much farther from the middle the edges
    // are in the smaller menu's units).
    const float scale = std::min(1.f, Constant::ratioWidth), edge = 1.f / scale;
    // With a ratioWidth of 0.75, scale is 0.75 and edge 1.333. The top bar then sits at 720 - 60 =
    // 660 in menu units, which is 495 on screen, 45 below the edge at 540. A wider screen keeps
    // scale and edge at 1.
    panel->transform().SetLocalScale({scale, scale, 1.f});

    // A shade on the left keeps the title readable over the moving road.
    ui::build::Sprite(panel, "Shade", SPRITE_GLOW, {1900, 1500}, {-640, 80, 0}, 0, 0.f, Rgb(6, 10, 18, 215));
    // The same word 6 units to the right and 6 down, one depth lower, makes the title's shadow.
    // Move or resize both together.
    ui::build::Label(panel, "TitleShadow", "RINGROAD", 132, {-494, 164, 0}, 2, Rgb(0, 0, 0, 160));
    ui::build::Label(panel, "Title", "RINGROAD", 132, {-500, 170, 0}, 3, TEXT);
    ui::build::Sprite(panel, "TitleBar", SPRITE_WHITE, {520, 8}, {-500, 80, 0}, 3, 0.f, ACCENT);
    ui::build::Label(panel, "Tagline", i18n::CurrentLanguage() == 0 ? "街道赛车生涯" : "STREET RACING CAREER",
                     FONT_BODY, {-500, 30, 0}, 3, TEXT_SECONDARY);
    // Both logo holders are created empty here. They must still exist for MainView::Start to
    // switch them by language and channel.
    v->logoSmall = ui::build::Child(panel, "LogoSmall", {-860, -380, 0});
    v->logoSmall2 = ui::build::Child(panel, "LogoSmall2", {-760, -380, 0});

    BuildTopBar(panel, v, counters, edge);

    // The three ways into the game, on the right.
    v->btnOffline = MenuButton(panel, "BtnOffline", SPRITE_BUTTON_PRIMARY, {540, 170, 0}, {600, 150}, FONT_HEADLINE);
    v->btnExam = MenuButton(panel, "BtnExam", SPRITE_BUTTON_SECONDARY, {540, 0, 0}, {600, 124}, FONT_TITLE);
    v->btnGarage = MenuButton(panel, "BtnGarage", SPRITE_BUTTON_SECONDARY, {540, -150, 0}, {600, 124}, FONT_TITLE);
    // Set here because MainView::Start binds this button without giving it a label. The help
    // button below is handled the same way.
    v->btnGarage->SetLabel(i18n::CurrentLanguage() == 0 ? "车库" : "Garage");
    v->btnAwardRank = MenuButton(panel, "BtnAwardRank", SPRITE_BUTTON_SECONDARY, {540, -290, 0}, {600, 110}, FONT_BODY);
    v->btnOnline = MenuButton(panel, "BtnOnline", SPRITE_BUTTON_PRIMARY, {-500, -190, 0}, {420, 96}, FONT_BODY);

    // The small buttons along the bottom.
    const engine::Vector2 small{250, 84};
    // The bottom row's counterpart to the top bar: 70 units above the lower edge, so -470 with
    // edge 1. With edge 1.333 it is -650, drawn at -487.5 after the 0.75 scale.
    const float bottom = 70 - 540 * edge;
    v->btnHelp = MenuButton(panel, "BtnHelp", SPRITE_BUTTON_MUTED, {-790, bottom, 0}, small, FONT_SMALL);
    v->btnHelp->SetLabel(i18n::CurrentLanguage() == 0 ? "帮助" : "Help");
    v->btnAbout = MenuButton(panel, "BtnAbout", SPRITE_BUTTON_MUTED, {-520, bottom, 0}, small, FONT_SMALL);
    v->btnRate = MenuButton(panel, "BtnRate", SPRITE_BUTTON_MUTED, {-250, bottom, 0}, small, FONT_SMALL);
    v->btnService = MenuButton(panel, "BtnService", SPRITE_BUTTON_MUTED, {20, bottom, 0}, small, FONT_SMALL);
    v->btnMoreGame = MenuButton(panel, "BtnMoreGame", SPRITE_BUTTON_MUTED, {290, bottom, 0}, small, FONT_SMALL);
    v->btnQuit = MenuButton(panel, "BtnQuit", SPRITE_BUTTON_MUTED, {790, bottom, 0}, small, FONT_SMALL);
    v->btnRankings = MenuButton(panel, "BtnRankings", SPRITE_BUTTON_SECONDARY, {540, bottom, 0}, {230, 84}, FONT_SMALL);

    // The drawer hangs from panelRoot and not from the scaled panel, so the narrow-screen scale
    // does not touch it and its offsets count from the real screen edge.
    BuildDrawer(panelRoot, v);
    panelRoot->AddComponent<MainController>();
    engine::SceneManager::ReportBuildProgress(1.f);
}

}  // namespace frontend
