/*
 * Pins down the helper functions for text, numbers, colours and message bodies with exact expected
 * values. Most are pure functions checked from tables of cases, where the edge cases matter most:
 * rounding, negative values and unreadable input. The body tests need the fresh-store fixture,
 * because the coded form depends on process-wide cipher settings that have to be reset whenever
 * the environment changes.
 */
#include "profile/Utils.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "engine/core/Log.h"

namespace {

TEST(Utils, RaceTimeText) {
    const struct {
        float seconds;
        const char* want;
    } cases[] = {
        {0.f, "00:00.00"},      {65.25f, "01:05.25"},  {600.f, "10:00.00"},
        {6000.f, "100:00.00"},   // minutes are not held to two digits
        {-1.f, "00:-01.00"},     // the record time of a level never finished
        {119.999f, "02:00.00"},  // rounds up into the next minute instead of dropping almost a second
        {59.996f, "01:00.00"},  {59.994f, "00:59.99"}, {12.345f, "00:12.35"},  // the float lies just above the tie
        {0.125f, "00:00.12"},  // an exact tie goes to the even hundredth
        {3599.99f, "59:59.99"},
    };
    // Rounding to hundredths comes before the split into minutes and seconds: 119.999 becomes
    // 120.00 and then 02:00.00. Rounding after the split would show 01:60.00.
    for (const auto& c : cases) EXPECT_EQ(Utils::ConvertTime2String(c.seconds), c.want) << c.seconds;
}

TEST(Utils, TimeWithAPattern) {
    // 3725.5 s is 1 h 2 min 5.5 s. The three-part pattern shows minutes within the hour, 02,
    // whereas the call without a pattern keeps counting and gives 100 for 6000 s.
    EXPECT_EQ(Utils::ConvertTime2String(3725.5f, "{0}'{1}\"{2}"), "02'05\"50");
    EXPECT_EQ(Utils::ConvertTime2String4HMS(3725.5f, "{0}:{1}:{2}.{3}"), "01:02:05.50");
    const struct {
        float seconds;
        const char* want;
        const char* wantHms;
    } cases[] = {
        {59.996f, "01'00\"00", "00:01:00.00"},
        {-1.f, "00'-01\"00", "00:00:-01.00"},
        {std::numeric_limits<float>::quiet_NaN(), "00'00\"00", "00:00:00.00"},  // a broken clock shows zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::ConvertTime2String(c.seconds, "{0}'{1}\"{2}"), c.want) << c.seconds;
        EXPECT_EQ(Utils::ConvertTime2String4HMS(c.seconds, "{0}:{1}:{2}.{3}"), c.wantHms) << c.seconds;
    }
}

TEST(Utils, PositionsInARowAreCentredOnZero) {
    // The offset is (index - (count - 1) / 2) * spacing: (0 - 2) * 30 = -60.
    EXPECT_FLOAT_EQ(Utils::GetPositionOfList(0, 5, 30), -60.f);
    EXPECT_FLOAT_EQ(Utils::GetPositionOfList(4, 5, 30), 60.f);
    // With an even count no item sits on zero; the first is at (0 - 1.5) * 30 = -45. Halving in
    // whole numbers would shift the row.
    const float four[] = {-45.f, -15.f, 15.f, 45.f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Utils::GetPositionOfList(i, 4, 30), four[i]) << i;
    EXPECT_FLOAT_EQ(Utils::GetPositionOfList(0, 1, 30), 0.f);
}

TEST(Utils, DigitFormats) {
    EXPECT_EQ(Utils::FormatDoubleDigit(7), "07");
    EXPECT_EQ(Utils::FormatThreeDigit(7), "007");
    // The width is a minimum, so longer numbers are not cut, and a minus sign does not count as a
    // digit.
    EXPECT_EQ(Utils::FormatDoubleDigit(123), "123");
    EXPECT_EQ(Utils::FormatDoubleDigit(-3), "-03");
    EXPECT_EQ(Utils::FormatDigit(5, "No.{0:D3}"), "No.005");
}

TEST(Utils, LimitValueHoldsOrLoops) {
    const struct {
        int val;
        bool loop;
        // Both limits, 0 and 8, belong to the range. With looping, one step past an end comes out
        // at the opposite end.
        int want;
    } cases[] = {{-1, false, 0}, {-1, true, 8}, {9, false, 8}, {9, true, 0}, {4, true, 4}};
    for (const auto& c : cases) EXPECT_EQ(Utils::LimitValue(c.val, 0, 8, c.loop), c.want) << c.val << c.loop;
}

TEST(Utils, ColoursFromTextAndFromNumbers) {
    // Each part is divided by 255, so 51 gives 0.2. Alpha is not in the text and is set to 1.
    EXPECT_EQ(Utils::String2Color("255_0_51"), engine::Color(1.f, 0.f, 0.2f, 1.f));
    // Red is in the high byte and blue in the low one.
    EXPECT_EQ(Utils::Int2Color(0xFF0033), engine::Color(1.f, 0.f, 0.2f, 1.f));
    EXPECT_EQ(Utils::Int2Color(0x0000FF), engine::Color(0.f, 0.f, 1.f, 1.f));
    for (const char* bad : {"255_0", "red", "1_2_x", ""}) {
        // A new capture for each text, so that a line logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        const engine::Color c = Utils::String2Color(bad);
        EXPECT_EQ(c.a, 1.f) << bad;
        EXPECT_FALSE(log.Lines().empty()) << bad;
    }
    engine::LogCapture quiet;
    EXPECT_EQ(Utils::String2Color("255_0"), engine::Color(1.f, 0.f, 0.f, 1.f));  // what was readable is kept
}

class UtilsBodies : public FreshStoreTest {};

TEST_F(UtilsBodies, PlainBodiesAreUtf8BothWays) {
    const std::string text = "{\"name\":\"赛车\"}";
    auto bytes = Utils::ConvertString2Bytes(text, false);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    EXPECT_EQ(Utils::ConvertBytes2String(*bytes, false), text);
    // 0xFF cannot occur in UTF-8. It is replaced by U+FFFD, the three bytes expected below, and
    // the readable part is kept.
    const std::vector<std::uint8_t> broken = {'o', 'k', 0xFF};
    EXPECT_EQ(Utils::ConvertBytes2String(broken, false), "ok\xEF\xBF\xBD");
}

TEST_F(UtilsBodies, CodedBodiesUseTheCipherSettings) {
    // The server's own pair, as the game ships it.
    auto bytes = Utils::ConvertString2Bytes("hello", true);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "j6GRUzD/xpY=");
    EXPECT_EQ(Utils::ConvertBytes2String(*bytes, true), "hello");

    // A deployment with its own pair, set in the environment.
    ::setenv("RINGROAD_CIPHER_KEY", "12345678", 1);
    ::setenv("RINGROAD_CIPHER_IV", "abcdefgh", 1);
    // The settings are reset after the variables are set, so that the next call picks up the new
    // pair.
    engine::Settings::ResetForTests();
    bytes = Utils::ConvertString2Bytes("hello", true);
    ::unsetenv("RINGROAD_CIPHER_KEY");
    ::unsetenv("RINGROAD_CIPHER_IV");
    // Reset again once the variables are gone, or the pair would stay in force for whatever runs
    // next.
    engine::Settings::ResetForTests();
    // Checked only after the clean-up, because a failing ASSERT leaves the test at once and would
    // skip it.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "ejEcumGIUj4=");

    std::string error;
    const std::vector<std::uint8_t> garbage = {'%', '%', '%', '%'};
    // Failure is reported by an empty result plus a text in error, not by an exception.
    EXPECT_FALSE(Utils::ConvertBytes2String(garbage, true, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
