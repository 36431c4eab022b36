/*
 * Sends Orvan's passport request to an HTTP server on the loopback address and checks what the
 * server received, which callback ran and what was logged. One server serves the suite; each test
 * points the partner settings at its port through environment variables and resets Settings so
 * that they are read again. A request ends over several frames, driven by the HttpClient hook
 * while RunUntil steps the engine. The conversion test at the end needs neither server nor engine.
 */
#include "platform/Orvan.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Settings.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/EngineFixture.h"

namespace {

using testing_net::LoopbackServer;

constexpr const char* PASSPORT = "passport-4f1c9e-secret";

class OrvanTest : public EngineFixture {
protected:
    static void SetUpTestSuite() {
        // Keeps a proxy set in the environment from taking the requests meant for the loopback
        // server.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        server = new LoopbackServer([](LoopbackServer& s) {
            s.server.Post(Orvan::PATH, [&s](const httplib::Request& req, httplib::Response& res) {
                // Remembered before the status is chosen, so refused requests are counted as well.
                s.Remember(req);
                if (status == 404) {
                    res.status = 404;
                    return;
                }
                res.set_content(PASSPORT, "text/plain");
            });
        });
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        status = 200;
        setenv("RINGROAD_PARTNER_HOST", "127.0.0.1", 1);
        setenv("RINGROAD_PARTNER_PORT", std::to_string(server->port).c_str(), 1);
        setenv("RINGROAD_PARTNER_PASS", "7", 1);
        // Has to follow the setenv calls: values read for an earlier test would otherwise still
        // name the old settings.
        engine::Settings::ResetForTests();
        // The request moves on only while this hook runs; its number is kept so that TearDown can
        // remove it before the engine fixture goes.
        pumpHook = engine::HttpClient::Shared().PumpEachFrame(Engine());
        orvan = engine::GameObject::Create("Splash")->AddComponent<Orvan>();
    }
    void TearDown() override {
        Engine().RemoveFrameHook(pumpHook);
        unsetenv("RINGROAD_PARTNER_HOST");
        unsetenv("RINGROAD_PARTNER_PORT");
        unsetenv("RINGROAD_PARTNER_PASS");
        engine::Settings::ResetForTests();
        EngineFixture::TearDown();
    }

    // Frames run until the request has ended and its routine went on (or a few seconds of real time pass).
    void RunUntil(const std::function<bool()>& done) {
        // Running out of time is not a failure here: the loop just returns, and the expectations
        // after it report what is missing.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Step();
            // Gives the network some real time, since frames without a pause could spin far faster
            // than the reply arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static LoopbackServer* server;
    // Static because the handler is made once for the suite and has no test object to ask. SetUp
    // puts it back to 200.
    static inline int status = 200;
    int pumpHook = 0;
    Orvan* orvan = nullptr;
    int successes = 0;
    int failures = 0;
};

LoopbackServer* OrvanTest::server = nullptr;

TEST_F(OrvanTest, ThePartnerSeesOnePostWithTheExactBodyAndContentType) {
    EXPECT_EQ(Orvan::Instance(), orvan);
    EXPECT_EQ(Orvan::SERVER_URL(), "http://127.0.0.1:" + std::to_string(server->port) + "/rw/service/accesswan.html");
    // The server's count runs on through the suite, so the test compares the difference.
    const int before = server->Count();
    engine::LogCapture log;
    orvan->RequestWIFIPassport([this] { ++successes; }, [this] { ++failures; });
    RunUntil([this] { return successes + failures > 0; });

    EXPECT_EQ(server->Count(), before + 1);
    const auto seen = server->Last();
    EXPECT_EQ(seen.method, "POST");
    // The JSON follows "requestapp=" as it is, not percent-encoded, although the content type is a
    // form. The 7 comes from RINGROAD_PARTNER_PASS.
    EXPECT_EQ(seen.body, R"(requestapp={"ip":"12.12.12.12","pass":"7"})");
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    // A known length and no Transfer-Encoding header mean the body went out whole, not in chunks.
    EXPECT_EQ(seen.headers.find("Content-Length")->second, std::to_string(seen.body.size()));
    EXPECT_EQ(seen.headers.count("Transfer-Encoding"), 0u);

    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    // The passport is a credential: its size is logged, never its text.
    EXPECT_TRUE(log.Contains("response data:"));
    // The passport has 22 characters, so the log must contain "22 bytes".
    EXPECT_TRUE(log.Contains(std::to_string(std::string(PASSPORT).size()) + " bytes"));
    EXPECT_FALSE(log.Contains(PASSPORT));
}

TEST_F(OrvanTest, ARefusedRequestLogsTheErrorAndCallsOnlyTheFailure) {
    status = 404;
    engine::LogCapture log;
    orvan->RequestWIFIPassport([this] { ++successes; }, [this] { ++failures; });
    RunUntil([this] { return successes + failures > 0; });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(log.Contains("request User info fail : HTTP status 404"));
}

TEST_F(OrvanTest, WithoutCallbacksOnlyTheLogLineRemains) {
    engine::LogCapture log;
    orvan->RequestWIFIPassport(nullptr, nullptr);
    // With no callbacks there is nothing to count, so the wait watches the log itself.
    RunUntil([&] { return log.Contains("response data:"); });
    EXPECT_TRUE(log.Contains("response data: status 200"));
}

TEST_F(OrvanTest, AnUnreachablePartnerIsAFailureThatDoesNotHoldTheGame) {
    setenv("RINGROAD_PARTNER_PORT", "1", 1);  // nothing listens there
    // SetUp has already put the server's port in place; without this second reset the changed port
    // might go unread.
    engine::Settings::ResetForTests();
    engine::LogCapture log;
    orvan->RequestWIFIPassport([this] { ++successes; }, [this] { ++failures; });
    RunUntil([this] { return successes + failures > 0; });
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Contains("request User info fail : "));
}

TEST(OrvanText, TextAndBytesConvertAsUtf8) {
    EXPECT_EQ(Orvan::ConvertBytes2String(Orvan::ConvertString2Bytes("requestapp=é")), "requestapp=é");
    // 0xFF cannot occur in UTF-8, so it becomes U+FFFD, the bytes EF BF BD, and its neighbours
    // stay: three bytes in, five out. The literal is split because "\xBDb" would read the b as
    // another hex digit.
    EXPECT_EQ(Orvan::ConvertBytes2String({0x61, 0xFF, 0x62}),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
