// What the game makes of a prize race the server describes: who enters free, the order of the award list, whether
// the player won, the dates, the values kept per match, and a claimed prize granted once and only in sound amounts.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "engine/store/Prefs.h"
#include "online/client/OnlineRecords.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "tests/catalogue/GarageFixture.h"

namespace {

using online::EntityAwardRank;
using online::EntityAwardRankResult;

// Leaving out the award type gives 0, which counts as no prize, while passing std::nullopt leaves
// the type absent, which counts as one. So Entry("me", true) has not won, but Entry("me", true,
// std::nullopt) has.
std::shared_ptr<EntityAwardRankResult> Entry(const std::string& name, bool user, std::optional<int> awardType = 0,
                                             std::optional<int> gid = std::nullopt,
                                             std::optional<int> num = std::nullopt) {
    auto e = std::make_shared<EntityAwardRankResult>();
    e->userName = name;
    e->isUser = user;
    e->awardType = awardType;
    e->awardGid = gid;
    e->awardNum = num;
    return e;
}

std::vector<std::string> Names(const EntityAwardRank& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.GetEntityAwardRankResultNum(); ++i) {
        auto e = m.GetEntityAwardRankResult(i);
        out.push_back(e ? e->userName.value_or("") : "<none>");
    }
    return out;
}

class PrizeRecords : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        LoadProfile();
    }
    // A match in the prize state whose award list holds the player's entry.
    EntityAwardRank PlayerWon(std::optional<int> awardType, std::optional<int> gid, std::optional<int> num) {
        // The id is the same for each match built here, so they all share the stored key "1207
        // writeAwardInfo". A test that needs a fresh claim must set another matchId before it
        // records one. The winner's 9000 coins stand first in the list, so a grant that took the
        // first entry instead of the player's would show up in the balance.
        EntityAwardRank m;
        m.matchId = 1207;
        m.state = EntityAwardRank::MATCH_STATE_AWARD;
        m.awardList.emplace();
        m.awardList->push_back(Entry("winner", false, 4, 40001, 9000));
        m.awardList->push_back(Entry("me", true, awardType, gid, num));
        return m;
    }
};

TEST_F(PrizeRecords, AMatchIsFreeByRankOrByAZeroFeeButNeverByAMissingOne) {
    // A skill point makes a match free when it equals the id of the player's current rank. The
    // cases below count on that id being 0: skill point 0 enters free despite a fee of 300, while
    // 1 and 10 pay.
    ASSERT_EQ(ArchiveInfoManager::GetCurrentArchivement().Id(), 0);
    const struct {
        std::optional<int> costType, costValue, skillPoint;
        bool free;
    } cases[] = {
        {0, 500, std::nullopt, true},
        {std::nullopt, 0, std::nullopt, true},
        {1, 300, std::nullopt, false},
        {1, 300, 10, false},
        {1, 300, 0, true},
        {std::nullopt, std::nullopt, std::nullopt, false},
        {1, std::nullopt, std::nullopt, false},
        {1, 300, 1, false},
    };
    for (const auto& c : cases) {
        EntityAwardRank m;
        m.costType = c.costType;
        m.costValue = c.costValue;
        m.skillPoint = c.skillPoint;
        // The printed -9 stands for an absent value, so a failure can be told apart from one with
        // a real 0.
        EXPECT_EQ(m.isMatchFree(), c.free)
            << c.costType.value_or(-9) << "/" << c.costValue.value_or(-9) << "/" << c.skillPoint.value_or(-9);
    }
}

// The others keep their order and the player's entries are taken to the end, the later one first:
// P1, a, P2 becomes a, P2, P1.
TEST_F(PrizeRecords, SortingPutsThePlayersEntriesLastInReverseAndKeepsTheOthersInOrder) {
    const struct {
        std::vector<std::pair<std::string, bool>> before;
        std::vector<std::string> after;
    } cases[] = {
        {{{"P", true}, {"a", false}, {"b", false}}, {"a", "b", "P"}},
        {{{"P1", true}, {"a", false}, {"P2", true}}, {"a", "P2", "P1"}},
        {{{"a", false}, {"b", false}}, {"a", "b"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EntityAwardRank m;
        m.awardList.emplace();
        for (const auto& [name, user] : c.before) m.awardList->push_back(Entry(name, user));
        m.SortAwardList();
        EXPECT_EQ(Names(m), c.after);
    }
    // Sorting must not create a list where the server sent none; absent and empty stay distinct.
    EntityAwardRank absent;
    absent.SortAwardList();
    EXPECT_FALSE(absent.awardList);
}

// The search skips null entries and other players' entries and stops at the first one marked as
// the player's. In the fifth case it passes the null, finds type 4 and reports a win, although a
// later entry of the player has type 0.
TEST_F(PrizeRecords, ThePlayersFirstEntryDecidesWhetherAPrizeWasWon) {
    const struct {
        std::vector<std::shared_ptr<EntityAwardRankResult>> list;
        bool won;
    } cases[] = {
        {{Entry("a", false, 4), Entry("me", true, std::nullopt)}, true},  // no type still counts as a prize
        {{Entry("me", true, 0)}, false},
        {{Entry("me", true, 1)}, true},
        {{Entry("a", false, 4)}, false},
        {{nullptr, Entry("me", true, 4), Entry("me again", true, 0)}, true},
        {{}, false},
    };
    for (const auto& c : cases) {
        EntityAwardRank m;
        m.awardList = c.list;
        EXPECT_EQ(m.isUserHasAward(), c.won);
    }
    EXPECT_FALSE(EntityAwardRank{}.isUserHasAward());
}

TEST_F(PrizeRecords, TheHighestAwardIsTheFirstEntrysPrize) {
    EntityAwardRank m;
    // With no list there is no first entry to read, and the answer is an empty text.
    EXPECT_EQ(m.GetHightestAward(), "");
    m.awardList.emplace();
    m.awardList->push_back(Entry("me", true));
    m.awardList->push_back(Entry("a", false));
    (*m.awardList)[1]->award = "5000 coins";
    // The player's entry, which has no award text, was added first. Sorting moves it behind "a",
    // so the first entry is now the one with "5000 coins". Without this call the player's own
    // entry would be the one asked.
    m.SortAwardList();
    EXPECT_EQ(m.GetHightestAward(), "5000 coins");
}

// Eight hours are added before the time is split into fields. One minute before the epoch is -1 +
// 480 = 479 minutes, which reads as 7:59 on January 1st and not as a time on the day before.
TEST_F(PrizeRecords, DatesAreTheServersEightHoursAheadOfUtc) {
    const struct {
        std::int64_t ms;
        int year, month, day, hour, minute;
    } cases[] = {
        {0, 1970, 1, 1, 8, 0},
        {1766016000000LL, 2025, 12, 18, 8, 0},                 // 2025-12-18 00:00 UTC
        {1709164800000LL + 16 * 3600000LL, 2024, 3, 1, 0, 0},  // leap day 16:00 UTC is March 1st there
        {-60000, 1970, 1, 1, 7, 59},
    };
    for (const auto& c : cases) {
        const auto d = EntityAwardRank::DateOf(c.ms);
        EXPECT_EQ(std::vector<int>({d.year, d.month, d.day, d.hour, d.minute}),
                  std::vector<int>({c.year, c.month, c.day, c.hour, c.minute}))
            << c.ms;
    }
    EntityAwardRank m;
    m.begin = 0;
    EXPECT_EQ(m.GetMatchBegin().hour, 8);
}

TEST_F(PrizeRecords, ThePlayersRunIsKeptPerMatchUnderTheMatchIdAndTheSlotName) {
    // Nothing is stored for this match yet, so these are the defaults: -1 for the time and the
    // car, 0 for the two counts.
    EXPECT_FLOAT_EQ(EntityAwardRank::GetUserRecode(1234), -1.f);
    EXPECT_EQ(EntityAwardRank::GetUserCarGid(1234), -1);
    EXPECT_EQ(EntityAwardRank::GetUserN2oCount(1234), 0);
    EXPECT_EQ(EntityAwardRank::GetUserCrashCount(1234), 0);
    EntityAwardRank::SetUserRecode(1234, 61.5f);
    EntityAwardRank::SetUserCarGid(1234, 30003);
    EntityAwardRank::SetUserN2oCount(1234, 2);
    EntityAwardRank::SetUserCrashCount(1234, 4);
    // The keys are spelled out here because stored profiles depend on them: the match id, a space,
    // then the slot name. The fallback 0 differs from each value written above, so a changed key
    // fails the test.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("1234 writeRecode", 0.f), 61.5f);
    EXPECT_EQ(engine::Prefs::GetInt("1234 writeCarGid", 0), 30003);
    EXPECT_EQ(engine::Prefs::GetInt("1234 writeN20Count", 0), 2);
    EXPECT_EQ(engine::Prefs::GetInt("1234 writeCrashCount", 0), 4);
    EXPECT_EQ(EntityAwardRank::GetUserRecode(1235), -1.f);  // another match has its own
    EntityAwardRank noId;
    // Without a match id the part before the space is empty, but the space stays.
    EXPECT_EQ(noId.PrefabKey(EntityAwardRank::writeAwardInfo), " writeAwardInfo");
}

TEST_F(PrizeRecords, OnlyAStoredValueOtherThanTheDefaultAndZeroReadsAsClaimed) {
    EntityAwardRank m;
    m.matchId = 77;
    // With nothing stored the read falls back to the default, which counts as not claimed.
    EXPECT_FALSE(m.GetPrefabValue(EntityAwardRank::writeAwardInfo));
    const struct {
        int stored;
        bool claimed;
    } cases[] = {{0, false}, {65535, false}, {1, true}, {-3, true}, {2, true}};
    for (const auto& c : cases) {
        // Writing to the store directly sets the raw value without going through SetPrefabValue,
        // which would also grant the prize. Each round overwrites the same key.
        engine::Prefs::SetInt("77 writeAwardInfo", c.stored);
        EXPECT_EQ(m.GetPrefabValue(EntityAwardRank::writeAwardInfo), c.claimed) << c.stored;
    }
}

TEST_F(PrizeRecords, AClaimedCoinPrizeIsPaidOnceWhoeverRecordsTheClaimAgain) {
    EntityAwardRank m = PlayerWon(4, 40001, 500);
    // The balance is compared with its value before the claim, so the test does not depend on how
    // many coins the profile starts with.
    const int before = GameSettings::CountCoin();
    m.SetPrefabValue(EntityAwardRank::writeAwardInfo, 1);
    EXPECT_EQ(GameSettings::CountCoin(), before + 500);
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0], Format(i18n::GetString(450), 500));
    EXPECT_EQ(engine::Prefs::GetInt("1207 writeAwardInfo", 0), 1);
    EXPECT_TRUE(m.GetPrefabValue(EntityAwardRank::writeAwardInfo));

    m.SetPrefabValue(EntityAwardRank::writeAwardInfo, 1);  // a second answer, or a second caller
    m.SetPrefabValue(EntityAwardRank::writeRecode, 1);     // any other slot never pays
    // A separate object with the same match id finds the claim already recorded. What stops a
    // second payment is therefore the stored value and not a flag inside the object.
    EntityAwardRank sameMatch = PlayerWon(4, 40001, 500);
    sameMatch.SetPrefabValue(EntityAwardRank::writeAwardInfo, 1);
    EXPECT_EQ(GameSettings::CountCoin(), before + 500);
    EXPECT_EQ(Toasts().size(), 1u);
}

TEST_F(PrizeRecords, OnlyGoodsWithAPositiveAmountAreGrantedAndSumsHoldAtTheLargestBalance) {
    const struct {
        const char* what;
        std::optional<int> type, gid, num;
        int coins, n2o;  // change expected
    } cases[] = {
        {"coins", 4, 40001, 500, 500, 0},
        {"n2o", 4, 40004, 7, 0, 7},
        {"a prize shown only", 2, 40001, 500, 0, 0},
        {"no type", std::nullopt, 40001, 500, 0, 0},
        {"no amount", 4, 40001, std::nullopt, 0, 0},
        {"negative coins", 4, 40001, -500, 0, 0},
        {"zero", 4, 40004, 0, 0, 0},
        {"unknown goods", 4, 40099, 5, 0, 0},
    };
    int id = 1;
    for (const auto& c : cases) {
        EntityAwardRank m = PlayerWon(c.type, c.gid, c.num);
        // Each case needs an id of its own. Under the shared 1207 the first claim would block the
        // grants of the cases that follow.
        m.matchId = id++;
        // The balances carry over from case to case, so the change is measured from a fresh
        // reading each time.
        const int coins = GameSettings::CountCoin(), n2o = GameSettings::CountN2O();
        m.SetPrefabValue(EntityAwardRank::writeAwardInfo, 1);
        EXPECT_EQ(GameSettings::CountCoin() - coins, c.coins) << c.what;
        EXPECT_EQ(GameSettings::CountN2O() - n2o, c.n2o) << c.what;
        EXPECT_TRUE(m.GetPrefabValue(EntityAwardRank::writeAwardInfo)) << c.what;  // the claim is recorded anyway
    }

    // Ten below the limit plus a prize of INT_MAX would overflow an int. The sum has to stop at
    // INT_MAX instead of wrapping to a negative balance. Id 999 is clear of the ids 1 to 8 used by
    // the loop.
    GameSettings::SetCountCoin(INT_MAX - 10);
    EntityAwardRank big = PlayerWon(4, 40001, INT_MAX);
    big.matchId = 999;
    big.SetPrefabValue(EntityAwardRank::writeAwardInfo, 1);
    EXPECT_EQ(GameSettings::CountCoin(), INT_MAX);
}

TEST_F(PrizeRecords, ACarPrizeUnlocksThatCar) {
    CarInfo* car = nullptr;
    // Walks down from 30016 to 30002 and stops at the first locked car, passing over ids that have
    // no car. Picking the car at run time keeps the test independent of which cars the profile
    // already owns.
    for (int gid = 30016; gid > 30001 && !car; --gid) {
        CarInfo* c = CarInfoManager::GetCarInfoByGID(gid);
        if (c && c->IsLocked()) car = c;
    }
    ASSERT_NE(car, nullptr);
    EntityAwardRank m = PlayerWon(4, car->GID(), 1);
    m.SetPrefabValue(EntityAwardRank::writeAwardInfo, 1);
    EXPECT_FALSE(car->IsLocked());
    // back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(Toasts().empty());
    EXPECT_EQ(Toasts().back(), Format(i18n::GetString(461), car->CarName()));
}

TEST_F(PrizeRecords, ANewAwardListReplacesTheMatchsOwn) {
    // Starts with two entries, so a result of just "x" shows that the new list replaces the old
    // one and is not appended to it.
    EntityAwardRank m = PlayerWon(4, 40001, 1);
    online::Records<EntityAwardRankResult> fresh;
    fresh.emplace();
    fresh->push_back(Entry("x", false));
    m.RefershAwardList(fresh);
    EXPECT_EQ(Names(m), std::vector<std::string>({"x"}));
    // An absent list clears the old entries too. The count is then 0, and an index at or below the
    // range gives a null entry rather than reading outside the list.
    m.RefershAwardList(std::nullopt);
    EXPECT_EQ(m.GetEntityAwardRankResultNum(), 0);
    EXPECT_FALSE(m.GetEntityAwardRankResult(0));
    EXPECT_FALSE(m.GetEntityAwardRankResult(-1));
}

TEST_F(PrizeRecords, TheTrackTextsAreEmptyWithoutATrack) {
    EntityAwardRank m;
    EXPECT_EQ(m.GetTrackInfo(), nullptr);
    EXPECT_EQ(m.GetRoadName(), "");
    m.trackId = 21003;
    ASSERT_NE(m.GetTrackInfo(), nullptr);
    EXPECT_FALSE(m.GetRoadName().empty());
    // An id is set here, but no track has it. The image name must come back empty instead of going
    // through a null track.
    m.trackId = 29999;
    EXPECT_EQ(m.GetRoadImageName(), "");
}

}  // namespace
