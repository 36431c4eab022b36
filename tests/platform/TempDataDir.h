// Points the data folder (preferences, settings) at a fresh temporary folder for as long as it lives, so a test
// never reads or writes the player's real one.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/Prefs.h"
#include "engine/store/Settings.h"

class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringroad-platform-XXXXXX").string();
        path = mkdtemp(pattern.data());
        if (const char* old = std::getenv("RINGROAD_DATA_DIR")) previous = old;
        setenv("RINGROAD_DATA_DIR", path.c_str(), 1);
        Reopen();
    }
    ~TempDataDir() {
        if (previous) {
            setenv("RINGROAD_DATA_DIR", previous->c_str(), 1);
        } else {
            unsetenv("RINGROAD_DATA_DIR");
        }
        engine::Prefs::ResetForTests();
        engine::Settings::ResetForTests();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // Closes and reopens the store on the same folder, as a new run of the game would.
    void Reopen() {
        engine::Prefs::ResetForTests(path);
        engine::Settings::ResetForTests();
    }

    std::filesystem::path path;

private:
    std::optional<std::string> previous;
};
