// One HTTP transfer started by HttpClient: the game polls it (a routine co_awaits it) until IsDone(), then reads the
// answer. Shared between the client, which fills it on the main thread while pumping, and the code that asked.
#pragma once

#include <strings.h>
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

    // The value of an answer header (the name in any case), or empty when the answer had none.
    std::string Header(const std::string& name) const;

private:
    friend class HttpClient;

    std::string url;
    bool done = false;
    std::string error;
    long status = 0;
    std::vector<std::uint8_t> bytes;
    // The answer's header lines as they came ("Name: value"), without line ends.
    std::vector<std::string> headers;
};

inline std::string HttpRequest::Header(const std::string& name) const {
    for (const std::string& line : headers) {
        if (line.size() > name.size() && line[name.size()] == ':' &&
            ::strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            std::size_t from = name.size() + 1;
            while (from < line.size() && (line[from] == ' ' || line[from] == '\t')) ++from;
            std::size_t to = line.size();
            while (to > from && (line[to - 1] == ' ' || line[to - 1] == '\t')) --to;
            return line.substr(from, to - from);
        }
    }
    return {};
}

}  // namespace engine
