/*
 * Answers the game's online interfaces, replay uploads and replay downloads over HTTP from one
 * SQLite store. A request passes a RequestGate, then an HTTP server on loopback; an interface body
 * is deciphered, checked against the text limits and dispatched by Handle, and the answer is
 * enciphered on the way back. A CallContext carries the caller's key and device ids to Owns, which
 * the writes consult, and brings back what the answer's headers must say. The database connection
 * is shared under one mutex, while injected faults, recorded calls and the stop flag each have
 * their own. The store must be open before data is added or read; Start opens it, registers the
 * routes, starts the listeners and then the gates, and Stop ends the gates first.
 */
#include "server/GameServer.h"

#include <nettle/sha2.h>
#include <sqlite3.h>
#include <sys/random.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <tuple>

#include <httplib.h>

#include "engine/core/Log.h"
#include "online/client/JsonCodec.h"
#include "profile/DesUtil.h"
#include "server/RequestGate.h"

namespace ringroad::server {

using online::FromJson;
using online::Json;
using online::ToJson;

namespace {

// Both callers of Impl::Serve test a name against this set first. Handle relies on that, because
// it answers a name it does not recognise as matchRank. A new interface therefore needs an entry
// here and a branch there.
const std::set<std::string> kInterfaces = {"user",       "userQuery",   "record",       "recordQuery",
                                           "update",     "match",       "matchNewUser", "getAward",
                                           "matchStart", "matchFinish", "matchRank"};

// A prepared statement with bound parameters: no text from a request ever becomes part of the SQL.
class Statement {
public:
    // A statement that fails to compile leaves st null. Bind then does nothing and Step and Run
    // return false, so a caller sees "no row" or "not done" and needs no check of its own.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) st = nullptr;
    }
    // Finalizing also ends a read that was stopped at its first row. Several callers put a
    // Statement in its own block so that the read is over before the next write. Finalizing null
    // does nothing.
    ~Statement() { sqlite3_finalize(st); }
    // A copy would finalize the same sqlite3_stmt a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the result columns read below count from 0. An absent value
    // is bound as SQL NULL, which the COALESCE update of a player depends on to leave a column as
    // it was.
    Statement& Bind(int i, std::optional<std::int64_t> v) {
        if (st) v ? sqlite3_bind_int64(st, i, *v) : sqlite3_bind_null(st, i);
        return *this;
    }
    Statement& Bind(int i, std::optional<int> v) { return Bind(i, v ? std::optional<std::int64_t>(*v) : std::nullopt); }
    // Without this overload a plain int would convert equally well to either optional type, and
    // the call would be ambiguous.
    Statement& Bind(int i, int v) { return Bind(i, std::optional<std::int64_t>(v)); }
    // SQLITE_TRANSIENT makes SQLite take its own copy during the call. Callers pass temporaries,
    // such as a fresh hash or a joined list, that are gone before the statement runs.
    Statement& Bind(int i, const std::optional<std::string>& v) {
        if (st) {
            v ? sqlite3_bind_text(st, i, v->c_str(), static_cast<int>(v->size()), SQLITE_TRANSIENT)
              : sqlite3_bind_null(st, i);
        }
        return *this;
    }
    Statement& Bind(int i, const char* v) { return Bind(i, std::optional<std::string>(v)); }
    // An empty vector may have a null data pointer, which SQLite binds as NULL. Blob gives back an
    // empty vector for NULL and for a zero-length blob alike, so a reader sees no difference.
    Statement& BindBlob(int i, const std::vector<std::uint8_t>& v) {
        if (st) sqlite3_bind_blob(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row.
    bool Step() { return st && sqlite3_step(st) == SQLITE_ROW; }
    // Steps once, which is enough to carry out an INSERT or UPDATE. A statement that yields a row
    // counts as success too; a constraint failure or a busy store gives false.
    bool Run() {
        if (!st) return false;
        const int rc = sqlite3_step(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    // Valid after Step returned true. NULL comes back as none and not as 0, which matters for
    // aggregates: MIN over no rows still yields one row, holding NULL.
    std::optional<int> Int(int col) const {
        if (sqlite3_column_type(st, col) == SQLITE_NULL) return std::nullopt;
        return sqlite3_column_int(st, col);
    }
    std::optional<std::int64_t> Long(int col) const {
        if (sqlite3_column_type(st, col) == SQLITE_NULL) return std::nullopt;
        return sqlite3_column_int64(st, col);
    }
    // The text is copied at once, because SQLite's pointer lasts only until the statement is
    // stepped or finalized.
    std::optional<std::string> Text(int col) const {
        if (sqlite3_column_type(st, col) == SQLITE_NULL) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
    }
    std::vector<std::uint8_t> Blob(int col) const {
        // The pointer is fetched before the size, the order SQLite recommends, so that a
        // conversion made by the first call is already counted by the second.
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, col));
        const int n = sqlite3_column_bytes(st, col);
        return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
    }

private:
    sqlite3_stmt* st = nullptr;
};

// Counts the ids in a comma-separated list without parsing them: "30001,30002,30003" has two
// commas and gives 3. An absent or empty list gives 0.
int CountList(const std::optional<std::string>& list) {
    if (!list || list->empty()) return 0;
    if (*list == "-1") return 1000;  // every paint
    return static_cast<int>(std::count(list->begin(), list->end(), ',')) + 1;
}

// The ids 30001 and 30002 become "30001,30002", the form CountList reads. An absent and an empty
// list both give empty text, so UserUpdate tests for presence itself: an empty list clears the
// column, an absent one leaves it alone.
std::string JoinList(const online::OptInts& ids) {
    std::string text;
    if (!ids) return text;
    for (std::size_t i = 0; i < ids->size(); ++i) text += (i ? "," : "") + std::to_string((*ids)[i]);
    return text;
}

// The page of a ranking: the requested offset, or the page around the player's own row.
struct Page {
    int offset = 0, size = 8;
};
// With no offset sent, position 20 and size 8, the page starts at 20 - 4 = 16, so the player's row
// is the fifth of rows 16 to 23. Position 2 would give -2 and is raised to 0. A player without a
// row (position -1) gets the first page.
Page PageOf(const online::RequestQueryBase& q, int myPosition, int total) {
    Page p;
    p.size = std::clamp(q.pageSize.value_or(8), 1, 100);
    if (q.pageOffset) {
        p.offset = std::max(0, *q.pageOffset);
    } else if (myPosition >= 0) {
        p.offset = std::max(0, myPosition - p.size / 2);
    }
    // An offset past the end becomes the total, which gives an empty page. It also keeps offset
    // plus size from overflowing in the callers' loops, since the size is at most 100.
    p.offset = std::min(p.offset, std::max(0, total));
    return p;
}

// The SHA-256 of the bytes, as lower-case hex.
std::string Sha256Hex(std::string_view bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        // The high half of the byte goes first, so 0x3f becomes "3f", and the 32 bytes of the
        // digest give 64 characters.
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// `n` random bytes from the kernel, as hex.
std::string RandomHex(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked for, so the rest is requested behind those
    // already there. The result has two characters per byte: the 16 bytes of a player key give 32
    // characters, above UsableKey's minimum of 16.
    while (got < n) {
        const ssize_t r = ::getrandom(bytes.data() + got, n - got, 0);
        if (r <= 0) continue;  // interrupted; the kernel's pool never runs dry once booted
        got += static_cast<std::size_t>(r);
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// The differences of all positions are gathered before the result is looked at, so for equal
// lengths the time taken does not depend on where two texts first differ. A comparison with ==
// could stop at that point. The values compared here are hashes of keys and of device ids.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A player key as the client sends it: letters, digits, "-" and "_", of a sane length. Anything else counts as no
// key at all.
std::string UsableKey(const std::string& key) {
    // The empty result is what Owns takes for "no key", so a malformed key is handled like a
    // missing one. The characters are read as unsigned because isalnum is undefined for negative
    // values.
    if (key.size() < 16 || key.size() > GameServer::MAX_KEY_LENGTH) return {};
    for (unsigned char c : key) {
        if (!std::isalnum(c) && c != '-' && c != '_') return {};
    }
    return key;
}

// The device ids a request names in the device header ("imei=..&imsi=..&mac=..", percent-escaped). A value that is
// longer than any such id, or a header that does not parse, names nothing.
struct DeviceIds {
    std::optional<std::string> imei, imsi, mac;
};

// "imei=12%2D3&mac=ab" gives the imei "12-3" and the mac "ab". One value that cannot be unescaped
// discards the whole header, including ids already read, and this holds for names not used here
// too. A piece without "=" is skipped, and of two values for one name the later stays.
DeviceIds ParseDeviceIds(const std::string& header) {
    DeviceIds ids;
    if (header.empty() || header.size() > 1024) return ids;
    auto unescape = [](const std::string& text) -> std::optional<std::string> {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%') {
                out += text[i];
                continue;
            }
            // Two hex digits must follow the percent sign, so a text ending in "%4" is refused.
            // The digits are tested before stoi sees them because stoi alone would accept "+4" and
            // would throw on "zz".
            if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                return std::nullopt;
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        if (out.size() > GameServer::Limits::DEVICE_TEXT) return std::nullopt;
        return out;
    };
    std::size_t at = 0;
    // When no further "&" is found, end is the header's size, and the step past it ends the loop.
    // A trailing "&" costs one more round with an empty piece, which has no "=" and is skipped.
    while (at <= header.size()) {
        const std::size_t end = std::min(header.find('&', at), header.size());
        const std::string pair = header.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            const std::string name = pair.substr(0, eq);
            auto value = unescape(pair.substr(eq + 1));
            if (!value) return {};
            if (name == "imei") ids.imei = value;
            if (name == "imsi") ids.imsi = value;
            if (name == "mac") ids.mac = value;
        }
        at = end + 1;
    }
    return ids;
}

// Characters (code points) of UTF-8 text; a stray byte counts as one.
std::size_t CharCount(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so "车手" is six bytes
    // long but counts as 2. The limits on player texts thus mean the same number of characters in
    // every script.
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// The first text field over its limit, as "name" (none when all fit). Player texts are bounded by what the game's
// own dialogs let a player type; device and platform texts by what any such id can be.
struct TextLimit {
    // The pointer refers to a field of the request object, which must outlive the check. The
    // callers keep the request in a local variable or a parameter while they build the list.
    const char* field;
    const online::OptText* text;
    std::size_t limit;
};
// A text exactly at its limit passes, and an absent one is not looked at. The message becomes the
// plain body of a 422 answer, so it names the field and the limit but does not repeat the text.
std::optional<std::string> OverLimit(std::initializer_list<TextLimit> limits) {
    for (const auto& l : limits) {
        if (l.text->has_value() && CharCount(**l.text) > l.limit) {
            return std::string(l.field) + " is longer than " + std::to_string(l.limit) + " characters";
        }
    }
    return std::nullopt;
}

std::optional<std::string> OverLimit(const online::RequestUserUpdate& u) {
    using L = GameServer::Limits;
    if (auto why = OverLimit({{"name", &u.name, L::PLAYER_TEXT},
                              {"phonenum", &u.phonenum, L::PLAYER_TEXT},
                              {"imei", &u.imei, L::DEVICE_TEXT},
                              {"imsi", &u.imsi, L::DEVICE_TEXT},
                              {"mac", &u.mac, L::DEVICE_TEXT},
                              {"gsm", &u.gsm, L::DEVICE_TEXT},
                              {"umengChannel", &u.umengChannel, L::DEVICE_TEXT},
                              {"zorChannel", &u.zorChannel, L::DEVICE_TEXT},
                              {"sign", &u.sign, L::SIGN_TEXT}}))
        return why;
    // The lists are bounded by their number of ids, because JoinList turns each into one text for
    // a single column.
    if (u.carIds && u.carIds->size() > L::ID_LIST)
        return "carIds holds more than " + std::to_string(L::ID_LIST) + " ids";
    if (u.paintIds && u.paintIds->size() > L::ID_LIST)
        return "paintIds holds more than " + std::to_string(L::ID_LIST) + " ids";
    return std::nullopt;
}

std::optional<std::string> OverLimit(const online::EntityRecord& r) {
    using L = GameServer::Limits;
    return OverLimit({{"name", &r.name, L::PLAYER_TEXT}});
}

// The limits of one request, by interface; none when everything fits.
std::optional<std::string> OverLimit(const std::string& name, const Json& in) {
    using L = GameServer::Limits;
    // The request is read here only to measure it, and Handle reads it again to act on it. An
    // exception thrown while reading passes up to Serve, which answers 400. An interface with no
    // branch here has no limits, so a new one that stores text needs its own.
    if (name == "user") return OverLimit(FromJson<online::RequestUserUpdate>(in));
    if (name == "record") return OverLimit(FromJson<online::EntityRecord>(in));
    if (name == "update") {
        const auto u = FromJson<online::RequestUpdate>(in);
        if (u.user) {
            if (auto why = OverLimit(*u.user)) return why;
        }
        if (u.records && u.records->size() > L::RECORDS)
            return "records holds more than " + std::to_string(L::RECORDS) + " records";
        if (u.records) {
            for (const auto& r : *u.records) {
                // A null entry in the list holds nothing to measure; Update answers it with a null
                // of its own.
                if (!r) continue;
                if (auto why = OverLimit(*r)) return why;
            }
        }
        return std::nullopt;
    }
    if (name == "matchNewUser") {
        const auto m = FromJson<online::RequestAwardRankUpdate>(in);
        return m.userUpdateReq ? OverLimit(*m.userUpdateReq) : std::nullopt;
    }
    if (name == "getAward") {
        const auto g = FromJson<online::RequestGetAwardQuery>(in);
        return OverLimit({{"userName", &g.userName, L::PLAYER_TEXT},
                          {"realName", &g.realName, L::PLAYER_TEXT},
                          {"phoneNum", &g.phoneNum, L::PLAYER_TEXT}});
    }
    if (name == "matchFinish") {
        const auto f = FromJson<online::RequestUploadAwardRankRecode>(in);
        return OverLimit({{"userName", &f.userName, L::PLAYER_TEXT},
                          {"realName", &f.realName, L::PLAYER_TEXT},
                          {"phoneNum", &f.phoneNum, L::PLAYER_TEXT}});
    }
    return std::nullopt;
}

}  // namespace

// One request on the interface port: the key it came with, and the key a registration issues.
struct GameServer::CallContext {
    // Empty when the key header was missing or UsableKey rejected it.
    std::string key;
    DeviceIds device;  // as the device header names them
    std::string issuedKey;
    // Set by UserUpdate when this request registered the player. Such a request cannot yet carry
    // the new key, so Owns accepts this id for the rest of the request, and an update can register
    // a player and store the first records together.
    std::optional<int> registeredId;
    bool keyBound = false;  // the key was found to be the bound key of a player the request wrote
};

// Filled by position in braces, so the order of the fields matters. Refusals such as an unknown
// player travel as a status inside the enciphered body with HTTP 200; the HTTP status here is for
// requests that could not be handled as such.
struct GameServer::Served {
    int status = 200;
    std::string body;
    std::string issuedKey;
    bool keyBound = false;
};

// Everything the three ports and the direct calls share. The waiting a fault asks for happens
// before dbMutex is taken, so a delayed request does not hold up the others.
struct GameServer::Impl {
    Options options;
    std::string key, iv;
    sqlite3* db = nullptr;
    // Not recursive: Handle, StoredReplay, the upload route and GameServer's own methods take it,
    // and the helpers that Handle calls expect it to be held. It must also span a write and the
    // following sqlite3_last_insert_rowid or sqlite3_changes, because both report on the
    // connection and another thread's write in between would change the answer.
    std::mutex dbMutex;
    // Each port's HTTP server listens on a loopback port of its own, behind the port's request gate.
    httplib::Server api, upload, download;
    std::vector<std::unique_ptr<RequestGate>> gates;
    std::vector<std::thread> threads;

    std::mutex faultMutex;
    // Queues by interface name, or "upload", "download" or "*". A fault serves one request and is
    // then gone.
    std::map<std::string, std::deque<Fault>> faults;
    std::mutex callMutex;
    std::deque<ReceivedCall> calls;
    // Salt of the device id hashes, made once per store.
    std::string salt;

    std::mutex stopMutex;
    std::condition_variable stopCv;
    bool stopping = false;

    explicit Impl(Options o) : options(std::move(o)) {
        // An empty key or vector in the options means the default of DesUtil. GameServer's direct
        // Serve deciphers with these same values.
        key = options.key.empty() ? DesUtil::DEFAULT_KEY() : options.key;
        iv = options.iv.empty() ? DesUtil::DEFAULT_IV() : options.iv;
    }

    ~Impl() {
        if (db) sqlite3_close(db);
    }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool OpenStore() {
        if (sqlite3_open(options.dbPath.c_str(), &db) != SQLITE_OK) return false;
        sqlite3_busy_timeout(db, 2000);
        Exec("PRAGMA journal_mode=WAL;");  // a file store only; an in-memory one keeps its own mode
        // All tables are made in one call, which stops at the first failure. IF NOT EXISTS lets
        // the same text run against a store that already has them. The primary keys of claims and
        // replays do real work: one claim per player and match, and one recording per file name.
        const bool made = Exec(
            "CREATE TABLE IF NOT EXISTS users(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, icon INTEGER,"
            " imei TEXT, imsi TEXT, skill INTEGER, star INTEGER, exam INTEGER, cars TEXT, coin INTEGER,"
            " n2o INTEGER, paints TEXT, wealth INTEGER, mac TEXT, gsm TEXT, ver INTEGER, sign TEXT,"
            " channel TEXT, status INTEGER NOT NULL DEFAULT 0, secret TEXT);"
            "CREATE TABLE IF NOT EXISTS records(id INTEGER PRIMARY KEY AUTOINCREMENT, uid INTEGER,"
            " levelId INTEGER, cid INTEGER, t INTEGER, n2o INTEGER, crash INTEGER);"
            "CREATE TABLE IF NOT EXISTS matches(matchId INTEGER PRIMARY KEY, json TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS results(id INTEGER PRIMARY KEY AUTOINCREMENT, matchId INTEGER,"
            " userId INTEGER, userName TEXT, icon INTEGER, skill INTEGER, carId INTEGER, matchTime INTEGER,"
            " n2o INTEGER, crash INTEGER, replayFile TEXT);"
            "CREATE TABLE IF NOT EXISTS replays(matchId INTEGER, fileName TEXT, bytes BLOB,"
            " PRIMARY KEY(matchId, fileName));"
            "CREATE TABLE IF NOT EXISTS claims(matchId INTEGER, userId INTEGER, PRIMARY KEY(matchId, userId));"
            "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value TEXT);");
        if (!made) return false;
        // A store from before player keys: its players get theirs with their next request.
        Exec("ALTER TABLE users ADD COLUMN secret TEXT;");
        {
            Statement st(db, "SELECT value FROM meta WHERE name='salt'");
            if (st.Step()) salt = st.Text(0).value_or("");
        }
        // The salt is made only when the store has none. It has to stay the same for the life of
        // the store, since hashes made with another salt would no longer match the ids a device
        // sends.
        if (salt.empty()) {
            salt = RandomHex(16);
            Statement st(db, "INSERT OR REPLACE INTO meta(name, value) VALUES('salt', ?)");
            st.Bind(1, salt).Run();
        }
        // Comes after the salt is loaded, because the hashes depend on it.
        HashClearDeviceIds();
        return true;
    }

    // Device ids are kept only as salted hashes: nothing ever reads them back, and a copy of the store must not
    // name the phones it came from.
    std::optional<std::string> DeviceHash(const std::optional<std::string>& id) const {
        // An absent id stays absent, so the update of a player keeps the stored one. An empty id
        // is hashed like any other text, and SameDevice recognises that hash. The "h:" in front
        // tells a hashed value from a clear one.
        if (!id) return std::nullopt;
        return "h:" + Sha256Hex(salt + "\n" + *id);
    }

    // A store written before the hashing kept the ids in the clear: they are hashed once, in place.
    void HashClearDeviceIds() {
        // The rows are collected first and changed afterwards, so the table is not updated while a
        // query is still walking through it. A second run finds nothing left to do, because the
        // query skips values that begin with "h:".
        std::vector<std::tuple<int, std::optional<std::string>, std::optional<std::string>, std::optional<std::string>>>
            rows;
        {
            Statement st(db,
                         "SELECT id, imei, imsi, mac FROM users WHERE (imei IS NOT NULL AND imei NOT LIKE 'h:%')"
                         " OR (imsi IS NOT NULL AND imsi NOT LIKE 'h:%') OR (mac IS NOT NULL AND mac NOT LIKE 'h:%')");
            while (st.Step()) rows.emplace_back(st.Int(0).value_or(0), st.Text(1), st.Text(2), st.Text(3));
        }
        auto hashed = [&](const std::optional<std::string>& v) {
            // A row is picked when one of its three ids is in the clear, so the others may be
            // hashed already or absent, and those go back unchanged. Hashing a hash would make it
            // impossible to match.
            return v && v->rfind("h:", 0) != 0 ? DeviceHash(v) : v;
        };
        // In one transaction a broken-off run leaves either the old values or the new ones, and
        // many rows need a single commit.
        Exec("BEGIN");
        for (const auto& [id, imei, imsi, mac] : rows) {
            Statement st(db, "UPDATE users SET imei=?, imsi=?, mac=? WHERE id=?");
            st.Bind(1, hashed(imei)).Bind(2, hashed(imsi)).Bind(3, hashed(mac)).Bind(4, id).Run();
        }
        Exec("COMMIT");
    }

    // ---- player keys ----

    // Whether the request's key is the player's. A player from before keys (none stored) is bound to the key of a
    // request that proves it comes from the player's own device, once; from then on only that key writes their
    // data. User ids are public (every ranking row shows them), so a key alone proves nothing for such a player.
    bool Owns(std::optional<int> userId, CallContext& call) {
        if (!userId) return false;
        // The player was created by this same request, so there is no key to compare.
        if (call.registeredId && *call.registeredId == *userId) return true;
        Statement st(db, "SELECT secret, imei, imsi, mac FROM users WHERE id=?");
        st.Bind(1, userId);
        if (!st.Step()) return false;
        const auto stored = st.Text(0);
        if (call.key.empty()) return false;
        const std::string hash = Sha256Hex(call.key);
        if (!stored) {
            if (!SameDevice({st.Text(1), st.Text(2), st.Text(3)}, call.device)) return false;
            // The condition on secret makes the binding happen once: if a key is stored by then,
            // no row changes, sqlite3_changes gives 0 and the request is refused. The key itself
            // is not stored, only its SHA-256.
            Statement bind(db, "UPDATE users SET secret=? WHERE id=? AND secret IS NULL");
            bind.Bind(1, hash).Bind(2, userId).Run();
            call.keyBound = sqlite3_changes(db) == 1;
            return call.keyBound;
        }
        if (!SameText(*stored, hash)) return false;
        // Set for a key that was bound earlier as well, so the answer's bound header appears
        // whenever the key was checked against the stored one, not just on the first occasion.
        call.keyBound = true;
        return true;
    }

    // Whether the ids a request names are the player's: every id stored for the player must come, and match; a
    // player with no stored id (or only empty ones) cannot be matched at all.
    bool SameDevice(const DeviceIds& stored, const DeviceIds& sent) const {
        // The hash of an empty id, to recognise a stored one that says nothing. With a stored imei
        // and mac, a request naming only the right imei fails on the mac. An id that is sent but
        // not stored for the player is ignored, and with nothing stored the count stays 0 and the
        // answer is no.
        const auto empty = DeviceHash(std::string());
        int matched = 0;
        for (auto [mine, theirs] : {std::pair{&stored.imei, &sent.imei}, std::pair{&stored.imsi, &sent.imsi},
                                    std::pair{&stored.mac, &sent.mac}}) {
            if (!*mine || SameText(**mine, *empty)) continue;
            if (!*theirs || (*theirs)->empty() || !SameText(**mine, *DeviceHash(*theirs))) return false;
            ++matched;
        }
        return matched > 0;
    }

    // ---- faults and calls ----

    std::optional<Fault> TakeFault(const std::string& name) {
        // The queue under the request's own name is used up before the one under "*". Within a
        // queue the oldest fault comes first, so two faults queued for "user" meet its next two
        // requests in that order.
        std::lock_guard lock(faultMutex);
        for (const std::string& k : {name, std::string("*")}) {
            auto it = faults.find(k);
            if (it != faults.end() && !it->second.empty()) {
                Fault f = it->second.front();
                it->second.pop_front();
                return f;
            }
        }
        return std::nullopt;
    }

    // Kept only when the server was asked to, and then only the newest few: a server keeps nothing of a request
    // past its answer.
    void Record(ReceivedCall call) {
        if (options.recordCalls == 0) return;
        std::lock_guard lock(callMutex);
        calls.push_back(std::move(call));
        while (calls.size() > options.recordCalls) calls.pop_front();
    }

    bool Stopping() {
        std::lock_guard lock(stopMutex);
        return stopping;
    }

    // Sleeps, but wakes when the server stops.
    void Sleep(int ms) {
        // The condition makes the wait return at once when the stop came first, and makes it
        // continue after a wake-up without cause. The mutex is released while waiting, so several
        // requests can sleep together.
        std::unique_lock lock(stopMutex);
        stopCv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping; });
    }

    // What a fault does before the answer is made; true when the answer is already settled.
    bool ApplyBefore(const std::optional<Fault>& f, httplib::Response& res) {
        // Deals with the kinds that delay, settle or break the answer. The kinds that alter an
        // otherwise normal answer return false here and take effect in Serve, in Encode or in the
        // download route.
        if (!f) return false;
        switch (f->kind) {
            case Fault::Kind::Delay:
                Sleep(f->delayMs);
                return false;
            case Fault::Kind::Hang:
                Sleep(options.hangLimitMs);
                res.status = 503;
                return true;
            case Fault::Kind::Http500:
                res.status = 500;
                return true;
            case Fault::Kind::Drip: {
                // Never still for long enough to look stalled, never done either.
                const int every = std::max(1, f->delayMs);
                // The library calls the provider after this function has returned, so the interval
                // is captured by value. One byte goes out per interval, and the stop check ends
                // the answer so that the listener's thread can be joined.
                res.set_content_provider(1u << 20, "text/plain",
                                         [this, every](std::size_t, std::size_t, httplib::DataSink& sink) {
                                             Sleep(every);
                                             if (Stopping()) return false;
                                             return sink.write("A", 1);
                                         });
                return true;
            }
            case Fault::Kind::CloseConnection:
                // Headers promise a body that never comes: the connection is dropped mid-answer.
                res.set_content_provider(64, "text/plain",
                                         [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                return true;
            default:
                return false;
        }
    }

    // Turns the answer into the body to send, damaged when a fault asks for it: plain text in
    // place of a cipher, a cipher made with another key and vector, or one short of its last
    // character. A failed encryption gives an empty body.
    std::string Encode(const std::string& json, const std::optional<Fault>& f) {
        if (f && f->kind == Fault::Kind::NotBase64) return "this is not a cipher body!";
        std::string body;
        if (f && f->kind == Fault::Kind::OtherKey) {
            body = DesUtil::Encrypt(json, "otherkey", "othervec").value_or("");
        } else {
            body = DesUtil::Encrypt(json, key, iv).value_or("");
        }
        if (f && f->kind == Fault::Kind::Truncated && !body.empty()) body.pop_back();
        return body;
    }

    // ---- the interfaces ----

    // Every request that writes a player's data carries that player's key; one without it is refused with status
    // -2 (no such user, as far as this caller may know) and changes nothing.
    Json Handle(const std::string& name, const Json& in, CallContext& call) {
        // Held for the whole request, so the check of who owns a player and the write it allows
        // cannot be separated by another request.
        std::lock_guard lock(dbMutex);
        if (name == "user") return ToJson(UserUpdate(FromJson<online::RequestUserUpdate>(in), call));
        if (name == "userQuery") return UserQuery(FromJson<online::RequestUserQuery>(in));
        if (name == "record") {
            auto r = FromJson<online::EntityRecord>(in);
            // A lone record names its player itself. In an update the player may instead come from
            // the user part, which is why SaveRecord takes the id separately.
            return ToJson(SaveRecord(r, r.uid, call));
        }
        if (name == "recordQuery") return RecordQuery(FromJson<online::RequestRecordQuery>(in));
        if (name == "update") return Update(FromJson<online::RequestUpdate>(in), call);
        if (name == "match") return ToJson(MatchList(FromJson<online::RequestAwardRankQuery>(in).userId));
        if (name == "matchNewUser") return MatchNewUser(FromJson<online::RequestAwardRankUpdate>(in), call);
        if (name == "getAward") return GetAward(FromJson<online::RequestGetAwardQuery>(in), call);
        if (name == "matchStart") return MatchStart(FromJson<online::RequestAIInfoQuery>(in));
        if (name == "matchFinish") return MatchFinish(FromJson<online::RequestUploadAwardRankRecode>(in), call);
        return MatchRank(FromJson<online::RequestMatchRank>(in));
    }

    // None when no id was given or no such player exists, which callers answer with -2. A player
    // with a negative status is left out of the player and record rankings, and -1 also bars
    // records, prize claims and match results.
    std::optional<int> UserStatus(std::optional<int> id) {
        if (!id) return std::nullopt;
        Statement st(db, "SELECT status FROM users WHERE id=?");
        st.Bind(1, id);
        if (!st.Step()) return std::nullopt;
        return st.Int(0);
    }

    online::ResponseUserUpdate UserUpdate(const online::RequestUserUpdate& u, CallContext& call) {
        online::ResponseUserUpdate out;
        std::optional<int> id = u.id;
        if (!id) {
            // A registration: the new player's key goes back with the id, in the answer's header.
            const std::string key = RandomHex(16);
            // The row starts with the sign, the channel and the hash of the key; the other fields
            // arrive through the common UPDATE below. The key is handed out this once, as the
            // store has only its hash.
            Statement st(db, "INSERT INTO users(sign, channel, secret) VALUES(?, ?, ?)");
            st.Bind(1, u.sign).Bind(2, u.zorChannel).Bind(3, Sha256Hex(key)).Run();
            id = static_cast<int>(sqlite3_last_insert_rowid(db));
            call.issuedKey = key;
            call.registeredId = id;
        } else if (!UserStatus(id) || !Owns(id, call)) {
            out.status = -2;
            return out;
        }
        // Each field is changed only when it came: the delta leaves unchanged ones out.
        Statement st(db,
                     "UPDATE users SET name=COALESCE(?,name), icon=COALESCE(?,icon), imei=COALESCE(?,imei),"
                     " imsi=COALESCE(?,imsi), skill=COALESCE(?,skill), star=COALESCE(?,star), exam=COALESCE(?,exam),"
                     " cars=COALESCE(?,cars), coin=COALESCE(?,coin), n2o=COALESCE(?,n2o), paints=COALESCE(?,paints),"
                     " wealth=COALESCE(?,wealth), mac=COALESCE(?,mac), gsm=COALESCE(?,gsm), ver=COALESCE(?,ver)"
                     " WHERE id=?");
        // The numbers follow the order of the question marks in the SQL, so mac is 13th and the id
        // in the WHERE clause is 16th. A new column in the middle moves each number after it.
        st.Bind(1, u.name).Bind(2, u.icon).Bind(3, DeviceHash(u.imei)).Bind(4, DeviceHash(u.imsi));
        st.Bind(5, u.skillPoint).Bind(6, u.starCount);
        st.Bind(7, u.examPassCount)
            .Bind(8, u.carIds ? std::optional<std::string>(JoinList(u.carIds)) : std::nullopt)
            .Bind(9, u.coinCount)
            .Bind(10, u.n2oCount)
            .Bind(11, u.paintIds ? std::optional<std::string>(JoinList(u.paintIds)) : std::nullopt);
        st.Bind(12, u.wealth).Bind(13, DeviceHash(u.mac)).Bind(14, u.gsm).Bind(15, u.ver).Bind(16, id);
        st.Run();
        // The stored status goes back as the answer, so a player with -1 is told so here, while
        // the fields sent have still been written.
        out.status = UserStatus(id).value_or(0);
        out.userId = id;
        return out;
    }

    Json UserQuery(const online::RequestUserQuery& q) {
        // Type 2 ranks by wealth, and a missing or other type ranks by skill. A sort column cannot
        // be a bound parameter, so there are two fixed statements, and both list the columns in
        // the same order because one loop reads them. Equal values are ordered by id, which keeps
        // pages stable between requests.
        const bool byWealth = q.queryType.value_or(1) == 2;
        Statement st(db, byWealth ? "SELECT id,name,icon,skill,star,exam,cars,coin,n2o,paints,wealth FROM users"
                                    " WHERE status>=0 ORDER BY wealth DESC, id"
                                  : "SELECT id,name,icon,skill,star,exam,cars,coin,n2o,paints,wealth FROM users"
                                    " WHERE status>=0 ORDER BY skill DESC, id");
        std::vector<std::shared_ptr<online::EntityUserInfo>> rows;
        int myPosition = -1;
        while (st.Step()) {
            auto u = std::make_shared<online::EntityUserInfo>();
            u->id = st.Int(0);
            u->name = st.Text(1);
            u->icon = st.Int(2);
            u->skill = st.Int(3).value_or(0);
            u->star = st.Int(4).value_or(0);
            u->exam = st.Int(5).value_or(0);
            u->car = CountList(st.Text(6));
            u->coin = st.Int(7).value_or(0);
            u->n2o = st.Int(8).value_or(0);
            u->paint = CountList(st.Text(9));
            u->wealth = st.Int(10).value_or(0);
            // The position counts from 0 in the full ranking, before a page is cut out. It stays
            // -1 when no id was sent or the player is not ranked.
            if (q.userId && u->id == q.userId) myPosition = static_cast<int>(rows.size());
            rows.push_back(std::move(u));
        }
        online::ResponseUserQuery out;
        const Page p = PageOf(q, myPosition, static_cast<int>(rows.size()));
        out.status = 0;
        out.myPosition = myPosition;
        out.totalCount = static_cast<int>(rows.size());
        out.pageOffset = p.offset;
        out.userList.emplace();
        for (int i = p.offset; i < std::min<int>(p.offset + p.size, static_cast<int>(rows.size())); ++i) {
            out.userList->push_back(rows[static_cast<std::size_t>(i)]);
        }
        return ToJson(out);
    }

    // Keeps one row per player and level: a further record replaces the stored values, whatever
    // the two times are. The key is checked before status -1 is reported, so a caller without it
    // gets -2 and learns nothing about the player.
    online::ResponseRecordUpdate SaveRecord(const online::EntityRecord& r, std::optional<int> uid, CallContext& call) {
        online::ResponseRecordUpdate v;
        const auto status = UserStatus(uid);
        if (!status || !Owns(uid, call)) {
            v.status = -2;
            return v;
        }
        if (*status == -1) {
            v.status = -1;
            return v;
        }
        std::optional<int> id;
        {
            // The block ends the search before the row it found is changed.
            Statement find(db, "SELECT id FROM records WHERE uid=? AND levelId=?");
            find.Bind(1, uid).Bind(2, r.levelId);
            if (find.Step()) id = find.Int(0);
        }
        if (id) {
            Statement st(db, "UPDATE records SET cid=?, t=?, n2o=?, crash=? WHERE id=?");
            st.Bind(1, r.cid).Bind(2, r.t).Bind(3, r.n2o).Bind(4, r.crash).Bind(5, id).Run();
        } else {
            Statement st(db, "INSERT INTO records(uid, levelId, cid, t, n2o, crash) VALUES(?,?,?,?,?,?)");
            st.Bind(1, uid).Bind(2, r.levelId).Bind(3, r.cid).Bind(4, r.t).Bind(5, r.n2o).Bind(6, r.crash).Run();
            id = static_cast<int>(sqlite3_last_insert_rowid(db));
        }
        v.status = 0;
        v.raceId = id;
        return v;
    }

    Json RecordQuery(const online::RequestRecordQuery& q) {
        Statement st(db,
                     "SELECT r.id, r.uid, u.name, u.icon, u.skill, r.levelId, r.cid, r.t, r.n2o, r.crash FROM records r"
                     " JOIN users u ON u.id=r.uid WHERE r.levelId=? AND (? IS NULL OR r.cid=?) AND u.status>=0"
                     " ORDER BY r.t, r.id");
        // The car is bound twice: once to ask whether one was given and once to compare. Without a
        // car the first test is true and the runs with all cars are ranked together, fastest
        // first.
        st.Bind(1, q.levelId).Bind(2, q.carId).Bind(3, q.carId);
        std::vector<std::shared_ptr<online::EntityRecord>> rows;
        int myPosition = -1;
        while (st.Step()) {
            auto r = std::make_shared<online::EntityRecord>();
            r->id = st.Int(0);
            r->uid = st.Int(1);
            r->name = st.Text(2);
            r->icon = st.Int(3);
            r->skill = st.Int(4);
            r->levelId = st.Int(5);
            r->cid = st.Int(6);
            r->t = st.Int(7);
            r->n2o = st.Int(8);
            r->crash = st.Int(9);
            if (q.userId && r->uid == q.userId) myPosition = static_cast<int>(rows.size());
            rows.push_back(std::move(r));
        }
        online::ResponseRecordQuery out;
        const Page p = PageOf(q, myPosition, static_cast<int>(rows.size()));
        out.status = 0;
        out.myPosition = myPosition;
        out.totalCount = static_cast<int>(rows.size());
        out.pageOffset = p.offset;
        out.recordList.emplace();
        for (int i = p.offset; i < std::min<int>(p.offset + p.size, static_cast<int>(rows.size())); ++i) {
            out.recordList->push_back(rows[static_cast<std::size_t>(i)]);
        }
        return ToJson(out);
    }

    Json Update(const online::RequestUpdate& in, CallContext& call) {
        online::ResponseUpdate out;
        out.status = 0;
        std::optional<int> uid;
        // The user part comes first because its answer supplies the id for records that name none.
        // If it registers player 57, a record without a uid is stored for 57, and Owns accepts it
        // through registeredId. If it is refused, no id comes back and those records get -2.
        if (in.user) {
            out.user = std::make_shared<online::ResponseUserUpdate>(UserUpdate(*in.user, call));
            uid = out.user->userId;
        }
        if (in.records) {
            out.records.emplace();
            for (const auto& r : *in.records) {
                if (!r) {
                    // A null keeps the answers in step with the request: the third answer belongs
                    // to the third record.
                    out.records->push_back(nullptr);
                    continue;
                }
                out.records->push_back(
                    std::make_shared<online::ResponseRecordUpdate>(SaveRecord(*r, r->uid ? r->uid : uid, call)));
            }
        }
        return ToJson(out);
    }

    std::vector<std::shared_ptr<online::EntityAwardRank>> Matches() {
        std::vector<std::shared_ptr<online::EntityAwardRank>> list;
        Statement st(db, "SELECT json FROM matches ORDER BY matchId");
        while (st.Step()) {
            // A stored match that cannot be read is left out, so one bad row does not cost the
            // player the whole list.
            try {
                list.push_back(std::make_shared<online::EntityAwardRank>(
                    FromJson<online::EntityAwardRank>(Json::parse(st.Text(0).value_or("{}")))));
            } catch (const std::exception&) {
            }
        }
        return list;
    }

    std::shared_ptr<online::EntityAwardRank> Match(std::optional<int> id) {
        if (!id) return nullptr;
        Statement st(db, "SELECT json FROM matches WHERE matchId=?");
        st.Bind(1, id);
        if (!st.Step()) return nullptr;
        return std::make_shared<online::EntityAwardRank>(
            FromJson<online::EntityAwardRank>(Json::parse(st.Text(0).value_or("{}"))));
    }

    online::ResponseAwardRank MatchList(std::optional<int> userId = std::nullopt) {
        online::ResponseAwardRank out;
        out.status = 0;
        // Milliseconds since the epoch, the same unit Seed uses for the begin and end of a match.
        out.curDate =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        out.matchList = Matches();
        // The stored award list is replaced in this copy by what the given player sees. Matches
        // adds no null entries, so each can be dereferenced.
        for (auto& match : *out.matchList) match->awardList = AwardListFor(*match, userId);
        return out;
    }

    // ---- prize races: what one player sees of a match ----

    // The player's place (0 first) in a match's standings by best time; none without a result.
    std::optional<int> PlaceOf(std::optional<int> matchId, std::optional<int> userId) {
        if (!matchId || !userId) return std::nullopt;
        Statement best(db, "SELECT MIN(matchTime) FROM results WHERE matchId=? AND userId=?");
        best.Bind(1, matchId).Bind(2, userId);
        // The aggregate always yields a row, so the missing result shows as NULL and not as a
        // missing row.
        if (!best.Step() || !best.Int(0)) return std::nullopt;
        Statement ahead(db,
                        "SELECT COUNT(*) FROM (SELECT userId, MIN(matchTime) t FROM results WHERE matchId=?"
                        " GROUP BY userId) WHERE t < ? OR (t = ? AND userId < ?)");
        // Counts the players who stand ahead. With best times of 5800 for player 2 and 6000 for
        // players 4 and 9, player 9 has two ahead and gets place 2, shown as number 3. The tie
        // rule must stay the one Standings sorts by, or the player's entry and the ranking would
        // disagree.
        ahead.Bind(1, matchId).Bind(2, best.Int(0)).Bind(3, best.Int(0)).Bind(4, userId);
        if (!ahead.Step()) return std::nullopt;
        return ahead.Int(0).value_or(0);
    }

    std::optional<int> BestTimeOf(std::optional<int> matchId, std::optional<int> userId) {
        if (!matchId || !userId) return std::nullopt;
        Statement best(db, "SELECT MIN(matchTime) FROM results WHERE matchId=? AND userId=?");
        best.Bind(1, matchId).Bind(2, userId);
        if (!best.Step()) return std::nullopt;
        return best.Int(0);
    }

    // The match's prize places, each with the player who holds it in the standings (the same standings the match's
    // ranking shows), and after them the player's own entry when the player raced it: place and time, and once
    // prizes are given (state 3) the prize of that place, when it has one. The stored award list gives the prizes
    // place by place; a place no one holds yet shows its prize without a name or a time.
    online::Records<online::EntityAwardRankResult> AwardListFor(const online::EntityAwardRank& match,
                                                                std::optional<int> userId) {
        online::Records<online::EntityAwardRankResult> list;
        list.emplace();
        std::vector<std::shared_ptr<online::EntityAwardRankResult>> prizes;
        if (match.awardList) {
            // Entries marked as a player's own are not prizes, and null entries are skipped. What
            // remains is taken in list order, so the first is the prize for first place.
            for (const auto& a : *match.awardList)
                if (a && !(a->isUser && *a->isUser)) prizes.push_back(a);
        }
        const auto leaders = Standings(match.matchId, static_cast<int>(prizes.size()));
        for (std::size_t p = 0; p < prizes.size(); ++p) {
            // Copied, so the names and times filled in here do not reach the match's own award
            // list, which is still read for the player's prize below.
            auto entry = std::make_shared<online::EntityAwardRankResult>(*prizes[p]);
            entry->matchNo = static_cast<int>(p) + 1;
            entry->userName = p < leaders.size() ? leaders[p]->userName : std::string();
            entry->matchTime = p < leaders.size() ? leaders[p]->matchTime : std::nullopt;
            list->push_back(std::move(entry));
        }
        const auto place = PlaceOf(match.matchId, userId);
        if (!place) return list;
        auto own = std::make_shared<online::EntityAwardRankResult>();
        own->isUser = true;
        own->matchNo = *place + 1;
        own->matchTime = BestTimeOf(match.matchId, userId);
        own->awardType = 0;
        // With three prizes, place 1 (shown as number 2) takes the second prize. Place 3 is
        // outside the list and keeps award type 0, as does each place while the match is not in
        // state 3.
        if (match.state == 3 && static_cast<std::size_t>(*place) < prizes.size()) {
            const auto& prize = prizes[static_cast<std::size_t>(*place)];
            own->awardType = prize->awardType;
            own->award = prize->award;
            own->awardGid = prize->awardGid;
            own->awardNum = prize->awardNum;
        }
        list->push_back(std::move(own));
        return list;
    }

    void SetMatchState(int matchId, int state) {
        // The state is part of the stored JSON, so the match is read, changed and written back
        // whole. The caller must hold dbMutex across this, or a change made in between would be
        // lost.
        auto match = Match(matchId);
        if (!match) return;
        match->state = state;
        Statement st(db, "UPDATE matches SET json=? WHERE matchId=?");
        st.Bind(1, online::ToJsonText(*match)).Bind(2, matchId).Run();
    }

    Json MatchNewUser(const online::RequestAwardRankUpdate& in, CallContext& call) {
        online::ResponseAwardRankUpdate out;
        out.status = 0;
        if (in.userUpdateReq)
            out.userUpdateRsp = std::make_shared<online::ResponseUserUpdate>(UserUpdate(*in.userUpdateReq, call));
        // Asked for without a player, so the matches show their prize places and no entry of the
        // player's own.
        out.matchQueryRsp = std::make_shared<online::ResponseAwardRank>(MatchList());
        return ToJson(out);
    }

    Json GetAward(const online::RequestGetAwardQuery& q, CallContext& call) {
        online::ResponseQueryBase out;
        const auto status = UserStatus(q.userId);
        auto match = Match(q.matchId);
        if (!status || !Owns(q.userId, call)) {
            out.status = -2;
        } else if (*status == -1) {
            out.status = -1;
        } else if (!match) {
            out.status = -3;
        } else if (match->state.value_or(0) == 4) {
            out.status = -4;
        } else {
            // The pair of match and player is the table's primary key. The first claim inserts a
            // row and gives 0; a repeated one is ignored, changes nothing and gives -6. Counting
            // the changed rows avoids a separate look-up.
            Statement st(db, "INSERT OR IGNORE INTO claims(matchId, userId) VALUES(?, ?)");
            st.Bind(1, q.matchId).Bind(2, q.userId).Run();
            out.status = sqlite3_changes(db) == 1 ? 0 : -6;
        }
        return ToJson(out);
    }

    Json MatchStart(const online::RequestAIInfoQuery& q) {
        online::ResponseAIInfo out;
        auto match = Match(q.matchId);
        if (!match) {
            out.status = -3;
            return ToJson(out);
        }
        // A match without a state counts as state 1, the one in which a race may be started.
        if (match->state.value_or(1) != 1) {
            out.status = -5;
            return ToJson(out);
        }
        out.status = 0;
        out.aiList.emplace();
        const auto drivers = RivalDrivers(q.matchId, q.userId, RIVALS);
        // The match id stands in for a random seed, so each start of the same match meets the same
        // cars. Match 1201 gives its first rival icon 1201 % 9 = 4, car 30001 + 1201 % 16 = 30002
        // and level 1201 % 6 = 1.
        const int seed = q.matchId.value_or(0);
        for (int i = 0; i < RIVALS; ++i) {
            auto ai = std::make_shared<online::EntityAwardRankAIInfo>();
            ai->aiName = "Rival " + std::to_string(i + 1);
            ai->aiIcon = (seed + i) % 9;
            ai->carId = 30001 + (seed + i * 3) % 16;
            ai->carLevel = (seed + i) % 6;
            ai->carPaint = 34001 + (seed + i) % 10;
            ai->n2oCount = 1 + i % 3;
            ai->crashCount = (i * 5) % 13;
            ai->skillPoint = 100 * (i + 1);
            // The driver a rival stands for lends it name, avatar and skill; how it drives stays the slot's own.
            if (static_cast<std::size_t>(i) < drivers.size()) {
                const RivalDriver& d = drivers[static_cast<std::size_t>(i)];
                ai->aiName = d.name;
                if (d.icon) ai->aiIcon = d.icon;
                if (d.skill) ai->skillPoint = d.skill;
            }
            out.aiList->push_back(std::move(ai));
        }
        return ToJson(out);
    }

    static constexpr int RIVALS = 7;  // the grid holds eight: the player and seven rivals

    struct RivalDriver {
        std::string name;
        std::optional<int> icon, skill;
    };

    // The players a match's rivals stand for: those in the match's standings, best first, and when they are too few,
    // the players with the most skill; never the player who starts, nor anyone twice or without a name.
    std::vector<RivalDriver> RivalDrivers(std::optional<int> matchId, std::optional<int> userId, int count) {
        std::vector<RivalDriver> out;
        std::set<int> taken;
        // Counting the starting player as taken keeps them out of both sources below.
        if (userId) taken.insert(*userId);
        auto add = [&](std::optional<int> id, const std::optional<std::string>& name, std::optional<int> icon,
                       std::optional<int> skill) {
            // The name is tested before the id is marked as taken. A player whose result row has
            // no name can therefore still be added from the users table, where a name may be
            // stored by now.
            if (static_cast<int>(out.size()) >= count || !id || !name || name->empty()) return;
            if (!taken.insert(*id).second) return;
            out.push_back({*name, icon, skill});
        };
        // The loop runs through all standings, and add ignores rows once the list is full.
        for (const auto& row : Standings(matchId)) add(row->userId, row->userName, row->userIcon, row->skillPoint);
        if (static_cast<int>(out.size()) >= count) return out;
        Statement st(db, "SELECT id, name, icon, skill FROM users WHERE status>=0 ORDER BY skill DESC, id");
        while (static_cast<int>(out.size()) < count && st.Step()) add(st.Int(0), st.Text(1), st.Int(2), st.Int(3));
        return out;
    }

    Json MatchFinish(const online::RequestUploadAwardRankRecode& q, CallContext& call) {
        online::ResponseAwardRankRecode out;
        const auto status = UserStatus(q.userId);
        auto match = Match(q.matchId);
        if (!status || !Owns(q.userId, call)) {
            out.status = -2;
            return ToJson(out);
        }
        if (*status == -1) {
            out.status = -1;
            return ToJson(out);
        }
        if (!match) {
            out.status = -3;
            return ToJson(out);
        }
        // The icon and skill are copied into the result as they are now, so later changes to the
        // player do not alter the row.
        std::optional<int> icon, skill;
        {
            Statement u(db, "SELECT icon, skill FROM users WHERE id=?");
            u.Bind(1, q.userId);
            if (u.Step()) {
                icon = u.Int(0);
                skill = u.Int(1);
            }
        }
        // Each finished race adds a row, and Standings picks a player's best from them.
        Statement st(db,
                     "INSERT INTO results(matchId, userId, userName, icon, skill, carId, matchTime, n2o, crash)"
                     " VALUES(?,?,?,?,?,?,?,?,?)");
        st.Bind(1, q.matchId).Bind(2, q.userId).Bind(3, q.userName).Bind(4, icon).Bind(5, skill).Bind(6, q.carId);
        st.Bind(7, q.matchTime).Bind(8, q.n2oCount).Bind(9, q.crashCount).Run();
        const auto resultId = sqlite3_last_insert_rowid(db);
        // The file name comes from the row's id, for example "r17.z7" for row 17, so the row has
        // to exist before the name can be written into it. The upload route later accepts a
        // recording only under a name found in the player's own result.
        const std::string file = "r" + std::to_string(resultId) + ".z7";
        Statement name(db, "UPDATE results SET replayFile=? WHERE id=?");
        name.Bind(1, file).Bind(2, std::optional<std::int64_t>(resultId)).Run();
        out.status = 0;
        out.recordPath = file;
        // Built after the insert, so the run just finished already counts in the places.
        out.awardList = AwardListFor(*match, q.userId);
        return ToJson(out);
    }

    // A match's standings as its ranking shows them: each player's best run, fastest first, ties by player id;
    // the first `limit` rows, or all of them for -1. A run whose recording never arrived shows without one.
    std::vector<std::shared_ptr<online::EntityAwardRankItem>> Standings(std::optional<int> matchId, int limit = -1) {
        // SQLite takes the plain columns of a group from the row that holds its MIN, so the name,
        // car and recording belong to the best run and not to a random one. A second aggregate
        // could break that. A recording is unique by match and file name, so the join adds no
        // rows, and LIMIT -1 means no limit.
        Statement st(db,
                     "SELECT r.userId, r.userName, r.icon, r.skill, r.carId, MIN(r.matchTime), r.n2o, r.crash,"
                     " r.replayFile, length(p.bytes) FROM results r LEFT JOIN replays p"
                     " ON p.matchId=r.matchId AND p.fileName=r.replayFile WHERE r.matchId=?"
                     " GROUP BY r.userId ORDER BY MIN(r.matchTime), r.userId LIMIT ?");
        st.Bind(1, matchId).Bind(2, limit);
        std::vector<std::shared_ptr<online::EntityAwardRankItem>> rows;
        while (st.Step()) {
            auto r = std::make_shared<online::EntityAwardRankItem>();
            r->userId = st.Int(0);
            r->userName = st.Text(1);
            r->userIcon = st.Int(2);
            r->skillPoint = st.Int(3);
            r->carId = st.Int(4);
            r->matchTime = st.Int(5);
            r->n2oCount = st.Int(6);
            r->crashCount = st.Int(7);
            // The size is NULL when no recording is stored, and then the file name is held back
            // too, so a player is not offered a file that cannot be fetched.
            if (st.Int(9)) {
                r->replayFile = st.Text(8);
                r->replaySize = st.Int(9);
            }
            rows.push_back(std::move(r));
        }
        return rows;
    }

    Json MatchRank(const online::RequestMatchRank& q) {
        online::ResponseAwarkRankQuery out;
        if (!Match(q.matchId)) {
            out.status = -3;
            return ToJson(out);
        }
        // All rows are read, not just a page, because the player's position and the total are
        // needed before the page can be chosen.
        const auto rows = Standings(q.matchId);
        int myPosition = -1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (q.userId && rows[i]->userId == q.userId) myPosition = static_cast<int>(i);
        }
        const Page p = PageOf(q, myPosition, static_cast<int>(rows.size()));
        out.status = 0;
        out.myPosition = myPosition;
        out.totalCount = static_cast<int>(rows.size());
        out.pageOffset = p.offset;
        out.rankList.emplace();
        for (int i = p.offset; i < std::min<int>(p.offset + p.size, static_cast<int>(rows.size())); ++i) {
            out.rankList->push_back(rows[static_cast<std::size_t>(i)]);
        }
        return ToJson(out);
    }

    // ---- the three ports ----

    void Routes() {
        // The body is read through a content reader: the HTTP library would refuse a plain handler's form body (the
        // game's content type) over its own 8 KiB, whatever the configured limit. The limit itself is kept in front
        // of the library, by the request gate, for every content type.
        api.Post(R"(/vq/([A-Za-z]+))",
                 [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& content) {
                     const std::string name = req.matches[1];
                     std::string body;
                     const bool whole = content([&](const char* data, std::size_t size) {
                         // Tested before the piece is added, so the body in memory does not grow
                         // past the limit. Returning false ends the reading and makes content
                         // return false.
                         if (body.size() + size > options.maxRequestBytes) return false;
                         body.append(data, size);
                         return true;
                     });
                     if (!whole) {
                         res.status = 413;
                         return;
                     }
                     // The body is raw Base64, not form data: "+" stays "+".
                     auto json = DesUtil::Decrypt(body, key, iv);
                     // Recorded before the name is checked, so calls to unknown interfaces are
                     // kept as well. A body that could not be deciphered is recorded as empty
                     // text.
                     if (options.recordCalls > 0) {
                         ReceivedCall call;
                         call.path = req.path;
                         call.contentType = req.get_header_value("Content-Type");
                         call.hadExpect = req.has_header("Expect");
                         call.hadUserAgent = req.has_header("User-Agent");
                         call.hadKey = req.has_header(KEY_HEADER);
                         call.hadDevice = req.has_header(DEVICE_HEADER);
                         call.json = json.value_or("");
                         Record(std::move(call));
                     }
                     // An unknown name is turned away before a fault is taken, so it does not use
                     // up one queued under "*".
                     if (!kInterfaces.count(name)) {
                         res.status = 404;
                         return;
                     }
                     const auto fault = TakeFault(name);
                     if (ApplyBefore(fault, res)) return;
                     const Served served = Serve(name, json, UsableKey(req.get_header_value(KEY_HEADER)),
                                                 ParseDeviceIds(req.get_header_value(DEVICE_HEADER)), fault);
                     res.status = served.status;
                     if (!served.issuedKey.empty()) res.set_header(KEY_HEADER, served.issuedKey);
                     if (served.keyBound) res.set_header(BOUND_HEADER, "1");
                     res.set_content(served.body, "text/plain");
                 });

        upload.Post("/Vq-replay_fo/replay", [this](const httplib::Request& req, httplib::Response& res) {
            ReceivedCall call;
            call.path = req.path;
            call.contentType = req.get_header_value("Content-Type");
            call.hadExpect = req.has_header("Expect");
            call.hadUserAgent = req.has_header("User-Agent");
            call.hadKey = req.has_header(KEY_HEADER);
            for (const auto& [k, v] : req.params) call.query[k] = v;
            const bool hasPart = req.has_file(OnlinePart());
            httplib::MultipartFormData part;
            if (hasPart) {
                part = req.get_file_value(OnlinePart());
                call.partName = part.name;
                call.partFileName = part.filename;
                call.partContentType = part.content_type;
                call.partBytes = part.content.size();
            }
            Record(call);
            const auto fault = TakeFault("upload");
            if (ApplyBefore(fault, res)) return;
            const auto matchId = ParseInt(req.get_param_value("matchId"));
            const auto userId = ParseInt(req.get_param_value("userId"));
            const std::string fileName = req.get_param_value("fileName");
            // The form must hold exactly one file under the expected part name. The file itself is
            // measured here, because the server's own limit covers the whole form and is larger.
            if (!hasPart || req.files.size() != 1 || !matchId || fileName.empty() ||
                fileName.size() > Limits::FILE_NAME || part.content.size() > options.maxUploadBytes) {
                res.status = 400;
                return;
            }
            {
                // The check of the result row and the storing of the file happen under one lock.
                std::lock_guard lock(dbMutex);
                // Only the player whose result named the file, with that player's key, puts a recording there.
                CallContext call;
                call.key = UsableKey(req.get_header_value(KEY_HEADER));
                call.device = ParseDeviceIds(req.get_header_value(DEVICE_HEADER));
                // A missing or malformed userId is bound as NULL, which equals nothing in SQL, so
                // it ends in 403 like a wrong one.
                Statement named(db, "SELECT 1 FROM results WHERE matchId=? AND userId=? AND replayFile=?");
                named.Bind(1, matchId).Bind(2, userId).Bind(3, fileName);
                if (!named.Step() || !Owns(userId, call)) {
                    res.status = 403;
                    return;
                }
                // A repeated upload replaces the earlier recording, so a client that lost the
                // answer can send it again.
                Statement st(db, "INSERT OR REPLACE INTO replays(matchId, fileName, bytes) VALUES(?,?,?)");
                st.Bind(1, matchId)
                    .Bind(2, fileName)
                    .BindBlob(3, std::vector<std::uint8_t>(part.content.begin(), part.content.end()));
                st.Run();
                if (call.keyBound) res.set_header(BOUND_HEADER, "1");
            }
            res.set_content("ok", "text/plain");
        });

        download.Get(R"(/replay_fo/(-?\d+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            ReceivedCall call;
            call.path = req.path;
            call.hadUserAgent = req.has_header("User-Agent");
            call.hadKey = req.has_header(KEY_HEADER);
            Record(call);
            const auto fault = TakeFault("download");
            if (ApplyBefore(fault, res)) return;
            // The pattern admits numbers too large for an int. ParseInt gives none for them, NULL
            // matches no row, and the answer is 404.
            auto bytes = StoredReplay(ParseInt(req.matches[1]), req.matches[2]);
            if (!bytes) {
                res.status = 404;
                return;
            }
            if (fault && fault->kind == Fault::Kind::Truncated && !bytes->empty()) bytes->pop_back();
            // For a download this kind means damaged content: the first 20 bytes stay as they are
            // and the rest are changed, while the length remains the same.
            if (fault && fault->kind == Fault::Kind::NotBase64) {
                for (std::size_t i = 20; i < bytes->size(); ++i) (*bytes)[i] ^= 0x5a;  // damaged past the header
            }
            res.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
        });
    }

    static const char* OnlinePart() { return "recode"; }

    // One interface request, its body already deciphered (none: it was not a cipher body), as the interface port
    // answers it: an HTTP status, the enciphered answer (or a plain reason for a refusal) and a key when the
    // request registered a player.
    Served Serve(const std::string& name, const std::optional<std::string>& json, const std::string& playerKey,
                 const DeviceIds& device, const std::optional<Fault>& fault) {
        if (!json) return {400, "the body is not an enciphered request", {}};
        Json in, answer;
        CallContext call;
        call.key = playerKey;
        call.device = device;
        try {
            in = Json::parse(*json);
        } catch (const std::exception&) {
            // The text itself stays out of the log: it can hold a player's name, phone number or key.
            engine::Log("ringroad-server: a request on " + name + " is not JSON");
            return {400, "the request is not JSON", {}};
        }
        try {
            // Checked before Handle runs, so a request with one text too long stores nothing at
            // all, not even the parts that fit.
            if (auto why = OverLimit(name, in)) return {422, *why, {}};
            answer = Handle(name, in, call);
        } catch (const std::exception&) {
            engine::Log("ringroad-server: a request on " + name + " has fields of the wrong type");
            return {400, "the request has fields of the wrong type", {}};
        }
        // Applied after Handle, so the client is told of a failure although the request's writes
        // have been made. That is how a lost success can be tried out.
        if (fault && fault->kind == Fault::Kind::Status) answer["status"] = fault->status;
        if (fault && fault->kind == Fault::Kind::NoStatus) answer.erase("status");
        return {200, Encode(answer.dump(-1, ' ', true, Json::error_handler_t::replace), fault), call.issuedKey,
                call.keyBound};
    }

    static std::optional<int> ParseInt(const std::string& text) {
        if (text.empty()) return std::nullopt;
        try {
            std::size_t used = 0;
            const long v = std::stol(text, &used);
            // The whole text must be the number: "12x" is read up to position 2 of 3 and refused.
            // The range test matters where long is wider than int, so "3000000000" is refused
            // instead of being cut down.
            if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            return static_cast<int>(v);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    std::optional<std::vector<std::uint8_t>> StoredReplay(std::optional<int> matchId, const std::string& fileName) {
        // Takes the lock itself and must not be called with it held. None means no such recording,
        // which differs from a stored but empty one.
        std::lock_guard lock(dbMutex);
        Statement st(db, "SELECT bytes FROM replays WHERE matchId=? AND fileName=?");
        st.Bind(1, matchId).Bind(2, fileName);
        if (!st.Step()) return std::nullopt;
        return st.Blob(0);
    }
};

// Members are initialised in the order the class declares them, whatever the order here, so impl
// has to be declared before options: it copies o, and options then moves from it.
GameServer::GameServer(Options o) : impl(std::make_unique<Impl>(o)), options(std::move(o)) {}

GameServer::~GameServer() {
    // The listener threads use impl and must be joined before it goes; destroying a thread that is
    // still joinable ends the program.
    Stop();
}

bool GameServer::Open() {
    // Serve and Start both call this, and a store that is already open is kept. Seed, AddMatch and
    // the setters use the connection directly, so the store must be opened before them.
    if (impl->db) return true;
    if (!impl->OpenStore()) {
        engine::Log("ringroad-server: the store cannot be opened");
        return false;
    }
    return true;
}

GameServer::Answer GameServer::Serve(const std::string& interfaceName, const std::string& body,
                                     const std::string& playerKey, const std::string& device) {
    if (!Open()) return {500, {}, {}};
    // The route without the network: key and device text come as arguments in place of headers,
    // and no gate, fault or recording takes part. The checks on names, keys and texts are the same
    // as on the port.
    if (!kInterfaces.count(interfaceName)) return {404, {}, {}};
    const Served s = impl->Serve(interfaceName, DesUtil::Decrypt(body, impl->key, impl->iv), UsableKey(playerKey),
                                 ParseDeviceIds(device), {});
    return {s.status, s.body, s.issuedKey, s.keyBound};
}

bool GameServer::Start() {
    if (!Open()) return false;
    // The handlers are registered before a server listens, so the first request already finds
    // them.
    impl->Routes();
    const int threads = std::max(1, options.threads);
    auto bind = [&](httplib::Server& s, std::size_t maxBody, int& got) {
        // The library calls this when it starts to listen and owns the pool it gets. The number is
        // captured by value because the call comes later, on another thread.
        s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
        // The library listens with a backlog of 5; the gate's relays connect many at once, and a connection the
        // full queue drops waits a second for its retry. The socket is noted as it is made and its queue widened.
        int listening = -1;
        s.set_socket_options([&listening](int fd) {
            // Setting a callback replaces the library's default one, so the default options are
            // applied by hand.
            httplib::default_socket_options(fd);
            listening = fd;
        });
        // One request per connection, so an idle client does not keep a worker of the pool.
        s.set_keep_alive_max_count(1);
        s.set_read_timeout(10, 0);
        s.set_write_timeout(10, 0);
        s.set_payload_max_length(maxBody);
        got = s.bind_to_any_port("127.0.0.1");
        if (got > 0 && listening >= 0) ::listen(listening, 1024);
        return got > 0;
    };
    // A file slightly over its own limit still gets through to the upload handler, which measures
    // it and answers 400.
    const std::size_t uploadBody = options.maxUploadBytes + 65536;  // the form's own lines around the file
    int apiBack = 0, uploadBack = 0, downloadBack = 0;
    if (!bind(impl->api, options.maxRequestBytes, apiBack) || !bind(impl->upload, uploadBody, uploadBack) ||
        !bind(impl->download, 4096, downloadBack)) {
        engine::Log("ringroad-server: a port cannot be bound");
        return false;
    }
    for (httplib::Server* s : {&impl->api, &impl->upload, &impl->download}) {
        // listen_after_bind returns only when the server stops, so each server needs a thread. Its
        // port is bound by now, and connections that come early wait in the queue.
        impl->threads.emplace_back([s] { s->listen_after_bind(); });
    }
    // A stop that comes before a listener runs would be missed and leave it listening: wait until all three run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The five seconds are shared by the three servers. When they run out, Start goes on instead
    // of waiting forever.
    for (httplib::Server* s : {&impl->api, &impl->upload, &impl->download}) {
        while (!s->is_running() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Pairs a public port with the loopback server behind it. The port the gate reports is written
    // through got into GameServer's own field, where callers read it.
    struct Door {
        int wanted, backend;
        std::size_t maxBody;
        int deadlineMs;
        int* got;
    };
    const Door doors[] = {{options.port, apiBack, options.maxRequestBytes, options.requestDeadlineMs, &port},
                          {options.uploadPort, uploadBack, uploadBody, options.uploadDeadlineMs, &uploadPort},
                          {options.downloadPort, downloadBack, 4096, options.requestDeadlineMs, &downloadPort}};
    for (const Door& d : doors) {
        RequestGate::Options g;
        g.host = options.host;
        g.port = d.wanted;
        g.backendPort = d.backend;
        g.maxBodyBytes = d.maxBody;
        g.deadlineMs = d.deadlineMs;
        // As many relays as the server behind has workers, so a relayed request finds a worker and
        // waits, if at all, at the gate.
        g.relays = threads;
        g.maxPending = std::max<std::size_t>(1, options.maxPendingConnections);
        auto gate = std::make_unique<RequestGate>(g);
        if (!gate->Start()) {
            engine::Log("ringroad-server: a port cannot be bound");
            // Ends the gates already started and joins the listeners, so a failed start leaves no
            // threads behind.
            Stop();
            return false;
        }
        *d.got = gate->Port();
        impl->gates.push_back(std::move(gate));
    }
    return true;
}

void GameServer::Stop() {
    if (!impl) return;
    {
        std::lock_guard lock(impl->stopMutex);
        // Set under the mutex that Sleep waits with. Otherwise a sleeper that had just tested the
        // flag could miss the notification and sleep its full time.
        impl->stopping = true;
    }
    impl->stopCv.notify_all();
    // The gates first: what they relay ends as the servers behind them finish their answers.
    for (auto& gate : impl->gates) gate->Stop();
    impl->gates.clear();
    impl->api.stop();
    impl->upload.stop();
    impl->download.stop();
    // Each thread ends when its server's stop takes effect. The lists are emptied afterwards, so a
    // second call, such as the destructor's after an explicit Stop, has nothing to end.
    for (auto& t : impl->threads) {
        if (t.joinable()) t.join();
    }
    impl->threads.clear();
}

void GameServer::InjectFault(const std::string& name, Fault fault) {
    // Faults may be added while requests are served. Several under one name queue up and are used
    // one request at a time.
    std::lock_guard lock(impl->faultMutex);
    impl->faults[name].push_back(fault);
}

void GameServer::ClearFaults() {
    std::lock_guard lock(impl->faultMutex);
    impl->faults.clear();
}

std::vector<ReceivedCall> GameServer::Calls() const {
    std::lock_guard lock(impl->callMutex);
    // Returns copies, so the caller can look through them while requests go on adding and dropping
    // calls.
    return {impl->calls.begin(), impl->calls.end()};
}

std::vector<ReceivedCall> GameServer::CallsTo(const std::string& path) const {
    std::vector<ReceivedCall> out;
    // The lock is held only inside Calls. The path must match exactly, for example "/vq/user".
    for (auto& c : Calls()) {
        if (c.path == path) out.push_back(c);
    }
    return out;
}

void GameServer::ClearCalls() {
    std::lock_guard lock(impl->callMutex);
    impl->calls.clear();
}

std::optional<std::vector<std::uint8_t>> GameServer::StoredReplay(int matchId, const std::string& fileName) {
    // No lock here: the inner method takes dbMutex, and taking it twice on one thread would
    // deadlock.
    return impl->StoredReplay(matchId, fileName);
}

int GameServer::AddMatch(const std::string& matchJson) {
    // Malformed text throws here, before the lock is taken or the store touched, and the exception
    // reaches the caller.
    const Json j = Json::parse(matchJson);
    const auto match = FromJson<online::EntityAwardRank>(j);
    std::lock_guard lock(impl->dbMutex);
    // A match with the same id is replaced. Its results, claims and recordings are in tables of
    // their own and remain.
    Statement st(impl->db, "INSERT OR REPLACE INTO matches(matchId, json) VALUES(?, ?)");
    st.Bind(1, match.matchId).Bind(2, online::ToJsonText(match)).Run();
    return match.matchId.value_or(0);
}

void GameServer::SetMatchState(int matchId, int state) {
    std::lock_guard lock(impl->dbMutex);
    impl->SetMatchState(matchId, state);
}

void GameServer::SetUserStatus(int userId, int status) {
    std::lock_guard lock(impl->dbMutex);
    Statement st(impl->db, "UPDATE users SET status=? WHERE id=?");
    st.Bind(1, status).Bind(2, userId).Run();
}

void GameServer::ForgetKeyForTests(int userId) {
    std::lock_guard lock(impl->dbMutex);
    // Puts the player back to the state before keys, in which Owns binds the next key that comes
    // with matching device ids.
    Statement st(impl->db, "UPDATE users SET secret=NULL WHERE id=?");
    st.Bind(1, userId).Run();
}

void GameServer::Seed(const SeedOptions& o) {
    // One generator feeds all picks in turn, so the same seed and options give the same players
    // and times. An added or removed pick shifts each value drawn after it. The dates of the
    // matches come from the clock instead.
    std::mt19937 rng(o.randomSeed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const char* first[] = {"Swift", "Red", "Night", "Turbo", "Lucky", "Iron", "Silver", "Wild", "Drift", "Neon"};
    static const char* second[] = {"Fox", "Rider", "Wolf", "Ace", "Hawk", "Comet", "Tiger", "Blade", "Storm", "Jet"};
    std::vector<int> users;
    {
        std::lock_guard lock(impl->dbMutex);
        // Thousands of single inserts would each need a commit of their own; one transaction needs
        // one.
        impl->Exec("BEGIN");
        for (int i = 0; i < o.players; ++i) {
            const int cars = pick(1, 16);
            std::string carList;
            // With three cars the text is "30001,30002,30003": a player owns the first cars of the
            // range without gaps.
            for (int c = 0; c < cars; ++c) carList += (c ? "," : "") + std::to_string(30001 + c);
            // About one player in 21 gets "-1", which CountList reports as 1000.
            const std::string paints = pick(0, 20) == 0 ? "-1" : std::to_string(34001 + pick(0, 50));
            // No key and no device ids are stored for these players, so Owns refuses a request in
            // their name and their data stays as seeded.
            Statement st(impl->db,
                         "INSERT INTO users(name, icon, skill, star, exam, cars, coin, n2o, paints, wealth)"
                         " VALUES(?,?,?,?,?,?,?,?,?,?)");
            std::string name = std::string(first[pick(0, 9)]) + second[pick(0, 9)] + std::to_string(pick(1, 999));
            // Replaced after the picks for the usual name were made, so the random sequence is the
            // same with or without it. It applies to players 0, 25, 50 and so on.
            if (i % 25 == 0) name = "车手" + std::to_string(i);  // some players with Chinese nicknames
            st.Bind(1, name).Bind(2, pick(0, 8)).Bind(3, pick(0, 20000)).Bind(4, pick(0, 162)).Bind(5, pick(0, 9));
            st.Bind(6, carList).Bind(7, pick(0, 250000)).Bind(8, pick(0, 300)).Bind(9, paints);
            st.Bind(10, pick(0, 400000)).Run();
            users.push_back(static_cast<int>(sqlite3_last_insert_rowid(impl->db)));
        }
        // Level and exam records: the first levels of the career and the exams.
        for (int uid : users) {
            for (int level = 0; level < 12; ++level) {
                // Skips about one level in three, so the rankings differ in length from level to
                // level.
                if (pick(0, 2) == 0) continue;
                Statement st(impl->db, "INSERT INTO records(uid, levelId, cid, t, n2o, crash) VALUES(?,?,?,?,?,?)");
                st.Bind(1, uid).Bind(2, 20001 + level).Bind(3, 30001 + pick(0, 15)).Bind(4, pick(4000, 15000));
                st.Bind(5, pick(0, 6)).Bind(6, pick(0, 8)).Run();
            }
            if (pick(0, 3) == 0) {
                Statement st(impl->db, "INSERT INTO records(uid, levelId, cid, t, n2o, crash) VALUES(?,?,?,?,?,?)");
                st.Bind(1, uid).Bind(2, 20055).Bind(3, 30001 + pick(0, 15)).Bind(4, pick(5000, 20000));
                st.Bind(5, pick(0, 6)).Bind(6, pick(0, 8)).Run();
            }
        }
        impl->Exec("COMMIT");
    }

    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::int64_t day = 24LL * 3600 * 1000;
    struct Kind {
        const char* title;
        int costType, costValue, skillPoint;
    };
    const Kind kinds[] = {{"Free Cup", 0, 0, 10}, {"Gold Cup", 1, 800, 10}, {"Rank Cup", 1, 1500, 3}};
    // Taken in turn, so five matches of a kind show each state once. The state is set
    // independently of the dates below.
    const int states[] = {1, 3, 2, 4, 0};
    int matchId = 1201;
    for (const Kind& k : kinds) {
        // The match ids run on from one kind to the next: with five per kind, each kind gets ten,
        // and they start at 1201, 1211 and 1221.
        for (int n = 0; n < o.matchesPerKind * 2; ++n, ++matchId) {
            online::EntityAwardRank m;
            m.matchId = matchId;
            const int state = states[n % 5];
            m.name = std::string(k.title) + " " + std::to_string(n + 1);
            // Each match starts a day after the one before and lasts seven: the first began three
            // days ago and has four to go, the fourth begins now.
            m.begin = now - 3 * day + n * day;
            m.end = m.begin.value() + 7 * day;
            m.costType = k.costType;
            m.costValue = k.costValue;
            m.skillPoint = k.skillPoint;
            m.trackId = 21001 + (matchId % 7);
            m.trackLap = 1 + matchId % 3;
            m.trackDir = matchId % 2;
            m.carLimitType = 32001 + matchId % 7;
            // Three of the limit types take a value from the range used for cars, the others one
            // from 33001 on. Match 1201 gets type 32001 + 4 = 32005 and so the value 33001 + 1 =
            // 33002.
            m.carLimitValue = (m.carLimitType == 32002 || m.carLimitType == 32004 || m.carLimitType == 32006)
                                  ? 30001 + matchId % 16
                                  : 33001 + matchId % 4;
            m.state = state;
            m.awardList.emplace();
            // Each row holds the award's id, its amount and its type, in that order. The first
            // becomes "5000 coins".
            const int prizes[][3] = {{40001, 5000, 4}, {40004, 50, 4}, {40001, 1000, 4}};
            for (int p = 0; p < 3; ++p) {
                auto a = std::make_shared<online::EntityAwardRankResult>();
                a->matchNo = p + 1;
                a->awardType = prizes[p][2];
                a->award = std::to_string(prizes[p][1]) + (prizes[p][0] == 40001 ? " coins" : " N2O");
                a->awardGid = prizes[p][0];
                a->awardNum = prizes[p][1];
                a->isUser = false;
                m.awardList->push_back(std::move(a));
            }
            // Takes dbMutex itself, so the lock for the standings is acquired only after it and
            // released at the end of each round.
            AddMatch(online::ToJsonText(m));
            if (state == 0) continue;
            // Standings: a few dozen players, each with a recording when one is given.
            std::lock_guard lock(impl->dbMutex);
            impl->Exec("BEGIN");
            const int entrants = std::min<int>(static_cast<int>(users.size()), 40);
            for (int e = 0; e < entrants; ++e) {
                // Steps of seven spread the entrants over the players, and the match id shifts the
                // start: with 100 players, match 1201 begins with indexes 1 and 8. When the number
                // of players is a multiple of seven, indexes can repeat, and Standings shows the
                // best of such runs. With no players the loop does not run, so nothing is divided
                // by zero.
                const int uid = users[static_cast<std::size_t>((e * 7 + matchId) % static_cast<int>(users.size()))];
                std::optional<std::string> file;
                if (!o.replay.empty()) file = "seed_" + std::to_string(matchId) + "_" + std::to_string(uid) + ".z7";
                // The name, icon and skill are copied from the player's row as MatchFinish stores
                // them, which is why this selects from users.
                Statement st(impl->db,
                             "INSERT INTO results(matchId, userId, userName, icon, skill, carId, matchTime, n2o, crash,"
                             " replayFile) SELECT ?, id, name, icon, skill, ?, ?, ?, ?, ? FROM users WHERE id=?");
                st.Bind(1, matchId).Bind(2, 30001 + pick(0, 15)).Bind(3, pick(5500, 12000)).Bind(4, pick(0, 5));
                st.Bind(5, pick(0, 6)).Bind(6, file).Bind(7, uid).Run();
                if (file) {
                    Statement r(impl->db, "INSERT OR REPLACE INTO replays(matchId, fileName, bytes) VALUES(?,?,?)");
                    r.Bind(1, matchId).Bind(2, file).BindBlob(3, o.replay).Run();
                }
            }
            impl->Exec("COMMIT");
        }
    }
    // No lock is held here, as SeedRankings takes it. It renames some players, and the results
    // made above keep the earlier names.
    SeedRankings(o, users);
}

void GameServer::SeedRankings(const SeedOptions& o, const std::vector<int>& users) {
    // A generator of its own, so the rest of the seed stays as it was.
    std::mt19937 rng(o.randomSeed + 1001);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::lock_guard lock(impl->dbMutex);
    impl->Exec("BEGIN");
    // Career levels 12..53 (GIDs 20013..20054) and exams 55..62 (GIDs 20056..20063); the seed above covers the
    // first twelve levels and the first exam.
    for (int uid : users) {
        for (int gid = 20013; gid <= 20063; ++gid) {
            // 20055 was filled by the seed before, and a second row would break the rule of one
            // record per player and level. It is tested first, so it draws no random number. Of
            // the other fifty, about one in four is stored.
            if (gid == 20055 || pick(0, 3) != 0) continue;
            Statement st(impl->db, "INSERT INTO records(uid, levelId, cid, t, n2o, crash) VALUES(?,?,?,?,?,?)");
            st.Bind(1, uid).Bind(2, gid).Bind(3, 30001 + pick(0, 15)).Bind(4, pick(4500, 18000));
            st.Bind(5, pick(0, 6)).Bind(6, pick(0, 8)).Run();
        }
    }
    const char* marked[] = {"[FF0000]Red[-]Baron", "Ace[-]", "[00FF00]"};
    // Starts at the second player, because the first carries one of the Chinese names. With fewer
    // than four players, only as many names are given out as there are players after the first.
    for (std::size_t i = 0; i < 3 && i + 1 < users.size(); ++i) {
        Statement st(impl->db, "UPDATE users SET name=? WHERE id=?");
        st.Bind(1, std::string(marked[i])).Bind(2, users[i + 1]).Run();
    }
    impl->Exec("COMMIT");
}

}  // namespace ringroad::server
