/*
 * Checks the key-value store against real folders on disk: a value written in one folder is absent
 * from another and comes back when the first is opened again. The second test puts a directory
 * where the store's file belongs, so saving must fail while values still read back in the same
 * run. The store is process-wide, so each test ends with a reset that names no folder.
 */
#include "engine/store/Prefs.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"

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
    // No value of 12.5 may carry over from the first folder, so the default must come back.
    EXPECT_EQ(Prefs::GetFloat("LevelRecordTime1", -1.f), -1.f);

    Prefs::ResetForTests(first.path);
    EXPECT_EQ(Prefs::GetString("count_n2o"), "3");
    Prefs::ResetForTests();
}

TEST(Prefs, AMenuCanAskWhetherProgressIsSavedAndWhyNot) {
    TempFolder folder;
    Prefs::ResetForTests(folder.path);
    EXPECT_TRUE(Prefs::CanSave());
    EXPECT_EQ(Prefs::SaveProblem(), "");

    // A folder standing where the profile belongs: the game plays on, and says why nothing is saved.
    Prefs::ResetForTests();
    std::filesystem::create_directory(folder.path / "blocked");
    std::filesystem::create_directory(folder.path / "blocked" / Prefs::FILE_NAME);
    Prefs::ResetForTests(folder.path / "blocked");
    engine::LogCapture log;
    Prefs::SetInt("count_coin_int", 10);
    EXPECT_EQ(Prefs::GetInt("count_coin_int"), 10);
    EXPECT_FALSE(Prefs::CanSave());
    EXPECT_NE(Prefs::SaveProblem().find("a folder stands where"), std::string::npos) << Prefs::SaveProblem();
    Prefs::ResetForTests();
}
