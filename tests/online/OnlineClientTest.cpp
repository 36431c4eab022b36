// The online client against the test server on loopback: every interface, the user update, the queue and the
// injected faults.
#include <gtest/gtest.h>

#include <chrono>

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Prefs.h"
#include "online/client/JsonCodec.h"
#include "online/client/OnlineSettings.h"
#include "profile/GameSettings.h"
#include "race/replay/Playback.h"
#include "tests/online/OnlineFixture.h"

namespace {

using namespace online;
using ringroad::server::Fault;

// The tests drive the controller, let Settle finish what is in flight, and then look at both ends:
// the requests the server recorded, and the settings, profile and level records the client keeps.
// An injected fault is spent by one call, so the next call to that interface is answered normally.
// It has to be injected before the request it is meant for goes out.
class OnlineClient : public OnlineFixture {
protected:
    // The decoded JSON of the calls made to one interface.
    std::vector<Json> Sent(const std::string& name) {
        // The calls stand in the order the server recorded them, and refused ones count too. So
        // back() is the latest request, and size() tells how many attempts were made, not how many
        // succeeded.
        std::vector<Json> out;
        for (const auto& c : server->CallsTo("/vq/" + name)) out.push_back(Json::parse(c.json));
        return out;
    }

    // Registers the player through one accepted update; answers the user id.
    int Register() {
        // EXPECT stands here because ASSERT needs a function that returns void. If the
        // registration fails, the test goes on with the id -1.
        controller->UpdateAll();
        EXPECT_TRUE(Settle());
        return OnlineSettings::UserID().value_or(-1);
    }

    // The match has to exist on both sides: the server must know the id it is asked about, and
    // requests such as matchStart take no id from the caller but read it from CurrentEntity. The
    // client's entity gets just the id; its other fields keep their defaults.
    void UseMatch(int matchId, int state = 1) {
        server->AddMatch(R"({"matchId":)" + std::to_string(matchId) + R"(,"name":"Cup","state":)" +
                         std::to_string(state) + R"(,"awardList":[{"userName":"Ann","awardType":4,"awardNum":5}]})");
        auto match = std::make_shared<EntityAwardRank>();
        match->matchId = matchId;
        services::AwardRankManager::CurrentEntity = match;
    }
};

// The keys come in the order they were sent, not sorted, so a comparison with a joined list also
// checks the order on the wire.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST_F(OnlineClient, AFreshPlayerIsRegisteredWithEveryValueAndThenSendsOnlyWhatChanged) {
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    auto sent = Sent("update");
    ASSERT_EQ(sent.size(), 1u);
    const Json& user = sent[0]["user"];
    for (const char* key :
         {"icon", "imei", "imsi", "skillPoint", "starCount", "examPassCount", "coinCount", "n2oCount", "smsPay",
          "thirdPay", "wealth", "sign", "umengChannel", "zorChannel", "mac", "gsm", "ver"}) {
        EXPECT_TRUE(user.contains(key)) << key;
    }
    // The server hands out the id, so a first registration cannot name one. Its answer is what
    // makes UserID available below.
    EXPECT_FALSE(user.contains("id"));
    EXPECT_FALSE(user.contains("phonenum"));
    EXPECT_EQ(user["smsPay"], 0);
    EXPECT_EQ(user["thirdPay"], 0);
    EXPECT_EQ(user["ver"], 1001);
    EXPECT_TRUE(user["zorChannel"].is_string());
    const auto id = OnlineSettings::UserID();
    ASSERT_TRUE(id);
    EXPECT_EQ(OnlineSettings::GetIntProperty("OL_STATUS"), 0);

    // Nothing changed: nothing goes out.
    controller->UpdateAll();
    Settle();
    EXPECT_EQ(Sent("update").size(), 1u);

    // Coins only: the user part is the id, the coins and the wealth score, which counts the coins. The fresh
    // profile's 10 000 coins and 250 more are worth 1 each, its 5 super N2O 2 000 each, its cars 4 080 000 (those
    // of places 2, 4, 7, 10, 11, 12, 14 and 15; the first is worth nothing) and its paints, all of them, 500 000.
    GameSettings::AddCountCoin(250);
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    sent = Sent("update");
    ASSERT_EQ(sent.size(), 2u);
    // The wealth adds up as 10 250 + 10 000 + 4 080 000 + 500 000 = 4 600 250. Comparing the whole
    // dump also proves that no unchanged value went along and that there is no records part.
    EXPECT_EQ(sent[1].dump(), R"({"user":{"id":)" + std::to_string(*id) + R"(,"coinCount":10250,"wealth":4600250}})");
    // The accepted value becomes the stored one, against which the next update decides whether the
    // coins have changed.
    EXPECT_EQ(OnlineSettings::GetIntProperty("OL_COINCOUNT"), GameSettings::CountCoin());
}

TEST_F(OnlineClient, ABlackListedPlayerSendsNothingAndARefusedDeltaIsNotTakenAsKnown) {
    const int id = Register();
    // Taken before the coins are added: this is the amount the server has accepted, and the stored
    // value must still equal it after the refusal.
    const int acknowledgedCoins = GameSettings::CountCoin();
    server->SetUserStatus(id, -1);
    GameSettings::AddCountCoin(10);
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(OnlineSettings::GetIntProperty("OL_STATUS"), -1);
    EXPECT_TRUE(OnlineSettings::IsBlackUser());
    // The server refused the delta: the coins are still to be told.
    EXPECT_EQ(OnlineSettings::GetIntProperty("OL_COINCOUNT"), acknowledgedCoins);
    // The refused update is already in this count, so the comparison below sees just what the last
    // UpdateAll does. The 10 coins refused earlier are still owed, so there is something to tell
    // and the silence must come from the stored status.
    const auto before = Sent("update").size();
    GameSettings::AddCountCoin(10);
    controller->UpdateAll();
    Settle();
    EXPECT_EQ(Sent("update").size(), before);
}

TEST_F(OnlineClient, AnUpdateTheServerRefusesFailsLikeAnyRequestAndGoesOutAgainOnceItFits) {
    Register();
    // The capture begins after the registration, so the lines looked for below must come from the
    // refused update.
    engine::LogCapture log;
    // A nickname longer than the server takes: the whole update is refused (HTTP 422), which the game treats as
    // any failed request, and nothing of it counts as known.
    GameSettings::SetHeroName(std::string(25, 'n'));
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains("request User info fail : HTTP status 422"));
    EXPECT_TRUE(log.Contains("OnUpdateAllCallback error!"));
    // The stored name is what the server last accepted. Had the refused name been stored, the
    // client would take it as known and not report it again.
    EXPECT_NE(OnlineSettings::GetStringProperty(OnlineSettings::KEY_USERNAME), std::string(25, 'n'));
    // Once it fits, the next update carries it and the server takes it.
    GameSettings::SetHeroName(std::string(20, 'n'));
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(OnlineSettings::GetStringProperty(OnlineSettings::KEY_USERNAME), std::string(20, 'n'));
    EXPECT_EQ(OnlineSettings::GetIntProperty("OL_STATUS"), 0);
}

TEST_F(OnlineClient, EveryInterfaceRoundTripsWithTheKeysItsBuilderSets) {
    const int id = Register();
    UseMatch(1207);
    GameSettings::SetRealName("Ann Lee");
    GameSettings::SetPhoneNumber("5550100");
    const std::string uid = std::to_string(id);

    struct Case {
        const char* name;
        std::function<void(Constant::VoidObjectDelegate)> send;
        std::string keys;  // the decoded request's keys, in order
        std::function<bool(const std::any&)> typed;
    };
    // The requests are filled in a different order from the one expected on the wire: userId,
    // queryType, pageSize here, but pageSize, userId, queryType in the case below. The codec sets
    // the order, and fields left unset are not sent at all.
    auto userQuery = std::make_shared<RequestUserQuery>();
    userQuery->userId = id;
    userQuery->queryType = 1;
    userQuery->pageSize = 8;
    auto recordQuery = std::make_shared<RequestRecordQuery>();
    recordQuery->userId = id;
    recordQuery->levelId = 20001;
    auto matchRank = std::make_shared<RequestMatchRank>();
    matchRank->userId = id;
    matchRank->matchId = 1207;
    matchRank->protocolVer = 1002;
    auto record = std::make_shared<EntityRecord>();
    record->uid = id;
    record->levelId = 20002;
    record->t = 4321;
    GameSettings::AddCountCoin(1);  // so that `user` has something to send
    const Case cases[] = {
        {"user", [&](auto cb) { controller->UpdateUserInfo(cb); }, "id,coinCount,wealth",
         [](const std::any& a) { return OnlineController::As<ResponseUserUpdate>(a) != nullptr; }},
        {"userQuery", [&](auto cb) { controller->ListUsers(userQuery, cb); }, "pageSize,userId,queryType",
         [](const std::any& a) { return OnlineController::As<ResponseUserQuery>(a)->userList.has_value(); }},
        {"record", [&](auto cb) { controller->UpdateRecord(record, cb); }, "uid,levelId,t",
         [](const std::any& a) { return OnlineController::As<ResponseRecordUpdate>(a)->raceId.has_value(); }},
        {"recordQuery", [&](auto cb) { controller->ListRecords(recordQuery, cb); }, "userId,levelId",
         [](const std::any& a) { return OnlineController::As<ResponseRecordQuery>(a)->recordList.has_value(); }},
        {"match", [&](auto cb) { controller->ListAwardRank(cb); }, "userId,zorChannel,protocolVer",
         [](const std::any& a) { return OnlineController::As<ResponseAwardRank>(a)->matchList->size() == 1; }},
        {"matchNewUser",
         [&](auto cb) {
             // A fresh change of coins, so that the combined request has a user part to carry
             // whatever the earlier cases have already told the server.
             GameSettings::AddCountCoin(1);
             controller->ListAwardRankUpdate(cb);
         },
         "userUpdateReq,matchQueryReq",
         [](const std::any& a) { return OnlineController::As<ResponseAwardRankUpdate>(a)->matchQueryRsp != nullptr; }},
        {"getAward", [&](auto cb) { controller->UploadGetAwardInfo(cb); },
         "userId,matchId,userName,realName,phoneNum,protocolVer",
         [](const std::any& a) { return OnlineController::As<ResponseQueryBase>(a)->status == 0; }},
        {"matchStart", [&](auto cb) { controller->GetMatchStartInfo(cb); }, "userId,matchId,protocolVer",
         [](const std::any& a) { return OnlineController::As<ResponseAIInfo>(a)->HasUsableOpponents(); }},
        {"matchFinish", [&](auto cb) { controller->UploadMatchRecode(cb, 3, 2, 65.432f); },
         "userId,matchId,matchTime,carId,carLevel,carPaint,n2oCount,crashCount,userName,realName,phoneNum,protocolVer",
         [](const std::any& a) { return OnlineController::As<ResponseAwardRankRecode>(a)->recordPath.has_value(); }},
        {"matchRank", [&](auto cb) { controller->ListMatchRank(matchRank, cb); }, "userId,matchId,protocolVer",
         [](const std::any& a) { return OnlineController::As<ResponseAwarkRankQuery>(a)->rankList->size() == 1; }},
        {"update",
         [&](auto) {
             // UpdateAll takes no callback, so this case ignores the one it is given. Its `typed`
             // is null, which makes the loop stop after the key check. The added coin makes sure
             // that an update goes out.
             GameSettings::AddCountCoin(1);
             controller->UpdateAll();
         },
         "user", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer;
        c.send(Into(answer));
        ASSERT_TRUE(Settle());
        // Read after Settle and compared through back(), so earlier calls to the same interface,
        // such as the registration's update, do not disturb the case.
        const auto sent = Sent(c.name);
        ASSERT_FALSE(sent.empty());
        std::string keys;
        // A comma goes before each key but the first: "uid", then "uid,levelId", then
        // "uid,levelId,t".
        for (const auto& k : Keys(sent.back())) keys += (keys.empty() ? "" : ",") + k;
        EXPECT_EQ(keys, c.keys);
        if (!c.typed) continue;
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.code, 0);
        EXPECT_TRUE(c.typed(answer.response));
    }
    const Json finish = Sent("matchFinish").back();
    // The run's 65.432 seconds travel as whole hundredths: 6543.2 becomes 6543.
    EXPECT_EQ(finish["matchTime"], 6543);
    EXPECT_EQ(finish["userId"], id);
    EXPECT_EQ(finish["realName"], "Ann Lee");
    EXPECT_EQ(Sent("matchStart").back()["matchId"], 1207);
    // A number here, whereas the user part of the update sends its zorChannel as a string.
    EXPECT_EQ(Sent("match").back()["zorChannel"], 1111);
    // The body is the Base64 of the cipher as it is, not form data, and the client adds no headers of its own.
    for (const auto& call : server->Calls()) {
        // With 0 as the start position rfind can match at the very beginning alone, so this is a
        // prefix test. Calls to other paths are passed over.
        if (call.path.rfind("/vq/", 0) != 0) continue;
        EXPECT_EQ(call.contentType, "application/x-www-form-urlencoded");
        EXPECT_FALSE(call.hadExpect);
        EXPECT_FALSE(call.hadUserAgent);
    }
}

TEST_F(OnlineClient, EachFaultGivesItsCodeAndLeavesTheProfileAndRecordingAsTheyWere) {
    Register();
    UseMatch(1300);
    // The bytes are no real recording. They are not unpacked here, just compared with the file
    // after each fault.
    const std::vector<std::uint8_t> recording = {1, 2, 3, 4, 5};
    ASSERT_TRUE(engine::Files::WriteFileAtomic(Playback::Filepath(), recording));
    const int coins = GameSettings::CountCoin();
    const auto storedUser = OnlineSettings::UserID();
    // Code 2 stands for a request that brought no usable HTTP answer, code 1 for an answer that
    // came but could not be read, and 0 for success, which a mere delay must still give. Where the
    // text after the colon is left out, the test checks just the fixed start of the log line.
    const struct {
        Fault fault;
        int code;
        const char* log;
    } cases[] = {
        {{Fault::Kind::Http500}, 2, "request User info fail : HTTP status 500"},
        {{Fault::Kind::CloseConnection}, 2, "request User info fail : "},
        {{Fault::Kind::Hang}, 2, "request User info fail : "},
        {{Fault::Kind::Truncated}, 1, "JSON.ToObject Exception:"},
        {{Fault::Kind::NotBase64}, 1, "JSON.ToObject Exception:"},
        {{Fault::Kind::OtherKey}, 1, "JSON.ToObject Exception:"},
        {{Fault::Kind::Delay, 300}, 0, nullptr},
    };
    // The coins, user id and recording were noted once, before the loop, so damage done by one
    // fault also shows in the cases after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault.kind));
        server->InjectFault("matchStart", c.fault);
        // A new capture for each case; the cases share log texts, and a line left from an earlier
        // one would hide that the present one is missing.
        engine::LogCapture log;
        Answer answer;
        controller->GetMatchStartInfo(Into(answer));
        ASSERT_TRUE(Settle(8.0));
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(OnlineController::As<ResponseAIInfo>(answer.response) != nullptr, c.code == 0);
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        }
        EXPECT_EQ(GameSettings::CountCoin(), coins);
        EXPECT_EQ(OnlineSettings::UserID(), storedUser);
        EXPECT_EQ(engine::Files::ReadFile(Playback::Filepath()), recording);
    }
    // Valid JSON without a verdict reaches the caller, whose reading of it is a server error.
    server->InjectFault("matchStart", {Fault::Kind::NoStatus});
    Answer answer;
    controller->GetMatchStartInfo(Into(answer));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(answer.code, 0);
    // Code 0 tells just that the answer was read. A caller must also look at `status`, which is
    // empty here, before it takes the answer as a success.
    EXPECT_FALSE(OnlineController::As<ResponseAIInfo>(answer.response)->status);
}

TEST_F(OnlineClient, AFailedUpdateStoresNothingAndGoesOutAgain) {
    server->InjectFault("update", {Fault::Kind::Http500});
    engine::LogCapture log;
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains("OnUpdateAllCallback error!"));
    // No id and no stored coin count: the failed registration leaves nothing half done, so the
    // next UpdateAll starts it over. The server counts both attempts, hence the 2 below.
    EXPECT_FALSE(OnlineSettings::UserID());
    EXPECT_FALSE(engine::Prefs::HasKey("OL_COINCOUNT"));
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Sent("update").size(), 2u);
    EXPECT_TRUE(OnlineSettings::UserID());
}

TEST_F(OnlineClient, NoFrameWaitsForAHangingRequest) {
    server->InjectFault("match", {Fault::Kind::Hang});
    Answer answer;
    controller->ListAwardRank(Into(answer));
    double longest = 0;
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    // The limit of 5 seconds ends the loop even if the callback is not called; the checks below
    // then fail instead of the test running on without end.
    while (answer.calls == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        const auto before = std::chrono::steady_clock::now();
        Step();
        // Just the time inside Step is measured. The sleep below is left out, as it belongs to the
        // test and not to the frame.
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(answer.code, OnlineController::Error::NETWORK_ERROR);  // the stall time-out ended it
    // At 2 ms or a little more per round, the stall of 0.7 s allows at most about 350 frames.
    // Asking for 50 leaves room for a slow machine and still shows that frames went on during the
    // wait.
    EXPECT_GT(frames, 50);
    // A blocked frame would last the whole stall time-out (0.7 s).
    EXPECT_LT(longest, 0.35);
}

TEST_F(OnlineClient, RequestsInFlightTogetherEachReachTheirOwnCallbackAndTheUpdateGoesOnce) {
    UseMatch(1400);
    server->InjectFault("update", {Fault::Kind::Delay, 600});
    controller->UpdateAll();  // a fresh player's registration, slow
    Answer list;
    controller->ListAwardRank(Into(list));  // quick
    // WaitFor and not Settle, which would also wait for the slow update and so lose the moment
    // when the list is answered and the registration is not.
    ASSERT_TRUE(WaitFor([&] { return list.calls == 1; }));
    EXPECT_EQ(list.code, 0);
    EXPECT_TRUE(OnlineController::As<ResponseAwardRank>(list.response));
    EXPECT_TRUE(OnlineController::HasUnfinishedRequest());  // the update is still on its way
    // The list's answer came first; the same registration must not go out a second time, from either sender.
    controller->UpdateAll();
    Answer newUser;
    controller->ListAwardRankUpdate(Into(newUser));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Sent("update").size(), 1u);
    ASSERT_EQ(Sent("matchNewUser").size(), 1u);
    // The match query still goes out, but without the user part, because the registration under
    // way already carries those values.
    EXPECT_FALSE(Sent("matchNewUser")[0].contains("userUpdateReq"));
    EXPECT_EQ(newUser.calls, 1);
    EXPECT_TRUE(OnlineSettings::UserID());
}

TEST_F(OnlineClient, QueuedOperationsRunInTurnOnePerRequester) {
    std::vector<std::string> ran;
    OnlineController::RequestQueue([&] { ran.push_back("idle"); });
    EXPECT_EQ(ran, std::vector<std::string>{"idle"});  // nothing in flight: at once

    server->InjectFault("match", {Fault::Kind::Delay, 200});
    Answer pending;
    controller->ListAwardRank(Into(pending));
    // Just the addresses of these two matter: they tell the queue who is asking. Their values are
    // not used.
    int skill = 0, wealth = 0;
    OnlineController::RequestQueue([&] { ran.push_back("skill 1"); }, &skill);
    OnlineController::RequestQueue([&] { ran.push_back("skill 2"); }, &skill);  // replaces its own older one
    OnlineController::RequestQueue([&] { ran.push_back("wealth"); }, &wealth);  // another tab's page still waits
    // Still just "idle": the operations wait while the list request is in flight. By now the queue
    // holds "skill 2" and "wealth", as the second skill entry took the place of the first.
    EXPECT_EQ(ran.size(), 1u);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ran, (std::vector<std::string>{"idle", "skill 2", "wealth"}));
    EXPECT_EQ(pending.calls, 1);
}

TEST_F(OnlineClient, AFailingCallbackIsLoggedAndTheQueueStillRuns) {
    server->InjectFault("match", {Fault::Kind::Delay, 100});
    int calls = 0;
    controller->ListAwardRank([&](const std::any&, const std::any&, int) {
        ++calls;
        throw std::runtime_error("screen gone");
    });
    bool queued = false;
    OnlineController::RequestQueue([&] { queued = true; });
    engine::LogCapture log;
    ASSERT_TRUE(Settle());
    // The callback had its one call before it threw; it is not called again with an error code.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(queued);
    // A callback that throws is logged with the same prefix as an answer that cannot be read, so
    // the prefix alone does not tell the two apart.
    EXPECT_TRUE(log.Contains("JSON.ToObject Exception:screen gone"));
}

TEST_F(OnlineClient, RecordVerdictsPairWithTheRecordsSentAndAnOldVerdictLeavesANewerRecordQueued) {
    LevelInfo* first = LevelInfoManager::GetLevelInfoByGID(20001);
    LevelInfo* second = LevelInfoManager::GetLevelInfoByGID(20002);
    ASSERT_TRUE(first && second);
    first->SaveRecord(30001, 1, 2);
    second->SaveRecord(30001, 0, 0);
    ASSERT_TRUE(first->NeedUploaded() && second->NeedUploaded());

    // The request and its answer are built by hand and given straight to the callback, without the
    // server, since the case needs a surplus verdict and a record that changed after it was sent.
    auto sent = std::make_shared<RequestUpdate>();
    sent->records.emplace();
    sent->records->push_back(std::make_shared<EntityRecord>(first->GetRecord()));
    // A copy, so that changing the time leaves the level's saved record alone. The time is then
    // the one difference between what was sent and what is saved.
    auto stale = std::make_shared<EntityRecord>(second->GetRecord());
    stale->t = stale->t.value_or(0) + 500;  // the run that was sent; a better one was saved since
    sent->records->push_back(stale);
    auto answer = std::make_shared<ResponseUpdate>();
    answer->records.emplace();
    // Verdicts are paired by position: 71 belongs to the first record and 72 to the second, while
    // 73 has no partner and must be passed over without harm.
    for (int raceId : {71, 72, 73}) {  // one verdict too many
        auto v = std::make_shared<ResponseRecordUpdate>();
        v->status = 0;
        v->raceId = raceId;
        answer->records->push_back(v);
    }
    OnlineController::OnUpdateAllCallback(std::any(sent), std::any(answer), 0);
    EXPECT_FALSE(first->NeedUploaded());
    EXPECT_EQ(first->GetProperty(LevelInfo::PROPERTY_RECORDID), 71);
    // The verdict was for the older run, so the better one must stay waiting for upload. The id
    // and status from the server are taken over all the same.
    EXPECT_TRUE(second->NeedUploaded());
    EXPECT_EQ(second->GetProperty(LevelInfo::PROPERTY_RECORDID), 72);
    EXPECT_EQ(second->GetProperty(LevelInfo::PROPERTY_STATUS), 0);
}

TEST_F(OnlineClient, WaitingRecordsGoWithTheUpdateAndTheServerKeepsThem) {
    const int id = Register();
    LevelInfo* level = LevelInfoManager::GetLevelInfoByGID(20003);
    ASSERT_TRUE(level);
    level->SetRecordTime(61.25f);
    // The time is set first, so the record saved here carries it. The arguments come back from the
    // server below as cid 30002, crash 1 and n2o 2.
    level->SaveRecord(30002, 1, 2);
    controller->UpdateAll();
    ASSERT_TRUE(Settle());
    const Json sent = Sent("update").back();
    // The registration has already told the server the player's values, so this update consists of
    // the waiting record alone.
    EXPECT_FALSE(sent.contains("user"));
    ASSERT_EQ(sent["records"].size(), 1u);
    EXPECT_EQ(sent["records"][0]["levelId"], 20003);
    EXPECT_FALSE(level->NeedUploaded());
    const int recordId = level->GetProperty(LevelInfo::PROPERTY_RECORDID);
    EXPECT_GT(recordId, 0);

    // The level's ranking, asked of the server afterwards, holds the record as sent, under the id it answered.
    auto query = std::make_shared<RequestRecordQuery>();
    query->userId = id;
    query->levelId = 20003;
    Answer answer;
    controller->ListRecords(query, Into(answer));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(answer.code, 0);
    const auto ranking = OnlineController::As<ResponseRecordQuery>(answer.response);
    ASSERT_NE(ranking, nullptr);
    ASSERT_TRUE(ranking->recordList.has_value());
    ASSERT_EQ(ranking->recordList->size(), 1u);
    const EntityRecord& kept = *ranking->recordList->front();
    EXPECT_EQ(kept.id, recordId);
    EXPECT_EQ(kept.uid, id);
    EXPECT_EQ(kept.levelId, 20003);
    EXPECT_EQ(kept.cid, 30002);
    EXPECT_EQ(kept.t, 6125);  // hundredths of a second
    EXPECT_EQ(kept.crash, 1);
    EXPECT_EQ(kept.n2o, 2);
    // Positions count from 0, so the single record in the ranking is in first place.
    EXPECT_EQ(ranking->myPosition, 0);
}

}  // namespace
