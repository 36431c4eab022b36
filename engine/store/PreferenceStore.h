// The typed key-value store behind the game's preferences (coins, unlocks, records, flags): one SQLite file in the
// data folder. Game code reaches it through Prefs; tests and tools may open a store of their own.
//
// Every Set is its own committed transaction before it returns, so a set that returned survives the process being
// killed at any moment after. Values keep their type: a key written as an int and read as a float or text answers
// the caller's default (and the other way round). Keys and values are bound parameters, never spliced into SQL.
//
// Opening never fails, and never loses a profile that can still be read:
//  - Only a file SQLite itself calls corrupt or not a database is set aside ("<file>.corrupt-<unix seconds>", kept
//    with its log). The keys that can still be read from it are carried into the fresh store that takes its place.
//  - A file that cannot be written (read-only, a full disk, a folder that cannot be written, any other I/O error) is
//    left untouched: its keys are read into memory, the game runs on them, one warning says progress cannot be
//    saved and why (and whether the game goes on with the profile it read or a fresh one), and the store tries the
//    file again: at every set once the disk has room again or the file may be writable, at most every
//    RETRY_SECONDS after another error, and when the game exits (RetrySave). Sets made meanwhile are written once
//    it can.
//  - A file written by a newer game (a later layout) is read if it can be and never written to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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

    // Whether sets reach the file, and if not, why.
    enum class SaveState {
        Saving,       // every set is committed to the file
        ReadOnly,     // the file or its folder cannot be written
        DiskFull,     // the disk has no room
        DiskError,    // another I/O error (a folder in the file's place, a failing disk)
        NewerLayout,  // a newer game wrote the file; it is only read
    };

    // Opens or creates the store at the file (mode 0600, WAL journal). An empty path keeps the store in memory.
    // `vfs` names the SQLite file layer to go through (null: the default); tests pass one that injects faults.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file,
                                                 Durability durability = Durability::Process,
                                                 const char* vfs = nullptr);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Reads: the stored value when the key holds one of the asked type, else the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;

    // Writes: committed before returning. A key written with another type takes the new type. False when the
    // value could not reach the file: it is then kept in memory for this run (reads answer it) and written when
    // the file can be written again; the first such failure logs one warning.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // The file this store belongs to (empty for a store made in memory).
    const std::filesystem::path& File() const { return file; }
    // True while the values live in memory only (the file cannot be written, or there is none).
    bool InMemory() const;

    // Whether progress reaches the disk; a menu shows SaveProblem() to the player when it does not.
    SaveState State() const;
    bool CanSave() const { return State() == SaveState::Saving; }
    // One sentence on why progress cannot be saved; empty while it can.
    std::string SaveProblem() const;
    // Tries the file again at once (sets also try it: see the top of this file): when it can be written, the values
    // set meanwhile are written and the store goes on from the file. True when saving works now. The game calls it
    // as it exits, so what was set after the last try is not lost.
    bool RetrySave();
    static constexpr int RETRY_SECONDS = 30;

private:
    enum Kind { KIND_INT = 1, KIND_FLOAT = 2, KIND_TEXT = 3 };
    struct Verdict;
    struct Row;

    PreferenceStore() = default;
    // Opens the file read-write and makes it ready; the connection is handed out only when all went well.
    Verdict OpenFile(sqlite3*& out) const;
    // What a failed SQLite call on the file means for the player's profile.
    Verdict Classify(sqlite3* handle, int rc) const;
    // The keys that can still be read from a damaged file.
    std::vector<Row> Salvage() const;
    // Writes the rows in one transaction; answers how many went in.
    int PutRows(const std::vector<Row>& rows);
    // Runs from memory on what can be read of the file.
    void StartInMemory(SaveState why, const std::string& problem, bool readFile);
    void Degrade(SaveState why, const std::string& problem);
    bool TryFile();
    // Whether a set should try the file: the cause may have gone.
    bool WorthTrying() const;
    void Close();
    bool Prepare();
    // Looks the key up; true with the statement on its row when the key holds a value of the kind.
    bool Find(std::string_view key, Kind kind) const;
    bool Write(std::string_view key, Kind kind, const void* value, int textLength);
    int Step(std::string_view key, Kind kind, const void* value, int textLength);

    std::filesystem::path file;
    Durability durability = Durability::Process;
    std::string vfs;  // empty: SQLite's default
    SaveState state = SaveState::Saving;
    std::string problem;
    bool inMemory = false;
    std::vector<std::string> unsaved;  // keys set while the file could not be written
    std::int64_t nextRetry = 0;        // steady-clock seconds
    sqlite3* db = nullptr;
    sqlite3_stmt* readStmt = nullptr;
    sqlite3_stmt* writeStmt = nullptr;
    mutable std::mutex mutex;
};

}  // namespace engine
