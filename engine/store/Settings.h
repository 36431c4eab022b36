// Settings that must not be baked into the code (cipher key and IV, server hosts and ports, partner host): read from
// "settings.ini" in the data folder and from the environment, with the caller's default otherwise. Values are never
// logged, because some are secrets.
//
// Lookup order: the environment variable RINGROAD_<KEY> (key upper-cased, every character other than a letter or a
// digit turned into '_'), then a "key = value" line of settings.ini, then the default. The file is read once, on the
// first lookup; blank lines and lines starting with '#' or ';' are skipped, "[section]" lines are ignored, and
// whitespace around keys and values is trimmed.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static constexpr const char* FILE_NAME = "settings.ini";

    static std::string GetString(std::string_view key, std::string_view def);
    // The value as a decimal integer; the default when missing or not a whole number in int range.
    static int GetInt(std::string_view key, int def);
    // The environment variable consulted for a key ("server.host" -> "RINGROAD_SERVER_HOST").
    static std::string EnvironmentName(std::string_view key);
    // Forgets the file read so far; the next lookup reads the current data folder's file again.
    static void ResetForTests();
};

}  // namespace engine
