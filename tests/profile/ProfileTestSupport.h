// A fresh preference store and settings folder for each test, so the profile's process-wide state starts clean.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/store/Settings.h"

class FreshStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("RINGROAD_DATA_DIR")) previousDataDir = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "ringroad-profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ::setenv("RINGROAD_DATA_DIR", folder.c_str(), 1);
        engine::Prefs::ResetForTests(folder);
        engine::Settings::ResetForTests();
    }
    void TearDown() override {
        engine::Prefs::ResetForTests();
        engine::Settings::ResetForTests();
        if (previousDataDir) {
            ::setenv("RINGROAD_DATA_DIR", previousDataDir->c_str(), 1);
        } else {
            ::unsetenv("RINGROAD_DATA_DIR");
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // A second store opened on the same file as the game's, to see what really reached the disk.
    std::unique_ptr<engine::PreferenceStore> OpenSecondStore() const {
        return engine::PreferenceStore::Open(folder / engine::Prefs::FILE_NAME);
    }

    std::filesystem::path folder;

private:
    std::optional<std::string> previousDataDir;
};
