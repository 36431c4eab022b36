/*
 * Pins down two kinds of values in the profile's constants: the store keys built from an id, and
 * the four screen ratios worked out from a window size. The keys are plain results of a call,
 * while the ratios are static and shared by the whole process, so the second test sets them, reads
 * them back and resets them before it ends.
 */
#include "profile/Constant.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Log.h"

namespace {

TEST(Constant, PerIdKeysFollowTheirPrefixDirectly) {
    const struct {
        std::string got;
        const char* want;
    } cases[] = {
        {Constant::GetKeyCarLocked(0), "CAR_LOCKED_0"},
        {Constant::GetKeyLevelFirstInto(20063), "LEVEL_FIRST_INTO20063"},  // the one prefix without "_"
        {Constant::GetKeyLevelFirstPass(20001), "LEVEL_FIRST_PASS_20001"},
        {Constant::GetKeyLevelPlayCount(-4), "LEVEL_PLAY_COUNT_-4"},
        {Constant::GetKeyLevelNew(7), "LEVEL_NEW_7"},
        {Constant::GetKeyLevelNewUnlock(7), "LEVEL_NEW_UNLOCK_7"},
        {Constant::GetKeyLevelLocked(7), "LEVEL_LOCKED_7"},
        {Constant::GetKeyChapterLocked(3), "CHAPTER_LOCKED_3"},
        {Constant::GetKeyCarPaintIndex(15), "CAR_PAINT_INDEX_15"},
        {Constant::GetKeyCarPaintLocked(111), "CAR_PAINT_LOCKED_111"},
    };
    // The got member is a std::string, so this compares text with text and not two pointers.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Constant, ScreenRatiosAgainstTheDesign) {
    const struct {
        int width, height;
        float ratioWidth, ratioHeight, ratioChanged, ratioFull;
    } cases[] = {
        {2560, 1080, 1.f, 0.75f, 0.75f, 1.3333334f},  // wider than 16:9
        {1440, 1080, 0.75f, 1.f, 0.75f, 0.75f},       // narrower
        {1920, 1080, 1.f, 1.f, 1.f, 1.f},
    };
    for (const auto& c : cases) {
        // The numbers fit a 1920x1080 design. At 2560x1080 ratioHeight is 1920/2560 = 0.75 and
        // ratioFull is 2560/1920 = 1.3333; at 1440x1080 ratioWidth and ratioFull are both
        // 1440/1920 = 0.75.
        Constant::SetScreenRatios(c.width, c.height);
        EXPECT_FLOAT_EQ(Constant::ratioWidth, c.ratioWidth) << c.width;
        EXPECT_FLOAT_EQ(Constant::ratioHeight, c.ratioHeight) << c.width;
        EXPECT_FLOAT_EQ(Constant::ratioChanged, c.ratioChanged) << c.width;
        EXPECT_FLOAT_EQ(Constant::ratioFull, c.ratioFull) << c.width;
    }
    for (const auto& size : {std::pair{0, 0}, std::pair{2560, 0}, std::pair{0, 1080}, std::pair{-1, 1080}}) {
        // Starting from a size that gives ratios other than 1 shows that a zero or negative side
        // keeps the old values, and does not fall back to 1.
        Constant::SetScreenRatios(1440, 1080);
        engine::LogCapture log;
        Constant::SetScreenRatios(size.first, size.second);
        EXPECT_FLOAT_EQ(Constant::ratioWidth, 0.75f) << size.first << "x" << size.second;
        EXPECT_FLOAT_EQ(Constant::ratioHeight, 1.f) << size.first << "x" << size.second;
        EXPECT_FLOAT_EQ(Constant::ratioChanged, 0.75f) << size.first << "x" << size.second;
        EXPECT_FLOAT_EQ(Constant::ratioFull, 0.75f) << size.first << "x" << size.second;
        EXPECT_FALSE(log.Lines().empty()) << size.first << "x" << size.second;
    }
    Constant::ResetForTests();
    EXPECT_EQ(Constant::ratioFull, 1.f);
}

}  // namespace
