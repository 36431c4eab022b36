/*
 * Checks how a profile update is cut down to what differs from the last one the server accepted.
 * Save writes a request's fields to the preferences and Load reads them back; the Change functions
 * compare such a stored field with the current value, clear it when equal and overwrite it when
 * not. Build fills a whole request this way and answers whether anything is worth sending. Save
 * belongs after the server's acceptance, since whatever it stores is no longer reported as new.
 */
#include "online/client/UserDelta.h"

#include <gtest/gtest.h>

#include "engine/store/Prefs.h"
#include "online/client/JsonCodec.h"
#include "online/client/OnlineSettings.h"
#include "profile/GameSettings.h"
#include "tests/catalogue/GarageFixture.h"

namespace {

using namespace online;

class UserDeltaTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // The profile must be loaded before Build, which takes values such as the coin count from
        // it.
        LoadProfile();
        device.imei = "imei-1";
        device.imsi = "imsi-1";
        device.mac = "mac-1";
        device.gsm = "gsm-1";
        device.version = 1001;
    }
    DeviceValues device;
};

TEST_F(UserDeltaTest, ListsAreStoredAsTextAndComparedInOrder) {
    RequestUserUpdate u;
    u.carIds = std::vector<int>{30001, 30002};
    u.paintIds = std::vector<int>{-1};
    UserDelta::Save(u);
    EXPECT_EQ(engine::Prefs::GetString("OL_CARIDS"), "30001,30002");
    EXPECT_EQ(engine::Prefs::GetString("OL_PAINTIDS"), "-1");
    RequestUserUpdate back;
    UserDelta::Load(back);
    EXPECT_EQ(back.carIds, (std::vector<int>{30001, 30002}));
    // The same ids in another order count as a change, and the field takes over the new order.
    EXPECT_TRUE(UserDelta::ChangeList(back.carIds, std::vector<int>{30002, 30001}));
    EXPECT_EQ(back.carIds, (std::vector<int>{30002, 30001}));

    // Pieces that are not numbers are skipped, so "7,x,9" gives 7 and 9. An empty text is an empty
    // list, while an absent text stays absent; the two are not equal, as the checks below show.
    const struct {
        std::optional<std::string> text;
        OptInts list;
    } texts[] = {{"30001,30004", std::vector<int>{30001, 30004}},
                 {"-1", std::vector<int>{-1}},
                 {"", std::vector<int>{}},
                 {"7,x,9", std::vector<int>{7, 9}},
                 {std::nullopt, std::nullopt}};
    for (const auto& c : texts) EXPECT_EQ(UserDelta::ToINTArray(c.text), c.list) << c.text.value_or("<none>");
    EXPECT_FALSE(UserDelta::FormatINTArray(std::nullopt));
    EXPECT_FALSE(UserDelta::ArrayEquals(std::nullopt, std::vector<int>{}));
    EXPECT_FALSE(UserDelta::ArrayEquals(std::vector<int>{1}, std::vector<int>{1, 2}));
}

TEST_F(UserDeltaTest, EachComparisonClearsAnEqualFieldAndKeepsAChangedOne) {
    OptInt stored = 5;
    EXPECT_FALSE(UserDelta::ChangeInt(stored, 5));
    EXPECT_FALSE(stored);
    EXPECT_TRUE(UserDelta::ChangeInt(stored, 5));  // nothing stored: always a change
    EXPECT_EQ(stored, 5);

    const struct {
        OptText stored, current;
        bool changed;
        OptText after;
    } texts[] = {{"Zoe", "Zoe", false, std::nullopt},
                 {"Zoe", "zoe", true, "zoe"},
                 {std::nullopt, "Zoe", true, "Zoe"},
                 {"Zoe", std::nullopt, false, std::nullopt},
                 // An empty text reads back as absent; sending it would count as a change for ever.
                 {std::nullopt, "", false, std::nullopt},
                 {"Zoe", "", false, std::nullopt}};
    for (const auto& c : texts) {
        OptText field = c.stored;
        EXPECT_EQ(UserDelta::ChangeText(field, c.current), c.changed) << c.current.value_or("<none>");
        EXPECT_EQ(field, c.after);
    }

    OptInts none;
    EXPECT_FALSE(UserDelta::ChangeList(none, std::nullopt));  // owning no car past the first never counts

    RequestUserUpdate u;
    u.id = 9;
    EXPECT_FALSE(UserDelta::ChangeUserID(u, 9));
    EXPECT_FALSE(u.id);
    // Set again because the equal comparison above cleared it.
    u.id = 9;
    EXPECT_TRUE(UserDelta::ChangeUserID(u, 10));
    EXPECT_EQ(u.id, 10);
}

TEST_F(UserDeltaTest, AFreshInstallationSendsEverythingThenNothingUntilSomethingChanges) {
    RequestUserUpdate first;
    ASSERT_TRUE(UserDelta::Build(first, device));
    EXPECT_FALSE(first.id);
    EXPECT_FALSE(first.phonenum);
    EXPECT_EQ(first.smsPay, 0);
    EXPECT_EQ(first.thirdPay, 0);
    EXPECT_TRUE(first.sign && first.umengChannel && first.zorChannel);
    EXPECT_EQ(first.imei, "imei-1");
    EXPECT_EQ(first.ver, 1001);
    EXPECT_EQ(first.coinCount, GameSettings::CountCoin());

    // As the server's acceptance stores it.
    first.id = 77;
    // From here on the stored values are the measure, so the next Build finds nothing new.
    UserDelta::Save(first);
    RequestUserUpdate second;
    // Build answers false although the request is not empty: the id goes along but does not count
    // as a change.
    EXPECT_FALSE(UserDelta::Build(second, device));
    EXPECT_EQ(ToJsonText(second), R"({"id":77})");  // a stored id always goes; the channels only once

    GameSettings::SetAvatarIndex(GameSettings::AvatarIndex() + 1);
    RequestUserUpdate third;
    EXPECT_TRUE(UserDelta::Build(third, device));
    EXPECT_EQ(ToJsonText(third), R"({"id":77,"icon":)" + std::to_string(GameSettings::AvatarIndex()) + "}");
}

}  // namespace
