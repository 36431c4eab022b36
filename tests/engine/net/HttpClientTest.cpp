/*
 * Checks HttpClient with real transfers against a small HTTP server on the loopback address. A
 * request advances while its client is pumped, so most tests start one, call PumpUntilDone and
 * then read the status, bytes and error from the request object. The server is shared by the whole
 * suite, while each test gets a fresh client. Routes that take a POST store the request before
 * they answer, which lets a test compare what the server saw once its own request is done. The
 * last test stands apart from the server and runs in a process of its own.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/ondemand/MappedLibraries.h"

namespace {

using engine::HttpClient;
using engine::HttpOptions;
using engine::HttpRequest;
using testing_net::LoopbackServer;

// Six MiB, well over the 1 MiB cap used below. The letters step by 7 through the alphabet (a, h,
// o, v, c), so a missing or misplaced piece of the answer would normally break the pattern. Server
// and test both build it here and can compare it whole.
std::string LargeBody() {
    std::string s(6u * 1024u * 1024u, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
    return s;
}

// Some handlers hold a reference to the server object, so it has to outlive them. It owns the
// httplib server they are registered with.
void Routes(LoopbackServer& s) {
    auto& svr = s.server;
    svr.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    svr.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        // The redirect target answers "hello" and this page "page 302", so the body alone tells
        // whether the client followed it.
        if (res.status == 302) res.set_header("Location", "/hello");
        res.set_content("page " + std::string(req.matches[1]), "text/plain");
    });
    svr.Get("/stall", [&s](const httplib::Request&, httplib::Response& res) {
        // Waits before anything is written to the response, so the client gets no status line in
        // the meantime.
        s.Stall();
        res.set_content("late", "text/plain");
    });
    svr.Get("/large", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(LargeBody(), "application/octet-stream");
    });
    svr.Post("/echo", [&s](const httplib::Request& req, httplib::Response& res) {
        // Stored before the answer is set, so the request is there to read by the time the client
        // has finished.
        s.Remember(req);
        res.set_content(req.body, "application/octet-stream");
    });
    svr.Post("/form", [&s](const httplib::Request& req, httplib::Response& res) {
        s.Remember(req);
        res.set_content("ok", "text/plain");
    });
}

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loopback only: a proxy set in the environment must not see these requests.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        server = new LoopbackServer(Routes);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // Pumps as the engine loop would, one "frame" a millisecond, until the request is done or the limit passes.
    static bool PumpUntilDone(HttpClient& client, const HttpRequest& request,
                              std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // The steady clock is not moved by changes to the system time, so the limit holds.
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
            client.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Returns the state of the request and not of the clock, so one that finishes just at the
        // limit still counts. Callers assert on the result before they read the answer.
        return request.IsDone();
    }

    // Copies by iterator, so zero bytes inside the string are kept.
    static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

    static LoopbackServer* server;
    // Made anew for each test, so its count of active requests starts from nothing.
    HttpClient client;
};

LoopbackServer* HttpClientTest::server = nullptr;

TEST_F(HttpClientTest, GetGivesTheAnswerBytesAndStatusWithoutError) {
    auto request = client.Get(server->Url("/hello"));
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "hello");
    EXPECT_EQ(request->ByteCount(), 5u);
    // A finished request leaves the client's list, but its answer stays readable through the
    // pointer held here.
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, StatusOf400OrMoreIsAnErrorAndRedirectsAreNotFollowed) {
    struct Case {
        int status;
        bool isError;
    };
    // The values 399 and 400 sit on either side of the border. A 302 counts as an ordinary answer.
    for (const Case c :
         {Case{200, false}, Case{302, false}, Case{399, false}, Case{400, true}, Case{404, true}, Case{500, true}}) {
        SCOPED_TRACE(c.status);
        auto request = client.Get(server->Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(PumpUntilDone(client, *request));
        EXPECT_EQ(request->Status(), c.status);
        EXPECT_EQ(request->HasError(), c.isError) << request->Error();
        // The status also has to appear in the error text, and the body is kept even when the
        // answer is an error.
        if (c.isError) {
            EXPECT_NE(request->Error().find(std::to_string(c.status)), std::string::npos);
        }
        // The body of the page itself, never the page a redirect points at.
        EXPECT_EQ(request->Text(), "page " + std::to_string(c.status));
    }
}

TEST_F(HttpClientTest, AStallingServerEndsInATimeOutWithoutHoldingTheLoop) {
    HttpOptions options;
    options.stallTimeoutMs = 200;
    HttpClient quick(options);
    auto request = quick.Get(server->Url("/stall"));
    const auto started = std::chrono::steady_clock::now();
    // The wait is far longer than the 200 ms stall limit, so the request has to end through its
    // own time-out and not through this one.
    ASSERT_TRUE(PumpUntilDone(quick, *request, std::chrono::seconds(3)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    // No answer line ever came, so the status stays at zero.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(quick.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, ARefusedConnectionIsReportedAsAnError) {
    // A port that was just free and has no listener.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The port is left at zero, which makes bind choose a free one. getsockname then reads it
    // back, and closing the socket leaves nothing listening there.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    close(fd);

    auto request = client.Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/hello");
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_TRUE(request->HasError());
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(request->ByteCount(), 0u);
}

TEST_F(HttpClientTest, ALargeAnswerArrivesWholeAndOneOverTheLimitIsRefused) {
    auto request = client.Get(server->Url("/large"));
    ASSERT_TRUE(PumpUntilDone(client, *request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), LargeBody());

    HttpOptions options;
    options.maxAnswerBytes = 1024u * 1024u;
    HttpClient capped(options);
    auto tooLarge = capped.Get(server->Url("/large"));
    ASSERT_TRUE(PumpUntilDone(capped, *tooLarge));
    EXPECT_NE(tooLarge->Error().find("larger than"), std::string::npos) << tooLarge->Error();
    // The cap also bounds what is kept: the refused answer may leave some bytes behind, but never
    // more than 1 MiB of the 6.
    EXPECT_LE(tooLarge->ByteCount(), options.maxAnswerBytes);
}

TEST_F(HttpClientTest, RawPostSendsTheBytesWholeWithOnlyTheGivenContentType) {
    std::string body("binary=", 7);
    // The length is given because the piece starts with a zero byte, which would otherwise end the
    // string at once.
    body += std::string("\0\x01\xff", 3);
    body += std::string(300000, 'x');  // large enough that libcurl would otherwise ask for 100-continue
    auto request = client.Post(server->Url("/echo"), Bytes(body), "application/x-game-body");
    ASSERT_TRUE(PumpUntilDone(client, *request));
    ASSERT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), body);

    const auto seen = server->Last();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, body);
    // Gives a marker for a missing header, so that one that is absent differs from one sent with
    // an empty value.
    auto header = [&](const char* name) {
        auto it = seen.headers.find(name);
        return it == seen.headers.end() ? std::string("<none>") : it->second;
    };
    EXPECT_EQ(header("Content-Type"), "application/x-game-body");
    // The body is 7 + 3 + 300000 = 300010 bytes. A stated length with no Transfer-Encoding shows
    // that it was not sent in chunks.
    EXPECT_EQ(header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(header("Transfer-Encoding"), "<none>");
    EXPECT_EQ(header("Expect"), "<none>");
    EXPECT_EQ(header("User-Agent"), "<none>");
}

TEST_F(HttpClientTest, FormPostSendsEachPartWithItsNameFileNameAndType) {
    const std::string recording("\x5d\0\0\x01\0rest of a packed race", 25);
    auto request =
        client.PostForm(server->Url("/form"), {{"recode", "recode.dat", "application/octet-stream", Bytes(recording)}});
    ASSERT_TRUE(PumpUntilDone(client, *request));
    ASSERT_EQ(request->Error(), "");

    const auto seen = server->Last();
    // Must hold before the lookup below, which dereferences the found part without a check.
    ASSERT_EQ(seen.files.count("recode"), 1u);
    const auto& part = seen.files.find("recode")->second;
    EXPECT_EQ(part.filename, "recode.dat");
    EXPECT_EQ(part.content_type, "application/octet-stream");
    EXPECT_EQ(part.content, recording);
    EXPECT_EQ(seen.headers.count("Expect"), 0u);
}

TEST_F(HttpClientTest, RequestsThatCannotStartEndAtOnceWithAnError) {
    // The last address names a file that usually exists on Linux, so an error there comes from
    // refusing the scheme and not from a missing file.
    for (const char* url : {"not a url", "ftp://127.0.0.1/file", "file:///etc/hostname"}) {
        SCOPED_TRACE(url);
        // Even a request that cannot start gives back an object, which carries the error. Callers
        // need no separate check for a failed start.
        auto request = client.Get(url);
        ASSERT_TRUE(PumpUntilDone(client, *request));
        EXPECT_TRUE(request->HasError());
    }
}

TEST_F(HttpClientTest, DestroyingTheClientEndsUnfinishedTransfersAsCancelled) {
    // Declared outside the block so that it outlives the client and can be read after the client
    // is destroyed.
    std::shared_ptr<HttpRequest> request;
    {
        HttpClient shortLived;
        request = shortLived.Get(server->Url("/stall"));
        // One pump gets the transfer under way, and the stalling route keeps it from finishing.
        shortLived.Pump();
    }
    // Nothing pumps the request after the block, so the client's destructor must have finished it.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "cancelled");
}

// A plain test without the fixture, so neither the shared server nor a ready-made client plays a
// part in what is measured.
TEST(HttpClientLibrary, LibcurlIsOpenedByTheFirstRequestAndNotBefore) {
    // In a fresh copy of this program (the threadsafe style starts one), so no earlier test has opened libcurl. A
    // client that is made and pumped but sends nothing, as in a headless race, leaves libcurl unmapped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports through its exit code: 0 when libcurl was unmapped before the
    // request, mapped after it, and a request came back. The transfer itself is never waited for,
    // so its outcome does not matter. Leaving by _Exit skips destructors and exit handlers.
    EXPECT_EXIT(
        {
            HttpClient client;
            client.Pump();
            const bool before = testing_ondemand::MappedFiles("libcurl").empty();
            auto request = client.Get("http://127.0.0.1:9/");
            const bool after = !testing_ondemand::MappedFiles("libcurl").empty();
            std::_Exit(before && after && request != nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
