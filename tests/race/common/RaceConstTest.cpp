/*
 * Checks the tutorial flags of RaceConst and the decision whether a level shows its tutorial. Each
 * setter writes its flag to the Prefs as 0 or 1, and the getter reads it back as a bool.
 * IsNewGuideLevelId combines a level id with such a flag, and IsNewGuideLevel asks the same for
 * the level selected in LevelInfoManager.
 */
#include "race/common/RaceConst.h"

#include <gtest/gtest.h>

#include "catalogue/ContentTable.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/store/Prefs.h"
#include "tests/support/EngineFixture.h"

class RaceConstGuide : public EngineFixture {};

TEST_F(RaceConstGuide, FlagsReadFalseOnAFreshInstallAndAreStoredAtOnce) {
    struct Flag {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    const Flag flags[] = {
        {"LEVEL_11", RaceConst::GuideFinished_LEVEL_11, RaceConst::SetGuideFinished_LEVEL_11},
        {"LEVEL_12", RaceConst::GuideFinished_LEVEL_12, RaceConst::SetGuideFinished_LEVEL_12},
        {"LEVEL_13", RaceConst::GuideFinished_LEVEL_13, RaceConst::SetGuideFinished_LEVEL_13},
        {"LEVEL_23", RaceConst::GuideFinished_LEVEL_23, RaceConst::SetGuideFinished_LEVEL_23},
        {"LEVEL_34", RaceConst::GuideFinished_LEVEL_34, RaceConst::SetGuideFinished_LEVEL_34},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.key);
        EXPECT_FALSE(f.get());
        f.set(true);
        // The default of -5 would come back if the setter had not written the key, so a missing
        // value cannot pass for 0 or 1.
        EXPECT_EQ(engine::Prefs::GetInt(f.key, -5), 1);
        EXPECT_TRUE(f.get());
        f.set(false);
        EXPECT_EQ(engine::Prefs::GetInt(f.key, -5), 0);
        EXPECT_FALSE(f.get());
    }
    // Any non-zero stored value counts as done.
    engine::Prefs::SetInt("LEVEL_23", 7);
    EXPECT_TRUE(RaceConst::GuideFinished_LEVEL_23());
}

TEST_F(RaceConstGuide, OnlyTheFirstAndThirdLevelsHaveATutorialUntilItIsDone) {
    EXPECT_TRUE(RaceConst::IsNewGuideLevelId(0));
    EXPECT_FALSE(RaceConst::IsNewGuideLevelId(1));
    EXPECT_TRUE(RaceConst::IsNewGuideLevelId(2));
    EXPECT_FALSE(RaceConst::IsNewGuideLevelId(3));
    // Level id 0 belongs to the LEVEL_11 flag and id 2 to LEVEL_13; finishing one leaves the
    // other's tutorial in place.
    RaceConst::SetGuideFinished_LEVEL_11(true);
    EXPECT_FALSE(RaceConst::IsNewGuideLevelId(0));
    EXPECT_TRUE(RaceConst::IsNewGuideLevelId(2));
    RaceConst::SetGuideFinished_LEVEL_13(true);
    EXPECT_FALSE(RaceConst::IsNewGuideLevelId(2));
}

TEST_F(RaceConstGuide, TheSelectedLevelDecidesWhetherTheTutorialShows) {
    // The selected level is shared state outside the fixture, so the content is reset before the
    // test and again at its end.
    content::ResetForTests();
    struct Case {
        int level;
        bool expected;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{30, false}}) {
        LevelInfoManager::SetSelectedLevelInfo(c.level);
        EXPECT_EQ(RaceConst::IsNewGuideLevel(), c.expected) << "level " << c.level;
    }
    RaceConst::SetGuideFinished_LEVEL_13(true);
    LevelInfoManager::SetSelectedLevelInfo(2);
    EXPECT_FALSE(RaceConst::IsNewGuideLevel());
    content::ResetForTests();
}
