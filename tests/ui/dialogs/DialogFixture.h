// A UI scene for the dialogs' tests: a UI root with the screen's panel ("PanelRoot") and a screen controller that
// is the bottom of its own back stack; the level-map seam writes "map frozen" / "map released" into the same log as
// the callbacks, so a test reads the order in which they happened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/services/FrontendServices.h"
#include "tests/ui/UiFixture.h"
#include "ui/UiBuild.h"
#include "ui/base/AbstractController.h"

class LoggingLevelMap : public services::FrontendServices {
public:
    explicit LoggingLevelMap(std::vector<std::string>* log) : log(log) {}
    void SetLevelViewMoveable(engine::GameObject*, bool moveable) override {
        log->push_back(moveable ? "map released" : "map frozen");
    }
    std::vector<std::string>* log;
};

class ScreenController : public AbstractController {
public:
    std::vector<std::string>* log = nullptr;
    void Back(engine::GameObject*) override {
        if (log) log->push_back("screen back");
    }
};

class DialogFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameSettings::ResetForTests();
        services::Registered<services::FrontendServices>::Register(std::make_unique<LoggingLevelMap>(&log));
        uiRoot = engine::GameObject::Create("UI Root");
        uiRoot->tag = Constant::TAG_UI_ROOT;
        uiRoot->AddComponent<engine::UIRoot>();
        panelRoot = ui::build::PanelChild(uiRoot, "PanelRoot", 0);
        panelRoot->tag = Constant::TAG_PANEL_ROOT;
        screen = ui::build::Child(panelRoot, "Screen")->AddComponent<ScreenController>();
        screen->log = &log;
        screen->PushView(screen);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        GameSettings::ResetForTests();
        UiFixture::TearDown();
    }

public:
    // A click on the named object under root, as the UI delivers it.
    void Click(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* listener = engine::UIEventListener::Get(t->gameObject());
        ASSERT_TRUE(listener->onClick) << path << " is not bound";
        listener->onClick(t->gameObject());
    }
    ClickDelegate Logs(const std::string& what) {
        return [this, what](engine::GameObject*) { log.push_back(what); };
    }

    std::vector<std::string> log;
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* panelRoot = nullptr;
    ScreenController* screen = nullptr;
};
