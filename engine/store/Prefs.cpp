/*
 * Forwards static preference calls to one process-wide store, which the first call that needs it
 * opens under a lock. The reference is used after that lock is released, so the lock guards
 * opening and replacing the store, not the reads and sets made through it.
 */
#include "engine/store/Prefs.h"

#include <memory>
#include <mutex>

#include "engine/store/DataFolder.h"

namespace engine {

namespace {

struct Shared {
    std::mutex mutex;
    std::unique_ptr<PreferenceStore> store;
    // Empty means the data folder is looked up when the store opens, not when this is set.
    std::optional<std::filesystem::path> folder;
};

Shared& State() {
    static Shared shared;
    return shared;
}

}  // namespace

PreferenceStore& Prefs::Store() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.store) {
        auto folder = s.folder ? *s.folder : DataFolder::Path();
        s.store = PreferenceStore::Open(folder / FILE_NAME);
    }
    return *s.store;
}

bool Prefs::RetrySave() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Nothing is waiting for a file in these cases: no store yet, one already writing to its file,
    // or one with no file at all.
    if (!s.store || !s.store->InMemory() || s.store->File().empty()) return true;
    return s.store->RetrySave();
}

void Prefs::ResetForTests(std::optional<std::filesystem::path> folder) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Destroys the store, so references obtained from Store() earlier must not be used afterwards.
    s.store.reset();
    s.folder = std::move(folder);
}

int Prefs::GetInt(std::string_view key, int def) {
    return Store().GetInt(key, def);
}
void Prefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
float Prefs::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool Prefs::CanSave() {
    return Store().CanSave();
}
std::string Prefs::SaveProblem() {
    return Store().SaveProblem();
}
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

}  // namespace engine
