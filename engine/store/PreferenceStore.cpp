#include "engine/store/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

// How an attempt to open the file for writing went.
struct PreferenceStore::Verdict {
    enum Kind {
        Ok,           // open, checked and ready
        Corrupt,      // SQLite says it is not a database or is damaged: the only case that sets a file aside
        CannotWrite,  // the file may be fine but cannot be written now
        Newer,        // a newer game's layout: read, never written
    };
    Kind kind = Ok;
    SaveState state = SaveState::Saving;
    std::string why;
};

// A key carried from a damaged file, with its value as SQLite typed it.
struct PreferenceStore::Row {
    std::string key;
    int kind = 0;
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0.0;
    std::string text;
};

namespace {

// Bumped when the table layout changes; an older file is migrated on open, a newer one only read.
constexpr int SCHEMA_VERSION = 1;

constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* INSERT_ROW =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int ExecRc(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool Exec(sqlite3* db, const char* sql) {
    return ExecRc(db, sql) == SQLITE_OK;
}

// A damaged page does not make the check itself fail: it answers rows describing the damage, and a single "ok" row
// only for a sound file. Answers SQLite's code; `sound` tells the verdict when the check could run.
int QuickCheck(sqlite3* db, bool& sound) {
    sound = false;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* first = sqlite3_column_text(st, 0);
        sound = first != nullptr && std::strcmp(reinterpret_cast<const char*>(first), "ok") == 0;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int ReadVersion(sqlite3* db, int& version) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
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

// The aside name, or empty when the file could not be moved.
fs::path MoveAside(const fs::path& path) {
    fs::path aside = path;
    aside += ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (::rename(path.c_str(), aside.c_str()) != 0) return {};
    // The log and index of a bad database belong to it; they must not be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = path;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        if (::access(side.c_str(), F_OK) == 0) ::rename(side.c_str(), sideAside.c_str());
    }
    return aside;
}

// A file: URI for the path (SQLite reads "?" and "#" as the start of the query and fragment).
std::string FileUri(const fs::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri;
}

sqlite3* OpenMemory() {
    sqlite3* mem = nullptr;
    if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(mem);
        return nullptr;
    }
    sqlite3_extended_result_codes(mem, 1);
    return mem;
}

// Whether a store holds any key: an empty file (as a first start leaves behind when the disk is full) is no
// profile, though SQLite reads it as an empty database.
bool HasKeys(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    const bool any = sqlite3_prepare_v2(db, "SELECT 1 FROM prefs LIMIT 1", -1, &st, nullptr) == SQLITE_OK &&
                     sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return any;
}

// Whether the file system holding the folder has room for a few pages and their log again. When it cannot be
// asked, the answer is yes: trying the file is the real test.
bool HasRoom(const fs::path& folder) {
    constexpr unsigned long long ROOM_BYTES = 256u * 1024u;
    struct statvfs fsInfo {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fsInfo) != 0) return true;
    return static_cast<unsigned long long>(fsInfo.f_bavail) * fsInfo.f_frsize >= ROOM_BYTES;
}

bool CopyDatabase(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return false;
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE;
}

// Opens the file for reading only: as it is first, and, when SQLite cannot set up its shared index beside it (a
// folder that cannot be written), as an unchanging file.
sqlite3* OpenReadOnly(const fs::path& path, const std::string& vfs) {
    const char* layer = vfs.empty() ? nullptr : vfs.c_str();
    for (bool immutable : {false, true}) {
        sqlite3* h = nullptr;
        const std::string name = immutable ? FileUri(path) + "?immutable=1" : path.string();
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        if (sqlite3_open_v2(name.c_str(), &h, flags, layer) == SQLITE_OK) {
            sqlite3_extended_result_codes(h, 1);
            int version = 0;
            if (ReadVersion(h, version) == SQLITE_OK) return h;
        }
        sqlite3_close(h);
    }
    return nullptr;
}

std::string Describe(sqlite3* db, int rc) {
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0) why += std::string(" (") + std::strerror(sys) + ")";
    return why;
}

int BindRowValue(sqlite3_stmt* st, int index, int type, sqlite3_int64 integer, double real, const std::string& text) {
    switch (type) {
        case SQLITE_INTEGER:
            return sqlite3_bind_int64(st, index, integer);
        case SQLITE_FLOAT:
            return sqlite3_bind_double(st, index, real);
        case SQLITE_TEXT:
            return sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        default:
            return sqlite3_bind_null(st, index);
    }
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& path, Durability durability, const char* vfs) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->file = path;
    store->durability = durability;
    store->vfs = vfs ? vfs : "";
    if (path.empty()) {
        store->StartInMemory(SaveState::Saving, "", false);
        return store;
    }
    sqlite3* handle = nullptr;
    Verdict verdict = store->OpenFile(handle);
    switch (verdict.kind) {
        case Verdict::Ok:
            store->db = handle;
            if (store->Prepare()) return store;
            store->Close();
            store->StartInMemory(SaveState::DiskError, "the store could not be set up", true);
            return store;
        case Verdict::CannotWrite:
        case Verdict::Newer:
            store->StartInMemory(verdict.state, verdict.why, true);
            return store;
        case Verdict::Corrupt:
            break;
    }

    // Damaged: what can still be read goes into a fresh file, and the damaged one is kept beside it.
    const std::string damage = verdict.why;
    const std::vector<Row> rows = store->Salvage();
    const fs::path aside = MoveAside(path);
    if (aside.empty()) {
        store->StartInMemory(SaveState::DiskError,
                             path.string() + " is damaged and could not be set aside (" + std::strerror(errno) + ")",
                             false);
        store->PutRows(rows);
        return store;
    }
    verdict = store->OpenFile(handle);
    if (verdict.kind == Verdict::Ok) {
        store->db = handle;
        if (store->Prepare()) {
            const int carried = store->PutRows(rows);
            LogWarning("PreferenceStore: " + path.string() + " is damaged (" + damage + "); kept it as " +
                       aside.string() + " and carried the " + std::to_string(carried) +
                       " keys that could still be read into a fresh profile");
            return store;
        }
        store->Close();
    }
    store->StartInMemory(verdict.kind == Verdict::Ok ? SaveState::DiskError : verdict.state,
                         verdict.why.empty() ? "the store could not be set up" : verdict.why, false);
    store->PutRows(rows);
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

PreferenceStore::Verdict PreferenceStore::Classify(sqlite3* handle, int rc) const {
    Verdict v;
    const int primary = rc & 0xff;
    const int sys = handle ? sqlite3_system_errno(handle) : 0;
    const std::string detail = Describe(handle, rc);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        v.kind = Verdict::Corrupt;
        v.why = detail;
        return v;
    }
    v.kind = Verdict::CannotWrite;
    if (primary == SQLITE_FULL || sys == ENOSPC || sys == EDQUOT) {
        v.state = SaveState::DiskFull;
        v.why = "the disk is full";
    } else if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH || sys == EACCES ||
               sys == EPERM || sys == EROFS) {
        v.state = SaveState::ReadOnly;
        v.why = file.string() + " cannot be written (" + detail + ")";
    } else if (primary == SQLITE_CANTOPEN && ::access(file.parent_path().c_str(), W_OK) != 0) {
        v.state = SaveState::ReadOnly;
        v.why = "the folder " + file.parent_path().string() + " cannot be written";
    } else {
        v.state = SaveState::DiskError;
        v.why = "the disk reported an error on " + file.string() + ": " + detail;
    }
    return v;
}

PreferenceStore::Verdict PreferenceStore::OpenFile(sqlite3*& out) const {
    out = nullptr;
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        Verdict v;
        v.kind = Verdict::CannotWrite;
        v.state = SaveState::DiskError;
        v.why = "a folder stands where " + file.string() + " belongs";
        return v;
    }
    CreatePrivate(file);
    sqlite3* h = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &h, flags, vfs.empty() ? nullptr : vfs.c_str());
    auto fail = [&](int code) {
        Verdict v = Classify(h, code);
        sqlite3_close(h);
        return v;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(h, 1);
    // Another process (a tool) may hold the lock for a moment.
    sqlite3_busy_timeout(h, 2000);
    if (sqlite3_db_readonly(h, "main") == 1) {
        sqlite3_close(h);
        Verdict v;
        v.kind = Verdict::CannotWrite;
        v.state = SaveState::ReadOnly;
        v.why = file.string() + " cannot be written (it opens read-only)";
        return v;
    }
    // Everything is read before anything is written, so a damaged, foreign or newer file is recognised untouched.
    bool sound = false;
    if ((rc = QuickCheck(h, sound)) != SQLITE_OK) return fail(rc);
    if (!sound) {
        sqlite3_close(h);
        Verdict v;
        v.kind = Verdict::Corrupt;
        v.why = "SQLite's check found damaged pages";
        return v;
    }
    int version = 0;
    if ((rc = ReadVersion(h, version)) != SQLITE_OK) return fail(rc);
    if (version > SCHEMA_VERSION) {
        sqlite3_close(h);
        Verdict v;
        v.kind = Verdict::Newer;
        v.state = SaveState::NewerLayout;
        v.why = file.string() + " was written by a newer version of the game (layout " + std::to_string(version) +
                "), which this one must not change";
        return v;
    }
    if ((rc = ExecRc(h, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    const char* sync = durability == Durability::Power ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = ExecRc(h, sync)) != SQLITE_OK) return fail(rc);
    // kind: 1 int, 2 float, 3 text. The value column has no declared type, so SQLite keeps what it is given.
    if ((rc = ExecRc(h, CREATE_TABLE)) != SQLITE_OK) return fail(rc);
    if (version < SCHEMA_VERSION && (rc = ExecRc(h, "PRAGMA user_version=1")) != SQLITE_OK) return fail(rc);
    ::chmod(file.c_str(), 0600);
    out = h;
    return {};
}

std::vector<PreferenceStore::Row> PreferenceStore::Salvage() const {
    std::map<std::string, Row> found;
    sqlite3* h = OpenReadOnly(file, vfs);
    if (!h) return {};
    // A damaged page stops a walk through the keys; walking from both ends reaches the keys on either side of it.
    for (const char* sql :
         {"SELECT key, kind, value FROM prefs ORDER BY key", "SELECT key, kind, value FROM prefs ORDER BY key DESC"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            break;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const int kind = sqlite3_column_int(st, 1);
            if (!key || kind < KIND_INT || kind > KIND_TEXT) continue;
            Row row;
            row.key.assign(key, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            row.kind = kind;
            row.type = sqlite3_column_type(st, 2);
            row.integer = sqlite3_column_int64(st, 2);
            row.real = sqlite3_column_double(st, 2);
            if (row.type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                row.text.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
            }
            found.emplace(row.key, std::move(row));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    std::vector<Row> rows;
    rows.reserve(found.size());
    for (auto& [key, row] : found) rows.push_back(std::move(row));
    return rows;
}

int PreferenceStore::PutRows(const std::vector<Row>& rows) {
    if (rows.empty() || !db) return 0;
    int put = 0;
    Exec(db, "BEGIN");
    for (const Row& row : rows) {
        sqlite3_reset(writeStmt);
        sqlite3_bind_text(writeStmt, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(writeStmt, 2, row.kind);
        BindRowValue(writeStmt, 3, row.type, row.integer, row.real, row.text);
        if (sqlite3_step(writeStmt) == SQLITE_DONE) ++put;
        sqlite3_reset(writeStmt);
        sqlite3_clear_bindings(writeStmt);
    }
    if (!Exec(db, "COMMIT")) {
        Exec(db, "ROLLBACK");
        return 0;
    }
    return put;
}

void PreferenceStore::StartInMemory(SaveState why, const std::string& what, bool readFile) {
    Close();
    state = why;
    problem = what;
    inMemory = true;
    nextRetry = NowSeconds() + RETRY_SECONDS;
    db = OpenMemory();
    bool read = false;
    if (readFile && db) {
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) {
            if (sqlite3* source = OpenReadOnly(file, vfs)) {
                read = HasKeys(source) && CopyDatabase(source, db);
                sqlite3_close(source);
            }
        }
    }
    // A newer layout may keep its keys in another shape: then this run starts from defaults.
    if (!db || !Exec(db, CREATE_TABLE) || !Prepare()) {
        read = false;
        Close();
        db = OpenMemory();
        if (db) Exec(db, CREATE_TABLE);
        if (!db || !Prepare()) LogError("PreferenceStore: not even a store in memory could be made");
    }
    if (why == SaveState::Saving) return;
    std::string line = "Progress cannot be saved: " + problem + ". ";
    line += read ? "The game goes on with the profile it read, kept in memory for this run"
                 : "The game goes on with a fresh profile, kept in memory for this run";
    line += why == SaveState::NewerLayout ? "." : ", and tries to save again later.";
    LogWarning(line);
}

void PreferenceStore::Degrade(SaveState why, const std::string& what) {
    sqlite3* mem = OpenMemory();
    bool copied = mem && CopyDatabase(db, mem);
    Close();
    if (mem && !copied) {
        // The connection that failed may not read any more either; a fresh one reading the file may.
        if (sqlite3* source = OpenReadOnly(file, vfs)) {
            copied = CopyDatabase(source, mem);
            sqlite3_close(source);
        }
    }
    db = mem;
    state = why;
    problem = what;
    inMemory = true;
    nextRetry = NowSeconds() + RETRY_SECONDS;
    if (!db || !Exec(db, CREATE_TABLE) || !Prepare()) {
        Close();
        db = OpenMemory();
        if (db) Exec(db, CREATE_TABLE);
        if (!db || !Prepare()) LogError("PreferenceStore: not even a store in memory could be made");
    }
    LogWarning("Progress cannot be saved: " + problem + ". The game goes on with " +
               (copied ? "its profile" : "a fresh profile") +
               " kept in memory for this run, and tries to save again later.");
}

bool PreferenceStore::TryFile() {
    if (!inMemory) return true;
    if (file.empty() || state == SaveState::NewerLayout) return false;
    nextRetry = NowSeconds() + RETRY_SECONDS;
    sqlite3* h = nullptr;
    const Verdict v = OpenFile(h);
    if (v.kind != Verdict::Ok) {
        if (v.kind == Verdict::Newer) {
            state = SaveState::NewerLayout;
            problem = v.why;
        }
        return false;
    }
    // The sets made meanwhile go into the file in one transaction, or none of them do.
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_prepare_v2(h, INSERT_ROW, -1, &insert, nullptr) == SQLITE_OK && Exec(h, "BEGIN IMMEDIATE");
    for (std::size_t i = 0; ok && i < unsaved.size(); ++i) {
        const std::string& key = unsaved[i];
        sqlite3_reset(readStmt);
        sqlite3_bind_text(readStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(readStmt) != SQLITE_ROW) continue;
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_value(insert, 2, sqlite3_column_value(readStmt, 0));
        sqlite3_bind_value(insert, 3, sqlite3_column_value(readStmt, 1));
        ok = sqlite3_step(insert) == SQLITE_DONE;
    }
    sqlite3_reset(readStmt);
    sqlite3_finalize(insert);
    ok = ok && Exec(h, "COMMIT");
    if (!ok) {
        Exec(h, "ROLLBACK");
        sqlite3_close(h);
        return false;
    }
    Close();
    db = h;
    if (!Prepare()) {
        // Cannot happen with a file that passed its checks; stay honest about it all the same.
        StartInMemory(SaveState::DiskError, "the store could not be set up", true);
        return false;
    }
    inMemory = false;
    state = SaveState::Saving;
    problem.clear();
    unsaved.clear();
    Log("PreferenceStore: progress is saved to " + file.string() + " again");
    return true;
}

bool PreferenceStore::RetrySave() {
    std::lock_guard lock(mutex);
    return TryFile();
}

bool PreferenceStore::InMemory() const {
    std::lock_guard lock(mutex);
    return inMemory;
}

PreferenceStore::SaveState PreferenceStore::State() const {
    std::lock_guard lock(mutex);
    return state;
}

std::string PreferenceStore::SaveProblem() const {
    std::lock_guard lock(mutex);
    return problem;
}

bool PreferenceStore::Prepare() {
    sqlite3_finalize(readStmt);
    sqlite3_finalize(writeStmt);
    readStmt = writeStmt = nullptr;
    return sqlite3_prepare_v3(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                              &readStmt, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db, INSERT_ROW, -1, SQLITE_PREPARE_PERSISTENT, &writeStmt, nullptr) == SQLITE_OK;
}

bool PreferenceStore::Find(std::string_view key, Kind kind) const {
    if (!readStmt) return false;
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

int PreferenceStore::Step(std::string_view key, Kind kind, const void* value, int textLength) {
    if (!writeStmt) return SQLITE_MISUSE;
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
    return rc;
}

bool PreferenceStore::Write(std::string_view key, Kind kind, const void* value, int textLength) {
    std::lock_guard lock(mutex);
    int rc = Step(key, kind, value, textLength);
    if (rc != SQLITE_DONE && !inMemory) {
        // The disk refused: the profile goes on in memory (with this value) and the file is tried again later.
        Verdict v = Classify(db, rc);
        if (v.kind == Verdict::Corrupt) {
            v.state = SaveState::DiskError;
            v.why = file.string() + " was damaged while the game ran (" + v.why + ")";
        }
        Degrade(v.state, v.why);
        rc = Step(key, kind, value, textLength);
    }
    if (rc != SQLITE_DONE) {
        Log("PreferenceStore: could not keep \"" + std::string(key) + "\": " + sqlite3_errmsg(db));
        return false;
    }
    if (!inMemory) return true;
    if (file.empty()) return true;  // a store asked to live in memory
    if (state == SaveState::NewerLayout) return false;
    if (std::find(unsaved.begin(), unsaved.end(), key) == unsaved.end()) unsaved.emplace_back(key);
    return WorthTrying() && TryFile();
}

bool PreferenceStore::WorthTrying() const {
    switch (state) {
        case SaveState::DiskFull:
            // Asking the file system is far cheaper than opening the file; once there is room, this very set
            // saves everything.
            return HasRoom(file.parent_path());
        case SaveState::ReadOnly:
            // The file or folder may have been made writable at any moment; opening it to see costs little.
            return true;
        default:
            // A failing disk is not pressed at every set.
            return NowSeconds() >= nextRetry;
    }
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
