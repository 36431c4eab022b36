// UiFixture: a headless engine for the UI framework's tests, with the framework registered and every
// process-wide UI state (back-key bookkeeping, the view registry, the level-map holds, the screen ratios,
// registered templates and services) put back after each test.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "profile/Constant.h"
#include "profile/services/FrontendServices.h"
#include "profile/services/UIServices.h"
#include "tests/support/EngineFixture.h"
#include "ui/UiRegistration.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ui::RegisterUi();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        AbstractController::ResetForTests();
        AbstractView::ResetForTests();
        Constant::SetScreenRatios(1920, 1080);
        engine::Resources::ResetForTests();
        services::Registered<services::UIServices>::ResetForTests();
        services::Registered<services::FrontendServices>::ResetForTests();
    }
    // Presses and releases the back key: down in one frame, up in the next.
    void ReleaseBack() {
        KeyDown(engine::KeyCode::Escape);
        Step();
        KeyUp(engine::KeyCode::Escape);
        Step();
    }
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        auto* o = engine::GameObject::Create(name);
        if (parent) o->transform().SetParent(&parent->transform(), false);
        return o;
    }
};
