/*
 * Checks how Format fills numbered placeholders: the number specs, the rounding, the shortest form
 * of floating values, and what it writes for a placeholder it cannot fill. Most cases call it with
 * patterns written here. The last test takes its patterns from the i18n table instead, which
 * depends on the process-wide current language, so that test sets the language for each row and
 * resets it at the end.
 */
#include "profile/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "profile/text/i18n.h"

namespace {

// Format has already run by the time a Case exists, since got is filled while the table is built;
// what only labels a failure.
struct Case {
    const char* what;
    std::string got;
    const char* want;
};

TEST(Format, FillsPlaceholdersAsTheTextsExpect) {
    const Case cases[] = {
        {"plain integer", Format("{0}", 42), "42"},
        {"negative integer", Format("{0}", -7), "-7"},
        {"64-bit extreme", Format("{0}", LLONG_MIN), "-9223372036854775808"},
        {"unsigned past the signed range", Format("{0}", ULLONG_MAX), "18446744073709551615"},
        {"repeated and unused", Format("{0}-{0} {2}", 1, 2, 3), "1-1 3"},
        {"text argument", Format("Hi {0}!", std::string("Ann")), "Hi Ann!"},
        {"literal text", Format("{0}/{1} Lap", 2, "3"), "2/3 Lap"},
        {"yes", Format("{0}", true), "True"},
        {"no", Format("{0}", false), "False"},
        {"escaped braces", Format("{{{0}}}", 5), "{5}"},
        {"D2 pads", Format("{0:D2}", 7), "07"},
        {"D2 keeps longer", Format("{0:D2}", 123), "123"},
        {"D2 negative", Format("{0:D2}", -5), "-05"},
        {"D3 pads", Format("{0:D3}", 7), "007"},
        {"00 integer", Format("{0:00}", 3), "03"},
        {"00 negative", Format("{0:00}", -1), "-01"},
        {"00 wide", Format("{0:00}", 100), "100"},
        {"00 number rounds away", Format("{0:00}", 2.5), "03"},
        {"0.00 number", Format("{0:0.00}", 3.14159), "3.14"},
        {"F1", Format("{1:F1}", 0, 1.5), "1.5"},
        {"F1 rounds half away", Format("{0:F1}", 1.25), "1.3"},
        {"F1 negative half", Format("{0:F1}", -1.25), "-1.3"},
        {"F1 of a float", Format("{0:F1}", 0.15f), "0.2"},
        {"F1 carries", Format("{0:F1}", 9.96), "10.0"},
        {"F0", Format("{0:F0}", 2.5), "3"},
        {"F2 of an integer", Format("{0:F2}", 4), "4.00"},
        {"F1 tiny negative is zero", Format("{0:F1}", -0.01), "0.0"},
        {"number shortest", Format("{0}", 1.5), "1.5"},
        {"float shortest", Format("{0}", 0.99f), "0.99"},
        {"price", Format("{0}", 14.99f), "14.99"},
        {"whole number", Format("{0}", 200.0), "200"},
        {"seven digits", Format("{0}", 1.0 / 3.0), "0.3333333"},
        {"large number", Format("{0}", 12345678.0), "1.234568E+07"},
        {"small number", Format("{0}", 0.00001), "1E-05"},
        {"negative zero", Format("{0}", -0.0), "0"},
    };
    // Ties go away from zero: 1.25 is exact in binary and gives 1.3, where rounding to even would
    // give 1.2. The float 0.15f lies slightly above 0.15, so it gives 0.2. A plain floating number
    // keeps seven significant digits, so 12345678 becomes 1.234568E+07.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Format, WritesBadPlaceholdersOutUnchangedWithALogLine) {
    const struct {
        const char* pattern;
        const char* want;
    } cases[] = {
        {"{1} left", "{1} left"},  // no such argument
        {"{x}", "{x}"},            // not an index
        {"{0:D2}", "{0:D2}"},      // D suits integers only
        {"{0:Q9}", "{0:Q9}"},      // unknown spec
        {"tail {0", "tail {0"},    // unclosed
    };
    for (const auto& c : cases) {
        // A new capture for each pattern, so a line logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_EQ(Format(c.pattern, 1.5), c.want) << c.pattern;
        EXPECT_FALSE(log.Lines().empty()) << c.pattern;
    }
}

TEST(Format, NonFiniteNumbersHaveNames) {
    EXPECT_EQ(Format("{0} {1} {2}", std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()),
              "NaN Infinity -Infinity");
}

// The table's own texts, filled the way the screens fill them, in both rows.
TEST(Format, TableTextsTakeTheirArgumentsInsideTheirMarkup) {
    const struct {
        int language;
        const char* tier;
        const char* wealth;
        const char* valid;
    } rows[] = {
        {static_cast<int>(i18n::LanguageEnum::English), "Gold",
         "[949494]Wealth Level:[-][FFFF00]Gold[-] - Prize Times[FFFF00]1.5[-]", "03-07~03-14 Valid"},
        {static_cast<int>(i18n::LanguageEnum::Chinese), "黄金",
         "[949494]财富等级：[-][FFFF00]黄金[-] - 奖励倍数[FFFF00]1.5[-]", "03-07~03-14 有效"},
    };
    for (const auto& row : rows) {
        // The language has to be set before GetString picks the text.
        i18n::SetCurrentLanguage(row.language);
        engine::LogCapture quiet;
        // Only braces mark placeholders: square-bracket tags such as [FFFF00] must come through
        // untouched around the filled values.
        EXPECT_EQ(Format(i18n::GetString(58), std::string(row.tier), 1.5), row.wealth) << row.language;
        // The plain integers 3, 7, 3, 14 come out as 03-07~03-14, so the padding comes from the
        // table's text and each translation has to carry it.
        EXPECT_EQ(Format(i18n::GetString(228), 3, 7, 3, 14), row.valid) << row.language;
        EXPECT_TRUE(quiet.Lines().empty()) << row.language;
    }
    // The language would otherwise stay Chinese for later tests in this process.
    i18n::ResetForTests();
}

}  // namespace
