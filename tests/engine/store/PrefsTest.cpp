#include "engine/store/Prefs.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"

using engine::Prefs;

TEST(Prefs, ResetForTestsSwitchesToTheGivenFolder) {
    TempFolder first, second;
    Prefs::ResetForTests(first.path);
    Prefs::SetString("count_n2o", "3");
    Prefs::SetFloat("LevelRecordTime1", 12.5f);
    EXPECT_EQ(Prefs::GetString("count_n2o"), "3");
    EXPECT_TRUE(std::filesystem::exists(first.path / Prefs::FILE_NAME));

    Prefs::ResetForTests(second.path);
    EXPECT_FALSE(Prefs::HasKey("count_n2o"));
    EXPECT_EQ(Prefs::GetFloat("LevelRecordTime1", -1.f), -1.f);

    Prefs::ResetForTests(first.path);
    EXPECT_EQ(Prefs::GetString("count_n2o"), "3");
    Prefs::ResetForTests();
}
