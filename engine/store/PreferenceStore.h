// The typed key-value store behind the game's preferences (coins, unlocks, records, flags): one SQLite file in the
// data folder. Game code reaches it through Prefs; tests and tools may open a store of their own.
//
// Every Set is its own committed transaction before it returns, so a set that returned survives the process being
// killed at any moment after. Values keep their type: a key written as an int and read as a float or text answers
// the caller's default (and the other way round). Keys and values are bound parameters, never spliced into SQL.
//
// Opening never fails: an unreadable or corrupt file is renamed aside ("<file>.corrupt-<unix seconds>"), logged,
// and a fresh store is started in its place; if even that is impossible, the store lives in memory for the run.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
    // How hard each commit pushes to the disk.
    //  Process: survives the process being killed (SIGKILL, crash, the OS reclaiming a backgrounded app): with WAL
    //           and synchronous=NORMAL the commit is in the log, in the kernel's page cache, when Set returns. An OS
    //           crash or power cut can lose the last sets but never corrupts the file. About 20 us a set.
    //  Power:   also survives a power cut: each commit waits for the log's fsync (synchronous=FULL). That costs a
    //           disk flush per set: 0.2 ms on an idle disk here, 3-4 ms on a busy one, and more on phone flash,
    //           which the ~120 sets of every start-up would feel.
    // The game uses Process: a killed game keeps everything it saved, and a start-up stays quick on a busy disk.
    enum class Durability { Process, Power };

    // Opens or creates the store at the file (mode 0600, WAL journal).
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file,
                                                 Durability durability = Durability::Process);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Reads: the stored value when the key holds one of the asked type, else the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;

    // Writes: committed before returning. A key written with another type takes the new type. False (and a log
    // line) when the disk refused the write; the old value then stays.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // The file this store lives in (empty when it fell back to memory).
    const std::filesystem::path& File() const { return file; }
    bool InMemory() const { return file.empty(); }

private:
    enum Kind { KIND_INT = 1, KIND_FLOAT = 2, KIND_TEXT = 3 };

    PreferenceStore() = default;
    bool OpenAt(const std::filesystem::path& path, Durability durability);
    void Close();
    bool Prepare();
    // Looks the key up; true with the statement on its row when the key holds a value of the kind.
    bool Find(std::string_view key, Kind kind) const;
    bool Write(std::string_view key, Kind kind, const void* value, int textLength);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* readStmt = nullptr;
    sqlite3_stmt* writeStmt = nullptr;
    mutable std::mutex mutex;
};

}  // namespace engine
