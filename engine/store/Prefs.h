// The game's preferences: a static facade over one process-wide PreferenceStore kept in the data folder as
// "prefs.db". Opened on first use. Main-thread use is the norm; calls are safe from other threads too.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"

namespace engine {

class Prefs {
public:
    static constexpr const char* FILE_NAME = "prefs.db";

    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);

    // False while the player's progress cannot be written to disk (the game runs on a copy in memory); a menu
    // shows SaveProblem() then. Both open the store if it was not yet.
    static bool CanSave();
    static std::string SaveProblem();

    // Tries once more to write what could not be saved (the game's clean exit calls it). True when everything is
    // saved, or no store was opened; a store is not opened for it.
    static bool RetrySave();

    // The store behind the facade (opened now if it was not yet).
    static PreferenceStore& Store();

    // Closes the store; the next call opens "prefs.db" in the given folder, or in DataFolder::Path() as it reads at
    // that moment (tests point RINGROAD_DATA_DIR at a fresh folder first).
    static void ResetForTests(std::optional<std::filesystem::path> folder = std::nullopt);
};

}  // namespace engine
