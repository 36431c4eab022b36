/*
 * Checks the two-row table of game texts, Chinese and English, indexed by language and then by
 * text id. Small parsers first break a text into lines, colour marks and placeholders; the tests
 * then compare the rows with each other and with fixed samples. The last tests tie the ids to the
 * constants in the header and to the record headers of the two data files, which are read from the
 * source tree. A text added or moved therefore has to be changed in the header and in both files
 * together.
 */
#include "profile/text/StringData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kChinese = StringData::LANGUAGE_Chinese;
constexpr int kEnglish = StringData::LANGUAGE_English;
const char* const kIdeographicIndent = "\xe3\x80\x80\xe3\x80\x80\xe3\x80\x80";  // three U+3000

// There is no range check, so callers stay within the two rows and below _ID_MAX.
const std::string& Text(int row, int id) {
    return StringData::data()[row][id];
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        // On the last line end is npos, and the oversized count is cut to the rest of the text by
        // substr. A text without a break gives one line, and a break at the very end gives an
        // empty last one.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The colour mark opening at `at`: the six hex digits of "[RRGGBB]", "-" for "[-]", or empty for plain text
// such as "[For]".
std::string MarkAt(const std::string& text, std::size_t at) {
    if (text.compare(at, 3, "[-]") == 0) {
        return "-";
    }
    // A full mark is eight characters with the closing bracket at offset 7. The length test comes
    // first so that this offset exists.
    if (at + 8 <= text.size() && text[at + 7] == ']' &&
        std::all_of(text.begin() + at + 1, text.begin() + at + 7, IsHexDigit)) {
        return text.substr(at + 1, 6);
    }
    return "";
}

// Checks the colour mark-up of one text: "[RRGGBB]" opens, "[-]" closes, spans never nest and all are closed.
// Counts the opened colours into `colours`. Returns an empty text when the mark-up is sound, else what is wrong.
std::string MarkupFault(const std::string& text, std::map<std::string, int>& colours) {
    bool open = false;
    // The search goes on one character further, so a bracket that is plain text, as in "[For]", is
    // passed over and leaves the open state untouched.
    for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
        const std::string mark = MarkAt(text, at);
        if (mark == "-") {
            if (!open) {
                return "a close mark with no open colour";
            }
            open = false;
        } else if (!mark.empty()) {
            if (open) {
                // A second colour counts as a fault even if two close marks follow, since only one
                // span may be open at a time.
                return "nested colour " + mark;
            }
            open = true;
            // Counts opened spans, so "[949494]Result[-]" adds one to 949494 and its close mark
            // adds nothing.
            ++colours[mark];
        }
    }
    return open ? "a colour left open" : "";
}

// The placeholders of a text ("{0}" to "{6}", optionally with ":F1" or ":D2"). Sets `fault` when the text holds
// a brace that is not such a placeholder.
std::set<std::string> Placeholders(const std::string& text, std::string& fault) {
    std::set<std::string> found;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The closing brace of a good placeholder is stepped over below, so only a stray one
        // arrives here.
        if (text[at] == '}') {
            fault = "a closing brace on its own";
        }
        if (text[at] != '{') {
            continue;
        }
        const auto end = text.find('}', at);
        const std::string inside = end == std::string::npos ? "" : text.substr(at + 1, end - at - 1);
        const bool number = inside.size() >= 1 && inside[0] >= '0' && inside[0] <= '6';
        const bool format = inside.size() == 1 || inside.substr(1) == ":F1" || inside.substr(1) == ":D2";
        if (!number || !format) {
            fault = "a brace that is no placeholder";
            continue;
        }
        // Stored with its format, so "{0}" and "{0:D2}" count as different placeholders. A
        // repeated one is kept once.
        found.insert(text.substr(at, end - at + 1));
        // Continues after the closing brace, which the loop's own increment skips.
        at = end;
    }
    return found;
}

TEST(StringData, EveryCellOfBothRowsHoldsAText) {
    const StringData::Table& table = StringData::data();
    ASSERT_EQ(table.size(), 2u);
    for (int row : {kChinese, kEnglish}) {
        // An ASSERT, because the loop below indexes the row and must not run on a short one.
        ASSERT_EQ(table[row].size(), 645u);
        for (int id = 0; id < StringData::_ID_MAX; ++id) {
            EXPECT_FALSE(table[row][id].empty()) << "row " << row << " id " << id;
        }
    }
}

TEST(StringData, MarkupIsBalancedAndPlaceholdersMatchAcrossRows) {
    // One tally for each row, filled across all ids. The language constants serve as indices here
    // as they do in the table.
    std::map<std::string, int> colours[2];
    for (int id = 0; id < StringData::_ID_MAX; ++id) {
        std::set<std::string> placeholders[2];
        for (int row : {kChinese, kEnglish}) {
            const std::string markupFault = MarkupFault(Text(row, id), colours[row]);
            EXPECT_EQ(markupFault, "") << "row " << row << " id " << id << ": " << Text(row, id);
            std::string braceFault;
            placeholders[row] = Placeholders(Text(row, id), braceFault);
            EXPECT_EQ(braceFault, "") << "row " << row << " id " << id << ": " << Text(row, id);
        }
        // Sets are compared, so a translation may use the placeholders in another order but may
        // not lose one, add one or change its format. Otherwise an argument would be left out or
        // shown differently in one language.
        EXPECT_EQ(placeholders[kChinese], placeholders[kEnglish]) << "id " << id;
    }
    // The English row's colours, span by span: a lost or doubled span in the data shows here.
    const std::map<std::string, int> english = {
        {"FFFF00", 108}, {"949494", 59}, {"FF0000", 15}, {"00B0F0", 8}, {"00FF00", 2}};
    // The whole map is compared, so a colour that is not listed fails as well as a wrong count.
    EXPECT_EQ(colours[kEnglish], english);
}

TEST(StringData, EnglishTextsKeepTheirExactSpacingAndCharacters) {
    // Chosen for what an editor or a clean-up script would easily alter: trailing and double
    // spaces, leading spaces, full-width punctuation among ASCII, Roman numeral characters and
    // escaped quotes.
    const std::map<int, std::string> cases = {
        {0, "Back"},
        {12, "[949494]Result[-]"},
        {55, "Excellent \"{0}\","},
        {58, "[949494]Wealth Level:[-][FFFF00]{0}[-] - Prize Times[FFFF00]{1:F1}[-]"},
        {91, "[For]"},
        {93, "{0}-{1} {2}  {3}"},
        {108, "[949494]Track：[-]{0}×{1} "},
        {113, "No prize for exceeding the skill level.  "},
        {136, "Timeout "},
        {139, "{0}Star(s) Result        {1}      {2}"},
        {145, "First Pass: "},
        {213, "Exit from the race?(Don't return the fee for your exit.）"},
        {228, "{0:D2}-{1:D2}~{2:D2}-{3:D2} Valid"},
        {283, " {0}/[FFFF00]{1}[-]"},
        {296, "Nickname   "},
        {329, " (A) Speed up & Speed down"},
        {354, "Tale of Race God Ⅰ"},
        {388, "Nevada "},
        {503,
         "Succeed in buying {0} coins(Total coins are {1}). {2} needs {3} coins. Be short of {4} coins. "
         "Advice: use {5} $ to buy {6} coins."},
        {540, "Race God Ⅵ"},
        {593, "[FFFF00]Drive View -  Look Down/Look Front[-]"},
        {632, "BtnChangePaintDisabledEn"},
        {644, "TextLevelEn"},
    };
    for (const auto& [id, text] : cases) {
        EXPECT_EQ(Text(kEnglish, id), text) << "id " << id;
    }
}

TEST(StringData, HelpPagesAreIndentedLineByLineInBothRows) {
    // The same counts apply to both rows, so a translated page must break into as many lines as
    // the English one.
    const std::vector<std::size_t> lineCounts = {3, 2, 4, 3, 3, 2, 4, 2, 3, 5};  // pages 339 to 348
    for (int row : {kChinese, kEnglish}) {
        for (int page = 0; page < 10; ++page) {
            // STR_32011 is id 339, and the ten pages follow it without a gap up to 348.
            const int id = StringData::STR_32011 + page;
            const auto lines = Lines(Text(row, id));
            EXPECT_EQ(lines.size(), lineCounts[page]) << "row " << row << " id " << id;
            for (const std::string& line : lines) {
                EXPECT_TRUE(line.starts_with(kIdeographicIndent)) << "row " << row << " id " << id << ": " << line;
                // The indent is three characters of three bytes each, so position 9 is the first
                // byte after it. A fourth ideographic space there would indent the line too far.
                EXPECT_FALSE(line.substr(9).starts_with("\xe3\x80\x80")) << "row " << row << " id " << id;
            }
        }
        // This text has line breaks but no indent, so it stays outside the loop over the pages.
        EXPECT_GE(Lines(Text(row, 270)).size(), 2u) << "row " << row;
    }
    EXPECT_EQ(Text(kEnglish, 339),
              "\xe3\x80\x80\xe3\x80\x80\xe3\x80\x80(1) Speed up automatically.\n"
              "\xe3\x80\x80\xe3\x80\x80\xe3\x80\x80(2) Speed down by braking.\n"
              "\xe3\x80\x80\xe3\x80\x80\xe3\x80\x80(3) Speed down also by crashing on the road side(except crashing on "
              "the other cars).");
    // Only these texts, and the one of id 270, break into lines.
    for (int row : {kChinese, kEnglish}) {
        for (int id = 0; id < StringData::_ID_MAX; ++id) {
            const bool multiLine = (id >= 339 && id <= 348) || id == 270;
            // Catches a stray line break in any other text, which would show as an extra line on
            // screen.
            if (!multiLine) {
                EXPECT_EQ(Text(row, id).find('\n'), std::string::npos) << "row " << row << " id " << id;
            }
        }
    }
}

TEST(StringData, PictureNamesSelectTheEnglishVariantInTheEnglishRow) {
    for (int id = StringData::STR_71001; id <= StringData::STR_71013; ++id) {
        // The names are the same apart from the suffix, so a new picture needs a plain name in the
        // Chinese row and the name with "En" in the English one.
        EXPECT_EQ(Text(kEnglish, id), Text(kChinese, id) + "En") << "id " << id;
    }
    EXPECT_EQ(Text(kChinese, 632), "BtnChangePaintDisabled");
    EXPECT_EQ(Text(kChinese, 637), "Star1");
}

TEST(StringData, OnlyTheSharedTextsAndPictureNamesAreLeftUntranslated) {
    // Works in both directions: a listed id must be equal in both rows and any other must differ.
    // Translating one of these texts therefore means taking its id out of the set.
    const std::set<int> same = {19,  20,  21,  45,  46,  47,  48,  78,  79,  80,  93,  94,  117, 128,
                                134, 221, 233, 237, 249, 251, 253, 283, 315, 317, 318, 319, 495};
    // Stops before the picture names, which always differ by their suffix and have their own test.
    for (int id = 0; id < StringData::STR_71001; ++id) {
        if (same.contains(id)) {
            EXPECT_EQ(Text(kChinese, id), Text(kEnglish, id)) << "id " << id;
        } else {
            EXPECT_NE(Text(kChinese, id), Text(kEnglish, id)) << "id " << id << " still holds the English text";
        }
    }
}

TEST(StringData, ChineseTextsKeepTheFormsOfTheirEnglishOnes) {
    // Samples whose marks, placeholders, trailing space and numerals must survive translation. In
    // 58, for example, both colour spans and the {1:F1} format are the same as in English.
    const std::map<int, std::string> cases = {
        {0, "返回"},
        {12, "[949494]成绩[-]"},
        {58, "[949494]财富等级：[-][FFFF00]{0}[-] - 奖励倍数[FFFF00]{1:F1}[-]"},
        {91, "[正向]"},
        {136, "超时 "},
        {228, "{0:D2}-{1:D2}~{2:D2}-{3:D2} 有效"},
        {270, "重力 - 倾斜屏幕转向。\n按键 - 点击按键转向。"},
        {354, "车神传说Ⅰ"},
        {540, "车神Ⅵ"},
        {644, "TextLevel"},
    };
    for (const auto& [id, text] : cases) {
        EXPECT_EQ(Text(kChinese, id), text) << "id " << id;
    }
}

TEST(StringData, ConstantsCountIdsInDeclarationOrderAcrossGroups) {
    // Group boundaries: the first id of a group is one past the last of the one before.
    EXPECT_EQ(StringData::STR_10001, 0);
    // The number in a name is not the id. Ids run on without gaps, so the 49th constant is 48 and
    // the next group starts at 49, although the names jump from 10049 to 11001.
    EXPECT_EQ(StringData::STR_10049, 48);
    EXPECT_EQ(StringData::STR_11001, 49);
    EXPECT_EQ(StringData::STR_22043, 228);
    EXPECT_EQ(StringData::STR_32011, 339);
    EXPECT_EQ(StringData::STR_32021, 349);
    EXPECT_EQ(StringData::STR_50001, 350);
    EXPECT_EQ(StringData::STR_54001, 424);
    EXPECT_EQ(StringData::STR_55091, 530);
    EXPECT_EQ(StringData::STR_70001, 574);
    // The last constant is 644, so _ID_MAX is 645, the row length checked above.
    EXPECT_EQ(StringData::STR_71013, StringData::_ID_MAX - 1);
}

// The data files name each record's constant; they must agree with the header, or a text added in one place
// but not the other would shift every later id.
std::string SourceFile(const std::string& path) {
    // Without the variable the path is taken from the working directory, so the tests must then be
    // started at the source root.
    const char* root = std::getenv("RINGROAD_SOURCE_DIR");
    // A file that cannot be opened gives an empty text and no error, so callers have to notice
    // that themselves.
    std::ifstream in(std::string(root ? root : ".") + "/" + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(StringData, RecordHeadersNameTheConstantsOfTheirIds) {
    const std::string header = SourceFile("profile/text/StringData.h");
    ASSERT_FALSE(header.empty());
    std::map<std::string, int> constants;
    const std::string declaration = "static constexpr std::int32_t STR_";
    for (std::size_t at = header.find(declaration); at != std::string::npos; at = header.find(declaration, at + 1)) {
        // Going back four characters keeps "STR_" as part of the name. For the first constant the
        // stream starts with "STR_10001 = 0;", which gives the name, the equals sign and 0.
        // Reading the number stops at the semicolon, so what follows it is never looked at. This
        // depends on spaces around the equals sign.
        std::istringstream line(header.substr(at + declaration.size() - 4, header.find(';', at) - at));
        std::string name, equals;
        int id = -1;
        line >> name >> equals >> id;
        constants[name] = id;
    }
    // A name declared twice would take one map entry and leave the count short.
    ASSERT_EQ(constants.size(), 645u);
    for (const char* file : {"profile/text/StringsChinese.txt", "profile/text/StringsEnglish.txt"}) {
        std::istringstream lines(SourceFile(file));
        int records = 0;
        for (std::string line; std::getline(lines, line);) {
            // Only record headers start this way; the lines of the texts themselves are skipped.
            if (!line.starts_with("@@ ")) {
                continue;
            }
            std::istringstream fields(line.substr(3));
            int id = -1;
            std::string name;
            fields >> id >> name;
            // A header has the id first and then the name, as in "@@ 0 STR_10001", and both must
            // agree with the constant.
            EXPECT_EQ(constants[name], id) << file << ": " << line;
            ++records;
        }
        // Catches a missing record, and also a file that could not be read, which would otherwise
        // pass with no lines to check.
        EXPECT_EQ(records, 645) << file;
    }
}

}  // namespace
