/*
 * Sends the game's JSON requests, recordings and ranking queries to its server and hands each
 * outcome to a callback as a code. Requests pass through Send, which enciphers and posts them,
 * then through a coroutine that deciphers and parses the answer; recordings have their own upload
 * and download coroutines. These paths raise a shared in-flight count in Begin and end in
 * FireCallback, which lowers it, runs the callback and then the operations waiting in line. A
 * second shared flag keeps two player deltas from travelling at once. Awake must have filled the
 * device values and the address before requests are made.
 */
#include "online/client/OnlineController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <utility>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/PaintInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gui/UIPanel.h"
#include "engine/net/HttpClient.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Settings.h"
#include "online/client/JsonCodec.h"
#include "online/client/OnlineSettings.h"
#include "platform/PlatformUtil.h"
#include "profile/GameSettings.h"
#include "profile/Utils.h"
#include "profile/services/Registered.h"
#include "profile/text/i18n.h"
#include "race/replay/CompressAndDecompress.h"
#include "race/replay/Playback.h"
#include "ui/base/AbstractController.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogCommon.h"

namespace online {

namespace {

// Null when no entry is selected, and also when the selected entry is of another type, since the
// cast then yields an empty pointer.
std::shared_ptr<EntityAwardRank> CurrentMatch() {
    return std::dynamic_pointer_cast<EntityAwardRank>(services::AwardRankManager::CurrentEntity);
}

// No match gives an empty id, not zero. The requests carry that absence on, and the replay
// addresses leave the id's place blank.
std::optional<int> CurrentMatchId() {
    auto match = CurrentMatch();
    return match ? match->matchId : std::nullopt;
}

// Whether the transfer ended with an answer the server meant as one: a 2xx status and no client error.
bool Failed(const engine::HttpRequest& transfer, std::string& why) {
    // The client's own error is looked at before the status, so a transfer that broke off is
    // reported by its cause. Only 200 to 299 passes after that: a 304 or a 404 fails with its
    // number in the text.
    if (transfer.HasError()) {
        why = transfer.Error();
        return true;
    }
    if (transfer.Status() < 200 || transfer.Status() > 299) {
        why = "HTTP status " + std::to_string(transfer.Status());
        return true;
    }
    return false;
}

// The device ids as the device header carries them: every byte outside letters, digits and "-._:" escaped.
std::string DeviceIdsText(const DeviceValues& device) {
    // An absent id is treated as empty text, so its name stays in the header with nothing after
    // the equals sign and the three fields keep their places.
    auto escaped = [](const std::optional<std::string>& value) {
        std::string out;
        // The byte must be unsigned: isalnum is undefined for negative values, and a sign-extended
        // byte would print more than two hex digits.
        for (unsigned char c : value.value_or("")) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == ':') {
                out += static_cast<char>(c);
            } else {
                // Room for the percent sign, two hex digits and the terminating zero. A space
                // (0x20) becomes "%20".
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", c);
                out += buf;
            }
        }
        return out;
    };
    return "imei=" + escaped(device.imei) + "&imsi=" + escaped(device.imsi) + "&mac=" + escaped(device.mac);
}

}  // namespace

// Gives the last path segment of a request's address, so these strings are part of the protocol
// and must match what the server listens for. The switch has no default, which lets a compiler
// warn when a new enumerator has no case; a value outside the enum falls through to the empty
// string.
const char* InterfaceName(InterfaceEnum i) {
    switch (i) {
        case InterfaceEnum::user:
            return "user";
        case InterfaceEnum::userQuery:
            return "userQuery";
        case InterfaceEnum::record:
            return "record";
        case InterfaceEnum::recordQuery:
            return "recordQuery";
        case InterfaceEnum::update:
            return "update";
        case InterfaceEnum::match:
            return "match";
        case InterfaceEnum::matchNewUser:
            return "matchNewUser";
        case InterfaceEnum::getAward:
            return "getAward";
        case InterfaceEnum::matchStart:
            return "matchStart";
        case InterfaceEnum::matchFinish:
            return "matchFinish";
        case InterfaceEnum::matchRank:
            return "matchRank";
    }
    return "";
}

// ---- Addresses ----

ServerAddress ServerAddress::FromSettings() {
    ServerAddress a;
    // Each setting is read with the member's present value as its fallback, so the defaults live
    // in the struct and not here.
    a.scheme = engine::Settings::GetString("server.scheme", a.scheme);
    if (a.scheme != "http" && a.scheme != "https") {
        engine::Log("server.scheme must be http or https; using http");
        a.scheme = "http";
    }
    a.host = engine::Settings::GetString("server.host", a.host);
    a.port = engine::Settings::GetInt("server.port", a.port);
    a.uploadPort = engine::Settings::GetInt("server.upload_port", a.uploadPort);
    a.downloadPort = engine::Settings::GetInt("server.download_port", a.downloadPort);
    return a;
}

// The trailing slash matters: Send appends the interface name directly, so the record interface
// ends up at ".../vq/record".
std::string ServerAddress::SERVER_PRE() const {
    return scheme + "://" + host + ":" + std::to_string(port) + "/vq/";
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. Slashes are escaped
// too, which keeps a name within one path segment or query value: "a b/c" becomes "a%20b%2Fc".
std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned again, because the high four bits index the hex table below. For '/' (0x2F) the
    // indexes are 2 and 15, giving "2F"; a negative char would index before the table.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string ServerAddress::POST_URL_RECODE(std::optional<int> matchId, std::optional<int> userId,
                                           const std::string& name) const {
    // A missing id leaves its parameter present but empty, as in
    // "?matchId=&userId=7&fileName=...". Only the name needs escaping, as the ids are plain
    // decimal numbers.
    return scheme + "://" + host + ":" + std::to_string(uploadPort) +
           "/Vq-replay_fo/replay?matchId=" + (matchId ? std::to_string(*matchId) : "") +
           "&userId=" + (userId ? std::to_string(*userId) : "") + "&fileName=" + PercentEncode(name);
}

std::optional<std::string> ServerAddress::GET_URL_RECODE(std::optional<int> matchId, const std::string& name) const {
    // A name from the server is one path segment: never empty, never a climb out of the match's folder.
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // Control characters refuse the whole name instead of being escaped. The caller sees an empty
    // optional and must not start a transfer.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return std::nullopt;
    }
    return scheme + "://" + host + ":" + std::to_string(downloadPort) + "/replay_fo/" +
           (matchId ? std::to_string(*matchId) : "") + "/" + PercentEncode(name);
}

// ---- Dialogs ----

namespace {

// The error dialogs sit at depth 3, and always above the screen they speak for: a screen drawn over a title bar
// (the rankings) has panels deeper than that, and a dialog under them could be neither seen nor answered.
int DialogDepthOver(engine::GameObject* screen) {
    // Without a screen, or with no panel deeper than 2, the result is 3. A screen whose deepest
    // panel is at 7 gives 8.
    int depth = 3;
    if (screen) {
        for (const engine::UIPanel* panel : screen->GetComponentsInChildren<engine::UIPanel>(true))
            depth = std::max(depth, panel->depth + 1);
    }
    return depth;
}

}  // namespace

void ErrorDialogs::ShowConfirm(engine::GameObject* parent, const std::string& title, const std::string& message,
                               ClickDelegate confirm, ClickDelegate cancel) {
    // Measured before the dialog exists. The dialog is created under the same parent, so measuring
    // afterwards could count its own panels.
    const int depth = DialogDepthOver(parent);
    if (auto* dialog = ComponentConstant::CreateDialog(nullptr, parent, nullptr, title, message, std::move(confirm),
                                                       std::move(cancel))) {
        dialog->SetDepth(depth);
        // On no screen's back stack, the dialog keeps one of its own: the back key then reaches it (the newest
        // controller on screen) and cancels it, as its cancel button does, instead of going to the screen below.
        dialog->PushView(dialog);
    }
}

void ErrorDialogs::ShowAlert(engine::GameObject* parent, const std::string& title, const std::string& message,
                             ClickDelegate cancel) {
    const int depth = DialogDepthOver(parent);
    AbstractController* owner = parent ? parent->GetComponent<AbstractController>() : nullptr;
    // The same delegate fills both button slots, so either way out of the alert runs it. It is
    // passed by copy because it is needed twice.
    AbstractController* alert = ComponentConstant::CreateAlert(nullptr, owner, title, message, cancel, cancel);
    // The cast yields null for a null alert or another controller type, and the depth is then left
    // as it was.
    if (auto* dialog = dynamic_cast<DialogCommonController*>(alert)) dialog->SetDepth(depth);
}

std::string OnlineController::GetOnlineErrorMsg(int code) {
    // Text 203 is the answer for a code without a case. The negative codes follow a pattern, id =
    // 202 + code, so -6 gives 196 and -1 gives 201; the positive ones follow none and have to be
    // listed.
    int id = 203;
    switch (code) {
        case 1:
            id = 26;
            break;
        case 2:
            id = 25;
            break;
        case 3:
            id = 202;
            break;
        case -6:
            id = 196;
            break;
        case -5:
            id = 197;
            break;
        case -4:
            id = 198;
            break;
        case -3:
            id = 199;
            break;
        case -2:
            id = 200;
            break;
        case -1:
            id = 201;
            break;
        default:
            break;
    }
    return i18n::GetString(id);
}

std::string OnlineController::GetOnlineErrorTitle(int code) {
    // Only the network and server codes have titles of their own; the remaining codes, including a
    // missing recording file, share text 42.
    if (code == Error::NETWORK_ERROR) return i18n::GetString(23);
    if (code == Error::SERVER_ERROR) return i18n::GetString(24);
    return i18n::GetString(42);
}

void OnlineController::ShowErrorMessage(int code, engine::GameObject* parent, ClickDelegate confirm,
                                        ClickDelegate cancel) {
    auto& dialogs = services::Registered<ErrorDialogs>::Get();
    // A choice is offered only when the failure is a network or server one and the caller supplied
    // something to run on confirmation. In the other cases the confirm delegate is dropped and an
    // alert carrying only the cancel delegate appears.
    if ((code == Error::SERVER_ERROR || code == Error::NETWORK_ERROR) && confirm) {
        dialogs.ShowConfirm(parent, GetOnlineErrorTitle(code), GetOnlineErrorMsg(code), std::move(confirm),
                            std::move(cancel));
    } else {
        dialogs.ShowAlert(parent, GetOnlineErrorTitle(code), GetOnlineErrorMsg(code), std::move(cancel));
    }
}

// ---- Numbers ----

int OnlineController::MatchTime(float seconds) {
    // Turns seconds into whole hundredths. Halves go to the even neighbour: 90.125 becomes 9012.5,
    // which rounds to 9012 and not 9013. NaN and infinities give 0.
    const double d = static_cast<double>(seconds);
    if (!std::isfinite(d)) return 0;
    const double rounded = std::nearbyint(d * 100.0) / 100.0;  // the default rounding: halves to even
    const double hundredths = std::trunc(rounded * 100.0);
    // The limits are compared as doubles before the cast, since converting a double that does not
    // fit an int is undefined behaviour. Times beyond the range stick at its ends.
    if (hundredths >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (hundredths <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(hundredths);
}

// Joins the digits of the text and skips everything else, signs and dots included: "1.4.2" gives
// 142 and "v2.0" gives 20. Absent text, text without a digit and a number above the int range all
// give an empty result.
std::optional<int> OnlineController::ParseDigits(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    long long value = 0;
    bool any = false;
    for (char c : *text) {
        if (c < '0' || c > '9') continue;
        any = true;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the running value never exceeds the int maximum when it is
        // next multiplied by ten, and long text cannot overflow the long long.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    if (!any) return std::nullopt;
    return static_cast<int>(value);
}

// ---- Life ----

OnlineController* OnlineController::Create() {
    // Awake sets the instance, so later calls return the same controller. Its object is kept
    // across scene loads, because its coroutines and the waiting line must outlast the screen that
    // started them.
    if (instance) return instance;
    auto* object = engine::GameObject::Create("OnlineController");
    engine::DontDestroyOnLoad(object);
    return object->AddComponent<OnlineController>();
}

void OnlineController::Awake() {
    instance = this;
    PlatformInterface* platform = PlatformUtil::Instance();
    // The device values are read once here and reused for the device header and for the player
    // delta.
    device.imei = platform->Sys_GetIMEI();
    device.imsi = platform->Sys_GetIMSI();
    device.mac = platform->Sys_GetMAC();
    device.gsm = platform->Sys_GetGSM();
    // The version travels as a number made from the digits of the version name, so "1.4.2" is sent
    // as 142.
    const auto version = ParseDigits(platform->Sys_GetVersionName());
    if (!version) engine::Log("OnlineController: the version name holds no number; sending version 0");
    device.version = version.value_or(0);
    address = ServerAddress::FromSettings();
}

void OnlineController::OnDestroy() {
    // Only the current instance clears the pointer; destroying another controller must not detach
    // the one in use.
    if (instance == this) instance = nullptr;
}

void OnlineController::UseHttpClient(engine::HttpClient* client) {
    // The pointer is borrowed, not owned: the client has to outlive its use here. Passing null
    // makes Http() return to the shared client.
    httpClient = client;
}

engine::HttpClient& OnlineController::Http() {
    return httpClient ? *httpClient : engine::HttpClient::Shared();
}

void OnlineController::SetRequestDeadlineMs(long ms) {
    // Zero or a negative value restores the default deadline, so a request never goes out with
    // such a deadline.
    requestDeadlineMs = ms > 0 ? ms : REQUEST_DEADLINE_MS;
}

engine::HttpRequestOptions OnlineController::RequestOptions() {
    engine::HttpRequestOptions o;
    o.deadlineMs = requestDeadlineMs;
    // The key header is left out entirely when there is no key to send, as for a player who has
    // not been registered yet.
    if (auto key = OnlineSettings::KeyToSend()) o.headers.push_back(std::string(KEY_HEADER) + ": " + *key);
    // The device ids are added only while the key still needs binding. An answer whose bound
    // header is "1" leads to SetKeyBound in RequestServerEnumerator. The instance is tested
    // because this method can be called without a controller.
    if (instance && OnlineSettings::KeyNeedsBinding())
        o.headers.push_back(std::string(DEVICE_HEADER) + ": " + DeviceIdsText(instance->device));
    return o;
}

void OnlineController::ResetForTests() {
    // Returns the shared request state to its starting values and drops waiting operations without
    // running them. The instance, its device values and its address are left as they are.
    inFlight = 0;
    lastHandedOutCode = 0;
    userUpdateInFlight = false;
    requestDeadlineMs = REQUEST_DEADLINE_MS;
    issuedKey.clear();
    queueCallback.clear();
    httpClient = nullptr;
}

// ---- The pipeline ----

bool OnlineController::HasUnfinishedRequest() {
    // The count covers JSON requests, uploads and downloads alike, from Begin until FireCallback.
    return inFlight > 0;
}

void OnlineController::RequestQueue(Constant::VoidVoidDelegate onFinish, const void* requester) {
    if (!onFinish) return;
    // With nothing in flight the operation runs at once, inside this call. Otherwise it waits
    // until FireCallback reaches RunQueued.
    if (!HasUnfinishedRequest()) {
        onFinish();
        return;
    }
    // One place in line per requester: a newer operation replaces the older one but keeps its
    // position. The requester pointer serves only as an identity to compare and is never
    // dereferenced here.
    for (auto& waiting : queueCallback) {
        if (waiting.requester == requester) {
            waiting.run = std::move(onFinish);
            return;
        }
    }
    queueCallback.push_back({requester, std::move(onFinish)});
}

void OnlineController::Begin() {
    // Must be matched by exactly one FireCallback on every path. A missing one would leave the
    // count above zero, and later RequestQueue calls would keep waiting.
    ++inFlight;
}

void OnlineController::RunQueued() {
    auto runFront = [] {
        // Moved out and removed from the line before it runs, because the operation may itself
        // queue something or finish at once and re-enter RunQueued. The front entry must not be
        // this one by then.
        Constant::VoidVoidDelegate run = std::move(queueCallback.front().run);
        queueCallback.pop_front();
        try {
            run();
        } catch (const std::exception& e) {
            engine::Log(std::string("JSON.ToObject Exception:") + e.what());
        }
    };
    // A finished request releases one waiting operation, even if other requests are still in
    // flight. With three waiting, if the first starts a request the other two stay; if it starts
    // none, the second runs right away.
    if (!queueCallback.empty()) runFront();
    // An operation that started nothing leaves the line idle: the next one need not wait for an answer.
    while (!queueCallback.empty() && !HasUnfinishedRequest()) runFront();
}

void OnlineController::FireCallback(const Constant::VoidObjectDelegate& callback, const std::any& request,
                                    const std::any& response, int code) {
    // Lowered before the callback runs, so a callback that asks for another operation does not
    // find its own finished request still counted.
    if (inFlight > 0) --inFlight;
    lastHandedOutCode = code;
    if (callback) {
        // An exception from the callback is logged and goes no further, so the waiting operations
        // below still get their turn.
        try {
            callback(request, response, code);
        } catch (const std::exception& e) {
            engine::Log(std::string("JSON.ToObject Exception:") + e.what());
        }
    }
    RunQueued();
}

// The common road for JSON requests. A null request is replaced by a default one, so the callback
// gets a request object back in any outcome. The response stays empty unless the code is SUCCESS.
// Begin comes before the enciphering because that can fail too, and its failure also leaves
// through FireCallback.
template <class Req, class Rsp>
void OnlineController::Send(InterfaceEnum i, std::shared_ptr<Req> request, Constant::VoidObjectDelegate callback) {
    if (!request) request = std::make_shared<Req>();
    Begin();
    const std::string json = ToJsonText(*request);
    auto body = Utils::ConvertString2Bytes(json, true);
    if (!body) {
        engine::Log("request User info fail : the cipher settings are unusable");
        FireCallback(callback, request, {}, Error::NETWORK_ERROR);
        return;
    }
    auto transfer =
        Http().Post(address.SERVER_PRE() + InterfaceName(i), std::move(*body), CONTENT_TYPE, RequestOptions());
    StartCoroutine(RequestServerEnumerator<Req, Rsp>(i, std::move(request), std::move(transfer), std::move(callback)));
}

// Waits for the transfer and sorts the outcome: a failed transfer gives NETWORK_ERROR, an answer
// that cannot be read gives SERVER_ERROR, and a parsed one gives SUCCESS. SUCCESS says nothing
// about the verdict inside the answer, which the callback must check. The parameters are taken by
// value so that the coroutine frame keeps them alive after Send has returned.
template <class Req, class Rsp>
engine::Routine OnlineController::RequestServerEnumerator(InterfaceEnum, std::shared_ptr<Req> request,
                                                          std::shared_ptr<engine::HttpRequest> transfer,
                                                          Constant::VoidObjectDelegate callback) {
    co_await transfer;
    std::string why;
    if (Failed(*transfer, why)) {
        engine::Log("request User info fail : " + why);
        FireCallback(callback, request, {}, Error::NETWORK_ERROR);
        co_return;
    }
    std::shared_ptr<Rsp> answer;
    try {
        std::string error;
        auto text = Utils::ConvertBytes2String(transfer->Bytes(), true, &error);
        // Thrown inside the try so that a failed deciphering shares the handler below with a
        // failed parse.
        if (!text) throw DecodeError(error.empty() ? "the answer cannot be deciphered" : error);
        answer = std::make_shared<Rsp>(FromJsonText<Rsp>(*text));
    } catch (const std::exception& e) {
        engine::Log(std::string("JSON.ToObject Exception:") + e.what());
        FireCallback(callback, request, {}, Error::SERVER_ERROR);
        co_return;
    }
    // A registration's answer brings the new player's key; the user answer keeps it with the id.
    issuedKey = transfer->Header(KEY_HEADER);
    if (transfer->Header(BOUND_HEADER) == "1") OnlineSettings::SetKeyBound();
    FireCallback(callback, request, answer, Error::SUCCESS);
    // The key is valid only while this answer's callback runs. Left in place, it could be mistaken
    // for the key of a later answer.
    issuedKey.clear();
}

void OnlineController::ListUsers(std::shared_ptr<RequestUserQuery> request, Constant::VoidObjectDelegate callback) {
    Send<RequestUserQuery, ResponseUserQuery>(InterfaceEnum::userQuery, std::move(request), std::move(callback));
}

void OnlineController::UpdateRecord(std::shared_ptr<EntityRecord> request, Constant::VoidObjectDelegate callback) {
    Send<EntityRecord, ResponseRecordUpdate>(InterfaceEnum::record, std::move(request), std::move(callback));
}

void OnlineController::ListRecords(std::shared_ptr<RequestRecordQuery> request, Constant::VoidObjectDelegate callback) {
    Send<RequestRecordQuery, ResponseRecordQuery>(InterfaceEnum::recordQuery, std::move(request), std::move(callback));
}

void OnlineController::ListMatchRank(std::shared_ptr<RequestMatchRank> request, Constant::VoidObjectDelegate callback) {
    Send<RequestMatchRank, ResponseAwarkRankQuery>(InterfaceEnum::matchRank, std::move(request), std::move(callback));
}

void OnlineController::ListAwardRank(Constant::VoidObjectDelegate callback) {
    auto request = std::make_shared<RequestAwardRankQuery>();
    request->userId = OnlineSettings::UserID();
    // The channel id is text on the platform side. Its digits are sent as a number, and an id
    // without digits is sent as absent.
    request->zorChannel = ParseDigits(PlatformUtil::GetZorChannelID());
    request->protocolVer = GameSettings::ProtocolVer();
    Send<RequestAwardRankQuery, ResponseAwardRank>(InterfaceEnum::match, std::move(request), std::move(callback));
}

void OnlineController::ListAwardRankUpdate(Constant::VoidObjectDelegate callback) {
    auto request = std::make_shared<RequestAwardRankUpdate>();
    request->matchQueryReq = std::make_shared<RequestAwardRankQuery>();
    request->matchQueryReq->zorChannel = ParseDigits(PlatformUtil::GetZorChannelID());
    request->matchQueryReq->protocolVer = GameSettings::ProtocolVer();
    // While another delta is on its way this list goes without one, so a fresh player is registered only once.
    auto user = std::make_shared<RequestUserUpdate>();
    // The flag is tested first, so no delta is built while another is on its way.
    const bool sendsUser = !userUpdateInFlight && UserUpdateRequestHasChanged(*user);
    if (sendsUser) {
        request->userUpdateReq = user;
        userUpdateInFlight = true;
    }
    Send<RequestAwardRankUpdate, ResponseAwardRankUpdate>(
        InterfaceEnum::matchNewUser, std::move(request),
        [sendsUser, callback = std::move(callback)](const std::any& req, const std::any& rsp, int code) {
            // Runs on failure as well, so a lost request does not block later deltas. Only the
            // list that carried the delta lowers the flag; one sent without it must not release
            // another request's delta. Lowering it before the caller's callback lets that callback
            // send a new delta.
            if (sendsUser) userUpdateInFlight = false;
            if (callback) callback(req, rsp, code);
        });
}

void OnlineController::GetMatchStartInfo(Constant::VoidObjectDelegate callback) {
    auto request = std::make_shared<RequestAIInfoQuery>();
    // Read when the request is built, so the match that counts is the one selected at this moment,
    // not when the answer arrives.
    request->matchId = CurrentMatchId();
    request->protocolVer = GameSettings::ProtocolVer();
    request->userId = OnlineSettings::UserID();
    Send<RequestAIInfoQuery, ResponseAIInfo>(InterfaceEnum::matchStart, std::move(request), std::move(callback));
}

void OnlineController::UploadGetAwardInfo(Constant::VoidObjectDelegate callback) {
    auto request = std::make_shared<RequestGetAwardQuery>();
    request->matchId = CurrentMatchId();
    request->phoneNum = GameSettings::PhoneNumber();
    request->protocolVer = GameSettings::ProtocolVer();
    request->realName = GameSettings::RealName();
    request->userId = OnlineSettings::UserID();
    request->userName = GameSettings::HeroName();
    Send<RequestGetAwardQuery, ResponseQueryBase>(InterfaceEnum::getAward, std::move(request), std::move(callback));
}

void OnlineController::UploadMatchRecode(Constant::VoidObjectDelegate callback, int n2oCount, int crashCount,
                                         float seconds) {
    auto request = std::make_shared<RequestUploadAwardRankRecode>();
    request->matchId = CurrentMatchId();
    request->protocolVer = GameSettings::ProtocolVer();
    request->userId = OnlineSettings::UserID();
    // Without a current car the three car fields stay unset, and without a selected paint only the
    // paint does; the result is still sent.
    if (CarInfo* car = CarInfoManager::GetCurrentCarInfo()) {
        request->carId = car->GID();
        request->carLevel = car->CurrentMaxSpeedLevel();
        if (PaintInfo* paint = car->GetCurrentSelectedPaint()) request->carPaint = paint->GID();
    }
    request->crashCount = crashCount;
    request->n2oCount = n2oCount;
    // The server receives hundredths of a second: a run of 61.5 seconds goes out as 6150.
    request->matchTime = MatchTime(seconds);
    request->phoneNum = GameSettings::PhoneNumber();
    request->realName = GameSettings::RealName();
    request->userName = GameSettings::HeroName();
    Send<RequestUploadAwardRankRecode, ResponseAwardRankRecode>(InterfaceEnum::matchFinish, std::move(request),
                                                                std::move(callback));
}

// ---- The user update ----

bool OnlineController::UserUpdateRequestHasChanged(RequestUserUpdate& user) const {
    // The argument is an output too: Build fills it while finding out whether there is anything to
    // send. Callers pass a fresh object and send that same object when the result is true.
    return UserDelta::Build(user, device);
}

void OnlineController::UpdateAll() {
    // A background update that gives way to any other traffic: it is skipped, not queued, so what
    // is pending waits for the next call.
    if (HasUnfinishedRequest() || userUpdateInFlight || OnlineSettings::IsBlackUser()) return;
    auto request = std::make_shared<RequestUpdate>();
    auto user = std::make_shared<RequestUserUpdate>();
    if (UserUpdateRequestHasChanged(*user)) request->user = user;
    if (auto records = LevelInfoManager::GetNeedUploadRecords()) {
        request->records.emplace();
        // The order is significant, because OnUpdateAllCallback pairs the answer's verdicts with
        // these records by index. The entries are copies, so a run saved meanwhile does not change
        // what was sent.
        for (auto& record : *records) request->records->push_back(std::make_shared<EntityRecord>(record));
    }
    if (!request->user && !request->records) return;
    // Raised only when a delta is really aboard; an update with records alone does not hold back
    // UpdateUserInfo.
    userUpdateInFlight = request->user != nullptr;
    Send<RequestUpdate, ResponseUpdate>(InterfaceEnum::update, std::move(request),
                                        &OnlineController::OnUpdateAllCallback);
}

void OnlineController::UpdateUserInfo(Constant::VoidObjectDelegate callback) {
    auto user = std::make_shared<RequestUserUpdate>();
    // When a delta is already travelling or nothing has changed, this returns without calling the
    // callback, so a caller must not depend on being called back.
    if (userUpdateInFlight || !UserUpdateRequestHasChanged(*user)) return;
    userUpdateInFlight = true;
    Send<RequestUserUpdate, ResponseUserUpdate>(
        InterfaceEnum::user, std::move(user),
        [callback = std::move(callback)](const std::any& req, const std::any& rsp, int code) {
            userUpdateInFlight = false;
            if (callback) callback(req, rsp, code);
        });
}

void OnlineController::OnUpdateUserInfoCallback(const std::shared_ptr<RequestUserUpdate>& sent,
                                                const std::shared_ptr<ResponseUserUpdate>& answer) {
    if (!answer) {
        engine::Log("OnUpdateUserInfoCallback error!");
        return;
    }
    engine::Log("status:" + (answer->status ? std::to_string(*answer->status) : std::string()) +
                (answer->userId ? std::to_string(*answer->userId) : std::string()));
    // The status is stored for a refusal as well; the checks below guard only the id, the key and
    // the saved delta.
    OnlineSettings::SetIntProperty(OnlineSettings::KEY_USER_STATUS, answer->status);
    if (!sent) return;
    // Only an accepted delta is known to the server; a refused one (or one without a verdict) goes out again.
    if (!answer->status || *answer->status != 0) return;
    // A key is taken only for a registration, that is, when the sent delta had no id and the
    // answer brings one. SetPlayerKey comes last in the condition, so it is called only then, and
    // the log line appears only if it refuses the key. This has to run inside the answer's
    // callback, while issuedKey is still set.
    if (!sent->id && answer->userId && !issuedKey.empty() && !OnlineSettings::SetPlayerKey(issuedKey)) {
        engine::Log("OnUpdateUserInfoCallback: the server issued no usable key");
    }
    if (answer->userId) UserDelta::ChangeUserID(*sent, answer->userId);
    UserDelta::Save(*sent);
}

void OnlineController::OnUpdateAllCallback(const std::any& request, const std::any& response, int code) {
    // Lowered before any check, so the early returns below cannot leave it raised.
    userUpdateInFlight = false;
    auto sent = As<RequestUpdate>(request);
    auto answer = As<ResponseUpdate>(response);
    if (code != Error::SUCCESS || !answer || !sent) {
        engine::Log("OnUpdateAllCallback error!");
        return;
    }
    OnUpdateUserInfoCallback(sent->user, answer->user);
    if (!answer->records || !sent->records) return;
    // Verdicts belong to records by position. If the lists differ in length, only the shared part
    // is handled: three records with two verdicts leave the third untouched.
    const std::size_t n = std::min(answer->records->size(), sent->records->size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& record = (*sent->records)[i];
        const auto& verdict = (*answer->records)[i];
        if (!record || !verdict || !record->levelId) continue;
        LevelInfo* level = LevelInfoManager::GetLevelInfoByGID(*record->levelId);
        // Null for a level that is no longer known; such a record takes the second path below, as
        // a changed one does.
        const EntityRecord* now = level ? &level->GetRecord() : nullptr;
        if (now && now->t == record->t && now->cid == record->cid) {
            LevelInfo::UploadSuccess(*record, *verdict);
            continue;
        }
        // A better run was saved while this one was on its way: its id and verdict are kept, but the newer
        // record stays queued for the next update.
        ResponseRecordUpdate keep = *verdict;
        // A status of 0 with race id 77 stores those two properties and skips UploadSuccess. A
        // status of 1 or more, or none at all, is passed on to UploadSuccess.
        if (keep.status && *keep.status < 1) {
            if (keep.raceId) LevelInfo::SetProperty(LevelInfo::PROPERTY_RECORDID, *record->levelId, *keep.raceId);
            LevelInfo::SetProperty(LevelInfo::PROPERTY_STATUS, *record->levelId, *keep.status);
            continue;
        }
        LevelInfo::UploadSuccess(*record, keep);
    }
}

// ---- Recordings ----

void OnlineController::UploadRecodeFile(Constant::VoidObjectDelegate callback, const std::string& filename) {
    // Counted before the file checks, since each of their failures ends in FireCallback, which
    // lowers the count. A missing recording, a failed compression and an unreadable package all
    // report the same code.
    Begin();
    fileName = filename;
    const auto raw = Playback::Filepath();
    const auto packed = Playback::UploadPath();
    if (!engine::Files::Exists(raw)) {
        FireCallback(callback, {}, {}, Error::RECODE_FILE_NO_EXIT);
        return;
    }
    // Removes the package of an earlier upload or download, as both use this path.
    engine::Files::Delete(packed);
    if (!CompressAndDecompress::CompressFileLZMA(raw, packed)) {
        FireCallback(callback, {}, {}, Error::RECODE_FILE_NO_EXIT);
        return;
    }
    auto bytes = engine::Files::ReadFile(packed);
    if (!bytes) {
        FireCallback(callback, {}, {}, Error::RECODE_FILE_NO_EXIT);
        return;
    }
    std::vector<engine::HttpFormPart> parts;
    parts.push_back({PLAYBACK_UPLOAD_FILE_HEAD, std::string(PLAYBACK_UPLOAD_FILE_HEAD) + ".dat",
                     "application/octet-stream", std::move(*bytes)});
    const std::string url = address.POST_URL_RECODE(CurrentMatchId(), OnlineSettings::UserID(), fileName);
    StartCoroutine(doUpload(Http().PostForm(url, std::move(parts), RequestOptions()), std::move(callback)));
}

engine::Routine OnlineController::doUpload(std::shared_ptr<engine::HttpRequest> transfer,
                                           Constant::VoidObjectDelegate callback) {
    // The callback gets neither request nor response here; the code alone tells the outcome.
    co_await transfer;
    co_await engine::WaitForEndOfFrame{};
    std::string why;
    // A refused upload is a failure the player can retry, not a success.
    FireCallback(callback, {}, {}, Failed(*transfer, why) ? Error::NETWORK_ERROR : Error::SUCCESS);
}

void OnlineController::GetReplayFile(const std::string& filename, std::optional<int> filesize,
                                     Constant::VoidObjectDelegate callback) {
    // Begin comes first because a refused name or size also ends in FireCallback.
    Begin();
    const auto url = address.GET_URL_RECODE(CurrentMatchId(), filename);
    // The size comes from the server too: it must name something our recordings can be.
    if (!url || !filesize || *filesize <= 0 ||
        static_cast<std::uint64_t>(*filesize) > CompressAndDecompress::PACKED_SIZE_LIMIT) {
        engine::Log("GetReplayFile: the ranking row names no usable recording");
        FireCallback(callback, {}, {}, Error::SERVER_ERROR);
        return;
    }
    engine::Log("file url:" + *url);
    // The cast to an unsigned size is sound only after the check above: a negative size would
    // otherwise turn into a huge one.
    StartCoroutine(doDownLoad(*url, static_cast<std::size_t>(*filesize), std::move(callback)));
}

// Failed transfers and answers of the wrong size draw on the same attempts. The kind of the last
// failure picks the code: NETWORK_ERROR for a failed transfer, SERVER_ERROR for a wrong size. The
// address is taken by value because the frame needs it again for each retry.
engine::Routine OnlineController::doDownLoad(std::string url, std::size_t filesize,
                                             Constant::VoidObjectDelegate callback) {
    for (int i = 0; i < DOWNLOAD_ATTEMPTS; ++i) {
        auto transfer = Http().Get(url, RequestOptions());
        co_await transfer;
        std::string why;
        if (Failed(*transfer, why)) {
            engine::Log("error0 : " + why + "         " + std::to_string(i + 1));
            if (i == DOWNLOAD_ATTEMPTS - 1) {
                FireCallback(callback, {}, {}, Error::NETWORK_ERROR);
                co_return;
            }
        } else {
            engine::Log("error1 : " + std::to_string(transfer->ByteCount()) + "         " + std::to_string(i + 1));
            // The size must match the ranking row exactly; a shorter or longer body is fetched
            // again while attempts remain.
            if (transfer->ByteCount() == filesize) {
                // A body of the right size is tried once. If it does not unpack or read as a
                // recording, the download ends with SERVER_ERROR and no retry.
                const bool stored = WriteReplayFile(transfer->Bytes().data(), transfer->ByteCount());
                FireCallback(callback, {}, {}, stored ? Error::SUCCESS : Error::SERVER_ERROR);
                co_return;
            }
            if (i == DOWNLOAD_ATTEMPTS - 1) {
                FireCallback(callback, {}, {}, Error::SERVER_ERROR);
                co_return;
            }
        }
        // Real time: a race left paused must not hold the retry still.
        co_await engine::WaitForSecondsRealtime{DOWNLOAD_RETRY_WAIT};
    }
}

bool OnlineController::WriteReplayFile(const std::uint8_t* data, std::size_t length) {
    namespace fs = std::filesystem;
    // The package borrows the upload path, the unpacked download waits under a name of its own,
    // and the old recording is set aside under a third. The live recording is therefore untouched
    // until the download has been unpacked.
    const fs::path packed = Playback::UploadPath();
    const fs::path raw = Playback::Filepath();
    const fs::path fresh = engine::DataFolder::Path() / "recode.download.bin";
    const fs::path previous = engine::DataFolder::Path() / "recode.previous.bin";
    auto cleanUp = [&] {
        engine::Files::Delete(packed);
        engine::Files::Delete(fresh);
    };
    engine::Files::Delete(packed);
    if (!engine::Files::WriteFileAtomic(packed, std::span<const std::uint8_t>(data, length))) {
        cleanUp();
        return false;
    }
    if (!CompressAndDecompress::DecompressFileLZMA(packed, fresh)) {
        engine::Log("WriteReplayFile: the download does not unpack");
        cleanUp();
        return false;
    }
    // The download takes the recording's place only once the recording reader accepts it whole; the previous
    // recording is kept aside until then and comes back otherwise.
    std::error_code ec;
    const bool hadPrevious = engine::Files::Exists(raw);
    if (hadPrevious) fs::rename(raw, previous, ec);
    // The error code starts out clear, so with no previous recording this test passes. If setting
    // the old one aside failed, the method gives up before the download is moved.
    if (ec) {
        cleanUp();
        return false;
    }
    fs::rename(fresh, raw, ec);
    bool good = !ec;
    // ReadRecodeHead is given no path, so the download has to be in the recording's place before
    // it can be checked. The values it reads are thrown away; only its result counts.
    if (good) {
        Playback reader;
        int carNum = 0, dir = 0, road = 0, laps = 0;
        std::vector<float> times, topSpeed;
        std::vector<int> cars, paints;
        std::vector<std::string> names;
        good = reader.ReadRecodeHead(carNum, dir, road, laps, &times, &cars, &paints, &names, &topSpeed) ==
               Playback::READ_ERROR_NONE;
        if (!good) engine::Log("WriteReplayFile: the download is not a whole recording");
    }
    if (!good) {
        // The refused file goes first, then the old recording returns to its place. Without a
        // previous recording, none is left there.
        engine::Files::Delete(raw);
        if (hadPrevious) fs::rename(previous, raw, ec);
    } else if (hadPrevious) {
        engine::Files::Delete(previous);
    }
    // After a success the unpacked file has already been moved, so this removes just the package;
    // after a failed move it removes both.
    cleanUp();
    return good;
}

}  // namespace online
