// The server's guard on players' data: every request that writes a player's data needs that player's key, texts are
// bounded, device ids are kept only as salted hashes, and nothing of a request is kept past its answer.
#include <gtest/gtest.h>

#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "online/client/JsonCodec.h"
#include "profile/DesUtil.h"
#include "server/GameServer.h"

namespace {

using online::Json;
using ringroad::server::GameServer;

// The id is public and goes into request bodies; the key travels beside the body and is what
// entitles its holder to write for that id.
struct Player {
    int id = 0;
    std::string key;
};

// GoogleTest builds a new fixture for each test, so each one gets its own server with its own
// Alice and Bob, and no binding or record carries over from one test to the next.
class PlayerKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ringroad::server::SeedOptions seed;
        seed.players = 6;
        seed.matchesPerKind = 1;
        server.Seed(seed);
        alice = Register("Alice");
        bob = Register("Bob");
    }

    // One request as the interface port gets it; the deciphered answer (null for a refusal by HTTP status).
    Json Call(const std::string& name, const std::string& json, const std::string& key, int* status = nullptr,
              std::string* issued = nullptr) {
        const auto body = DesUtil::Encrypt(json, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        // The request is handed straight to Serve, without HTTP; only Upload goes through a
        // socket.
        const auto answer = server.Serve(name, *body, key);
        if (status) *status = answer.status;
        if (issued) *issued = answer.issuedKey;
        // Both out parameters are filled before this return, so a test can still read a status
        // such as 422 when the JSON is null.
        if (answer.status != 200) return nullptr;
        return Json::parse(*DesUtil::Decrypt(answer.body, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV()));
    }

    // Registers without an id or a key. The new id comes back in the answer's JSON, while the key
    // comes back beside it through Call's last parameter. The checks are EXPECT because ASSERT
    // can't be used in a function that returns a value.
    Player Register(const std::string& name) {
        Player p;
        const Json a = Call("user", R"({"name":")" + name + R"(","coinCount":100})", "", nullptr, &p.key);
        p.id = a["userId"];
        EXPECT_EQ(a["status"], 0);
        EXPECT_EQ(p.key.size(), 32u);
        return p;
    }

    // What the server shows of Alice: her row of the wealth ranking, her level records, her prize-race standings
    // and the recordings stored under her result's file name.
    std::string AlicesData() {
        // Joins the raw JSON of every row found into one string, so comparing two results shows
        // whether anything changed. The queries carry no key, and each looks at the first 100 rows
        // only.
        std::string out;
        const Json users = Call("userQuery", R"({"queryType":2,"pageOffset":0,"pageSize":100})", "");
        for (const auto& u : users["userList"])
            if (u["id"] == alice.id) out += u.dump();
        // These are the two levels the test's writes go to: "record" sends 20001 and "update"
        // sends 20002. A write to another level would go unnoticed here.
        for (int level : {20001, 20002}) {
            const Json records =
                Call("recordQuery", R"({"pageOffset":0,"pageSize":100,"levelId":)" + std::to_string(level) + "}", "");
            for (const auto& r : records["recordList"])
                if (r["uid"] == alice.id) out += r.dump();
        }
        const Json rank = Call("matchRank", R"({"pageOffset":0,"pageSize":100,"matchId":1201})", "");
        for (const auto& r : rank["rankList"])
            if (r["userId"] == alice.id) out += r.dump();
        // The recording's bytes are included, not just its presence, so an upload that replaces
        // one recording with another shows up as a change.
        if (const auto bytes = server.StoredReplay(1201, aliceFile))
            out += "replay " + std::string(bytes->begin(), bytes->end());
        return out;
    }

    // An upload on the upload port as the game sends it; the HTTP status.
    int Upload(int userId, const std::string& fileName, const std::string& bytes, const std::string& key) {
        // Uploads have a port of their own, so the server must have been started; SetUp does that.
        httplib::Client http("127.0.0.1", server.UploadPort());
        http.set_read_timeout(5, 0);
        httplib::Headers headers;
        // An empty key leaves the header out altogether, which makes "no key" a request without
        // the header and not one with an empty value.
        if (!key.empty()) headers.emplace(GameServer::KEY_HEADER, key);
        httplib::MultipartFormDataItems items = {{"recode", bytes, "recode.dat", "application/octet-stream"}};
        const std::string path =
            "/Vq-replay_fo/replay?matchId=1201&userId=" + std::to_string(userId) + "&fileName=" + fileName;
        auto res = http.Post(path.c_str(), headers, items);
        // -1 stands for no answer at all, such as a failed connection or a time-out, and can't be
        // mistaken for an HTTP status.
        return res ? res->status : -1;
    }

    GameServer server;
    Player alice, bob;
    // Set by the test that finishes a match for Alice, from the answer's recordPath; AlicesData
    // and the upload both use it.
    std::string aliceFile;
};

// Tries every kind of write under four keys and compares Alice's visible data before and after. A
// new request that writes player data belongs in the table of writes, and what it changes must be
// visible in AlicesData.
TEST_F(PlayerKeys, EveryWriteOfAPlayersDataNeedsThatPlayersKey) {
    // Alice's result names the file her recording goes under.
    const Json finished =
        Call("matchFinish",
             R"({"userId":)" + std::to_string(alice.id) + R"(,"matchId":1201,"matchTime":9000,"protocolVer":1002})",
             alice.key);
    ASSERT_EQ(finished["status"], 0);
    aliceFile = finished["recordPath"];
    int n = 0;  // makes every write different from the one before
    const std::string a = std::to_string(alice.id);
    struct Write {
        const char* what;
        // Sends the write with the key; whether the server accepted it.
        std::function<bool(const std::string& key)> send;
    };
    const std::vector<Write> writes = {
        {"user",
         [&](const std::string& key) {
             const Json r =
                 Call("user", R"({"id":)" + a + R"(,"name":"Name)" + std::to_string(++n) + R"(","coinCount":0})", key);
             return r["status"] == 0;
         }},
        {"record",
         [&](const std::string& key) {
             // n has reached 4 after the four "user" calls, so Alice sends 4995 here and the three
             // strangers 4994 to 4992. Each stranger's time is lower than the one Alice has just
             // stored, so it would not go unnoticed for being a worse time.
             const Json r = Call(
                 "record", R"({"uid":)" + a + R"(,"levelId":20001,"cid":30001,"t":)" + std::to_string(5000 - ++n) + "}",
                 key);
             return r["status"] == 0;
         }},
        {"update, user part",
         [&](const std::string& key) {
             const Json r =
                 Call("update", R"({"user":{"id":)" + a + R"(,"coinCount":)" + std::to_string(++n) + "}}", key);
             // An update answers for each part separately, so the verdict is read from the user
             // part's own status.
             return r["user"]["status"] == 0;
         }},
        {"update, records",
         [&](const std::string& key) {
             const Json r = Call(
                 "update",
                 R"({"records":[{"uid":)" + a + R"(,"levelId":20002,"t":)" + std::to_string(7000 - ++n) + "}]}", key);
             // Each record in the list has its own status; one was sent, so the first is the
             // verdict.
             return r["records"][0]["status"] == 0;
         }},
        {"matchNewUser, user part",
         [&](const std::string& key) {
             const Json r = Call("matchNewUser",
                                 R"({"userUpdateReq":{"id":)" + a + R"(,"icon":)" + std::to_string(++n) +
                                     R"(},"matchQueryReq":{"protocolVer":1002}})",
                                 key);
             return r["userUpdateRsp"]["status"] == 0;
         }},
        {"matchFinish",
         [&](const std::string& key) {
             // Alice's call comes at n = 21 and sends 7979, below the 9000 of the match finished
             // at the start of the test.
             const Json r = Call("matchFinish",
                                 R"({"userId":)" + a + R"(,"matchId":1201,"matchTime":)" + std::to_string(8000 - ++n) +
                                     R"(,"protocolVer":1002})",
                                 key);
             return r["status"] == 0;
         }},
        {"upload", [&](const std::string& key) {
             // An upload has no JSON verdict, so acceptance is HTTP status 200.
             return Upload(alice.id, aliceFile, "recording " + std::to_string(++n), key) == 200;
         }}};
    struct Who {
        const char* name;
        std::string key;
        bool accepted;
    };
    // Alice comes first, so the strangers' tries meet data she has just written. The key nobody
    // holds has the 32 characters of an issued key, so its length alone does not give it away.
    const std::vector<Who> callers = {{"Alice's own key", alice.key, true},
                                      {"Bob's key", bob.key, false},
                                      {"no key", "", false},
                                      {"a key nobody holds", "ffffffffffffffffffffffffffffffff", false}};
    for (const auto& w : writes) {
        for (const auto& who : callers) {
            SCOPED_TRACE(std::string(w.what) + " with " + who.name);
            // Taken afresh for each pair, because the accepted write before it has changed the
            // data.
            const std::string before = AlicesData();
            EXPECT_EQ(w.send(who.key), who.accepted);
            if (who.accepted) {
                // This also proves that AlicesData can see this kind of write; without it, the
                // unchanged data expected of a refusal would prove nothing.
                EXPECT_NE(AlicesData(), before);
            } else {
                EXPECT_EQ(AlicesData(), before);
            }
        }
    }

    // A prize claim: a stranger's claim is refused and leaves Alice's own claim open.
    int match = 1202;
    // Each caller gets a match Alice hasn't claimed yet: her own key takes 1202, Bob's 1204 and no
    // key 1206. The next step gives 1208, which is past 1206, so the last caller gets 1201.
    for (const auto& who : callers) {
        SCOPED_TRACE(std::string("getAward with ") + who.name);
        const std::string claim = R"({"userId":)" + a + R"(,"matchId":)" + std::to_string(match) +
                                  R"(,"userName":"Alice","realName":"A","phoneNum":"1","protocolVer":1002})";
        EXPECT_EQ(Call("getAward", claim, who.key)["status"], who.accepted ? 0 : -2);
        // Alice repeats the claim with her own key. After her accepted claim the answer is -6, as
        // the prize is taken; after a stranger's refused one it is 0, so the refusal used nothing
        // up.
        EXPECT_EQ(Call("getAward", claim, alice.key)["status"], who.accepted ? -6 : 0);
        match += 2;  // another match with prizes for the next caller
        if (match > 1206) match = 1201;
    }

    // Reads need no key: anyone may see the rankings.
    EXPECT_EQ(Call("userQuery", R"({"queryType":1,"userId":)" + a + "}", "")["status"], 0);
    EXPECT_EQ(Call("matchStart", R"({"userId":)" + a + R"(,"matchId":1201})", "")["status"], 0);
}

// The checks at the end depend on their order: the first two must leave the player unbound, the
// third binds the key, and the rest rely on that binding.
TEST_F(PlayerKeys, APlayerFromBeforeKeysIsBoundOnceToTheKeyOfARequestFromTheirOwnDevice) {
    // A player registered from a phone, whose key the store forgot, as a store from before keys would have it.
    const Json registered = Call("user", R"({"name":"Old","imei":"356938035643809","mac":"02:00:4c:4f:4f:50"})", "");
    const int old = registered["userId"];
    server.ForgetKeyForTests(old);
    // Names the same two ids the player registered with; no IMSI was given then, so none is named
    // here.
    const std::string device = "imei=356938035643809&mac=02:00:4c:4f:4f:50";
    const std::string write = R"({"id":)" + std::to_string(old) + R"(,"coinCount":7})";
    // The client picks these keys itself; binding takes the key the request carries.
    const std::string first = "0123456789abcdef0123456789abcdef", second = "fedcba9876543210fedcba9876543210";
    // Calls Serve directly because the fixture's Call has no way to pass device ids. The verdict
    // is the status inside the deciphered JSON.
    auto status = [&](const std::string& key, const std::string& ids) {
        const auto body = DesUtil::Encrypt(write, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        const auto answer = server.Serve("user", *body, key, ids);
        return Json::parse(*DesUtil::Decrypt(answer.body, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV()))["status"];
    };
    EXPECT_EQ(status("", device), -2);      // no key: nothing to bind, refused
    EXPECT_EQ(status(first, ""), -2);       // a key alone proves nothing: user ids are public
    EXPECT_EQ(status(first, device), 0);    // the player's own device binds the key
    EXPECT_EQ(status(second, device), -2);  // once bound, only that key writes
    // Once bound, the key is enough and the device ids are no longer needed.
    EXPECT_EQ(status(first, ""), 0);
    EXPECT_EQ(status(alice.key, ""), -2);  // nor does another player's key
}

TEST_F(PlayerKeys, TextsLongerThanTheGamesDialogsTakeAreRefusedAndNothingIsStored) {
    const std::string a = std::to_string(alice.id);
    // Each of these characters takes three bytes in UTF-8, so the text is 60 bytes but 20
    // characters long. A limit counted in bytes would refuse it.
    const std::string twenty(20, 'n'), chinese20 = [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += "车";
        return s;
    }();
    struct Case {
        const char* name;
        std::string json;
        int status;
    };
    const std::vector<Case> cases = {
        {"user", R"({"id":)" + a + R"(,"name":")" + twenty + R"("})", 200},
        {"user", R"({"id":)" + a + R"(,"name":")" + chinese20 + R"("})", 200},  // characters, not bytes
        {"user", R"({"id":)" + a + R"(,"name":")" + twenty + R"(x"})", 422},
        {"user", R"({"id":)" + a + R"(,"imei":")" + std::string(65, '3') + R"("})", 422},
        {"user", R"({"id":)" + a + R"(,"sign":")" + std::string(129, 'f') + R"("})", 422},
        {"user",
         R"({"id":)" + a + R"(,"carIds":[)" +
             [] {
                 // Makes 601 ids, the first plus 600 more: the length of a list is bounded too,
                 // however short its items are.
                 std::string s = "1";
                 for (int i = 0; i < 600; ++i) s += ",1";
                 return s;
             }() +
             "]}",
         422},
        {"update", R"({"user":{"id":)" + a + R"(,"name":")" + std::string(10 * 1024, 'n') + R"("}})", 422},
        {"update", R"({"records":[{"uid":)" + a + R"(,"levelId":20001,"name":")" + std::string(21, 'n') + R"("}]})",
         422},
        {"matchNewUser", R"({"userUpdateReq":{"name":")" + std::string(21, 'n') + R"("}})", 422},
        {"getAward", R"({"userId":)" + a + R"(,"matchId":1202,"realName":")" + std::string(21, 'r') + R"("})", 422},
        {"getAward", R"({"userId":)" + a + R"(,"matchId":1202,"phoneNum":")" + std::string(21, '1') + R"("})", 422},
        {"matchFinish",
         R"({"userId":)" + a + R"(,"matchId":1201,"matchTime":1,"userName":")" + std::string(21, 'u') + R"("})", 422},
    };
    for (const auto& c : cases) {
        // Only the start of the request goes into the trace, since one case carries a name of 10
        // KiB.
        SCOPED_TRACE(c.name + std::string(" ") + c.json.substr(0, 60));
        const std::string before = AlicesData();
        int status = 0;
        // Sent with Alice's own key, so a refusal here comes from the text and not from the key.
        Call(c.name, c.json, alice.key, &status);
        EXPECT_EQ(status, c.status);
        if (c.status != 200) {
            EXPECT_EQ(AlicesData(), before);
        }
    }
}

TEST(PlayerData, DeviceIdsAreStoredHashedAndNoPersonalDetailReachesTheLog) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ringroad-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto db = dir / "server.db";
    const std::string imei = "356938035643809", imsi = "460001234567890", mac = "02:00:4c:4f:4f:50";
    const std::string phone = "13800138000";
    // Declared outside the server's block, so it also catches what is logged while the server
    // shuts down.
    engine::LogCapture log;
    std::string key;
    {
        // The server lives only inside this block, so its destructor has run before the files are
        // read below.
        GameServer::Options o;
        o.dbPath = db.string();
        GameServer server(o);
        ASSERT_TRUE(server.Open());
        const std::string user =
            R"({"name":"Lin","imei":")" + imei + R"(","imsi":")" + imsi + R"(","mac":")" + mac + R"("})";
        auto answer = server.Serve("user", *DesUtil::Encrypt(user, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV()), "");
        ASSERT_EQ(answer.status, 200);
        // If no key were issued, the searches below would find the empty string at position 0 and
        // fail, so they can't pass by accident.
        key = answer.issuedKey;
        // Malformed requests that carry a phone number and the key: refused, and said in the log without either.
        for (const std::string& bad :
             {R"({"userId":"one","phoneNum":")" + phone + R"("})", R"({"userId":1,"phoneNum":")" + phone + R"(",)"}) {
            // The first body is valid JSON with a text where the id belongs; the second has a
            // trailing comma and doesn't parse. Both ways of failing must keep the request's
            // content out of the log.
            answer =
                server.Serve("getAward", *DesUtil::Encrypt(bad, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV()), key);
            EXPECT_EQ(answer.status, 400);
        }
    }
    // Shows that the refusals were logged and captured; with an empty log the loop below would
    // pass without checking anything.
    EXPECT_TRUE(log.Contains("getAward"));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find(phone), std::string::npos) << line;
        EXPECT_EQ(line.find(key), std::string::npos) << line;
    }
    // Neither the store nor its journal holds an id or the key in the clear.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Read as raw bytes, so a value is found wherever it lies in the file, whatever the
        // store's format.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& secret : {imei, imsi, mac, key}) {
            EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path() << " holds " << secret;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ServerCalls, AreKeptOnlyWhenAskedForAndThenOnlyTheNewest) {
    for (std::size_t kept : {std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(kept);
        GameServer::Options o;
        o.recordCalls = kept;
        GameServer server(o);
        ASSERT_TRUE(server.Start());
        httplib::Client http("127.0.0.1", server.Port());
        for (int i = 0; i < 5; ++i) {
            // The page size numbers the calls from 1 to 5, so a kept call can be recognised by its
            // text.
            const std::string json = R"({"queryType":1,"pageSize":)" + std::to_string(i + 1) + "}";
            auto res =
                http.Post("/vq/userQuery", *DesUtil::Encrypt(json, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV()),
                          "application/x-www-form-urlencoded");
            ASSERT_TRUE(res);
        }
        const auto calls = server.Calls();
        ASSERT_EQ(calls.size(), kept);
        // With nothing kept the list is empty, and back() on it would be undefined. With three
        // kept, the last entry must be the fifth call, so the newest stands at the end.
        if (kept) {
            EXPECT_NE(calls.back().json.find(R"("pageSize":5)"), std::string::npos);
        }
    }
}

}  // namespace
