// The menus of the game as the executable installs them (the common scene, its screens, the online client and the
// prize-race screens), a loaded profile, a game server on loopback ports of its own and an HTTP client pumped by
// the test's engine. The online error dialogs are recorded instead of shown, so a test can read which came and
// press their buttons. The fixture's WaitFor steps frames until a condition holds, for a few seconds of real time at
// most; Tap (tests/support/UiTap.h) touches a widget where a player's finger would.
#pragma once

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "frontend/common/CommonScene.h"
#include "online/Online.h"
#include "online/client/OnlineController.h"
#include "online/prize/AwardRankController.h"
#include "online/prize/AwardRankManager.h"
#include "online/prize/AwardRankView.h"
#include "online/prize/ItemAwardRankWidget.h"
#include "online/prize/ViewAwardRankOnline.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
#include "race/control/RaceStatics.h"
#include "server/GameServer.h"
#include "tests/support/UiTap.h"
#include "tests/ui/UiFixture.h"
#include "ui/widgets/SwitchWidget.h"

// The online error dialogs a flow opened, with their buttons.
class RecordedDialogs : public online::ErrorDialogs {
public:
    struct Shown {
        bool confirm = false;  // a two-button dialog (else a one-button alert)
        std::string title, message;
        ClickDelegate ok, cancel;
    };
    std::vector<Shown> shown;
    void ShowConfirm(engine::GameObject*, const std::string& title, const std::string& message, ClickDelegate ok,
                     ClickDelegate cancel) override {
        shown.push_back({true, title, message, std::move(ok), std::move(cancel)});
    }
    void ShowAlert(engine::GameObject*, const std::string& title, const std::string& message,
                   ClickDelegate cancel) override {
        shown.push_back({false, title, message, nullptr, std::move(cancel)});
    }
};

class PrizeFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ResetStatics();
        frontend::InstallFrontend();
        online::RegisterAll();
        GameSettings::LoadData();
        auto recorded = std::make_unique<RecordedDialogs>();
        dialogs = recorded.get();
        services::Registered<online::ErrorDialogs>::Register(std::move(recorded));
        server = std::make_unique<ringroad::server::GameServer>(ServerOptions());
        ASSERT_TRUE(server->Start());
        engine::HttpOptions http;
        http.connectTimeoutMs = 2000;
        http.stallTimeoutMs = 1500;
        client = std::make_unique<engine::HttpClient>(http);
        client->PumpEachFrame(Engine());
        online::OnlineController::UseHttpClient(client.get());
        auto* controller = online::OnlineController::Create();
        online::ServerAddress address;
        address.host = "127.0.0.1";
        address.port = server->Port();
        address.uploadPort = server->UploadPort();
        address.downloadPort = server->DownloadPort();
        controller->SetAddress(address);
    }

    void TearDown() override {
        server->Stop();
        UiFixture::TearDown();
        online::OnlineController::ResetForTests();
        client.reset();
        server.reset();
        ResetStatics();
        services::Registered<online::ErrorDialogs>::ResetForTests();
        services::Registered<services::OnlineServices>::ResetForTests();
        engine::SceneManager::ResetForTests();
    }

    static void ResetStatics() {
        online::AwardRankManager::ResetForTests();
        online::AwardRankController::ResetForTests();
        online::ViewAwardRankOnline::ResetForTests();
        RaceStatics::ResetForTests();
        SceneConstant::ResetForTests();
        GameSettings::ResetForTests();
    }

    virtual ringroad::server::GameServer::Options ServerOptions() {
        ringroad::server::GameServer::Options o;
        o.hangLimitMs = 5000;
        o.recordCalls = 1000;  // the tests read back what the client sent
        return o;
    }

    bool Settle(double seconds = 5.0) {
        return WaitFor([] { return !online::OnlineController::HasUnfinishedRequest(); }, seconds);
    }

    // Opens the common scene on the prize-race list and waits until its first load is answered.
    online::AwardRankController* OpenList() {
        SceneConstant::ShowCommonScene(SceneConstant::Award);
        Step(3);
        Settle();
        Step(2);
        // The main panel slides up into place as the screen opens; a finger taps it once it is there.
        if (auto* v = View())
            if (auto* main = v->panMain.Get())
                if (auto* slide = main->GetComponent<SwitchWidget>())
                    StepUntil([slide] { return slide->HasPosIn() && !slide->IsMoving(); }, 300);
        return online::AwardRankController::instance.Get();
    }
    // Runs frames until the carousel stands centred on the current match (it slides there after an arrow or a
    // swipe); whether it did.
    bool SettleCarousel() {
        return StepUntil(
            [] {
                auto* v = View();
                const int i = online::AwardRankManager::Instance().CurrentItem();
                if (!v || i < 0 || i >= v->PageCount()) return true;
                auto* page = v->itemAwardRankList[static_cast<std::size_t>(i)].Get();
                return page && std::abs(v->ScrollX() + v->PageX(*page)) < 0.5f;
            },
            600);
    }
    static online::AwardRankView* View() {
        auto* c = online::AwardRankController::instance.Get();
        return c ? c->rankView.Get() : nullptr;
    }
    // A match as JSON fields; the test server stores it as given.
    int AddMatch(int id, int state, int costType, int costValue, int skillPoint = 10, const std::string& extra = "") {
        return server->AddMatch(
            "{\"matchId\":" + std::to_string(id) + ",\"name\":\"Cup " + std::to_string(id) +
            "\",\"begin\":1766016000000,\"end\":1766620800000,\"costType\":" + std::to_string(costType) +
            ",\"costValue\":" + std::to_string(costValue) + ",\"skillPoint\":" + std::to_string(skillPoint) +
            ",\"trackId\":21002,\"trackLap\":2,\"trackDir\":0,\"carLimitType\":32001,"
            "\"carLimitValue\":33004,\"state\":" +
            std::to_string(state) + extra + "}");
    }
    std::size_t CallsTo(const std::string& name) const { return server->CallsTo("/vq/" + name).size(); }

    RecordedDialogs* dialogs = nullptr;
    std::unique_ptr<ringroad::server::GameServer> server;
    std::unique_ptr<engine::HttpClient> client;
};
