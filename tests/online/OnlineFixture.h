// The profile of GarageFixture, a game server on loopback ports of its own, an HTTP client with short time-outs
// pumped by the test's engine, and the online controller pointed at that server. The fixture's WaitFor steps frames
// until a condition holds, for at most a few seconds of real time, so a test never waits for ever on the network.
#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "online/client/OnlineController.h"
#include "server/GameServer.h"
#include "tests/catalogue/GarageFixture.h"

// What a callback was handed.
struct Answer {
    std::any request, response;
    int code = -100;
    int calls = 0;
};

class OnlineFixture : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        LoadProfile();
        online::OnlineController::ResetForTests();
        server = std::make_unique<ringroad::server::GameServer>(ServerOptions());
        ASSERT_TRUE(server->Start());
        engine::HttpOptions http;
        http.connectTimeoutMs = 2000;
        http.stallTimeoutMs = 700;
        client = std::make_unique<engine::HttpClient>(http);
        client->PumpEachFrame(Engine());
        online::OnlineController::UseHttpClient(client.get());
        controller = online::OnlineController::Create();
        online::ServerAddress address;
        address.host = "127.0.0.1";
        address.port = server->Port();
        address.uploadPort = server->UploadPort();
        address.downloadPort = server->DownloadPort();
        controller->SetAddress(address);
    }

    void TearDown() override {
        server->Stop();
        GarageFixture::TearDown();
        online::OnlineController::ResetForTests();
        client.reset();
        server.reset();
    }

    virtual ringroad::server::GameServer::Options ServerOptions() {
        ringroad::server::GameServer::Options o;
        o.hangLimitMs = 5000;
        o.recordCalls = 1000;  // the tests read back what the client sent
        return o;
    }

    // Until nothing is in flight.
    bool Settle(double seconds = 5.0) {
        return WaitFor([] { return !online::OnlineController::HasUnfinishedRequest(); }, seconds);
    }

    // A callback that keeps what it was handed in `a`.
    static Constant::VoidObjectDelegate Into(Answer& a) {
        return [&a](const std::any& req, const std::any& rsp, int code) {
            a.request = req;
            a.response = rsp;
            a.code = code;
            ++a.calls;
        };
    }

    std::unique_ptr<ringroad::server::GameServer> server;
    std::unique_ptr<engine::HttpClient> client;
    online::OnlineController* controller = nullptr;
};
