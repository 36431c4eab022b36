// The game's one client of its server. Every request record goes out as enciphered JSON posted to the path of one
// server interface; the answer comes back as that interface's answer record and is handed, once, to the callback
// given with that request, together with a result code (Error). Transfers run on the engine's HTTP client and are
// polled once per frame by routines of this component, so no request ever holds up a frame.
//
// The controller lives on an object that survives scene loads; Instance() is the one controller. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "online/client/OnlineRecords.h"
#include "online/client/UserDelta.h"
#include "profile/Constant.h"
#include "ui/base/UiDelegates.h"

namespace engine {
class HttpClient;
class HttpRequest;
struct HttpRequestOptions;
class GameObject;
}  // namespace engine

namespace online {

enum class InterfaceEnum : int {
    user = 0,
    userQuery = 1,
    record = 2,
    recordQuery = 3,
    update = 4,
    match = 5,
    matchNewUser = 6,
    getAward = 7,
    matchStart = 8,
    matchFinish = 9,
    matchRank = 10,
};
// The interface's name, the last element of its path ("update").
const char* InterfaceName(InterfaceEnum i);

// Where the server is: one host for the three addresses, with its scheme and ports. Read from the settings
// "server.scheme" (http; https keeps certificate and host checks on), "server.host", "server.port",
// "server.upload_port" and "server.download_port".
struct ServerAddress {
    std::string scheme = "http";
    std::string host = "127.0.0.1";
    int port = 9814;
    int uploadPort = 8666;
    int downloadPort = 8664;

    static ServerAddress FromSettings();
    // "http://host:9814/vq/"
    std::string SERVER_PRE() const;
    // The upload address, its query values percent-encoded.
    std::string POST_URL_RECODE(std::optional<int> matchId, std::optional<int> userId,
                                const std::string& fileName) const;
    // The download address; none when the name cannot be a file name on the replay server.
    std::optional<std::string> GET_URL_RECODE(std::optional<int> matchId, const std::string& fileName) const;
};

// Text with every byte outside the unreserved characters (letters, digits, "-", ".", "_", "~") as %XX.
std::string PercentEncode(const std::string& text);

// How the client tells the player about a failed online operation: the game's dialogs (tests register a stand-in
// through services::Registered<ErrorDialogs>).
class ErrorDialogs {
public:
    virtual ~ErrorDialogs() = default;
    // A two-button dialog beside `parent`, on no back stack: confirm (a retry) and cancel, at depth 3.
    virtual void ShowConfirm(engine::GameObject* parent, const std::string& title, const std::string& message,
                             ClickDelegate confirm, ClickDelegate cancel);
    // A one-button alert on the back stack of the controller on `parent` (none when it has none), at depth 3;
    // `cancel` on its button and on the back key.
    virtual void ShowAlert(engine::GameObject* parent, const std::string& title, const std::string& message,
                           ClickDelegate cancel);
};

class OnlineController : public engine::Component {
public:
    struct Error {
        static constexpr int RESULT_ALREADY_AWARD = -6;
        static constexpr int RESULT_NO_MATCH = -5;
        static constexpr int RESULT_MATCH_FINISHED = -4;
        static constexpr int RESULT_INVALID_MATCHID = -3;
        static constexpr int RESULT_INVALID_USERID = -2;
        static constexpr int RESULT_BLACK = -1;
        static constexpr int SUCCESS = 0;
        static constexpr int SERVER_ERROR = 1;
        static constexpr int NETWORK_ERROR = 2;
        static constexpr int COIN_LACK_ERROR = 3;
        static constexpr int RECODE_FILE_NO_EXIT = 4;
    };

    static constexpr const char* PLAYBACK_UPLOAD_FILE_NAME = "recode.z7";
    static constexpr const char* PLAYBACK_UPLOAD_FILE_HEAD = "recode";
    static constexpr const char* CONTENT_TYPE = "application/x-www-form-urlencoded";
    // Seconds between two download attempts; there are at most three.
    static constexpr float DOWNLOAD_RETRY_WAIT = 3.f;
    static constexpr int DOWNLOAD_ATTEMPTS = 3;
    // The header that carries the player's key with every request.
    static constexpr const char* KEY_HEADER = "X-Ringroad-Key";
    // While the key is one the game made for a player from before keys: the device ids the server binds it by
    // ("imei=..&imsi=..&mac=..", percent-escaped), and the answer's word that it is bound.
    static constexpr const char* DEVICE_HEADER = "X-Ringroad-Device";
    static constexpr const char* BOUND_HEADER = "X-Ringroad-Bound";
    // The longest any one request (or one download attempt) may take, however slowly the answer trickles in; it
    // then ends as a network error.
    static constexpr long REQUEST_DEADLINE_MS = 30000;

    // The one controller; null before it is made.
    static OnlineController* Instance() { return instance; }
    // Makes the controller on its own object that survives scene loads (once; later calls answer the same one).
    static OnlineController* Create();

    void Awake() override;
    void OnDestroy() override;

    // The client the transfers go through (the engine's shared one unless a test puts its own in place).
    static void UseHttpClient(engine::HttpClient* client);
    // Another deadline than REQUEST_DEADLINE_MS (tests); 0 or less goes back to it.
    static void SetRequestDeadlineMs(long ms);

    // True while any request or transfer is in flight.
    static bool HasUnfinishedRequest();
    // Runs the operation now when nothing is in flight, else after an answer has been handed out. Operations wait in
    // the order they came, one per requester: a requester's newer operation replaces its older waiting one.
    static void RequestQueue(Constant::VoidVoidDelegate onFinish, const void* requester = nullptr);
    // The result code of the answer handed out last (SUCCESS before any): a queued operation reads it to know
    // whether the request it waited behind reached the server.
    static int LastHandedOutCode() { return lastHandedOutCode; }

    // Senders of requests the caller built.
    void ListUsers(std::shared_ptr<RequestUserQuery> request, Constant::VoidObjectDelegate callback);
    void UpdateRecord(std::shared_ptr<EntityRecord> request, Constant::VoidObjectDelegate callback);
    void ListRecords(std::shared_ptr<RequestRecordQuery> request, Constant::VoidObjectDelegate callback);
    void ListMatchRank(std::shared_ptr<RequestMatchRank> request, Constant::VoidObjectDelegate callback);
    // Senders that build their request from the profile and the current prize race.
    void ListAwardRank(Constant::VoidObjectDelegate callback);
    void ListAwardRankUpdate(Constant::VoidObjectDelegate callback);
    void GetMatchStartInfo(Constant::VoidObjectDelegate callback);
    void UploadGetAwardInfo(Constant::VoidObjectDelegate callback);
    void UploadMatchRecode(Constant::VoidObjectDelegate callback, int n2oCount, int crashCount, float seconds);

    // The user update: the profile delta and the level records waiting for upload, on interface `update`. Nothing
    // is sent while anything is in flight, for a black-listed player, or when nothing changed.
    void UpdateAll();
    // The delta alone on interface `user`; the callback is not called when nothing changed.
    void UpdateUserInfo(Constant::VoidObjectDelegate callback);
    bool UserUpdateRequestHasChanged(RequestUserUpdate& user) const;
    // Applies the server's answer on a user part (sent may be null: only the status is then stored).
    static void OnUpdateUserInfoCallback(const std::shared_ptr<RequestUserUpdate>& sent,
                                         const std::shared_ptr<ResponseUserUpdate>& answer);
    static void OnUpdateAllCallback(const std::any& request, const std::any& response, int code);

    // The recording of the last race, packed and posted under the server's file name; code 0, 2 or 4.
    void UploadRecodeFile(Constant::VoidObjectDelegate callback, const std::string& filename);
    // Another player's recording, fetched (at most three attempts) and stored as the recording; code 0, 1 or 2.
    void GetReplayFile(const std::string& filename, std::optional<int> filesize, Constant::VoidObjectDelegate callback);
    // Stores downloaded bytes as the recording. The current recording is replaced only by a download that unpacks
    // and reads as a whole recording; otherwise it is left as it was and false comes back.
    static bool WriteReplayFile(const std::uint8_t* data, std::size_t length);

    static std::string GetOnlineErrorMsg(int code);
    static std::string GetOnlineErrorTitle(int code);
    static void ShowErrorMessage(int code, engine::GameObject* parent, ClickDelegate confirm, ClickDelegate cancel);

    // A race time as the prize race sends it: rounded to hundredths in double precision (halves to even), times
    // 100, truncated; so 1.15 s (a float just below) gives 114, as the time display shows it.
    static int MatchTime(float seconds);
    // Only the digits of a platform text, as a number; none when there are none or they do not fit an int.
    static std::optional<int> ParseDigits(const std::optional<std::string>& text);

    const DeviceValues& Device() const { return device; }
    const ServerAddress& Address() const { return address; }
    void SetAddress(ServerAddress a) { address = std::move(a); }

    // The answer of a callback as its record (null when there is none or it is of another type).
    template <class T>
    static std::shared_ptr<T> As(const std::any& value) {
        if (auto p = std::any_cast<std::shared_ptr<T>>(&value)) return *p;
        return nullptr;
    }

    static void ResetForTests();

private:
    template <class Req, class Rsp>
    void Send(InterfaceEnum i, std::shared_ptr<Req> request, Constant::VoidObjectDelegate callback);
    template <class Req, class Rsp>
    engine::Routine RequestServerEnumerator(InterfaceEnum i, std::shared_ptr<Req> request,
                                            std::shared_ptr<engine::HttpRequest> transfer,
                                            Constant::VoidObjectDelegate callback);
    engine::Routine doUpload(std::shared_ptr<engine::HttpRequest> transfer, Constant::VoidObjectDelegate callback);
    engine::Routine doDownLoad(std::string url, std::size_t filesize, Constant::VoidObjectDelegate callback);
    static engine::HttpClient& Http();
    // The key header and the deadline every transfer goes with.
    static engine::HttpRequestOptions RequestOptions();
    static void Begin();
    static void FireCallback(const Constant::VoidObjectDelegate& callback, const std::any& request,
                             const std::any& response, int code);
    static void RunQueued();

    static inline OnlineController* instance = nullptr;
    static inline engine::HttpClient* httpClient = nullptr;
    static inline int inFlight = 0;
    static inline int lastHandedOutCode = 0;
    static inline long requestDeadlineMs = REQUEST_DEADLINE_MS;
    // The key an answer that is being handed out came with (a registration's), for the user answer to keep.
    static inline std::string issuedKey;
    // Set while a user delta is on its way, so the same delta (on a fresh installation: a second registration)
    // is never sent twice.
    static inline bool userUpdateInFlight = false;
    struct Queued {
        const void* requester;
        Constant::VoidVoidDelegate run;
    };
    // The operations waiting for an answer to be handed out, oldest first (one per requester).
    static inline std::deque<Queued> queueCallback;

    DeviceValues device;
    ServerAddress address;
    std::string fileName;
};

}  // namespace online
