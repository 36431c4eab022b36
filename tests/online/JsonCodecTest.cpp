/*
 * Checks how the online records are written as JSON, how answers are read back and how bodies are
 * encrypted. Writing leaves out fields that were never set, and the texts are compared character
 * for character, so the order of the fields matters. Reading skips unknown keys but throws
 * DecodeError when a known one has the wrong type, however deep it lies. An absent value is kept
 * apart from zero, an empty list and a null entry throughout.
 */
#include "online/client/JsonCodec.h"

#include <gtest/gtest.h>

#include "profile/DesUtil.h"

namespace {

using namespace online;

// Lists and nested records hold their entries by shared pointer. The value is taken by copy, so
// the caller's own object is not tied to the one in the request.
template <class T>
std::shared_ptr<T> Make(T value) {
    return std::make_shared<T>(std::move(value));
}

TEST(OnlineJson, RequestsAreWrittenInFieldOrderWithAbsentValuesLeftOut) {
    RequestUpdate recordsOnly;
    // The list is optional and has to be created before anything can be added to it.
    recordsOnly.records.emplace();
    EntityRecord a;
    a.uid = 7;
    a.levelId = 20001;
    a.t = 6543;
    EntityRecord b;
    b.id = 3;
    b.levelId = 20055;
    b.cid = 30002;
    recordsOnly.records->push_back(Make(a));
    recordsOnly.records->push_back(Make(b));

    RequestUserUpdate everyPaint;
    everyPaint.paintIds = std::vector<int>{-1};
    // An empty list is present and is written as [], unlike one that was never set. It also comes
    // out before paintIds although it is set after it: the order belongs to the type, not to the
    // assignments.
    everyPaint.carIds = std::vector<int>{};

    RequestUserUpdate chinese;
    chinese.name = "中文";

    RequestAwardRankUpdate listWithoutUser;
    listWithoutUser.matchQueryReq = Make(RequestAwardRankQuery{});
    listWithoutUser.matchQueryReq->zorChannel = 572;
    listWithoutUser.matchQueryReq->protocolVer = 1002;

    RequestUserQuery page;
    page.pageSize = 8;
    page.userId = 5;
    page.queryType = 2;

    RequestUploadAwardRankRecode finish;
    finish.userId = 1;
    finish.matchId = 1207;
    finish.matchTime = 6543;
    finish.userName = "Zoe";
    finish.realName = "";

    const struct {
        std::string json, expected;
    } cases[] = {
        {ToJsonText(RequestUpdate{}), "{}"},
        {ToJsonText(RequestUserUpdate{}), "{}"},
        {ToJsonText(recordsOnly),
         R"({"records":[{"uid":7,"levelId":20001,"t":6543},{"id":3,"levelId":20055,"cid":30002}]})"},
        {ToJsonText(everyPaint), R"({"carIds":[],"paintIds":[-1]})"},
        {ToJsonText(chinese), R"({"name":"\u4e2d\u6587"})"},
        {ToJsonText(listWithoutUser), R"({"matchQueryReq":{"zorChannel":572,"protocolVer":1002}})"},
        {ToJsonText(page), R"({"pageSize":8,"userId":5,"queryType":2})"},
        {ToJsonText(finish), R"({"userId":1,"matchId":1207,"matchTime":6543,"userName":"Zoe","realName":""})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.json, c.expected);
}

TEST(OnlineJson, TheBodyCipherMatchesKnownVectorsBothWays) {
    // Computed independently of this code with a standard DES-CBC tool, under the game's default key and IV.
    const struct {
        std::string plain, cipher;
    } cases[] = {
        {"", "NORq+7Z6v+E="},
        {"{}", "Wuv3A999qHc="},
        {R"({"userId":1,"zorChannel":572,"protocolVer":1002})",
         "9CL5IUP8/SbetyGWjjzBv2Le2T2qQzxCLv9BsCYMjBrR3pHgD5+Fwtyxbv7wCaZKt45nzUBUhmE="},
        {R"({"name":"\u4e2d\u6587"})", "tJjs/NOgzRgMUZmCMvtLCgPhvADg31Y0"},
    };
    const std::string key = DesUtil::DEFAULT_KEY(), iv = DesUtil::DEFAULT_IV();
    for (const auto& c : cases) {
        // A failed call yields the text <failed>, which shows up as an ordinary mismatch and does
        // not stop the remaining cases.
        EXPECT_EQ(DesUtil::Encrypt(c.plain, key, iv).value_or("<failed>"), c.cipher) << c.plain;
        EXPECT_EQ(DesUtil::Decrypt(c.cipher, key, iv).value_or("<failed>"), c.plain) << c.cipher;
    }
}

TEST(OnlineJson, AnswersKeepKnownKeysAndIgnoreTheRest) {
    const auto answer =
        FromJsonText<ResponseUpdate>(R"({"status":0,"extra":{"deep":[1,2]},"user":{"status":0,"userId":42,"more":"x"},)"
                                     R"("records":[{"status":1,"raceId":9},null,{}]})");
    EXPECT_EQ(answer.status, 0);
    ASSERT_TRUE(answer.user);
    EXPECT_EQ(answer.user->userId, 42);
    ASSERT_TRUE(answer.records);
    // The null entry still takes up a place, so later entries keep their index. The empty record
    // after it is a real one whose status is absent.
    ASSERT_EQ(answer.records->size(), 3u);
    EXPECT_EQ((*answer.records)[0]->raceId, 9);
    EXPECT_EQ((*answer.records)[1], nullptr);  // a null entry stays an absent entry
    EXPECT_FALSE((*answer.records)[2]->status);

    const auto list = FromJsonText<ResponseAwardRank>(
        R"({"curDate":1766000000000,"matchList":[{"matchId":1207,"begin":0,"carLimitType":32002,)"
        R"("awardList":[{"isUser":true,"awardNum":500}]}]})");
    EXPECT_FALSE(list.status);  // missing: absent, which callers read as a server error
    // This time is far beyond the int range, so the field must hold 64 bits.
    EXPECT_EQ(list.curDate, 1766000000000LL);
    const auto& match = *(*list.matchList)[0];
    EXPECT_EQ(match.matchId, 1207);
    // A zero that was sent is a value; an absent field would not compare equal to it.
    EXPECT_EQ(match.begin, 0);
    EXPECT_EQ(match.carLimitType, 32002);
    EXPECT_EQ((*match.awardList)[0]->isUser, true);
}

TEST(OnlineJson, AValueOfTheWrongTypeFailsTheWholeAnswer) {
    const char* cases[] = {
        R"({"status":"0"})",         // a text where a number belongs
        R"({"userId":1.5})",         // not a whole number
        R"({"userId":2147483648})",  // past the int range
        R"({"userId":-2147483649})",
        R"({"status":true})",
        R"({"userId":null,"status":[0]})",
        R"([{"status":0}])",  // not an object
        R"({"status":0)",     // not JSON
        "",
    };
    for (const char* text : cases) {
        EXPECT_THROW(FromJsonText<ResponseUserUpdate>(text), DecodeError) << text;
    }
    // One bad value inside a nested list rejects the entire answer, with no partial result. The
    // number given for end is one more than a signed 64-bit integer can hold.
    const char* nested[] = {
        R"({"matchList":{"matchId":1}})",                   // a record where a list belongs
        R"({"matchList":[{"awardList":[{"isUser":1}]}]})",  // 1 is not a flag
        R"({"matchList":[{"name":7}]})",
        R"({"matchList":[{"end":9223372036854775808}]})",
        R"({"matchList":[3]})",
    };
    for (const char* text : nested) {
        EXPECT_THROW(FromJsonText<ResponseAwardRank>(text), DecodeError) << text;
    }
    // Both ends of the int range are still accepted, while the cases above go one step past each
    // and are refused.
    const auto edges = FromJsonText<ResponseUserUpdate>(R"({"status":-2147483648,"userId":2147483647})");
    EXPECT_EQ(edges.status, -2147483648);
    EXPECT_EQ(edges.userId, 2147483647);
}

TEST(OnlineJson, TheParserMessageNeverQuotesTheAnswer) {
    try {
        // The text breaks off inside a string, so parsing must fail. The error may end up in a
        // log, and it must not carry a player's data there.
        FromJsonText<ResponseUserUpdate>(R"({"name":"secret phone 555)");
        // Reached only when nothing was thrown, so an accepted broken text counts as a failure.
        FAIL();
    } catch (const DecodeError& e) {
        EXPECT_EQ(std::string(e.what()).find("555"), std::string::npos) << e.what();
    }
}

}  // namespace
