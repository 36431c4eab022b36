// 200 simulated game clients against one test server on loopback for 60 s (or the seconds given as the first
// argument, 1 to 300). Each client registers, then keeps asking with the key the server issued it: a profile update
// whose answer must carry its own user id, and a skill-ranking page that must hold its own row; every 25th request
// is a hostile one of nearly 1 MiB (a nickname far over its limit) that the server must refuse. Prints requests per
// second, errors (transfer failures, answers lost or belonging to another client, a hostile request taken), the
// client process's memory, and the server's as one line "server memory: start A MiB, end B MiB": start once every
// client has registered and the first seconds have warmed the server up, end when the run is over. The server runs
// in a child process; it ends with the run (and on its own a minute after the run's time at the latest).
//
// Beside the clients, 40 slow connections (or as many as the second argument says, 0 for none) drip their requests
// at the server a byte a second for the whole run (each reconnects when the server cuts it off at its request
// deadline). The line "waited: median A ms, 99th
// percentile B ms, longest C ms" says how long the clients' requests took meanwhile, from sending to the whole
// answer (the hostile ones on a line of their own), and the next line how often the drippers were cut off.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "online/client/JsonCodec.h"
#include "profile/Utils.h"
#include "server/GameServer.h"

namespace {

using namespace online;
using Clock = std::chrono::steady_clock;

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::char_traits<char>::length(field));
    }
    return -1;
}

struct Client {
    int index = 0;
    int userId = -1;
    int coins = 0;
    int step = 0;
    std::string key;  // issued with the user id
    std::shared_ptr<engine::HttpRequest> transfer;
    std::string kind;  // "update", "userQuery" or "hostile"
    Clock::time_point sent;
};

// Slow connections that send a request's bytes one a second, never finishing; a connection the server closes is
// opened again. Counts the connections the server cut off.
class Drippers {
public:
    Drippers(int port, int count) : port(port), fds(static_cast<std::size_t>(count), -1) {
        thread = std::thread([this] { Run(); });
    }
    ~Drippers() {
        done = true;
        thread.join();
        for (int fd : fds)
            if (fd >= 0) close(fd);
    }
    long CutOff() const { return cut.load(); }
    int Count() const { return static_cast<int>(fds.size()); }

private:
    int Connect() const {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }
    void Run() {
        const std::string request =
            "POST /vq/userQuery HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: 100000\r\n\r\n";
        std::vector<std::size_t> sent(fds.size(), 0);
        while (!done) {
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (fds[i] < 0) {
                    fds[i] = Connect();
                    sent[i] = 0;
                    continue;
                }
                const char c = sent[i] < request.size() ? request[sent[i]] : 'A';
                ++sent[i];
                if (send(fds[i], &c, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
                    close(fds[i]);
                    fds[i] = -1;
                    ++cut;
                }
            }
            for (int t = 0; t < 10 && !done; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    int port;
    std::vector<int> fds;
    std::atomic<bool> done{false};
    std::atomic<long> cut{0};
    std::thread thread;
};

// Resident memory of a process, in KiB.
long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

std::vector<std::uint8_t> Body(const std::string& json) {
    return Utils::ConvertString2Bytes(json, true).value_or(std::vector<std::uint8_t>{});
}

}  // namespace

int main(int argc, char** argv) {
    const int clients = 200;
    const double seconds = argc > 1 ? std::clamp(std::atof(argv[1]), 1.0, 300.0) : 60.0;
    const double warmUp = std::min(5.0, seconds / 4);

    int ports[2];
    if (pipe(ports) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
        close(ports[0]);
        ringroad::server::GameServer::Options options;
        options.threads = 32;
        ringroad::server::GameServer server(options);
        int port = server.Start() ? server.Port() : -1;
        if (write(ports[1], &port, sizeof port) != sizeof port) _exit(1);
        close(ports[1]);
        // Bounded even if the parent dies.
        std::this_thread::sleep_for(std::chrono::seconds(static_cast<long>(seconds) + 60));
        _exit(0);
    }
    close(ports[1]);
    int port = -1;
    if (read(ports[0], &port, sizeof port) != sizeof port || port <= 0) {
        std::fprintf(stderr, "the server did not start\n");
        kill(child, SIGKILL);
        return 1;
    }
    close(ports[0]);
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/vq/";
    Drippers drippers(port, argc > 2 ? std::clamp(std::atoi(argv[2]), 0, 500) : 40);
    std::vector<double> waits, hostileWaits;  // ms, from sending a request to its whole answer

    const long rssBefore = StatusKb("VmRSS:");
    engine::HttpOptions http;
    http.connectTimeoutMs = 5000;
    http.stallTimeoutMs = 10000;
    engine::HttpClient client(http);
    std::vector<Client> sims(clients);
    long answered = 0, lost = 0, mixed = 0, failed = 0, refused = 0, taken = 0;
    // Enciphering 900 KiB takes the client a good part of a second: done once, or the clients' own loop would stall
    // on it. The server refuses the name before it looks at whose it is.
    const std::vector<std::uint8_t> hostileBody = [] {
        RequestUpdate update;
        update.user = std::make_shared<RequestUserUpdate>();
        update.user->id = 1;
        update.user->name = std::string(900 * 1024, 'n');
        return Body(ToJsonText(update));
    }();

    auto start = [&](Client& c) {
        engine::HttpRequestOptions extra;
        if (!c.key.empty()) extra.headers.push_back("X-Ringroad-Key: " + c.key);
        if (c.userId >= 0 && c.step % 25 == 24) {
            c.kind = "hostile";
            c.transfer = client.Post(base + "update", hostileBody, "application/x-www-form-urlencoded", extra);
        } else if (c.userId < 0 || c.step % 2 == 0) {
            RequestUpdate update;
            update.user = std::make_shared<RequestUserUpdate>();
            if (c.userId >= 0) update.user->id = c.userId;
            update.user->name = "Load" + std::to_string(c.index);
            update.user->coinCount = ++c.coins;
            update.user->skillPoint = c.index * 10;
            c.kind = "update";
            c.transfer =
                client.Post(base + "update", Body(ToJsonText(update)), "application/x-www-form-urlencoded", extra);
        } else {
            RequestUserQuery query;
            query.userId = c.userId;
            query.queryType = 1;
            query.pageSize = 8;
            c.kind = "userQuery";
            c.transfer =
                client.Post(base + "userQuery", Body(ToJsonText(query)), "application/x-www-form-urlencoded", extra);
        }
        ++c.step;
        c.sent = Clock::now();
    };
    auto finish = [&](Client& c) {
        auto t = std::move(c.transfer);
        const double waited = std::chrono::duration<double, std::milli>(Clock::now() - c.sent).count();
        (c.kind == "hostile" ? hostileWaits : waits).push_back(waited);
        if (c.kind == "hostile") {
            // Refused whole, with its status; the body went nowhere.
            t->Status() == 422 || t->Status() == 413 ? ++refused : ++taken;
            return;
        }
        if (t->HasError()) {
            ++failed;
            return;
        }
        auto text = Utils::ConvertBytes2String(t->Bytes(), true);
        if (!text) {
            ++lost;
            return;
        }
        try {
            if (c.kind == "update") {
                const auto a = FromJsonText<ResponseUpdate>(*text);
                if (!a.user || !a.user->userId) {
                    ++lost;
                } else if (c.userId >= 0 && *a.user->userId != c.userId) {
                    ++mixed;
                } else {
                    if (c.userId < 0) c.key = t->Header("X-Ringroad-Key");
                    c.userId = *a.user->userId;
                    ++answered;
                }
            } else {
                const auto a = FromJsonText<ResponseUserQuery>(*text);
                bool mine = false;
                for (const auto& row : a.userList.value_or(std::vector<std::shared_ptr<EntityUserInfo>>{})) {
                    mine |= row && row->id == c.userId;
                }
                mine ? ++answered : ++mixed;
            }
        } catch (const std::exception&) {
            ++lost;
        }
    };

    for (int i = 0; i < clients; ++i) {
        sims[static_cast<std::size_t>(i)].index = i;
        start(sims[static_cast<std::size_t>(i)]);
    }
    const auto begin = Clock::now();
    const auto stopAt = begin + std::chrono::duration<double>(seconds);
    const auto drainLimit = stopAt + std::chrono::seconds(15);
    long peakRss = 0;
    long serverStart = -1;
    for (;;) {
        client.Pump();
        const auto now = Clock::now();
        bool anyActive = false;
        for (auto& c : sims) {
            if (c.transfer && c.transfer->IsDone()) {
                finish(c);
                if (now < stopAt) start(c);
            }
            anyActive |= c.transfer != nullptr;
        }
        peakRss = std::max(peakRss, StatusKb("VmRSS:"));
        if (serverStart < 0 && now - begin >= std::chrono::duration<double>(warmUp)) serverStart = RssKb(child);
        if ((now >= stopAt && !anyActive) || now >= drainLimit) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    for (auto& c : sims) lost += c.transfer != nullptr;  // still unanswered at the drain limit
    const long serverEnd = RssKb(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);

    std::printf("online load: %d clients, %.1f s on loopback\n", clients, elapsed);
    const long errors = failed + lost + mixed + taken;
    std::printf(
        "  %.0f requests/s: %ld answers, %ld hostile requests refused; errors %ld (transfer failures %ld,"
        " lost %ld, mixed up %ld, hostile taken %ld)\n",
        static_cast<double>(answered + refused) / elapsed, answered, refused, errors, failed, lost, mixed, taken);
    std::printf("  client memory: RSS %ld KiB before, %ld KiB peak, %ld KiB after (high-water %ld KiB)\n", rssBefore,
                peakRss, StatusKb("VmRSS:"), StatusKb("VmHWM:"));
    auto report = [&](const char* what, std::vector<double>& w) {
        std::sort(w.begin(), w.end());
        auto at = [&](double q) {
            return w.empty() ? 0.0 : w[std::min(w.size() - 1, static_cast<std::size_t>(q * w.size()))];
        };
        std::printf("  %s waited: median %.1f ms, 99th percentile %.1f ms, longest %.1f ms\n", what, at(0.5), at(0.99),
                    w.empty() ? 0.0 : w.back());
    };
    report("requests", waits);
    report("hostile requests", hostileWaits);
    std::printf("  beside %d dripping connections, cut off %ld times at the request deadline\n", drippers.Count(),
                drippers.CutOff());
    std::printf("server memory: start %.1f MiB, end %.1f MiB\n", static_cast<double>(serverStart) / 1024.0,
                static_cast<double>(serverEnd) / 1024.0);
    return errors == 0 ? 0 : 1;
}
