#include "frontend/startup/StartupScenes.h"

#include <cmath>

#include "assets/Canvas.h"
#include "assets/MenuSoundSynth.h"
#include "assets/SoundSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISound.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UIStretch.h"
#include "engine/gui/UITexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/store/Prefs.h"
#include "platform/Orvan.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

using namespace ui::style;

namespace frontend {
namespace {

constexpr int TARGET_FRAME_RATE = 50;
constexpr float BAR_WIDTH = 900.f;
// The preload's work as its bar shows it: the profile is the first tenth, the main menu's build the rest.
constexpr int PROFILE_SHARE = 10;

std::shared_ptr<engine::Texture> Backdrop() {
    engine::Image image(4, 256);
    assets::Canvas canvas(image);
    canvas.VerticalGradient({10, 14, 22, 255}, {34, 50, 74, 255});
    return engine::Texture::Create(std::move(image), "start-up backdrop");
}

// Camera, UI root with the backdrop, and the panel the scene's widgets go on.
engine::GameObject* SceneBase(const char* name) {
    auto* cameraObject = engine::GameObject::Create(std::string(name) + " Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = BACKDROP_BOTTOM;
    camera->cullingMask = 0;
    auto* uiRoot = engine::GameObject::Create("UI Root");
    uiRoot->tag = Constant::TAG_UI_ROOT;
    uiRoot->AddComponent<engine::UIRoot>();
    auto* backdrop = ui::build::PanelChild(uiRoot, "Backdrop", -10);
    backdrop->AddComponent<engine::UITexture>()->mainTexture = Backdrop();
    backdrop->AddComponent<engine::UIStretch>();
    auto* panelRoot = ui::build::PanelChild(uiRoot, "PanelRoot", 0);
    panelRoot->tag = Constant::TAG_PANEL_ROOT;
    return panelRoot;
}

// The game's mark: the name over an accent bar, with a small wheel of light behind.
engine::GameObject* GameMark(engine::GameObject* parent, const char* name, engine::Vector3 at,
                             const std::string& line) {
    auto* logo = ui::build::Child(parent, name, at);
    ui::build::Sprite(logo, "Glow", SPRITE_GLOW, {900, 420}, {0, 10, 0}, 1, 0.f, Rgb(242, 140, 40, 90));
    ui::build::Label(logo, "Shadow", "RINGROAD", 150, {6, 34, 0}, 2, Rgb(0, 0, 0, 150));
    ui::build::Label(logo, "Name", "RINGROAD", 150, {0, 40, 0}, 3, TEXT);
    ui::build::Sprite(logo, "Bar", SPRITE_WHITE, {620, 10}, {0, -50, 0}, 3, 0.f, ACCENT);
    ui::build::Label(logo, "Line", line, FONT_BODY, {0, -100, 0}, 3, TEXT_SECONDARY);
    return logo;
}

}  // namespace

// ---- splash ---------------------------------------------------------------------------------------------------

void Welcome::Awake() {
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    if (auto* l = labelComp.Get()) l->text = i18n::GetString(44);
    // The English picture whenever the Chinese row is not in use.
    const bool english = i18n::CurrentLanguage() != 0;
    if (auto* logo = imageLogo.Get()) logo->SetActive(!english);
    if (auto* logo = imageLogoEn.Get()) logo->SetActive(english);
    if (PlatformUtil::IsOrvanChannel())
        if (Orvan* orvan = Orvan::Instance()) orvan->RequestWIFIPassport(nullptr, nullptr);
    // The profile is not read yet: the switch comes straight from the store. The button clicks follow it too, so
    // a player who switched sound off hears no click before the first settings change.
    const int soundSwitch = engine::Prefs::GetInt(Constant::KEY_SOUND_SWITCH, 1);
    engine::UISound::SetVolume(soundSwitch == 0 ? 0.f : 1.f);
    if (soundSwitch == 0)
        if (auto* s = sound.Get()) s->SetEnabled(false);
    engine::Log("start-up: splash");
}

std::string Welcome::RatioLine() {
    return "ratioWidth : " + FormatNumber(Constant::ratioWidth) +
           "; ratioHeight : " + FormatNumber(Constant::ratioHeight) +
           ", ratioFull : " + FormatNumber(Constant::ratioFull);
}

void Welcome::Start() {
    UMengConstant::CheckFirstLaunch();
    Constant::SetScreenRatios(engine::Screen::width(), engine::Screen::height());
    engine::Log(RatioLine());
    // The splash leaves within its first frame: its jingle plays on from an object that outlives it, gone once
    // the clip has played.
    if (auto* s = sound.Get(); s && s->enabled() && s->clip) {
        engine::GameObject* carrier = engine::GameObject::Create("SplashJingle");
        auto* voice = carrier->AddComponent<engine::AudioSource>();
        voice->clip = s->clip;
        voice->SetVolume(s->volume());
        engine::DontDestroyOnLoad(carrier);
        voice->Play();
        engine::Destroy(carrier, s->clip->length());
    }
    if (!holdForTests) engine::SceneManager::LoadScene(Constant::SCENE_NAME_PRELOAD);
}

void BuildWelcomeScene() {
    // Made first, so the splash finds it when it asks for the partner's request. It outlives the splash (which
    // leaves in its first frame), so the request's routine runs to its answer; one serves the whole run.
    if (Orvan::Instance() == nullptr) {
        engine::GameObject* partner = engine::GameObject::Create("Orvan");
        partner->AddComponent<Orvan>();
        engine::DontDestroyOnLoad(partner);
    }
    engine::GameObject* panel = SceneBase("Splash");
    auto* welcome = panel->AddComponent<Welcome>();
    welcome->imageLogo = GameMark(panel, "ImageLogo", {0, 60, 0}, "街道赛车");
    welcome->imageLogoEn = GameMark(panel, "ImageLogoEn", {0, 60, 0}, "STREET RACING");
    welcome->labelComp = ui::build::Label(panel, "LabelComp", "", FONT_SMALL, {0, -440, 0}, 3, TEXT_SECONDARY);
    auto* jingle = panel->AddComponent<engine::AudioSource>();
    jingle->clip = assets::GameSounds::Get().Find(assets::SOUND_SPLASH);
    jingle->playOnAwake = false;
    welcome->sound = jingle;
}

// ---- preload --------------------------------------------------------------------------------------------------

void PreloadView::Start() {
    if (auto* l = labelLoading.Get()) l->text = i18n::GetString(19);
}

void PreloadView::RefreshProgress(int value) {
    if (value == shown) return;
    shown = value;
    if (auto* l = labelProgress.Get()) l->text = std::to_string(value) + "%";
    if (auto* bar = barFore.Get()) {
        const float part = std::fmin(std::fmax(static_cast<float>(value) / 100.f, 0.f), 1.f);
        if (auto* s = bar->GetComponent<engine::UISprite>()) s->width = std::fmax(BAR_WIDTH * part, 26.f);
    }
    engine::Log("start-up: preload " + std::to_string(value) + "%");
}

void PreloadController::Awake() {
    preloadView = GetComponent<PreloadView>();
}

void PreloadController::Start() {
    if (auto* v = preloadView.Get()) AudioUtil::PlaySoundEffect(v->soundLoading);
    engine::Log("start-up: preload");
    scene2Load = Constant::SCENE_NAME_MAIN;
    // The routine's first step only waits a frame, so the profile below is read before the main scene is asked.
    StartCoroutine(loadScene());
    LoadData();
    if (GameSettings::FirstLaunchTime().empty())
        GameSettings::SetFirstLaunchTime(std::to_string(GameSettings::NowSecondsSinceYearOne()));
}

void PreloadController::LoadData() {
    if (isLoaded) return;
    isLoaded = true;
    GameSettings::LoadData();
    if (async) async->allowSceneActivation = !holdForTests;
}

int PreloadController::WorkDone() const {
    if (!isLoaded) return 0;
    if (!async) return PROFILE_SHARE;
    // The load's own figure stands at nine tenths while it only waits for the frame to end; the menu's build,
    // which is the work, reports its own steps.
    return PROFILE_SHARE + static_cast<int>(async->buildProgress() * static_cast<float>(100 - PROFILE_SHARE));
}

engine::Routine PreloadController::loadScene() {
    co_await engine::NextFrame{};
    async = engine::SceneManager::LoadSceneAsync(scene2Load);
    if (!async) co_return;
    // Held for the screenshots: the load stops where it waits for activation.
    async->allowSceneActivation = !holdForTests;
    // The menu is built within one frame: this screen stays up through it and is drawn again at each step its
    // builder reports, the bar showing how far the build got.
    for (engine::GameObject* o : engine::GameObject::AllObjects())
        if (o->transform().parent() == nullptr) engine::SceneManager::KeepWhileBuilding(*o);
    async->onBuildProgress = [view = preloadView](float done) {
        if (auto* v = view.Get())
            v->RefreshProgress(PROFILE_SHARE + static_cast<int>(done * static_cast<float>(100 - PROFILE_SHARE)));
    };
    while (async->progress() < 0.9f) {
        if (auto* v = preloadView.Get()) v->RefreshProgress(WorkDone());
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

void PreloadController::Update() {
    GameSettings::CheckGravitySensor();
    progress = WorkDone();
    if (auto* v = preloadView.Get()) v->RefreshProgress(progress);
}

void PreloadController::Back(engine::GameObject*) {}

void BuildPreloadScene() {
    engine::GameObject* panel = SceneBase("Preload");
    auto* view = panel->AddComponent<PreloadView>();
    view->soundLoading = assets::GameSounds::Get().Find(assets::SOUND_MENU_LOADING);
    GameMark(panel, "Logo", {0, 140, 0}, i18n::CurrentLanguage() == 0 ? "街道赛车" : "STREET RACING");
    view->labelLoading = ui::build::Label(panel, "LabelLoading", "", FONT_BODY, {0, -250, 0}, 3, TEXT_SECONDARY);
    ui::build::Sprite(panel, "BarBack", SPRITE_PROGRESS_BG, {BAR_WIDTH, 28}, {0, -320, 0}, 3, BORDER_BAR);
    auto* fore =
        ui::build::Sprite(panel, "BarFore", SPRITE_PROGRESS_FG, {26, 28}, {-BAR_WIDTH / 2, -320, 0}, 4, BORDER_BAR);
    fore->pivot = {0.f, 0.5f};
    view->barFore = fore->gameObject();
    view->labelProgress = ui::build::Label(panel, "LabelProgress", "", FONT_TITLE, {0, -390, 0}, 3, GOLD);
    panel->AddComponent<PreloadController>();
}

}  // namespace frontend
