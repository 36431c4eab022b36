/*
 * Checks the rules of the online client that need no running server: how values are converted for
 * the wire, how the stored user is read, and how server data turns into opponents, raceable tracks
 * and error dialogs. Tables of inputs and expected results pin the edge values, so a changed limit
 * or rounding shows up as one failing row. The plain tests call the conversions alone, while those
 * on the garage fixture work with stored preferences and the catalogue. The last test puts a
 * recording dialog service into a shared registry and must take it out again. Message texts are
 * compared by their id through i18n, not as literal words.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/AIInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/RoleInfo.h"
#include "engine/store/Prefs.h"
#include "online/client/OnlineController.h"
#include "online/client/OnlineSettings.h"
#include "profile/services/Registered.h"
#include "profile/text/i18n.h"
#include "tests/catalogue/GarageFixture.h"

namespace {

using namespace online;

using OnlineRules = GarageFixture;

// The expected numbers follow the display's own arithmetic, which is neither plain truncation nor
// rounding to nearest: 0.29f gives 28 where rounding would give 29, yet 0.375f gives 38 where
// truncation would give 37. Replacing MatchTime with either shortcut breaks a row. A negative time
// keeps its sign, and NaN becomes 0.
TEST(OnlineTimes, PrizeRaceTimesAreTheHundredthsTheTimeDisplayShows) {
    const struct {
        float seconds;
        int hundredths;
    } cases[] = {{65.432f, 6543}, {1.15f, 114}, {0.29f, 28},  {2.05f, 204}, {0.125f, 12},
                 {0.375f, 38},    {0.f, 0},     {-1.f, -100}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(OnlineController::MatchTime(c.seconds), c.hundredths) << c.seconds;
}

// The digits are joined across whatever stands between them, so "1.0.01" reads as 1001 and keeps
// its inner zeros, and "1.0.2-beta" as 102. Text without a digit has no value, and neither has a
// number too large for an int, such as 99999999999; it must not wrap round to some other number.
TEST(OnlinePlatformText, OnlyTheDigitsOfAPlatformTextAreRead) {
    const struct {
        std::optional<std::string> text;
        std::optional<int> value;
    } cases[] = {{"1.0.01", 1001},
                 {"1111", 1111},
                 {"1.0.2-beta", 102},
                 {"beta", std::nullopt},
                 {std::nullopt, std::nullopt},
                 {"", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(OnlineController::ParseDigits(c.text), c.value) << c.text.value_or("<none>");
}

TEST(OnlineAddresses, ServerNamesArePercentEncodedAndNeverLeaveTheirSegment) {
    ServerAddress a;
    a.host = "127.0.0.1";
    EXPECT_EQ(a.SERVER_PRE(), "http://127.0.0.1:9814/vq/");
    EXPECT_EQ(a.POST_URL_RECODE(1207, 5, "r12.z7"),
              "http://127.0.0.1:8666/Vq-replay_fo/replay?matchId=1207&userId=5&fileName=r12.z7");
    // A missing user id leaves its parameter empty instead of dropping it. The characters &, = and
    // # are encoded, so the file name can neither add a second userId nor cut the query short.
    EXPECT_EQ(a.POST_URL_RECODE(1207, std::nullopt, "x&userId=9#"),
              "http://127.0.0.1:8666/Vq-replay_fo/replay?matchId=1207&userId=&fileName=x%26userId%3D9%23");
    EXPECT_EQ(a.GET_URL_RECODE(1207, "r12.z7").value_or(""), "http://127.0.0.1:8664/replay_fo/1207/r12.z7");
    // Each slash becomes %2F, so the whole name stays one path segment under the match's folder.
    EXPECT_EQ(a.GET_URL_RECODE(1207, "../../etc/passwd").value_or(""),
              "http://127.0.0.1:8664/replay_fo/1207/..%2F..%2Fetc%2Fpasswd");
    EXPECT_EQ(a.GET_URL_RECODE(1207, "名 1").value_or(""), "http://127.0.0.1:8664/replay_fo/1207/%E5%90%8D%201");
    // Percent-encoding leaves dots as they are, so "." and ".." would still act as path steps.
    // Such names, like the empty one and one with a line break, get no address at all.
    for (const char* bad : {"", ".", "..", "a\nb"}) EXPECT_FALSE(a.GET_URL_RECODE(1207, bad)) << bad;
}

TEST_F(OnlineRules, TheStoredUserReadsAbsentUntilTheServerGaveOne) {
    EXPECT_FALSE(OnlineSettings::UserID());
    EXPECT_FALSE(OnlineSettings::IsBlackUser());
    // The stored sentinel must read as absent, not as a number of points.
    engine::Prefs::SetInt("OL_SKILLPOINT", OnlineSettings::NOT_EXISTS);
    EXPECT_FALSE(OnlineSettings::GetIntProperty("OL_SKILLPOINT"));
    engine::Prefs::SetString("OL_USERNAME", "");
    EXPECT_FALSE(OnlineSettings::GetStringProperty("OL_USERNAME"));
    // Writing an absent value must leave no key behind, since other code asks HasKey.
    OnlineSettings::SetIntProperty("OL_COINCOUNT", std::nullopt);
    EXPECT_FALSE(engine::Prefs::HasKey("OL_COINCOUNT"));

    // Only status -1 marks a black user. The other negative status, -2, does not, so a test for
    // "below zero" would be wrong.
    const struct {
        std::optional<int> status;
        bool black;
    } cases[] = {{-1, true}, {0, false}, {-2, false}, {1, false}};
    for (const auto& c : cases) {
        OnlineSettings::SetIntProperty("OL_STATUS", c.status);
        EXPECT_EQ(OnlineSettings::IsBlackUser(), c.black) << *c.status;
    }
}

TEST_F(OnlineRules, EachOpponentSlotHasItsGroupRhythmAndDriving) {
    // The turn rate starts at 10 and loses one for every two crashes, with a floor of 5: 1 crash
    // still gives 10, 2 give 9, and 12 give 5 rather than 4.
    const int crashes[] = {0, 1, 2, 10, 11, 12, 30};
    const int rotates[] = {10, 10, 9, 5, 5, 5, 5};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ResponseAIInfo::GetRotate(crashes[i]), rotates[i]) << crashes[i];
    // The slot index alone decides these values. Slots 0 and 1 are group 2, slots 2 to 4 group 1,
    // slots 5 to 7 group 0, and the compensation of -1 falls on exactly the slots of group 0.
    const int groups[] = {2, 2, 1, 1, 1, 0, 0, 0};
    const char* rhythms[] = {"Stale", "Surpass", "Stale", "Surpass", "Lead", "Stale", "Lead", "Lead"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ResponseAIInfo::GetGroup(i), groups[i]) << i;
        EXPECT_EQ(ResponseAIInfo::GetRhythmType(i), rhythms[i]) << i;
        EXPECT_EQ(ResponseAIInfo::GetCompensate(i), i > 4 ? -1 : 0) << i;
    }
}

TEST_F(OnlineRules, ServerOpponentsBecomeRaceOpponentsWithinTheRaceLimits) {
    LoadProfile();
    ResponseAIInfo answer;
    // With no opponent list at all, both queries answer "none" rather than failing.
    EXPECT_FALSE(answer.GetAIInfoMatchById(0));
    EXPECT_FALSE(answer.HasUsableOpponents());
    answer.aiList.emplace();
    for (int i = 0; i < 9; ++i) {
        auto e = std::make_shared<EntityAwardRankAIInfo>();
        e->aiName = "Rival " + std::to_string(i);
        e->carId = 30003;
        e->carLevel = 2;
        e->carPaint = 34001;
        e->n2oCount = 4;
        e->crashCount = 2;
        answer.aiList->push_back(e);
    }
    // The server names the car by its GID, which is translated to the catalogue's car id. The top
    // speed is then looked up for that car at level 2, and the 2 crashes become a turn rate of 9.
    const auto first = answer.GetAIInfoMatchById(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ID(), 441);
    EXPECT_EQ(first->GID(), 23442);
    EXPECT_EQ(first->CarId(), CarInfoManager::GetCarIdByGID(30003));
    EXPECT_EQ(first->AIRotate(), 9);
    EXPECT_EQ(first->AIN2OAmount(), 4);
    EXPECT_EQ(first->MaxSpeed(), CarInfoManager::GetCarMaxSpeed(first->CarId(), 2));
    ASSERT_TRUE(first->RoleInfo());
    EXPECT_EQ(first->RoleInfo()->Name(), "Rival 0");
    // A race holds eight cars: the server's eighth and ninth opponents have no place.
    EXPECT_TRUE(answer.GetAIInfoMatchById(6));
    EXPECT_FALSE(answer.GetAIInfoMatchById(7));
    EXPECT_FALSE(answer.GetAIInfoMatchById(9));
    EXPECT_FALSE(answer.GetAIInfoMatchById(-1));
    EXPECT_TRUE(answer.HasUsableOpponents());
    // An entry without a number the opponent is made from keeps the race from starting.
    (*answer.aiList)[3]->carLevel.reset();
    EXPECT_FALSE(answer.GetAIInfoMatchById(3));
    EXPECT_FALSE(answer.HasUsableOpponents());
}

// Both ends of each range are tried: tracks 21001 and 21007 pass and 21008 fails, laps 1 and 3
// pass and 0 and 4 fail. A match lacking either number is not raceable.
TEST_F(OnlineRules, APrizeRaceIsRaceableOnlyOnAKnownTrackWithOneToThreeLaps) {
    const struct {
        std::optional<int> track, laps;
        bool raceable;
    } cases[] = {{21001, 1, true},
                 {21007, 3, true},
                 {21001, 0, false},
                 {21001, 4, false},
                 {21008, 2, false},
                 {std::nullopt, 2, false},
                 {21003, std::nullopt, false},
                 {21003, -1, false}};
    for (const auto& c : cases) {
        EntityAwardRank match;
        match.trackId = c.track;
        match.trackLap = c.laps;
        EXPECT_EQ(match.HasRaceableTrack(), c.raceable) << c.track.value_or(0) << " " << c.laps.value_or(0);
    }
}

// Writes each dialog down as one text instead of showing it, adding "|retry" when a confirm
// handler came with it. The vector stays the test's own and must outlive this object.
struct FakeDialogs : ErrorDialogs {
    std::vector<std::string>* shown;
    explicit FakeDialogs(std::vector<std::string>* shown) : shown(shown) {}
    void ShowConfirm(engine::GameObject*, const std::string& title, const std::string& message, ClickDelegate confirm,
                     ClickDelegate) override {
        shown->push_back("confirm|" + title + "|" + message + (confirm ? "|retry" : ""));
    }
    void ShowAlert(engine::GameObject*, const std::string& title, const std::string& message, ClickDelegate) override {
        shown->push_back("alert|" + title + "|" + message);
    }
};

TEST_F(OnlineRules, ErrorsShowTheirTextsWithARetryOnlyWhereOneCanHelp) {
    // Codes 1 to 3 and -6 to -1 have texts of their own; anything else, even 0, falls back to text
    // 203.
    const struct {
        int code, message;
    } messages[] = {{1, 26},   {2, 25},   {3, 202},  {-6, 196}, {-5, 197}, {-4, 198},
                    {-3, 199}, {-2, 200}, {-1, 201}, {0, 203},  {4, 203},  {99, 203}};
    for (const auto& c : messages) {
        EXPECT_EQ(OnlineController::GetOnlineErrorMsg(c.code), i18n::GetString(c.message)) << c.code;
    }
    EXPECT_EQ(OnlineController::GetOnlineErrorTitle(2), i18n::GetString(23));
    EXPECT_EQ(OnlineController::GetOnlineErrorTitle(1), i18n::GetString(24));
    EXPECT_EQ(OnlineController::GetOnlineErrorTitle(-6), i18n::GetString(42));

    std::vector<std::string> shown;
    services::Registered<ErrorDialogs>::Register(std::make_unique<FakeDialogs>(&shown));
    const ClickDelegate retry = [](engine::GameObject*) {};
    // A transfer error without a retry handler has nothing to offer, so it becomes an alert; the
    // next call, with a handler, becomes a confirm dialog.
    OnlineController::ShowErrorMessage(2, nullptr, nullptr, nullptr);
    OnlineController::ShowErrorMessage(1, nullptr, retry, nullptr);
    OnlineController::ShowErrorMessage(-1, nullptr, retry, nullptr);  // a verdict: retrying changes nothing
    // The registry outlives this test, and the fake points into a local vector, so it has to go
    // before the test returns.
    services::Registered<ErrorDialogs>::ResetForTests();
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "alert|" + i18n::GetString(23) + "|" + i18n::GetString(25),
                         "confirm|" + i18n::GetString(24) + "|" + i18n::GetString(26) + "|retry",
                         "alert|" + i18n::GetString(42) + "|" + i18n::GetString(201),
                     }));
}

}  // namespace
