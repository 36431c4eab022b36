// The test server on its own: its wire and its store, spoken to with a plain HTTP client.
#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include "online/client/JsonCodec.h"
#include "profile/DesUtil.h"

namespace {

using namespace online;
using ringroad::server::GameServer;

// Each test has a server and a store of its own, started before the test and gone with the
// fixture. A call turns a record into JSON, enciphers it, posts it under the interface's name and
// reverses the steps on the answer. What identifies a player is a key in a header: registration
// hands it out, and requests made in that player's name send it back.
class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // Posts a request record to an interface, with the player key `key` when given; the answer's deciphered JSON,
    // or none. A registration's key lands in `issued`.
    template <class R>
    std::optional<Json> Call(const std::string& name, const R& request, int* status = nullptr,
                             const std::string& key = {}, std::string* issued = nullptr) {
        httplib::Client http("127.0.0.1", server.Port());
        // A server that accepts the call but never answers gives no value after five seconds
        // instead of hanging the test.
        http.set_read_timeout(5, 0);
        const auto body = DesUtil::Encrypt(ToJsonText(request), DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        httplib::Headers headers;
        if (!key.empty()) headers.emplace(GameServer::KEY_HEADER, key);
        auto res = http.Post(("/vq/" + name).c_str(), headers, *body, "application/x-www-form-urlencoded");
        if (!res) return std::nullopt;
        // Status and key are handed over before the answer is judged, so a caller can read a 404
        // although the call itself returns nothing. With no response at all, both keep the values
        // they had.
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
    // An unknown interface gives no JSON, so the reason is read from the status.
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
    // The seeded players and the one just registered. Positions count from 0, so the best player's
    // own place is 0 and not 1.
    EXPECT_EQ(top.totalCount, 301);
    EXPECT_EQ(top.myPosition, 0);
    EXPECT_EQ(top.pageOffset, 0);
    ASSERT_EQ(top.userList->size(), 8u);
    EXPECT_EQ((*top.userList)[0]->id, id);
    for (std::size_t i = 1; i < 8; ++i) EXPECT_GE(*(*top.userList)[i - 1]->skill, *(*top.userList)[i]->skill);

    // Starting at 296 of 301 rows leaves five, so the last page comes back short rather than being
    // moved up to fill all eight.
    skill.pageOffset = 296;
    const auto last = FromJson<ResponseUserQuery>(*Call("userQuery", skill));
    EXPECT_EQ(last.pageOffset, 296);
    EXPECT_EQ(last.userList->size(), 5u);

    RequestRecordQuery records;
    records.levelId = 20001;
    const auto level = FromJson<ResponseRecordQuery>(*Call("recordQuery", records));
    ASSERT_GT(level.recordList->size(), 1u);
    // The query names no player, and -1 stands for having no place in the list. Records run the
    // other way from skill: the lowest time comes first.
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
        // A match without a skill condition is read as 99 and so counts as paid. One with a
        // condition of 9 or below goes to the by-rank group even though its cost type is the same.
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
    // The row names its replay file and gives its size, 8 for the eight bytes seeded. Fetching the
    // file by that name must return the same bytes.
    EXPECT_EQ(server.StoredReplay(*rank.matchId, *row.replayFile), seed.replay);
}

TEST_F(GameServerTest, NamesAreStoredAsTheyCameAndAPrizeIsClaimedOnce) {
    RequestUserUpdate tricky;
    // The quote, bracket and semicolon would end a statement if the name were pasted into SQL
    // text. The query at the end must give the name back unchanged.
    tricky.name = "'); DROP TABLE users";  // as long as a nickname may be
    std::string key;
    const int id = (*Call("user", tricky, nullptr, {}, &key))["userId"];
    EXPECT_EQ(key.size(), 32u);
    server.AddMatch(R"({"matchId":5,"state":3})");

    RequestGetAwardQuery claim;
    claim.userId = id;
    claim.matchId = 5;
    // The four claims differ in one point each. The first is granted with 0 and the same claim
    // again gets -6; match 6, which was never added, gets -3; and another player's id sent with
    // this player's key gets -2.
    EXPECT_EQ((*Call("getAward", claim, nullptr, key))["status"], 0);
    EXPECT_EQ((*Call("getAward", claim, nullptr, key))["status"], -6);
    claim.matchId = 6;
    EXPECT_EQ((*Call("getAward", claim, nullptr, key))["status"], -3);
    claim.userId = id + 100;
    EXPECT_EQ((*Call("getAward", claim, nullptr, key))["status"], -2);

    RequestUserQuery all;
    all.userId = id;
    const auto rows = FromJson<ResponseUserQuery>(*Call("userQuery", all));
    // The store was not seeded, so the registered player is its single row.
    ASSERT_EQ(rows.userList->size(), 1u);
    EXPECT_EQ((*rows.userList)[0]->name, tricky.name);
}

TEST_F(GameServerTest, APrizeListsWinnersAreTheFirstThreeOfItsRanking) {
    server.Seed({});
    // A match no one has raced yet, whose stored list still names winners: a place no one holds shows no one.
    std::string prizes;
    // Three like entries joined by commas, with none before the first. They name a winner on
    // purpose, so that a name copied from the stored list would show up in the checks below.
    for (int p = 1; p <= 3; ++p)
        prizes += std::string(p > 1 ? "," : "") + R"({"userName":"Ace","matchNo":1,"matchTime":4000,"awardType":4,)" +
                  R"("award":"500 coins","awardGid":40001,"awardNum":500})";
    server.AddMatch(R"({"matchId":77,"state":1,"awardList":[)" + prizes + "]}");
    RequestUserUpdate me;
    me.name = "Me";
    std::string key;
    const int id = (*Call("user", me, nullptr, {}, &key))["userId"];
    // A run faster than every seeded one takes the open match's first place, in the list as in the ranking.
    RequestUploadAwardRankRecode run;
    run.userId = id;
    run.matchId = 1201;
    run.matchTime = 100;
    run.userName = "Me";
    ASSERT_EQ((*Call("matchFinish", run, nullptr, key))["status"], 0);

    RequestAwardRankQuery query;
    query.userId = id;
    const auto list = FromJson<ResponseAwardRank>(*Call("match", query));
    ASSERT_TRUE(list.matchList);
    int ranked = 0, unraced = 0;
    for (const auto& m : *list.matchList) {
        SCOPED_TRACE(*m->matchId);
        RequestMatchRank rank;
        rank.matchId = m->matchId;
        rank.pageSize = 3;
        const auto standings = FromJson<ResponseAwarkRankQuery>(*Call("matchRank", rank));
        // The standings are asked for without a player, so the page starts at first place and its
        // rows line up with the prize places.
        ASSERT_EQ(standings.pageOffset, 0);
        const auto& top = *standings.rankList;
        std::size_t winners = 0;
        for (std::size_t k = 0; k < m->awardList->size(); ++k) {
            const auto& entry = *(*m->awardList)[k];
            // The player's own entry may stand in the list beside the winners; it is passed over
            // and not counted among the three.
            if (entry.isUser.value_or(false)) continue;
            EXPECT_EQ(entry.matchNo, static_cast<int>(k) + 1);
            EXPECT_TRUE(entry.award && !entry.award->empty()) << "every place keeps its prize";
            // If two players had raced, places one and two would carry their names and times, and
            // the third would keep its prize with an empty name and no time.
            if (k < top.size()) {
                EXPECT_EQ(entry.userName, top[k]->userName) << k;
                EXPECT_EQ(entry.matchTime, top[k]->matchTime) << k;
            } else {
                EXPECT_EQ(entry.userName.value_or(""), "") << k;
                EXPECT_FALSE(entry.matchTime) << k;
            }
            ++winners;
        }
        EXPECT_EQ(winners, 3u);
        (top.empty() ? unraced : ranked) += 1;
        if (*m->matchId == 1201) {
            EXPECT_EQ((*m->awardList)[0]->userName, "Me");
            EXPECT_EQ((*m->awardList)[0]->matchTime, 100);
        }
    }
    // Both kinds of match must have come by, or one branch of the checks above would have passed
    // without being run.
    EXPECT_GT(ranked, 0);
    EXPECT_GT(unraced, 0);
}

TEST_F(GameServerTest, APrizeRacesRivalsAreThePlayersOfItsRecords) {
    // Starts the match for a player, or for nobody, and answers the rivals' names in the order
    // given, since the cases compare order as well as names.
    auto rivals = [&](int matchId, std::optional<int> userId) {
        RequestAIInfoQuery start;
        start.matchId = matchId;
        start.userId = userId;
        const auto answer = FromJson<ResponseAIInfo>(*Call("matchStart", start));
        EXPECT_EQ(answer.status, 0);
        std::vector<std::string> names;
        for (const auto& ai : *answer.aiList) names.push_back(ai->aiName.value_or(""));
        return names;
    };
    // No one has raced and no one plays: the rivals go by their places on the grid.
    server.AddMatch(R"({"matchId":77,"state":1})");
    EXPECT_EQ(rivals(77, std::nullopt),
              (std::vector<std::string>{"Rival 1", "Rival 2", "Rival 3", "Rival 4", "Rival 5", "Rival 6", "Rival 7"}));

    // Seeding comes after the first check, which needs a store without players. Match 77 is still
    // unraced afterwards, but its rivals can now be taken from the skill ranking.
    server.Seed({});
    RequestMatchRank rank;
    rank.matchId = 1201;
    // Eight rows are one more than a race has rivals, which leaves seven after the first when the
    // leader is the one who starts.
    rank.pageSize = 8;
    const auto standings = *FromJson<ResponseAwarkRankQuery>(*Call("matchRank", rank)).rankList;
    ASSERT_EQ(standings.size(), 8u);
    RequestUserQuery bySkill;
    bySkill.pageSize = 8;
    const auto skilled = *FromJson<ResponseUserQuery>(*Call("userQuery", bySkill)).userList;
    ASSERT_EQ(skilled.size(), 8u);

    struct Case {
        const char* what;
        int matchId;
        std::optional<int> userId;
        std::vector<std::string> names;
    };
    auto names = [](const auto& rows, std::size_t from, auto field) {
        std::vector<std::string> out;
        // From 0 this takes rows 0 to 6 and from 1 rows 1 to 7, the last of the eight, which is
        // why both sizes are asserted beforehand.
        for (std::size_t i = from; i < from + 7; ++i) out.push_back(field(*rows[i]).value_or(""));
        return out;
    };
    auto rowName = [](const EntityAwardRankItem& r) { return r.userName; };
    auto userName = [](const EntityUserInfo& u) { return u.name; };
    // A player must not meet himself: when the one who starts tops the ranking in use, the choice
    // moves down by one row and still gives seven.
    const Case cases[] = {
        {"the match's best seven", 1201, std::nullopt, names(standings, 0, rowName)},
        {"the leader starts: the seven after", 1201, standings[0]->userId, names(standings, 1, rowName)},
        {"nobody raced it: the most skilled", 77, std::nullopt, names(skilled, 0, userName)},
        {"the most skilled starts: the seven after", 77, skilled[0]->id, names(skilled, 1, userName)},
    };
    for (const Case& c : cases) EXPECT_EQ(rivals(c.matchId, c.userId), c.names) << c.what;
}

}  // namespace
