// The server as the game meets it, over HTTP on loopback: the request body limits under the game's own content
// type, slow clients that drip their requests, and how a player from before keys is bound to a key.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/client/JsonCodec.h"
#include "profile/DesUtil.h"
#include "server/GameServer.h"

namespace {

using online::Json;
using ringroad::server::GameServer;

constexpr const char* FORM = "application/x-www-form-urlencoded";

std::string Encipher(const std::string& json) {
    return *DesUtil::Encrypt(json, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
}

Json Decipher(const std::string& body) {
    return Json::parse(*DesUtil::Decrypt(body, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV()));
}

// The shortest enciphered body of `head` + n times 'n' + `tail` that is at least `bytes` long: DES pads to whole
// 8-byte blocks and Base64 gives 4 characters for every 3 bytes, so not every length can be had (1 MiB can).
std::string BodyOfLength(const std::string& head, const std::string& tail, std::size_t bytes) {
    auto lengthFor = [](std::size_t json) { return 4 * ((8 * (json / 8 + 1) + 2) / 3); };
    std::size_t fill = 0;
    while (lengthFor(head.size() + fill + tail.size()) < bytes) fill += 1;
    return Encipher(head + std::string(fill, 'n') + tail);
}

// A client that sends its request a byte at a time and never finishes.
class Dripper {
public:
    explicit Dripper(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~Dripper() { ::close(fd); }
    // The next byte of a request whose body never comes; false once the server closed the connection.
    bool Drip() {
        static const std::string request =
            "POST /vq/userQuery HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: 4000\r\n\r\n" +
            std::string(4000, 'A');
        const char c = request[sent % request.size()];
        ++sent;
        return ::send(fd, &c, 1, MSG_NOSIGNAL) == 1;
    }
    // Whether the server has closed the connection (within `ms`).
    bool ClosedWithin(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        char buf[512];
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) == 1) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) return true;
            }
        }
        return false;
    }
    bool connected = false;

private:
    int fd = -1;
    std::size_t sent = 0;
};

TEST(ServerOverHttp, TheBodyLimitHoldsForTheGamesOwnContentTypeAndAFieldOverItsLimitGetsItsRefusal) {
    GameServer server;
    ASSERT_TRUE(server.Start());
    httplib::Client http("127.0.0.1", server.Port());
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    const std::size_t MiB = 1024 * 1024;
    const std::string oneMiB = BodyOfLength(R"({"id":1,"name":")", R"("})", MiB);
    ASSERT_EQ(oneMiB.size(), MiB);
    const std::string past8KiB = BodyOfLength(R"({"queryType":1,"pageSize":3,"pad":")", R"("})", 8 * 1024 + 1);
    ASSERT_GT(past8KiB.size(), 8u * 1024u);
    struct Case {
        const char* what;
        const char* path;
        std::string body;
        int status;
    };
    const std::vector<Case> cases = {
        // Past the HTTP library's own 8 KiB cap for form bodies: read, and judged as a request.
        {"8 KiB + 1 bytes that are no request", "/vq/userQuery", std::string(8 * 1024 + 1, 'A'), 400},
        {"a request past 8 KiB", "/vq/userQuery", past8KiB, 200},
        {"1 MiB whose nickname is far too long", "/vq/user", oneMiB, 422},
        {"1 MiB + 1", "/vq/user", oneMiB + "A", 413},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto res = http.Post(c.path, c.body, FORM);
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(Decipher(res->body)["status"], 0);
        }
    }
}

TEST(ServerOverHttp, SlowClientsHoldNoWorkerAndAreCutOffAtTheRequestDeadline) {
    GameServer::Options o;
    o.requestDeadlineMs = 2500;
    GameServer server(o);
    ASSERT_TRUE(server.Start());
    ringroad::server::SeedOptions seed;
    seed.players = 20;
    seed.matchesPerKind = 1;
    server.Seed(seed);
    // Forty clients, more than the server has workers, each sending a byte every 100 ms.
    std::vector<std::unique_ptr<Dripper>> drippers;
    for (int i = 0; i < 40; ++i) {
        drippers.push_back(std::make_unique<Dripper>(server.Port()));
        ASSERT_TRUE(drippers.back()->connected);
    }
    std::atomic<bool> done{false};
    std::thread drip([&] {
        while (!done) {
            for (auto& d : drippers) d->Drip();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A player's request meanwhile is answered at once (the time-out only keeps the test from waiting for ever).
    httplib::Client http("127.0.0.1", server.Port());
    http.set_connection_timeout(5, 0);
    http.set_read_timeout(5, 0);
    for (int i = 0; i < 3; ++i) {
        auto res = http.Post("/vq/userQuery", Encipher(R"({"queryType":1,"pageSize":5})"), FORM);
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(Decipher(res->body)["userList"].size(), 5u);
    }
    done = true;
    drip.join();
    // None of them sent its whole request in time: each is closed.
    int closed = 0;
    for (auto& d : drippers) closed += d->ClosedWithin(4000) ? 1 : 0;
    EXPECT_EQ(closed, 40);
}

class OldPlayerOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        http = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
        http->set_read_timeout(5, 0);
        // A player registered from a phone, then as a store from before keys would have them: no key.
        const Json a =
            Call("user", R"({"name":"Old","imei":")" + imei + R"(","imsi":")" + imsi + R"(","mac":")" + mac + R"("})",
                 "", "");
        ASSERT_EQ(a["status"], 0);
        id = a["userId"];
        server.ForgetKeyForTests(id);
    }

    // The answer's JSON, and whether it said the key is bound.
    Json Call(const std::string& name, const std::string& json, const std::string& key, const std::string& device,
              bool* bound = nullptr) {
        httplib::Headers headers;
        if (!key.empty()) headers.emplace(GameServer::KEY_HEADER, key);
        if (!device.empty()) headers.emplace(GameServer::DEVICE_HEADER, device);
        auto res = http->Post(("/vq/" + name).c_str(), headers, Encipher(json), FORM);
        if (!res || res->status != 200) return nullptr;
        if (bound) *bound = res->get_header_value(GameServer::BOUND_HEADER) == "1";
        return Decipher(res->body);
    }

    int Write(const std::string& key, const std::string& device, bool* bound = nullptr) {
        const Json r = Call("user", R"({"id":)" + std::to_string(id) + R"(,"coinCount":)" + std::to_string(++n) + "}",
                            key, device, bound);
        return r.is_null() ? 999 : r["status"].get<int>();
    }

    const std::string imei = "356938035643809", imsi = "460001234567890", mac = "02:00:4c:4f:4f:50";
    const std::string ownKey = "0123456789abcdef0123456789abcdef", otherKey = "fedcba9876543210fedcba9876543210";
    GameServer server;
    std::unique_ptr<httplib::Client> http;
    int id = 0, n = 0;
};

TEST_F(OldPlayerOverHttp, IsBoundOnlyByARequestThatNamesThePlayersOwnDevice) {
    const std::string own = "imei=" + imei + "&imsi=" + imsi + "&mac=02%3A00%3A4c%3A4f%3A4f%3A50";
    struct Attempt {
        const char* what;
        std::string key, device;
        int status;
        bool bound;
    };
    // In order: every stranger's try is refused and binds nothing; the player's own device binds its key once.
    const std::vector<Attempt> attempts = {
        {"a key alone (the id is public)", otherKey, "", -2, false},
        {"another phone's ids", otherKey, "imei=111111111111111&imsi=222222222222222&mac=02:00:00:00:00:01", -2, false},
        {"the right IMEI without the others", otherKey, "imei=" + imei, -2, false},
        {"the right IMEI, a wrong MAC", otherKey, "imei=" + imei + "&imsi=" + imsi + "&mac=02:00:00:00:00:01", -2,
         false},
        {"empty ids", otherKey, "imei=&imsi=&mac=", -2, false},
        {"the player's own device", ownKey, own, 0, true},
        {"the bound key, without the ids", ownKey, "", 0, true},
        {"another key, even with the ids", otherKey, own, -2, false},
        {"no key at all", "", own, -2, false},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.what);
        bool bound = false;
        EXPECT_EQ(Write(a.key, a.device, &bound), a.status);
        EXPECT_EQ(bound, a.bound);
    }
}

TEST_F(OldPlayerOverHttp, APlayerWithNoStoredDeviceIdsCannotBeBoundAtAll) {
    const Json a = Call("user", R"({"name":"Bare"})", "", "");
    id = a["userId"];
    server.ForgetKeyForTests(id);
    for (const std::string& device : {std::string(), std::string("imei=&imsi=&mac="), "imei=" + imei}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(Write(ownKey, device), -2);
    }
}

}  // namespace
