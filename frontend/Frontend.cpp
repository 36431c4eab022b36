/*
 * Registers the start-up and menu scenes with their templates, then starts the game at the splash.
 * Registration hands over callbacks, so the building code runs when a scene or template is asked
 * for. StartGame settles the language and the hold flags first and loads the welcome scene last,
 * because that load relies on all of it. The same environment key is read here for the holds and
 * again by the main scene's callback, which passes it to a helper component on the menu.
 */
#include "frontend/Frontend.h"

#include "frontend/common/CommonScene.h"

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "frontend/mainmenu/MainMenu.h"
#include "frontend/mainmenu/SettingDialog.h"
#include "frontend/mainmenu/SignIn.h"
#include "frontend/startup/StartupScenes.h"
#include "profile/Constant.h"
#include "profile/text/i18n.h"
#include "racepresentation/sound/MenuSounds.h"
#include "ui/UiRegistration.h"
#include "ui/dialogs/ArchiveDialog.h"

namespace frontend {
namespace {

// Opens a menu dialog once the menu stands, for the screenshots.
class OpenAtStart : public engine::Component {
public:
    std::string key;
    // The key is assigned after AddComponent returns, so it is read here and not while the
    // component is being added. A key with no branch below, such as "menu", only clears the
    // sign-in.
    void Start() override {
        auto* menu = GetComponent<MainController>();
        if (menu == nullptr) return;
        // The other pictures show the menu without the day's sign-in over it.
        if (key != "signin")
            if (auto* signIn = engine::GameObject::FindWithTag(Constant::TAG_VIEW_SIGN_IN)) {
                engine::DestroyImmediate(signIn);
                // The flag is static and outlives the destroyed view, so it is reset along with
                // it.
                MainController::isShowed = false;
            }
        if (key == "drawer") menu->ShowAvatar(nullptr);
        // "ranks" is a panel inside the archive dialog, so that dialog must be opened before it
        // can be found by its tag.
        if (key == "archive" || key == "ranks") {
            menu->ShowArchive(nullptr);
            if (key == "ranks")
                if (auto* dialog = engine::GameObject::FindWithTag(Constant::TAG_DIALOG_ARCHIVE))
                    if (auto* view = dialog->GetComponent<ArchiveDialogView>()) view->ShowArchivement();
        }
        if (key == "settings") menu->ShowSetting(nullptr);
        // If the menu has already shown the sign-in, a second one is not stacked on it.
        if (key == "signin" && !MainController::isShowed) {
            SignInController::ShowSignIn(menu, nullptr);
            MainController::isShowed = true;
        }
    }
};

std::string OpenKey() {
    // getenv gives null for an unset variable, which a std::string must not be built from; unset
    // and empty both become "".
    const char* open = std::getenv("RINGROAD_FRONTEND_OPEN");
    return open ? open : "";
}

}  // namespace

void RegisterFrontend() {
    ui::RegisterUi();
    ringroad::racepresentation::RegisterMenuSounds();
    engine::SceneManager::Register(SCENE_NAME_WELCOME, [] { BuildWelcomeScene(); });
    engine::SceneManager::Register(Constant::SCENE_NAME_PRELOAD, [] { BuildPreloadScene(); });
    engine::SceneManager::Register(Constant::SCENE_NAME_MAIN, [] {
        BuildMainScene();
        const std::string key = OpenKey();
        if (key.empty()) return;
        // The menu's own panel (the preload's, kept through the build, carries the same tag).
        if (auto* menu = engine::GameObject::FindObjectOfType<MainController>())
            menu->gameObject()->AddComponent<OpenAtStart>()->key = key;
    });
    engine::Resources::Register(SignInController::RES_VIEW_SIGN_IN,
                                [](engine::GameObject& root) { SignInController::BuildTemplate(root); });
    engine::Resources::Register(ItemSignInWidget::RES_ITEM_SIGNIN,
                                [](engine::GameObject& root) { ItemSignInWidget::BuildTemplate(root); });
    engine::Resources::Register(NewSettingController::RES_NEW_VIEW_SETTING,
                                [](engine::GameObject& root) { NewSettingController::BuildTemplate(root); });
}

void StartGame() {
    if (const char* lang = std::getenv("RINGROAD_LANG"); lang && std::string(lang) == "zh") i18n::SetCurrentLanguage(0);
    RegisterFrontend();
    // The menus lead into the common scene (map, car screen, exams) and from there into the races.
    InstallFrontend();
    const std::string key = OpenKey();
    // Both flags are assigned either way, so "preload" gives false here and true below, clearing a
    // hold left by an earlier start.
    Welcome::holdForTests = key == "splash";
    PreloadController::holdForTests = key == "preload";
    engine::SceneManager::LoadScene(SCENE_NAME_WELCOME);
}

}  // namespace frontend
