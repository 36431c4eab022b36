// FrontendFixture: a headless engine with the front end registered, a fresh data folder, and helpers to start the
// game the way the executable does and run a second start in the same data folder; widgets are tapped by their
// place on the screen with Tap (tests/support/UiTap.h). Every process-wide state the start-up touches is put back after
// each test.
#pragma once

#include <functional>
#include <string>

#include "catalogue/ContentTable.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/UISound.h"
#include "engine/store/Prefs.h"
#include "engine/store/Settings.h"
#include "frontend/Frontend.h"
#include "frontend/mainmenu/MainMenu.h"
#include "frontend/mainmenu/SignInCalendar.h"
#include "frontend/startup/StartupScenes.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/services/FrontendServices.h"
#include "profile/services/UIServices.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiTap.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

class FrontendFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetStatics();
        frontend::SignInClock::SetForTests([this] { return today; });
        frontend::RegisterFrontend();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResetStatics();
        frontend::SignInClock::SetForTests(nullptr);
        Constant::SetScreenRatios(1920, 1080);
        engine::Resources::ResetForTests();
        engine::SceneManager::ResetForTests();
        services::Registered<services::UIServices>::ResetForTests();
        services::Registered<services::FrontendServices>::ResetForTests();
    }
    static void ResetStatics() {
        AbstractController::ResetForTests();
        AbstractView::ResetForTests();
        GameSettings::ResetForTests();
        content::ResetForTests();
        frontend::MainController::ResetForTests();
        frontend::Welcome::holdForTests = false;
        frontend::PreloadController::holdForTests = false;
        engine::UISound::ResetForTests();
        engine::Application::ResetForTests();
    }

    // Starts the game as the executable does and runs until the main menu stands.
    frontend::MainController* StartGame() {
        engine::SceneManager::LoadScene(frontend::SCENE_NAME_WELCOME);
        frontend::MainController* menu = nullptr;
        StepUntil(
            [&] {
                auto* panel = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
                menu = panel ? panel->GetComponent<frontend::MainController>() : nullptr;
                return menu != nullptr;
            },
            50);
        Step(3);
        return menu;
    }
    // A second start of the program in the same data folder, as after the player quit: the process-wide state is
    // gone and the profile is closed, so the start opens "prefs.db" (and reads "settings.ini") from the disk again
    // and sees only what the first run wrote there.
    frontend::MainController* RestartGame() {
        ResetStatics();
        engine::Prefs::ResetForTests();
        engine::Settings::ResetForTests();
        return StartGame();
    }

    // The child at a path under the object with the tag, or none.
    static engine::GameObject* TaggedChild(const char* tag, const std::string& path) {
        auto* o = engine::GameObject::FindWithTag(tag);
        if (o == nullptr) return nullptr;
        auto* t = o->transform().Find(path);
        return t ? t->gameObject() : nullptr;
    }
    void ReleaseBack() {
        KeyDown(engine::KeyCode::Escape);
        Step();
        KeyUp(engine::KeyCode::Escape);
        Step();
    }

    frontend::CivilDate today{2026, 12, 18};
};
