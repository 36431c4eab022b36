#include "frontend/loading/LoadingScene.h"

#include <string>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ClassInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ModeInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/render/Camera.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

using namespace ui::style;

namespace frontend {

void LoadingView::ShowBriefing() {
    const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    if (level) {
        if (auto* l = labelTitle.Get())
            l->text =
                Format(i18n::GetString(79), level->ChapterId() + 1, level->Id() % 6 + 1, level->RaceType().ModeName());
        if (auto* l = labelRule.Get()) l->text = Format(i18n::GetString(107), level->RaceType().ModeName());
        if (auto* l = labelTrack.Get())
            l->text = Format(i18n::GetString(108), level->TrackInfo().TrackName(), level->RoundAmount()) + " " +
                      i18n::GetString(level->IsReverse() ? 91 : 92);
    }
    if (car)
        if (auto* l = labelCarName.Get()) {
            const ClassInfo* c = car->ClassType();
            l->text = Format(i18n::GetString(109), c ? c->ClassTypeName() : std::string(), car->CarName());
        }
    if (auto* l = labelTip.Get()) l->text = "Tap the nitro button on a straight for the biggest gain.";
    RefreshProgress(0);
}

void LoadingView::RefreshProgress(int progress) {
    if (auto* l = labelProgress.Get()) l->text = "LOADING... " + std::to_string(progress) + "%";
}

void LoadingController::Awake() {
    loadingView = GetComponent<LoadingView>();
}

void LoadingController::LoadScene() {
    if (started) return;
    started = true;
    const std::string& scene = Constant::SceneName2Load();
    if (!engine::SceneManager::IsRegistered(scene)) {
        // Nothing to race: back to the menus rather than staying on this screen.
        engine::Log("LoadingScene: no scene \"" + scene + "\" to load; back to the menus");
        engine::SceneManager::LoadScene(Constant::SCENE_NAME_COMMON);
        return;
    }
    async = engine::SceneManager::LoadSceneAsync(scene);
    if (async) async->allowSceneActivation = true;
}

void LoadingController::Update() {
    AbstractController::Update();
    // One drawn frame of the briefing before the track's build takes the main thread.
    if (++frames == 2) LoadScene();
    if (async)
        if (auto* v = loadingView.Get()) v->RefreshProgress(static_cast<int>(async->progress() * 100.f));
}

void LoadingController::BuildScene() {
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = BACKDROP_BOTTOM;
    camera->cullingMask = 0;

    engine::GameObject* uiRoot = engine::GameObject::Create("UI Root");
    uiRoot->tag = Constant::TAG_UI_ROOT;
    uiRoot->AddComponent<engine::UIRoot>();
    engine::GameObject* panel = ui::build::PanelChild(uiRoot, "PanelRoot", 0);
    panel->tag = Constant::TAG_PANEL_ROOT;
    ui::build::Sprite(panel, "Glow", SPRITE_GLOW, {2600, 1400}, {0, 160, 0}, 0, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.35f));
    auto* view = panel->AddComponent<LoadingView>();
    ui::build::Frame(panel, "Frame", {1280, 560}, 1, {0, 80, 0});
    ui::build::Sprite(panel, "Header", SPRITE_PANEL_HEADER, {1264, 110}, {0, 305, 0}, 2, 14);
    view->labelTitle = ui::build::Label(panel, "LabelTitle", "", FONT_HEADLINE, {0, 305, 0}, 4);
    view->labelRule = ui::build::Label(panel, "LabelRule", "", FONT_BODY, {0, 170, 0}, 4);
    view->labelTrack = ui::build::Label(panel, "LabelTrack", "", FONT_BODY, {0, 80, 0}, 4);
    view->labelCarName = ui::build::Label(panel, "LabelCarName", "", FONT_BODY, {0, -10, 0}, 4);
    view->labelTip = ui::build::Label(panel, "LabelTip", "", FONT_SMALL, {0, -130, 0}, 4, TEXT_SECONDARY, 1100);
    view->labelProgress = ui::build::Label(panel, "LabelProgress", "", FONT_TITLE, {0, -380, 0}, 4, ACCENT);
    panel->AddComponent<LoadingController>();
}

void RegisterLoadingScene() {
    engine::SceneManager::Register(Constant::SCENE_NAME_LOADING, [] { LoadingController::BuildScene(); });
}

}  // namespace frontend
