/*
 * Feeds small in-memory files to the parsers of two line-based formats, numbered text records and
 * word lists. Accepted input is compared byte for byte with the expected pieces. Refused input
 * must return false and leave a message in the error string, and a refused record file must also
 * leave the records completed before the fault in the output.
 */
#include "profile/text/TextRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using ringroad::text::ParseTextRecords;
using ringroad::text::ParseWordList;

// Copies the parsed views into strings, so the result owns its bytes. EXPECT is used because
// gtest's ASSERT macros need a function returning void; after a failed parse the caller still gets
// whatever was collected.
std::vector<std::string> Parsed(std::string_view file) {
    std::vector<std::string_view> texts;
    std::string error;
    EXPECT_TRUE(ParseTextRecords(file, texts, error)) << error;
    return {texts.begin(), texts.end()};
}

TEST(TextRecords, KeepsEveryByteOfATextUpToTheLineBreakBeforeTheNextRecord) {
    // Only the single break before the next header, or at the end of the file, is dropped.
    // "Timeout \n" gives "Timeout " with its space, a text may span lines or begin with a break,
    // and a line with one @ stays text.
    const std::string file =
        "ringroad-text 1\n"
        "# a comment\n"
        "@@ 0 STR_A\n"
        "Timeout \n"
        "@@ 1 STR_B\n"
        " two\n\xe3\x80\x80lines  \n"
        "@@ 2 STR_C\n"
        "@ not a header\n"
        "@@ 3 STR_D\n"
        "\nstarts with a break\n"
        "@@ 4 STR_E\n"
        "last\n";
    EXPECT_EQ(Parsed(file), (std::vector<std::string>{"Timeout ", " two\n\xe3\x80\x80lines  ", "@ not a header",
                                                      "\nstarts with a break", "last"}));
}

TEST(TextRecords, AFileWithoutRecordsHoldsNoTexts) {
    EXPECT_TRUE(Parsed("ringroad-text 1\n# nothing yet\n").empty());
}

TEST(TextRecords, RejectsMalformedFilesAndKeepsTheRecordsBeforeTheFault) {
    struct Case {
        const char* what;
        std::string file;
        // Number of texts left in the output after the refusal; the record at fault is not
        // counted.
        std::size_t kept;
    };
    // With ids 0 then 2, the first text is already complete when the second header is refused, so
    // one is kept. Without a final line break the last record never completes, so none is.
    const std::vector<Case> cases = {
        {"no version line", "@@ 0 STR_A\nBack\n", 0},
        {"another version", "ringroad-text 2\n@@ 0 STR_A\nBack\n", 0},
        {"empty file", "", 0},
        {"text before the first record", "ringroad-text 1\nBack\n@@ 0 STR_A\nBack\n", 0},
        {"ids not starting at 0", "ringroad-text 1\n@@ 1 STR_A\nBack\n", 0},
        {"an id skipped", "ringroad-text 1\n@@ 0 STR_A\nBack\n@@ 2 STR_C\nPause\n", 1},
        {"an id repeated", "ringroad-text 1\n@@ 0 STR_A\nBack\n@@ 0 STR_A\nBack\n", 1},
        {"header without a constant", "ringroad-text 1\n@@ 0\nBack\n", 0},
        {"header with a bad id", "ringroad-text 1\n@@ x STR_A\nBack\n", 0},
        {"header with a negative id", "ringroad-text 1\n@@ -1 STR_A\nBack\n", 0},
        {"empty text between records", "ringroad-text 1\n@@ 0 STR_A\n\n@@ 1 STR_B\nPause\n", 0},
        {"header as the last line", "ringroad-text 1\n@@ 0 STR_A\nBack\n@@ 1 STR_B\n", 1},
        {"no final line break", "ringroad-text 1\n@@ 0 STR_A\nBack", 0},
        {"carriage returns", "ringroad-text 1\r\n@@ 0 STR_A\r\nBack\r\n", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> texts;
        std::string error;
        EXPECT_FALSE(ParseTextRecords(c.file, texts, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(texts.size(), c.kept) << c.what;
    }
}

TEST(WordList, ReadsOneWordALineInOrder) {
    std::vector<std::string_view> words;
    std::string error;
    // A space inside a word is kept, as in the second entry, while the cases below refuse one at
    // either end.
    ASSERT_TRUE(ParseWordList("ringroad-words 1\n\xe5\xb1\x8e\nfuck you\nGM\n", words, error)) << error;
    EXPECT_EQ(words, (std::vector<std::string_view>{"\xe5\xb1\x8e", "fuck you", "GM"}));
}

TEST(WordList, RejectsMalformedLists) {
    // The repeated word is not next to its first occurrence, so comparing neighbouring lines would
    // not be enough to refuse it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no version line", "fuck\n"},
        {"empty line", "ringroad-words 1\nfuck\n\nshit\n"},
        {"leading space", "ringroad-words 1\n fuck\n"},
        {"trailing space", "ringroad-words 1\nfuck \n"},
        {"repeated word", "ringroad-words 1\nfuck\nshit\nfuck\n"},
        {"no final line break", "ringroad-words 1\nfuck"},
        {"carriage return", "ringroad-words 1\r\nfuck\r\n"},
    };
    for (const auto& [what, file] : cases) {
        std::vector<std::string_view> words;
        std::string error;
        EXPECT_FALSE(ParseWordList(file, words, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

}  // namespace
