// One HTTP transfer started by HttpClient: the game polls it (a routine co_awaits it) until IsDone(), then reads the
// answer. Shared between the client, which fills it on the main thread while pumping, and the code that asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class HttpClient;

class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url(std::move(url)) {}

    // True once the transfer has ended, whether with an answer or with an error. Never goes back to false.
    bool IsDone() const { return done; }

    // Empty on success. Otherwise why the transfer failed: no connection, a time-out, an answer too large, or an
    // answer with an HTTP status of 400 or more ("HTTP status 404"). The answer bytes are kept in that last case.
    const std::string& Error() const { return error; }
    bool HasError() const { return !error.empty(); }

    // The HTTP status of the answer; 0 when no answer came.
    long Status() const { return status; }

    // The answer body exactly as it came, and its length in bytes.
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    std::size_t ByteCount() const { return bytes.size(); }
    // The answer body as text (the bytes unchanged; no decoding is done here).
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }

    const std::string& Url() const { return url; }

private:
    friend class HttpClient;

    std::string url;
    bool done = false;
    std::string error;
    long status = 0;
    std::vector<std::uint8_t> bytes;
};

}  // namespace engine
