// The front door of one of the game server's ports. One thread takes every connection and gathers its request
// whole (the head, then the body its Content-Length announces) before anything else looks at it; only a complete
// request is passed to the HTTP server behind, on a loopback port of its own, and its answer relayed back.
//
// So a client that sends its request a byte at a time holds a buffer here, never one of the workers: others are
// served meanwhile. A connection that has not sent its whole request within the deadline is closed, a body longer
// than the limit is refused with 413 before it is read, and when too many connections are still sending, the one
// that has been at it longest is dropped to make room.
//
// Lifecycle: Start() once (after the server behind listens), Stop() (or the destructor) ends every connection and
// joins the threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ringroad::server {

class RequestGate {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;         // 0: a free one (read back with Port())
        int backendPort = 0;  // the HTTP server behind, on 127.0.0.1
        std::size_t maxBodyBytes = 1024u * 1024u;
        std::size_t maxHeadBytes = 16u * 1024u;  // request line and headers
        int deadlineMs = 10000;                  // for the whole request, from the connection's accept
        int relays = 16;                         // threads that pass complete requests on and answers back
        std::size_t maxPending = 512;            // connections still sending their request
        int sendTimeoutMs = 10000;               // an answer the client does not take within this is dropped
    };

    explicit RequestGate(Options options);
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    // Binds the port and starts the threads; false (with the reason logged) when the port cannot be bound.
    bool Start();
    void Stop();
    int Port() const { return port; }

private:
    struct Pending;
    struct Job {
        int fd = -1;
        std::string request;
        bool continued = false;  // a "100 Continue" went to the client already
    };

    void Gather();
    void Relay();
    // What happened to one read; false when the connection is done with here (handed on, answered or closed).
    bool ReadFrom(Pending& p);
    void Answer(Pending& p, int status, const char* reason);
    void HandOn(Pending& p);
    void Wake();

    Options options;
    int port = 0;
    int listenFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::thread gatherer;
    std::vector<std::thread> relays;

    std::mutex jobMutex;
    std::condition_variable jobCv;
    std::deque<Job> jobs;
    // Sockets a relay is using, so Stop() can cut them short.
    std::set<int> busy;
};

}  // namespace ringroad::server
