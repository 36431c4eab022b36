// A small HTTP server on 127.0.0.1 for the network tests: it runs on its own thread while the test lives and
// remembers the last request it was sent. Nothing in these tests leaves the machine.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testing_net {

struct SeenRequest {
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;
    httplib::MultipartFormDataMap files;
};

class LoopbackServer {
public:
    // routes adds the handlers; it runs before the server starts listening.
    explicit LoopbackServer(const std::function<void(LoopbackServer&)>& routes) {
        routes(*this);
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() does nothing to a server whose accept loop has not started yet, so wait for it.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        releaseStalls = true;
        server.stop();
        if (thread.joinable()) thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Records the request so the test can read what went over the wire.
    void Remember(const httplib::Request& req) {
        std::lock_guard<std::mutex> lock(mutex);
        last.method = req.method;
        last.path = req.path;
        last.body = req.body;
        last.headers = req.headers;
        last.files = req.files;
        ++count;
    }
    SeenRequest Last() {
        std::lock_guard<std::mutex> lock(mutex);
        return last;
    }
    int Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }

    // Holds a handler without answering until the server goes away (at most a few seconds).
    void Stall() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!releaseStalls && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::atomic<bool> releaseStalls{false};
    std::mutex mutex;
    SeenRequest last;
    int count = 0;
};

}  // namespace testing_net
