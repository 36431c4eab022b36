// A headless engine for the profile's scene-level tests (scenes, templates, the common scene's screens), with the
// profile's process-wide state reset around each test.
#pragma once

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "tests/support/EngineFixture.h"

class HeadlessEngineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetProfile();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResetProfile();
    }
    // Frames of 0.1 s keep the timings readable.
    engine::Engine::Options MakeOptions() override {
        engine::Engine::Options options;
        options.frameDelta = 0.1f;
        return options;
    }

private:
    static void ResetProfile() {
        engine::SceneManager::ResetForTests();
        engine::Resources::ResetForTests();
        GameSettings::ResetForTests();
        SceneConstant::ResetForTests();
        Constant::ResetForTests();
    }
};
