// The test server on its own: its wire and its store, spoken to with a plain HTTP client.
#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include "online/client/JsonCodec.h"
#include "profile/DesUtil.h"

namespace {

using namespace online;
using ringroad::server::GameServer;

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // Posts a request record to an interface, with the player key `key` when given; the answer's deciphered JSON,
    // or none. A registration's key lands in `issued`.
    template <class R>
    std::optional<Json> Call(const std::string& name, const R& request, int* status = nullptr,
                             const std::string& key = {}, std::string* issued = nullptr) {
        httplib::Client http("127.0.0.1", server.Port());
        http.set_read_timeout(5, 0);
        const auto body = DesUtil::Encrypt(ToJsonText(request), DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        httplib::Headers headers;
        if (!key.empty()) headers.emplace(GameServer::KEY_HEADER, key);
        auto res = http.Post(("/vq/" + name).c_str(), headers, *body, "application/x-www-form-urlencoded");
        if (!res) return std::nullopt;
        if (status) *status = res->status;
        if (issued) *issued = res->get_header_value(GameServer::KEY_HEADER);
        if (res->status != 200) return std::nullopt;
        auto text = DesUtil::Decrypt(res->body, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        if (!text) return std::nullopt;
        return Json::parse(*text);
    }

    GameServer server;
};

TEST_F(GameServerTest, ListensOnLoopbackPortsOfItsOwn) {
    EXPECT_GT(server.Port(), 0);
    EXPECT_NE(server.Port(), server.UploadPort());
    EXPECT_NE(server.UploadPort(), server.DownloadPort());
    int status = 0;
    EXPECT_FALSE(Call("nosuch", RequestQueryBase{}, &status));
    EXPECT_EQ(status, 404);
}

TEST_F(GameServerTest, SeededRankingsPageAroundThePlayersOwnRow) {
    server.Seed({});
    RequestUserUpdate me;
    me.name = "Me";
    me.skillPoint = 20001;  // above every seeded player
    const auto registered = Call("user", me);
    ASSERT_TRUE(registered);
    const int id = (*registered)["userId"];

    RequestUserQuery skill;
    skill.userId = id;
    skill.queryType = 1;
    skill.pageSize = 8;
    const auto top = FromJson<ResponseUserQuery>(*Call("userQuery", skill));
    EXPECT_EQ(top.status, 0);
    EXPECT_EQ(top.totalCount, 301);
    EXPECT_EQ(top.myPosition, 0);
    EXPECT_EQ(top.pageOffset, 0);
    ASSERT_EQ(top.userList->size(), 8u);
    EXPECT_EQ((*top.userList)[0]->id, id);
    for (std::size_t i = 1; i < 8; ++i) EXPECT_GE(*(*top.userList)[i - 1]->skill, *(*top.userList)[i]->skill);

    skill.pageOffset = 296;
    const auto last = FromJson<ResponseUserQuery>(*Call("userQuery", skill));
    EXPECT_EQ(last.pageOffset, 296);
    EXPECT_EQ(last.userList->size(), 5u);

    RequestRecordQuery records;
    records.levelId = 20001;
    const auto level = FromJson<ResponseRecordQuery>(*Call("recordQuery", records));
    ASSERT_GT(level.recordList->size(), 1u);
    EXPECT_EQ(level.myPosition, -1);
    EXPECT_LE(*(*level.recordList)[0]->t, *(*level.recordList)[1]->t);
}

TEST_F(GameServerTest, SeededPrizeRacesAreFreePaidAndFreeByRankWithPrizesAndStandings) {
    ringroad::server::SeedOptions seed;
    seed.replay = {0x5d, 0, 0, 1, 0, 1, 2, 3};
    server.Seed(seed);
    const auto list = FromJson<ResponseAwardRank>(*Call("match", RequestAwardRankQuery{}));
    ASSERT_TRUE(list.matchList);
    int free = 0, paid = 0, byRank = 0;
    for (const auto& m : *list.matchList) {
        if (m->costType == 0) ++free;
        if (m->costType == 1 && m->skillPoint.value_or(99) > 9) ++paid;
        if (m->costType == 1 && m->skillPoint.value_or(99) <= 9) ++byRank;
        EXPECT_EQ(m->awardList->size(), 3u);
        EXPECT_TRUE(m->trackLap >= 1 && m->trackLap <= 3);
    }
    EXPECT_GT(free, 0);
    EXPECT_GT(paid, 0);
    EXPECT_GT(byRank, 0);

    RequestMatchRank rank;
    rank.matchId = (*list.matchList)[0]->matchId;
    rank.pageSize = 50;
    const auto standings = FromJson<ResponseAwarkRankQuery>(*Call("matchRank", rank));
    ASSERT_FALSE(standings.rankList->empty());
    const auto& row = *(*standings.rankList)[0];
    ASSERT_TRUE(row.replayFile);
    EXPECT_EQ(row.replaySize, 8);
    EXPECT_EQ(server.StoredReplay(*rank.matchId, *row.replayFile), seed.replay);
}

TEST_F(GameServerTest, NamesAreStoredAsTheyCameAndAPrizeIsClaimedOnce) {
    RequestUserUpdate tricky;
    tricky.name = "'); DROP TABLE users";  // as long as a nickname may be
    std::string key;
    const int id = (*Call("user", tricky, nullptr, {}, &key))["userId"];
    EXPECT_EQ(key.size(), 32u);
    server.AddMatch(R"({"matchId":5,"state":3})");

    RequestGetAwardQuery claim;
    claim.userId = id;
    claim.matchId = 5;
    EXPECT_EQ((*Call("getAward", claim, nullptr, key))["status"], 0);
    EXPECT_EQ((*Call("getAward", claim, nullptr, key))["status"], -6);
    claim.matchId = 6;
    EXPECT_EQ((*Call("getAward", claim, nullptr, key))["status"], -3);
    claim.userId = id + 100;
    EXPECT_EQ((*Call("getAward", claim, nullptr, key))["status"], -2);

    RequestUserQuery all;
    all.userId = id;
    const auto rows = FromJson<ResponseUserQuery>(*Call("userQuery", all));
    ASSERT_EQ(rows.userList->size(), 1u);
    EXPECT_EQ((*rows.userList)[0]->name, tricky.name);
}

}  // namespace
