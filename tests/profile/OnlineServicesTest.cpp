/*
 * Exercises two seams of the online services: the stored user id, read back both through the
 * settings and through a second store opened on the same file, and the lookup tables that turn a
 * race's limit ids into small row ids. The tables sit in a process-wide registry.
 */
#include "profile/services/OnlineServices.h"

#include <gtest/gtest.h>

#include <memory>

#include "ProfileTestSupport.h"

namespace {

using services::EntityAwardRank;
using services::OnlineSettings;
using services::Registered;

class OnlineSeams : public FreshStoreTest {
protected:
    void TearDown() override {
        // The registry outlives a test, so a table left here would break the next test's
        // expectation that nothing is registered yet.
        Registered<EntityAwardRank::Lookups>::ResetForTests();
        FreshStoreTest::TearDown();
    }
};

TEST_F(OnlineSeams, TheUserIdIsAbsentUntilStored) {
    EXPECT_EQ(OnlineSettings::UserID(), std::nullopt);
    OnlineSettings::SetUserID(std::nullopt);
    EXPECT_FALSE(OpenSecondStore()->HasKey("OL_USERID"));
    OnlineSettings::SetUserID(10023);
    EXPECT_EQ(OnlineSettings::UserID(), 10023);
    EXPECT_EQ(OpenSecondStore()->GetInt("OL_USERID"), 10023);
    // Writing the marker straight to the preferences bypasses SetUserID and shows that the getter
    // itself turns it into nullopt.
    engine::Prefs::SetInt("OL_USERID", OnlineSettings::NOT_EXISTS);  // the stored marker of "none"
    EXPECT_EQ(OnlineSettings::UserID(), std::nullopt);
}

TEST_F(OnlineSeams, LimitIdsComeFromTheRegisteredTablesAndFallBackToZero) {
    struct Tables : EntityAwardRank::Lookups {
        std::optional<int> LimitIdByGid(int gid) const override {
            return gid >= 32001 && gid <= 32007 ? std::optional<int>(gid - 32001) : std::nullopt;
        }
        std::optional<int> ClassIdByGid(int gid) const override {
            return gid >= 33001 && gid <= 33004 ? std::optional<int>(gid - 33001) : std::nullopt;
        }
    };
    EntityAwardRank race;
    race.carLimitType = 32004;
    race.carLimitValue = 33002;
    EXPECT_EQ(race.GetLimitTypeId(), 0);  // no tables registered yet
    Registered<EntityAwardRank::Lookups>::Register(std::make_unique<Tables>());
    // 32004 - 32001 = 3, and 33002 - 33001 = 1 for the class.
    EXPECT_EQ(race.GetLimitTypeId(), 3);
    EXPECT_EQ(race.GetLimitClassId(), 1);
    race.carLimitType = 31999;  // no such row
    // An id without a row and a missing id take different paths but both end at 0.
    race.carLimitValue.reset();
    EXPECT_EQ(race.GetLimitTypeId(), 0);
    EXPECT_EQ(race.GetLimitClassId(), 0);
}

}  // namespace
