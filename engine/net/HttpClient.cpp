/*
 * Runs HTTP requests through libcurl's multi interface in steps, giving each caller a shared
 * request object that fills while the client is pumped. Post, PostForm and Get build a transfer
 * with MakeTransfer, add their own options and hand it to Start, which registers it and takes the
 * first step. From then on libcurl delivers data to the static callbacks during Pump, which passes
 * ended transfers to Complete and lets EndStalled end those out of time. The transfers map owns
 * what is in flight and has no lock, so calls must come from one thread.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include "engine/core/Engine.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// curl_global_init is meant to run once per process, while several clients may exist, so the flag
// is shared by all of them.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
    // libcurl holds raw pointers to this object, its error buffer and its body, so it must stay at
    // one address until the easy handle is gone. The map therefore holds it by unique_ptr: moving
    // that pointer does not move the Transfer.
    struct Transfer {
        std::shared_ptr<HttpRequest> request;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        curl_mime* mime = nullptr;
        std::vector<std::uint8_t> body;  // kept alive for CURLOPT_POSTFIELDS
        char errorBuffer[CURL_ERROR_SIZE] = {};
        std::string overflowError;
        std::size_t maxBytes = 0;
        Clock::time_point lastActivity;
        // When the whole transfer must be over; none when only the stall time-out holds.
        std::optional<Clock::time_point> deadline;
        long deadlineMs = 0;
        curl_off_t lastDown = 0;
        curl_off_t lastUp = 0;
    };

    HttpOptions options;
    // Made with the first request, so a client that sends none (the shared one in a headless race) never opens
    // libcurl, which is loaded on the first curl call.
    CURLM* multi = nullptr;
    // Keyed by easy handle because that is what libcurl's completion messages carry back.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;

    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        auto& bytes = t->request->bytes;
        // An answer of exactly maxBytes still passes. With a limit of 100 and 90 bytes held, a
        // chunk of 10 is kept, while a chunk of 11 is refused whole and ends the transfer.
        if (bytes.size() + n > t->maxBytes) {
            t->overflowError = "answer larger than " + std::to_string(t->maxBytes) + " bytes";
            return 0;  // makes libcurl end the transfer with a write error
        }
        bytes.insert(bytes.end(), data, data + n);
        t->lastActivity = Clock::now();
        return n;
    }

    // Keeps the answer's header lines (a few KiB at most) so callers can read a header back.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // libcurl's header data is not null-terminated, so the line is copied by its length.
        std::string line(data, n);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        auto& headers = t->request->headers;
        // A new status line starts the headers of another answer (after a 100 Continue): only the last counts.
        if (line.rfind("HTTP/", 0) == 0) headers.clear();
        // The blank line that ends a header block is dropped, as are overlong lines and those past
        // the 64th. They are skipped without failing the transfer, since the full count is still
        // returned below.
        if (!line.empty() && headers.size() < 64 && line.size() < 4096) headers.push_back(std::move(line));
        t->lastActivity = Clock::now();
        return n;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
        auto* t = static_cast<Transfer*>(user);
        // libcurl also calls this when nothing has moved, so only a changed byte total counts as
        // activity; otherwise an idle connection would never reach the stall time-out.
        if (down != t->lastDown || up != t->lastUp) {
            t->lastDown = down;
            t->lastUp = up;
            t->lastActivity = Clock::now();
        }
        return 0;
    }

    // Makes the easy handle with everything every request shares. Headers of our own are only the ones the caller
    // asks for; "Expect:" with no value stops libcurl from adding "Expect: 100-continue", which simple peers never
    // answer.
    std::unique_ptr<Transfer> MakeTransfer(const std::string& url) {
        auto t = std::make_unique<Transfer>();
        t->request = std::make_shared<HttpRequest>(url);
        t->maxBytes = options.maxAnswerBytes;
        if (!StartCurl()) return t;
        t->easy = curl_easy_init();
        if (t->easy == nullptr) return t;
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        // Redirects are handed to the caller as they are: a 302 ends without an error, since only
        // a status of 400 or more sets one.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        t->headers = curl_slist_append(t->headers, "Expect:");
        return t;
    }

    std::shared_ptr<HttpRequest> Start(std::unique_ptr<Transfer> t, const HttpRequestOptions& extra) {
        // The caller's own reference, needed because Pump below may already complete the request
        // and destroy its Transfer.
        auto request = t->request;
        for (const std::string& h : extra.headers) {
            // A line break would start a header (or a request) of its own.
            if (h.find_first_of("\r\n") == std::string::npos) t->headers = curl_slist_append(t->headers, h.c_str());
        }
        if (extra.deadlineMs > 0) {
            t->deadline = Clock::now() + std::chrono::milliseconds(extra.deadlineMs);
            t->deadlineMs = extra.deadlineMs;
        }
        if (t->easy == nullptr) {
            Finish(*t, "could not start the transfer");
            return request;
        }
        // Set only now, when the client's, the method's and the caller's lines are all in the
        // list.
        curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
        // Must be set before Pump: a default time point lies at the clock's epoch, and EndStalled
        // could take the new transfer for a stalled one.
        t->lastActivity = Clock::now();
        if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            Finish(*t, "could not start the transfer");
            Release(*t);
            return request;
        }
        CURL* key = t->easy;
        transfers.emplace(key, std::move(t));
        Pump();
        return request;
    }

    static void Finish(Transfer& t, std::string error) {
        t.request->error = std::move(error);
        t.request->done = true;
    }

    // The easy handle goes first because it still refers to the form and the header list. Clearing
    // the pointers makes a second call harmless.
    static void Release(Transfer& t) {
        if (t.easy != nullptr) curl_easy_cleanup(t.easy);
        if (t.mime != nullptr) curl_mime_free(t.mime);
        if (t.headers != nullptr) curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.mime = nullptr;
        t.headers = nullptr;
    }

    void Complete(CURL* easy, CURLcode result) {
        auto it = transfers.find(easy);
        if (it == transfers.end()) return;
        Transfer& t = *it->second;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        t.request->status = status;
        std::string error;
        if (result != CURLE_OK) {
            // Our own text comes first, because refusing a chunk also makes libcurl report a
            // general write error. Next comes the detailed error buffer, then the generic text for
            // the result code.
            if (!t.overflowError.empty()) {
                error = t.overflowError;
            } else if (t.errorBuffer[0] != '\0') {
                error = t.errorBuffer;
            } else {
                error = curl_easy_strerror(result);
            }
        } else if (status >= 400) {
            error = "HTTP status " + std::to_string(status);
        }
        // Finish has to come before Remove, which destroys the Transfer that t refers to.
        Finish(t, std::move(error));
        Remove(it);
    }

    void Remove(std::unordered_map<CURL*, std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi, it->first);
        Release(*it->second);
        transfers.erase(it);
    }

    void EndStalled() {
        const auto now = Clock::now();
        const auto limit = std::chrono::milliseconds(options.stallTimeoutMs);
        for (auto it = transfers.begin(); it != transfers.end();) {
            Transfer& t = *it->second;
            const bool late = t.deadline && now >= *t.deadline;
            // A passed deadline wins over a stall when both apply. With a stall limit of 30000 ms,
            // a transfer silent for exactly 30000 ms goes on, and one silent for longer ends.
            if (late || now - t.lastActivity > limit) {
                curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.request->status);
                Finish(t, late ? "timed out: no whole answer within " + std::to_string(t.deadlineMs) + " ms"
                               : "timed out: nothing received for " + std::to_string(options.stallTimeoutMs) + " ms");
                // Remove erases the current entry, which invalidates only that iterator, so the
                // next one is taken beforehand.
                auto next = std::next(it);
                Remove(it);
                it = next;
            } else {
                ++it;
            }
        }
    }

    // If libcurl gives no multi handle, the pointer stays null and the next request tries again.
    bool StartCurl() {
        if (multi == nullptr) {
            InitCurlOnce();
            multi = curl_multi_init();
        }
        return multi != nullptr;
    }

    void Pump() {
        if (multi == nullptr) return;
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            // Handle and result are passed by value, since removing the handle from the multi ends
            // the life of the message.
            if (msg->msg == CURLMSG_DONE) Complete(msg->easy_handle, msg->data.result);
        }
        // Comes last, so that bytes and completions that waited since the previous pump are
        // counted before a transfer is judged late.
        EndStalled();
    }
};

HttpClient::HttpClient(HttpOptions options) : impl(std::make_unique<Impl>()) {
    impl->options = options;
}

// Does not use Remove, which would erase entries from the map during the loop. Requests still held
// by callers outlive the client and read as done. The multi handle is cleaned up once every easy
// handle has left it.
HttpClient::~HttpClient() {
    for (auto& [easy, t] : impl->transfers) {
        Impl::Finish(*t, "cancelled");
        curl_multi_remove_handle(impl->multi, easy);
        Impl::Release(*t);
    }
    impl->transfers.clear();
    if (impl->multi != nullptr) curl_multi_cleanup(impl->multi);
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::vector<std::uint8_t> body,
                                              const std::string& contentType, const HttpRequestOptions& extra) {
    auto t = impl->MakeTransfer(url);
    if (t->easy != nullptr) {
        // libcurl does not copy POSTFIELDS, so the bytes move into the Transfer, which lives as
        // long as the handle uses them.
        t->body = std::move(body);
        curl_easy_setopt(t->easy, CURLOPT_POST, 1L);
        // The size is given, so libcurl sends a Content-Length and never reads the bytes as a C string.
        curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        // An empty vector may give a null pointer, which libcurl would take as a request to fetch
        // the body through its read callback.
        curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS,
                         t->body.empty() ? "" : reinterpret_cast<const char*>(t->body.data()));
        t->headers = curl_slist_append(t->headers, ("Content-Type: " + contentType).c_str());
    }
    return impl->Start(std::move(t), extra);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, std::vector<HttpFormPart> parts,
                                                  const HttpRequestOptions& extra) {
    auto t = impl->MakeTransfer(url);
    if (t->easy != nullptr) {
        t->mime = curl_mime_init(t->easy);
        for (const auto& p : parts) {
            curl_mimepart* part = curl_mime_addpart(t->mime);
            curl_mime_name(part, p.name.c_str());
            // curl_mime_data copies the bytes.
            curl_mime_data(part, reinterpret_cast<const char*>(p.bytes.data()), p.bytes.size());
            if (!p.fileName.empty()) curl_mime_filename(part, p.fileName.c_str());
            if (!p.contentType.empty()) curl_mime_type(part, p.contentType.c_str());
        }
        // Attached once the parts are in place; the form stays ours, and Release frees it after
        // the easy handle.
        curl_easy_setopt(t->easy, CURLOPT_MIMEPOST, t->mime);
    }
    return impl->Start(std::move(t), extra);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpRequestOptions& extra) {
    auto t = impl->MakeTransfer(url);
    if (t->easy != nullptr) curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
    return impl->Start(std::move(t), extra);
}

void HttpClient::Pump() {
    impl->Pump();
}

int HttpClient::PumpEachFrame(Engine& engine) {
    // The hook captures this client by pointer, so the client must outlive the hook's last run.
    return engine.AddFrameHook([this] { Pump(); });
}

std::size_t HttpClient::ActiveCount() const {
    // Ended transfers leave the map in the same step that marks them done, and a request that
    // could not be started never enters it.
    return impl->transfers.size();
}

const HttpOptions& HttpClient::Options() const {
    return impl->options;
}

}  // namespace engine
