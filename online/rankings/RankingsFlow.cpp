#include "online/rankings/RankingsFlow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/gui/UIRoot.h"
#include "engine/render/Camera.h"
#include "frontend/Frontend.h"
#include "frontend/common/CommonScene.h"
#include "online/Online.h"
#include "online/client/OnlineController.h"
#include "online/rankings/ViewOnline.h"
#include "profile/Constant.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

namespace online {
namespace {

// Stand-alone, the rankings screen has no screen beneath it: once it is closed (its back button, or the cancel of
// an error), the flow goes on to the main menu instead of leaving an empty window.
class RankingsFlowReturn : public engine::Component {
public:
    void Update() override {
        if (left) return;
        if (engine::GameObject::FindObjectOfType<ViewOnline>() != nullptr) {
            seen = true;
            return;
        }
        if (!seen || !engine::SceneManager::IsRegistered(Constant::SCENE_NAME_MAIN)) return;
        left = true;
        engine::SceneManager::LoadScene(Constant::SCENE_NAME_MAIN);
    }

private:
    bool seen = false;
    bool left = false;
};

int EnvInt(const char* name, int def) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return def;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' ? static_cast<int>(n) : def;
}

}  // namespace

void BuildRankingsScene() {
    // What the splash does in the game: the layouts read the screen's shape.
    Constant::SetScreenRatios(engine::Screen::width(), engine::Screen::height());
    engine::GameObject* cameraObject = engine::GameObject::Create("Rankings Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = ui::style::BACKDROP_BOTTOM;
    camera->cullingMask = 0;
    engine::GameObject* uiRoot = engine::GameObject::Create("UI Root");
    uiRoot->tag = Constant::TAG_UI_ROOT;
    uiRoot->AddComponent<engine::UIRoot>();
    engine::GameObject* panelRoot = ui::build::PanelChild(uiRoot, "PanelRoot", 0);
    panelRoot->tag = Constant::TAG_PANEL_ROOT;
    OnlineController::Create();
    cameraObject->AddComponent<RankingsFlowReturn>();
    const int tab = std::clamp(EnvInt("RINGROAD_RANKINGS_TAB", ViewOnline::Skill), 0, 3);
    ViewOnline::Show(nullptr, static_cast<ViewOnline::TabEnum>(tab),
                     EnvInt("RINGROAD_RANKINGS_LEVEL", ViewOnline::CurrentLevel()),
                     EnvInt("RINGROAD_RANKINGS_EXAM", ViewOnline::CurrentExam()));
}

void StartRankings() {
    if (const char* lang = std::getenv("RINGROAD_LANG"); lang && std::string(lang) == "zh") i18n::SetCurrentLanguage(0);
    // The main menu is where the screen's back leads.
    frontend::RegisterFrontend();
    frontend::InstallFrontend();
    RegisterAll();
    engine::SceneManager::Register(SCENE_RANKINGS, [] { BuildRankingsScene(); });
    engine::SceneManager::LoadScene(SCENE_RANKINGS);
}

}  // namespace online
