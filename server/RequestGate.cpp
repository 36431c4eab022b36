/*
 * Stands in front of an HTTP server on the loopback port and passes it only requests that have
 * arrived whole. One gatherer thread polls the listening socket and the connections still sending,
 * and refuses malformed, oversized or late requests itself. A complete request goes into a job
 * queue guarded by jobMutex, from which relay threads send it to the backend and copy the answer
 * back. Ownership of a client's socket moves with the request, from the gatherer to the queue to
 * one relay, and whoever holds it last closes it. Stop() ends the gatherer first, so that nothing
 * is queued while the relays are ending.
 */
#include "server/RequestGate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <list>
#include <optional>

#include "engine/core/Log.h"

namespace ringroad::server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t NOT_FOUND = std::string::npos;
// How long a refused client may go on sending the body it announced before the connection closes; reading it
// lets the client see the refusal instead of a reset connection.
constexpr int DRAIN_MS = 2000;

// Splits the milliseconds because tv_usec must stay below one million: 2500 ms becomes 2 s and
// 500000 us. Zero means no timeout at all to the socket.
void SetTimeout(int fd, int option, int ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

void SetBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Repeats because a send may take only part of the data. On a blocking socket with a send timeout,
// a client that stops reading ends up here as false. MSG_NOSIGNAL turns a closed peer into an
// error instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // may hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == NOT_FOUND) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The head's fields the gate needs: how long the body is, and whether the client waits for a go-ahead.
struct Head {
    bool valid = false;
    bool chunked = false;
    bool expectsContinue = false;
    std::size_t bodyLength = 0;
    bool tooLong = false;  // a length that does not even fit a number
};

// Expects the request line and the header fields, each still ending in CRLF, without the closing
// blank line. `at` stays on the CRLF before the line to be read next. Each early return leaves
// `valid` false, which the caller answers with 400.
Head ReadHead(const std::string& text) {
    Head head;
    std::size_t at = text.find("\r\n");
    if (at == NOT_FOUND || at == 0) return head;
    std::optional<std::size_t> length;
    while (at + 2 < text.size()) {
        const std::size_t start = at + 2;
        const std::size_t end = text.find("\r\n", start);
        if (end == NOT_FOUND || end == start) break;
        const std::string line = text.substr(start, end - start);
        at = end;
        const std::size_t colon = line.find(':');
        if (colon == NOT_FOUND) return head;
        const std::string name = Lower(Trim(line.substr(0, colon)));
        const std::string value = Trim(line.substr(colon + 1));
        if (name == "content-length") {
            if (value.empty() ||
                !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
                return head;
            // Eighteen digits fit in 64 bits, so stoull below cannot throw out of range. Leading
            // zeros count towards the eighteen too.
            if (value.size() > 18) {
                head.tooLong = true;
                continue;
            }
            const std::size_t n = std::stoull(value);
            // A repeated length is accepted when it is equal: 5 and 5 pass, 5 and 6 make the head
            // invalid.
            if (length && *length != n) return head;  // two lengths that disagree
            length = n;
        } else if (name == "transfer-encoding") {
            head.chunked = Lower(value) != "identity";
        } else if (name == "expect") {
            head.expectsContinue = Lower(value) == "100-continue";
        }
    }
    // Without a Content-Length the body counts as empty, so such a request is complete as soon as
    // its head is.
    head.bodyLength = length.value_or(0);
    head.valid = true;
    return head;
}

}  // namespace

// A connection that the gatherer still owns. It waits for its head while headEnd is NOT_FOUND,
// then for its body, or drains after a refusal. Only the gatherer thread touches it, so it needs
// no lock.
struct RequestGate::Pending {
    int fd = -1;
    Clock::time_point until;  // the request's deadline; for a refused one, the end of its drain
    std::string buffer;
    std::size_t headEnd = NOT_FOUND;  // the offset of the body, once the head is in
    std::size_t bodyLength = 0;
    bool continued = false;
    bool draining = false;  // refused: what still comes is read and dropped
    std::size_t drainLeft = 0;
};

RequestGate::RequestGate(Options o) : options(std::move(o)) {}

RequestGate::~RequestGate() {
    Stop();
}

bool RequestGate::Start() {
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0) return false;
    const int yes = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(options.port));
    if (::inet_pton(AF_INET, options.host.c_str(), &addr.sin_addr) != 1 ||
        ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd, 1024) != 0) {
        engine::Log("ringroad-server: cannot listen on " + options.host + ":" + std::to_string(options.port) + " (" +
                    std::strerror(errno) + ")");
        ::close(listenFd);
        listenFd = -1;
        return false;
    }
    // With port 0 the system chose a free port, so the real one is read back from the socket.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    // The wake descriptor must exist before the gatherer starts, because its first poll already
    // includes it.
    wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    gatherer = std::thread([this] { Gather(); });
    // At least one relay runs even when the option is zero or negative, or queued requests would
    // never be taken.
    for (int i = 0; i < std::max(1, options.relays); ++i) relays.emplace_back([this] { Relay(); });
    return true;
}

// The exchange lets only the first call do the work. The gatherer is joined before the relays, so
// no job can be added after the queue is emptied below.
void RequestGate::Stop() {
    if (stopping.exchange(true)) return;
    Wake();
    if (gatherer.joinable()) gatherer.join();
    {
        // Shutting the sockets down makes a relay blocked on one return, while the relay still
        // closes it itself. Taking the lock after `stopping` is set also means that a relay has
        // either seen the flag or is already waiting when the notification comes.
        std::lock_guard lock(jobMutex);
        for (int fd : busy) ::shutdown(fd, SHUT_RDWR);
    }
    jobCv.notify_all();
    for (auto& t : relays) {
        if (t.joinable()) t.join();
    }
    relays.clear();
    for (Job& job : jobs) ::close(job.fd);
    jobs.clear();
    if (listenFd >= 0) ::close(listenFd);
    if (wakeFd >= 0) ::close(wakeFd);
    listenFd = wakeFd = -1;
}

void RequestGate::Wake() {
    if (wakeFd < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
}

// ---- gathering ----

void RequestGate::Gather() {
    // Oldest first, so the connection that has been sending longest is the one dropped when there are too many.
    std::list<Pending> pending;
    std::vector<pollfd> fds;
    std::vector<std::list<Pending>::iterator> owners;
    // The poll list is rebuilt every round: slot 0 is the wake descriptor, slot 1 the listener,
    // and slot i belongs to owners[i - 2].
    while (!stopping) {
        fds.clear();
        owners.clear();
        fds.push_back({wakeFd, POLLIN, 0});
        fds.push_back({listenFd, POLLIN, 0});
        Clock::time_point next = Clock::now() + std::chrono::seconds(1);
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            fds.push_back({it->fd, POLLIN, 0});
            owners.push_back(it);
            next = std::min(next, it->until);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        // The cast above drops fractions, so one millisecond is added to avoid spinning just
        // before a deadline: 0.4 ms left becomes 0, then 1. A deadline already past gives a
        // negative wait, clamped to 0.
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait + 1, 0, 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (stopping) break;

        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            auto it = owners[i - 2];
            // False means the socket is already closed or handed on, so the entry is erased
            // without closing it. Erasing from a list leaves the other iterators in `owners`
            // valid.
            if (!ReadFrom(*it)) pending.erase(it);
        }
        // Past their time: still sending, or done draining a refusal.
        const auto now = Clock::now();
        // Runs after the reads, so a request completed in this round is handed on even if its
        // deadline has just passed.
        for (auto it = pending.begin(); it != pending.end();) {
            if (now < it->until) {
                ++it;
                continue;
            }
            if (!it->draining) Answer(*it, 408, "Request Timeout");
            ::close(it->fd);
            it = pending.erase(it);
        }
        // New connections come last, because dropping the front entry would invalidate an iterator
        // that the read loop above may still need.
        if (fds[1].revents & POLLIN) {
            for (;;) {
                const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) break;
                if (pending.size() >= options.maxPending) {
                    ::close(pending.front().fd);
                    pending.pop_front();
                }
                Pending p;
                p.fd = fd;
                p.until = Clock::now() + std::chrono::milliseconds(options.deadlineMs);
                pending.push_back(std::move(p));
            }
        }
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            // Reading resets the event counter; otherwise the descriptor would stay readable and
            // each poll would return at once.
            [[maybe_unused]] const ssize_t n = ::read(wakeFd, &count, sizeof count);
        }
    }
    for (Pending& p : pending) ::close(p.fd);
}

// Makes one read and returns true while the gatherer must keep the connection. On false the socket
// is no longer its own: closed here, or passed to a relay.
bool RequestGate::ReadFrom(Pending& p) {
    char chunk[65536];
    const ssize_t n = ::recv(p.fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (n <= 0) {
        ::close(p.fd);
        return false;
    }
    if (p.draining) {
        const auto got = static_cast<std::size_t>(n);
        p.drainLeft = got >= p.drainLeft ? 0 : p.drainLeft - got;
        if (p.drainLeft > 0) return true;
        ::close(p.fd);
        return false;
    }
    p.buffer.append(chunk, static_cast<std::size_t>(n));
    if (p.headEnd == NOT_FOUND) {
        // Searches the whole buffer, since the blank line may be split between two reads.
        const std::size_t end = p.buffer.find("\r\n\r\n");
        if (end == NOT_FOUND) {
            if (p.buffer.size() <= options.maxHeadBytes) return true;
            Answer(p, 431, "Request Header Fields Too Large");
            ::close(p.fd);
            return false;
        }
        // Keeping two bytes past `end` leaves the last field its CRLF. For "GET / HTTP/1.1",
        // "Host: a" and the blank line, `end` is 23, the head text 25 bytes and the body starts at
        // 27.
        const Head head = ReadHead(p.buffer.substr(0, end + 2));
        if (!head.valid) {
            Answer(p, 400, "Bad Request");
            ::close(p.fd);
            return false;
        }
        if (head.chunked) {
            // The game always says how long its bodies are; a body of unknown length could not be bounded.
            Answer(p, 411, "Length Required");
            ::close(p.fd);
            return false;
        }
        p.headEnd = end + 4;
        if (head.tooLong || head.bodyLength > options.maxBodyBytes) {
            Answer(p, 413, "Payload Too Large");
            ::shutdown(p.fd, SHUT_WR);
            p.draining = true;
            const std::size_t have = p.buffer.size() - p.headEnd;
            // Body bytes that came with the head are already read: of 5000 announced with 1200
            // here, 3800 remain. For a length too long to parse, only the client closing or the
            // drain time ends it.
            p.drainLeft = head.tooLong ? SIZE_MAX : head.bodyLength - std::min(have, head.bodyLength);
            p.until = Clock::now() + std::chrono::milliseconds(DRAIN_MS);
            p.buffer.clear();
            p.buffer.shrink_to_fit();
            return true;
        }
        p.bodyLength = head.bodyLength;
        // A client that has already sent its body needs no go-ahead. `continued` then stays false,
        // and the relay lets the backend's own interim answer through.
        if (head.expectsContinue && p.buffer.size() < p.headEnd + p.bodyLength) {
            static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            SendAll(p.fd, kContinue, sizeof kContinue - 1);
            p.continued = true;
        }
    }
    if (p.buffer.size() < p.headEnd + p.bodyLength) return true;
    // Cutting the buffer here keeps bytes of a following request from reaching the backend.
    p.buffer.resize(p.headEnd + p.bodyLength);  // anything after the one request is not read
    HandOn(p);
    return false;
}

// Tries a single send without waiting, so a client that does not read cannot stall the gatherer.
// The socket stays open; closing or draining it is up to the caller.
void RequestGate::Answer(Pending& p, int status, const char* reason) {
    const std::string text =
        "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(p.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The socket is made blocking and given its send timeout before it is queued, because a relay may
// take it, and even close it, as soon as the lock is released.
void RequestGate::HandOn(Pending& p) {
    SetBlocking(p.fd);
    SetTimeout(p.fd, SO_SNDTIMEO, options.sendTimeoutMs);
    {
        std::lock_guard lock(jobMutex);
        jobs.push_back({p.fd, std::move(p.buffer), p.continued});
    }
    jobCv.notify_one();
}

// ---- relaying ----

void RequestGate::Relay() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobMutex);
            jobCv.wait(lock, [&] { return stopping || !jobs.empty(); });
            // Checked before the queue, so jobs still waiting at a stop are left for Stop() to
            // close.
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        const int back = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(options.backendPort));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        {
            std::lock_guard lock(jobMutex);
            // Uses the same lock as the sweep in Stop(): either the sockets are in `busy` before
            // the sweep, or the flag is seen here. Otherwise a relay could block on a socket
            // nobody shuts down, and Stop() would wait for it.
            if (stopping) {
                ::close(back);
                ::close(job.fd);
                return;
            }
            busy.insert(job.fd);
            busy.insert(back);
        }
        const int one = 1;
        ::setsockopt(back, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::setsockopt(job.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (back >= 0 && ::connect(back, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            SendAll(back, job.request.data(), job.request.size())) {
            // The server behind says "100 Continue" too when the request asked for it; the client had one already.
            bool skipContinue = job.continued;
            std::string head;
            char chunk[65536];
            for (;;) {
                const ssize_t n = ::recv(back, chunk, sizeof chunk, 0);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                if (skipContinue) {
                    head.append(chunk, static_cast<std::size_t>(n));
                    // Twelve bytes are the length of "HTTP/1.1 100", the least that tells an
                    // interim answer from the final one.
                    if (head.size() < 12) continue;
                    if (head.compare(0, 12, "HTTP/1.1 100") != 0) {
                        skipContinue = false;
                    } else {
                        const std::size_t end = head.find("\r\n\r\n");
                        if (end == NOT_FOUND) continue;
                        // What follows the interim answer may already be the start of the final
                        // one, so only the interim part goes: for "HTTP/1.1 100 Continue", 21
                        // bytes and the 4 of the blank line.
                        head.erase(0, end + 4);
                        skipContinue = false;
                    }
                    if (!head.empty() && !SendAll(job.fd, head.data(), head.size())) break;
                    head.clear();
                    continue;
                }
                if (!SendAll(job.fd, chunk, static_cast<std::size_t>(n))) break;
            }
        } else {
            static const char kUnavailable[] =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            SendAll(job.fd, kUnavailable, sizeof kUnavailable - 1);
        }
        {
            // Both leave `busy` before they are closed, since a closed descriptor's number can be
            // reused and Stop() would then shut down an unrelated socket.
            std::lock_guard lock(jobMutex);
            busy.erase(job.fd);
            busy.erase(back);
        }
        if (back >= 0) ::close(back);
        ::shutdown(job.fd, SHUT_WR);
        ::close(job.fd);
    }
}

}  // namespace ringroad::server
