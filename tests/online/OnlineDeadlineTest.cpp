// The online client against a server that misbehaves while the player registers: every request ends by its
// deadline with its error, and nothing of it is stored. Also the player's key: issued at registration, kept, sent.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Prefs.h"
#include "online/client/JsonCodec.h"
#include "online/client/OnlineSettings.h"
#include "profile/DesUtil.h"
#include "profile/GameSettings.h"
#include "race/replay/Playback.h"
#include "tests/online/OnlineFixture.h"

namespace {

using namespace online;
using ringroad::server::Fault;

class OnlineDeadline : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // Long enough for any honest answer on loopback, short enough for the test.
        OnlineController::SetRequestDeadlineMs(1500);
    }
};

TEST_F(OnlineDeadline, EachBrokenAnswerEndsByTheDeadlineWithItsErrorAndNothingIsStored) {
    const struct {
        const char* what;
        Fault fault;
        const char* log;
    } cases[] = {
        // One byte every 200 ms: never still long enough for the stall time-out, so only the deadline ends it.
        {"drips", {Fault::Kind::Drip, 200}, "request User info fail : timed out: no whole answer within 1500 ms"},
        {"stalls", {Fault::Kind::Hang}, "request User info fail : timed out"},
        {"answers 500", {Fault::Kind::Http500}, "request User info fail : HTTP status 500"},
        {"sends garbage", {Fault::Kind::NotBase64}, "JSON.ToObject Exception:"},
        {"cuts the body", {Fault::Kind::Truncated}, "JSON.ToObject Exception:"},
        {"drops the connection", {Fault::Kind::CloseConnection}, "request User info fail : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->InjectFault("update", c.fault);
        engine::LogCapture log;
        controller->UpdateAll();
        ASSERT_TRUE(OnlineController::HasUnfinishedRequest());
        // Far more than the deadline, far less than the drip would take to finish (a MiB at 5 bytes a second).
        ASSERT_TRUE(Settle(20.0));
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_TRUE(log.Contains("OnUpdateAllCallback error!"));
        EXPECT_FALSE(OnlineSettings::UserID());
        EXPECT_FALSE(OnlineSettings::PlayerKey());
        EXPECT_FALSE(engine::Prefs::HasKey("OL_COINCOUNT"));
        EXPECT_FALSE(engine::Prefs::HasKey("OL_STATUS"));
    }
    // The same registration then goes through whole.
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(OnlineSettings::UserID());
    EXPECT_TRUE(OnlineSettings::PlayerKey());
}

TEST_F(OnlineDeadline, AnUploadThatDripsEndsByTheDeadlineAsANetworkError) {
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    server->AddMatch(R"({"matchId":1300,"name":"Cup","state":1})");
    auto match = std::make_shared<EntityAwardRank>();
    match->matchId = 1300;
    services::AwardRankManager::CurrentEntity = match;
    Answer finished;
    controller->UploadMatchRecode(Into(finished), 1, 0, 61.5f);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(finished.code, 0);
    const auto path = OnlineController::As<ResponseAwardRankRecode>(finished.response)->recordPath;
    ASSERT_TRUE(path);
    ASSERT_TRUE(engine::Files::WriteFileAtomic(Playback::Filepath(), std::vector<std::uint8_t>(300, 7)));
    server->InjectFault("upload", {Fault::Kind::Drip, 200});
    Answer upload;
    controller->UploadRecodeFile(Into(upload), *path);
    ASSERT_TRUE(Settle(20.0));
    EXPECT_EQ(upload.code, OnlineController::Error::NETWORK_ERROR);
    // Sent again, the upload is taken: the player's key went with it.
    controller->UploadRecodeFile(Into(upload), *path);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(upload.code, OnlineController::Error::SUCCESS);
    EXPECT_TRUE(server->StoredReplay(1300, *path));
}

TEST_F(OnlineDeadline, TheKeyComesWithTheIdAndGoesWithEveryRequestButNeverIntoTheLog) {
    engine::LogCapture log;
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    const auto key = OnlineSettings::PlayerKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 32u);
    Answer answer;
    controller->ListAwardRank(Into(answer));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answer.code, 0);
    const auto calls = server->Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_FALSE(calls[0].hadKey);  // a registration has no key yet
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_TRUE(calls[i].hadKey) << calls[i].path;
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find(*key), std::string::npos) << line;
}

TEST_F(OnlineDeadline, AProfileFromBeforeKeysIsBoundToANewKeyByARequestFromItsOwnDevice) {
    const DeviceValues& device = controller->Device();
    const struct {
        const char* what;
        std::string imei;  // as the server stored it at the player's registration
        bool bound;
    } cases[] = {
        {"registered from this device", device.imei.value_or(""), true},
        {"registered from another phone", "356938035643809", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineSettings::SetUserID(std::nullopt);
        engine::Prefs::SetString(OnlineSettings::KEY_PLAYER_KEY, "");
        engine::Prefs::SetInt(OnlineSettings::KEY_PLAYER_KEY_UNBOUND, OnlineSettings::NOT_EXISTS);
        server->ClearCalls();
        // A player the server knows, whose profile (and the server's record) are from before keys.
        const std::string user = R"({"userUpdateReq":{"name":"Old","imei":")" + c.imei + R"(","imsi":")" +
                                 device.imsi.value_or("") + R"(","mac":")" + device.mac.value_or("") + R"("}})";
        const auto registered =
            server->Serve("matchNewUser", *DesUtil::Encrypt(user, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV()), "");
        ASSERT_EQ(registered.status, 200);
        const int id = FromJsonText<ResponseAwardRankUpdate>(
                           *DesUtil::Decrypt(registered.body, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV()))
                           .userUpdateRsp->userId.value();
        server->ForgetKeyForTests(id);
        OnlineSettings::SetUserID(id);
        ASSERT_FALSE(OnlineSettings::PlayerKey());

        GameSettings::AddCountCoin(5);
        controller->UpdateAll();
        ASSERT_TRUE(Settle());
        const auto key = OnlineSettings::PlayerKey();
        ASSERT_TRUE(key);  // made on the device; the server's too only when the device proved the player
        EXPECT_EQ(OnlineSettings::GetIntProperty(OnlineSettings::KEY_USER_STATUS), c.bound ? 0 : -2);
        EXPECT_EQ(OnlineSettings::KeyNeedsBinding(), !c.bound);
        if (c.bound) {
            EXPECT_EQ(OnlineSettings::GetIntProperty(OnlineSettings::KEY_COINCOUNT), GameSettings::CountCoin());
        }
        // The device is named while the key is unbound, and no longer once it is.
        Answer answer;
        controller->ListAwardRank(Into(answer));
        ASSERT_TRUE(Settle());
        const auto calls = server->Calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_TRUE(calls[0].hadDevice);
        EXPECT_EQ(calls[1].hadDevice, !c.bound);

        // A request for that player with another key is refused; with the bound key it writes.
        const std::string write = R"({"id":)" + std::to_string(id) + R"(,"coinCount":0})";
        const auto body = *DesUtil::Encrypt(write, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        const auto statusOf = [](const ringroad::server::GameServer::Answer& a) {
            return FromJsonText<ResponseUserUpdate>(
                       *DesUtil::Decrypt(a.body, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV()))
                .status;
        };
        EXPECT_EQ(statusOf(server->Serve("user", body, "00000000000000000000000000000000")), -2);
        EXPECT_EQ(statusOf(server->Serve("user", body, *key)), c.bound ? 0 : -2);
    }
}

}  // namespace
