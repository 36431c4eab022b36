// A game server to develop and test the online client against. It speaks the client's wire exactly: the eleven
// interfaces as POST /vq/<name> with enciphered JSON bodies on one port, the recording upload on a second and the
// recording download on a third, and keeps users, level records, prize races, their results and the uploaded
// recordings in SQLite. It holds no more game rules than the client's tests need.
//
// It listens on 127.0.0.1 only; a port of 0 takes a free one (read back with Port() and friends once started). Faults
// can be queued per interface to exercise the client's error paths. Each server runs its own threads; Stop() (or the
// destructor) ends them, hanging answers included.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ringroad::server {

// What a server does instead of a plain answer, for one call.
struct Fault {
    enum class Kind {
        Delay,            // answer normally after delayMs
        Hang,             // answer nothing until the server stops (or hangLimitMs passes)
        Http500,          // an HTTP 500 with an empty body
        Truncated,        // the answer's body without its last byte
        NotBase64,        // a body that is not Base64 at all
        OtherKey,         // the right JSON under another key
        CloseConnection,  // the connection closes before the body is complete
        Status,           // a normal answer whose top-level status is `status`
        NoStatus,         // a normal answer without its top-level status
        Drip,             // headers, then one byte of a long body every delayMs, until the server stops
    };
    Kind kind = Kind::Delay;
    int delayMs = 0;
    int status = 0;
};

// One request as the server received it.
struct ReceivedCall {
    std::string path;         // "/vq/update", "/Vq-replay_fo/replay", "/replay_fo/7/a.z7"
    std::string json;         // the deciphered JSON text (requests on the interface port)
    std::string contentType;  // as sent
    bool hadExpect = false;   // an Expect header came
    bool hadUserAgent = false;
    bool hadKey = false;                                  // an X-Ringroad-Key header came (its value is never kept)
    bool hadDevice = false;                               // an X-Ringroad-Device header came (nor is its value)
    std::map<std::string, std::string> query;             // the upload's query values
    std::string partName, partFileName, partContentType;  // the upload's form part
    std::size_t partBytes = 0;
};

struct SeedOptions {
    int players = 300;
    int matchesPerKind = 2;  // free, paid and free-by-rank matches, each in several states
    unsigned randomSeed = 7;
    // The packed recording every seeded standing points at; none: the standings have no recording.
    std::vector<std::uint8_t> replay;
};

class GameServer {
public:
    // The header that carries a player's key: issued with the user id at registration, and sent by the game with
    // every request. Every request that writes a player's data must carry that player's key.
    static constexpr const char* KEY_HEADER = "X-Ringroad-Key";
    static constexpr std::size_t MAX_KEY_LENGTH = 128;
    // The header in which the game names its device ("imei=..&imsi=..&mac=..", each value percent-escaped) while
    // its key is one it made itself, for a player registered before keys. Such a player is bound to that key only
    // by a request whose device ids match the ones stored (as salted hashes) for the player.
    static constexpr const char* DEVICE_HEADER = "X-Ringroad-Device";
    // Sent back ("1") when the request's key is the one bound to the player it wrote: the game then stops naming
    // its device.
    static constexpr const char* BOUND_HEADER = "X-Ringroad-Bound";

    // The longest texts and lists a request may carry; a longer one is refused with HTTP 422 and a reason.
    struct Limits {
        // Nickname, delivery name and phone number: the game's dialogs take at most 20 characters.
        static constexpr std::size_t PLAYER_TEXT = 20;
        // Device ids, baseband version, channel ids.
        static constexpr std::size_t DEVICE_TEXT = 64;
        // The app's signing digest.
        static constexpr std::size_t SIGN_TEXT = 128;
        // Owned cars or paints.
        static constexpr std::size_t ID_LIST = 512;
        // Level records in one update: there are 63 levels and exams.
        static constexpr std::size_t RECORDS = 128;
        // A recording's file name.
        static constexpr std::size_t FILE_NAME = 64;
    };

    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;
        int uploadPort = 0;
        int downloadPort = 0;
        std::string dbPath = ":memory:";
        std::string key;  // empty: the game's default pair
        std::string iv;
        // The longest a hanging answer holds its connection, so nothing waits for ever.
        int hangLimitMs = 60000;
        // Worker threads per port; each connection is closed after its answer, so a worker is never held by an
        // idle client. A request reaches a worker only once it has arrived whole, so a slow client never holds one
        // either.
        int threads = 16;
        // The longest a connection may take to send its whole request on the interface and download ports, and on
        // the upload port (whose bodies are recordings); a slower one is closed.
        int requestDeadlineMs = 10000;
        int uploadDeadlineMs = 60000;
        // Connections still sending their request, per port; when more come, the longest-sending one is dropped.
        std::size_t maxPendingConnections = 512;
        // Largest accepted upload.
        std::size_t maxUploadBytes = 16u * 1024u * 1024u;
        // Largest accepted request body on the interface port, whatever its content type; a longer one gets 413.
        // The game's largest is a few KiB.
        std::size_t maxRequestBytes = 1024u * 1024u;
        // How many of the newest calls Calls() keeps, for tests; 0 (the default) keeps none.
        std::size_t recordCalls = 0;
    };

    // What the interface port answers to one request.
    struct Answer {
        int status = 200;       // HTTP status
        std::string body;       // the enciphered answer, or the reason of a refusal
        std::string issuedKey;  // the new player's key, when the request registered one
        bool keyBound = false;  // the request's key is the one bound to the player it wrote
    };

    explicit GameServer(Options options);
    GameServer() : GameServer(Options{}) {}
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the store and starts listening on the three ports; false (with the reason logged) when it cannot.
    bool Start();
    void Stop();
    // Opens the store only (Start does this too).
    bool Open();
    // Answers one request on interface `interfaceName` ("update") as the interface port would, without the
    // network: `body` is the request body as sent, `playerKey` the key header's value (empty: none), `device` the
    // device header's value (empty: none).
    Answer Serve(const std::string& interfaceName, const std::string& body, const std::string& playerKey,
                 const std::string& device = "");

    int Port() const { return port; }
    int UploadPort() const { return uploadPort; }
    int DownloadPort() const { return downloadPort; }

    // Queues a fault for the next call of an interface ("update", ...), of the upload ("upload") or the download
    // ("download"); "*" matches any call. Faults are used up one per call, in order.
    void InjectFault(const std::string& name, Fault fault);
    void ClearFaults();

    // Calls received so far, oldest first (only with Options::recordCalls, and then the newest that many); CallsTo
    // keeps those of one path.
    std::vector<ReceivedCall> Calls() const;
    std::vector<ReceivedCall> CallsTo(const std::string& path) const;
    void ClearCalls();
    std::size_t RequestCount() const { return requests.load(); }

    // Several hundred players with rankings and level records, and prize races (free, paid, free by rank; open,
    // in review, with prizes, over) with prizes, standings and recordings. A player sees each match's prize places
    // held by the first of its standings and, once the player raced it, an entry of the player's own with the prize
    // of that place.
    void Seed(const SeedOptions& options);

    // A stored recording, or none.
    std::optional<std::vector<std::uint8_t>> StoredReplay(int matchId, const std::string& fileName);
    // Adds a prize race whose fields are the given JSON object (matchId included); answers its id.
    int AddMatch(const std::string& matchJson);
    // Moves a prize race to another state (0 announced .. 4 over), as its organiser would.
    void SetMatchState(int matchId, int state);
    // Sets a user's status (-1 black-lists).
    void SetUserStatus(int userId, int status);
    // Forgets a user's key, as a store from before keys would have it.
    void ForgetKeyForTests(int userId);

private:
    // The rankings' share of the seed: level records on every career level and exam, and a few players whose
    // nicknames hold colour mark-up, so the rankings screen shows them as typed.
    void SeedRankings(const SeedOptions& options, const std::vector<int>& users);

    struct Impl;
    struct CallContext;
    struct Served;
    std::unique_ptr<Impl> impl;
    Options options;
    int port = 0, uploadPort = 0, downloadPort = 0;
    std::atomic<std::size_t> requests{0};
};

}  // namespace ringroad::server
