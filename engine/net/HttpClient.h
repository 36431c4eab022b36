// The game's HTTP client: every request to the game server and the partner services goes through it. Transfers run
// inside libcurl's multi interface and advance only when Pump() is called, once per frame from the main loop, so the
// game starts no threads of its own and every answer is handled on the main thread.
//
// Lifecycle: Shared() is the process-wide client that the engine loop pumps; tests make their own clients. A client
// that is destroyed ends its unfinished transfers with the error "cancelled".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

class Engine;

struct HttpOptions {
    // Longest wait for the connection to be made, in milliseconds.
    long connectTimeoutMs = 10000;
    // Longest time without a byte going either way once the request has started, in milliseconds. A server that
    // accepts the connection and then says nothing ends with a time-out error instead of holding the request for ever.
    long stallTimeoutMs = 30000;
    // Answers longer than this end with an error; the game's largest answer is a race recording of a few hundred KiB.
    std::size_t maxAnswerBytes = 32u * 1024u * 1024u;
};

// What one request adds to the client's defaults.
struct HttpRequestOptions {
    // Header lines of the caller's own ("Name: value"), sent after the client's.
    std::vector<std::string> headers;
    // Longest the whole transfer may take, in milliseconds, however the bytes trickle in; 0: no such limit (the
    // stall time-out still holds).
    long deadlineMs = 0;
};

// One part of a multipart form: a field name, an optional file name and content type, and the bytes.
struct HttpFormPart {
    std::string name;
    std::string fileName;     // empty: no filename attribute
    std::string contentType;  // empty: libcurl's default for the part
    std::vector<std::uint8_t> bytes;
};

class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client. The engine loop pumps it once per frame.
    static HttpClient& Shared();

    // Starts a transfer and returns at once; the transfer's first step is taken inside the call. A request that cannot
    // even be started (a malformed URL) comes back already done, with its error.
    //
    // POST of raw bytes, sent whole with a Content-Length and the given Content-Type; no other header of ours.
    std::shared_ptr<HttpRequest> Post(const std::string& url, std::vector<std::uint8_t> body,
                                      const std::string& contentType, const HttpRequestOptions& extra = {});
    // POST of a multipart form ("multipart/form-data") made of the given parts, in order.
    std::shared_ptr<HttpRequest> PostForm(const std::string& url, std::vector<HttpFormPart> parts,
                                          const HttpRequestOptions& extra = {});
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpRequestOptions& extra = {});

    // Advances every transfer without blocking and completes those that have ended. Main thread, once per frame.
    void Pump();
    // Registers Pump as a frame hook of the engine (it runs in the engine's input stage, before routines resume).
    // The app does this once for Shared(); answers the hook's id.
    int PumpEachFrame(Engine& engine);

    // Number of transfers not yet done.
    std::size_t ActiveCount() const;

    const HttpOptions& Options() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
