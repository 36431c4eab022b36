// CommonSceneTest: the common scene's screens on a fresh profile in a temporary data folder, with the front end
// installed as the game installs it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/Prefs.h"
#include "engine/store/Settings.h"
#include "frontend/common/CommonScene.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/RaceServices.h"
#include "race/control/RaceStatics.h"
#include "tests/ui/UiFixture.h"

class CommonSceneTest : public UiFixture {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringroad-common-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ::setenv("RINGROAD_DATA_DIR", folder.c_str(), 1);
        engine::Prefs::ResetForTests(folder);
        engine::Settings::ResetForTests();
        GameSettings::ResetForTests();
        RaceStatics::ResetForTests();
        SceneConstant::ResetForTests();
        UiFixture::SetUp();
        frontend::InstallFrontend();
    }
    void TearDown() override {
        UiFixture::TearDown();
        RaceStatics::ResetForTests();
        // A race started from the car screen leaves its level as the one a prize race would read.
        services::RaceGhostManager::ResetForTests();
        SceneConstant::ResetForTests();
        GameSettings::ResetForTests();
        engine::Prefs::ResetForTests();
        engine::Settings::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Open(int screen) {
        SceneConstant::ShowCommonScene(screen);
        Step(3);
    }
    static frontend::CommonController* Root() {
        return dynamic_cast<frontend::CommonController*>(SceneConstant::CommonController());
    }
    static bool ShowroomOn() {
        frontend::CommonController* root = Root();
        return root && root->carShowWidget.Get() && root->carShowWidget.Get()->IsShowing();
    }
    std::filesystem::path folder;
};
