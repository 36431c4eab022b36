/*
 * Answers read-only settings by key from the environment first, then from an ini file, then from
 * the caller's default. The file is parsed on the first lookup the environment does not answer,
 * and the resulting map is kept under a mutex until a reset. Integers go through the same text
 * lookup and are converted afterwards.
 */
#include "engine/store/Settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace engine {

namespace {

struct Loaded {
    std::mutex mutex;
    // Unset means not read yet; an empty map means read without finding anything, so a missing
    // file is not tried again on each lookup.
    std::optional<std::map<std::string, std::string, std::less<>>> values;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::map<std::string, std::string, std::less<>> Parse(std::string_view text) {
    std::map<std::string, std::string, std::less<>> values;
    int lineNumber = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The last line may lack a newline; npos + 1 would wrap to 0 and repeat it forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // Section headers are skipped like comments, so the same key in two sections is one key.
        if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            // Only the line number: the line may hold a secret.
            Log("Settings: line " + std::to_string(lineNumber) + " of settings.ini has no '='; skipped");
            continue;
        }
        // Splits at the first '=', so "a = b=c" stores "b=c" under "a". A repeated key keeps its
        // last value.
        values[std::string(Trim(line.substr(0, eq)))] = std::string(Trim(line.substr(eq + 1)));
    }
    return values;
}

std::optional<std::string> FromFile(std::string_view key) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.values) {
        auto bytes = Files::ReadFile(Settings::FILE_NAME);
        s.values = bytes ? Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                         : std::map<std::string, std::string, std::less<>>();
    }
    auto it = s.values->find(key);
    if (it == s.values->end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "RINGROAD_";
    for (char c : key) {
        auto u = static_cast<unsigned char>(c);
        // "net.port" becomes RINGROAD_NET_PORT, and so does "net_port": keys differing only in
        // case or punctuation share a variable.
        name += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
    }
    return name;
}

std::string Settings::GetString(std::string_view key, std::string_view def) {
    // A variable set to an empty string still counts and hides the file's value.
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return env;
    if (auto v = FromFile(key)) return *v;
    return std::string(def);
}

int Settings::GetInt(std::string_view key, int def) {
    std::string text = GetString(key, "");
    std::string_view t = Trim(text);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be one int in range: "12x", "+5" and "99999999999" all give the default.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return def;
    return value;
}

void Settings::ResetForTests() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.values.reset();
}

}  // namespace engine
