#include "engine/store/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Bumped when the table layout changes; an older file is migrated on open.
constexpr int SCHEMA_VERSION = 1;

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A damaged page does not make the check itself fail: it answers rows describing the damage, and a single "ok" row
// only for a sound file.
bool PassesQuickCheck(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* first = sqlite3_column_text(st, 0);
        ok = first != nullptr && std::strcmp(reinterpret_cast<const char*>(first), "ok") == 0;
    }
    sqlite3_finalize(st);
    return ok;
}

// Makes sure the file exists with owner-only access before SQLite opens it; SQLite gives the -wal and -shm files
// the same mode as the database.
void CreatePrivate(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

void MoveAside(const fs::path& path) {
    fs::path aside = path;
    aside += ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        Log("PreferenceStore: " + path.string() + " could not be read; kept it as " + aside.string() +
            " and started with defaults");
    } else {
        Log("PreferenceStore: " + path.string() + " could not be read nor moved aside (" + std::strerror(errno) + ")");
    }
    // The log and index of a bad database belong to it; they must not be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = path;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        if (::access(side.c_str(), F_OK) == 0) ::rename(side.c_str(), sideAside.c_str());
    }
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& path, Durability durability) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    if (store->OpenAt(path, durability)) return store;
    store->Close();
    MoveAside(path);
    if (store->OpenAt(path, durability)) return store;
    store->Close();
    Log("PreferenceStore: cannot create " + path.string() + "; preferences are kept in memory for this run");
    store->OpenAt(fs::path(), durability);
    return store;
}

PreferenceStore::~PreferenceStore() {
    Close();
}

void PreferenceStore::Close() {
    sqlite3_finalize(readStmt);
    sqlite3_finalize(writeStmt);
    readStmt = writeStmt = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
}

bool PreferenceStore::OpenAt(const fs::path& path, Durability durability) {
    file = path;
    const bool memory = path.empty();
    if (!memory) CreatePrivate(path);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &db, flags, nullptr) != SQLITE_OK) return false;
    sqlite3_extended_result_codes(db, 1);
    // Another process (a second game window, a tool) may hold the lock for a moment.
    sqlite3_busy_timeout(db, 2000);
    // The journal mode is only read back: a file that is not a database fails here, before anything is written.
    if (!Exec(db, "PRAGMA journal_mode=WAL")) return false;
    if (!Exec(db, durability == Durability::Power ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL"))
        return false;
    if (!memory && !PassesQuickCheck(db)) return false;
    int version = 0;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) != SQLITE_OK) return false;
        if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    if (version > SCHEMA_VERSION) {
        Log("PreferenceStore: " + path.string() + " was written by a newer game (layout " + std::to_string(version) +
            ")");
        return false;
    }
    // kind: 1 int, 2 float, 3 text. The value column has no declared type, so SQLite keeps what it is given.
    if (!Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
              "WITHOUT ROWID;"
              "PRAGMA user_version=1;"))
        return false;
    if (!Prepare()) return false;
    if (!memory) ::chmod(path.c_str(), 0600);
    return true;
}

bool PreferenceStore::Prepare() {
    return sqlite3_prepare_v3(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                              &readStmt, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db,
                              "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &writeStmt, nullptr) == SQLITE_OK;
}

bool PreferenceStore::Find(std::string_view key, Kind kind) const {
    sqlite3_reset(readStmt);
    sqlite3_bind_text(readStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(readStmt);
    if (rc == SQLITE_ROW) return kind == 0 || sqlite3_column_int(readStmt, 0) == kind;
    if (rc != SQLITE_DONE) Log("PreferenceStore: read failed: " + std::string(sqlite3_errmsg(db)));
    return false;
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    std::lock_guard lock(mutex);
    int value = Find(key, KIND_INT) ? sqlite3_column_int(readStmt, 1) : def;
    sqlite3_reset(readStmt);
    return value;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    std::lock_guard lock(mutex);
    float value = Find(key, KIND_FLOAT) ? static_cast<float>(sqlite3_column_double(readStmt, 1)) : def;
    sqlite3_reset(readStmt);
    return value;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex);
    std::string value(def);
    if (Find(key, KIND_TEXT)) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(readStmt, 1));
        value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(readStmt, 1)));
    }
    sqlite3_reset(readStmt);
    return value;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex);
    bool found = Find(key, Kind(0));
    sqlite3_reset(readStmt);
    return found;
}

bool PreferenceStore::Write(std::string_view key, Kind kind, const void* value, int textLength) {
    std::lock_guard lock(mutex);
    sqlite3_reset(writeStmt);
    sqlite3_bind_text(writeStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(writeStmt, 2, kind);
    switch (kind) {
        case KIND_INT:
            sqlite3_bind_int(writeStmt, 3, *static_cast<const int*>(value));
            break;
        case KIND_FLOAT:
            sqlite3_bind_double(writeStmt, 3, *static_cast<const float*>(value));
            break;
        case KIND_TEXT:
            sqlite3_bind_text(writeStmt, 3, static_cast<const char*>(value), textLength, SQLITE_STATIC);
    }
    // Autocommit: the statement is its own transaction, committed (and synced as configured) when it is done.
    int rc = sqlite3_step(writeStmt);
    sqlite3_reset(writeStmt);
    sqlite3_clear_bindings(writeStmt);
    if (rc != SQLITE_DONE) {
        Log("PreferenceStore: could not save \"" + std::string(key) + "\": " + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Write(key, KIND_INT, &value, 0);
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return Write(key, KIND_FLOAT, &value, 0);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
    return Write(key, KIND_TEXT, value.data() ? value.data() : "", static_cast<int>(value.size()));
}

}  // namespace engine
