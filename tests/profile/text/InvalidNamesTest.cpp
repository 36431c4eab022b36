#include "profile/text/InvalidNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Decodes UTF-8 into code points; a byte that does not start a whole, valid sequence gives 0xFFFFFFFF.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    std::vector<std::uint32_t> points;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            point = lead & 0x07u;
        } else if (lead >= 0xE0) {
            extra = 2;
            point = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            extra = 1;
            point = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            extra = text.size();  // a continuation byte cannot start a character
        }
        bool valid = i + extra < text.size() || extra == 0;
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0u) == 0x80u;
            point = (point << 6) | (next & 0x3Fu);
        }
        points.push_back(valid ? point : 0xFFFFFFFFu);
        i += valid ? extra + 1 : 1;
    }
    return points;
}

bool IsIdeograph(std::uint32_t c) {
    return c >= 0x4E00 && c <= 0x9FFF;
}
bool IsPrintableAscii(std::uint32_t c) {
    return c >= 0x20 && c <= 0x7E;
}

TEST(InvalidNames, TheListHasTheFormOfABannedWordList) {
    const std::vector<std::string>& words = InvalidNames::names();
    ASSERT_FALSE(words.empty());
    std::set<std::string> distinct(words.begin(), words.end());
    EXPECT_EQ(distinct.size(), words.size()) << "no word appears twice";
    bool someSingleIdeograph = false;
    for (const std::string& word : words) {
        const auto points = CodePoints(word);
        EXPECT_GE(points.size(), 1u) << word;
        EXPECT_LE(points.size(), 12u) << word;
        for (std::uint32_t c : points) {
            EXPECT_TRUE(IsIdeograph(c) || IsPrintableAscii(c)) << word;
        }
        EXPECT_NE(word.front(), ' ') << word;
        EXPECT_NE(word.back(), ' ') << word;
        someSingleIdeograph = someSingleIdeograph || (points.size() == 1 && IsIdeograph(points[0]));
    }
    EXPECT_TRUE(someSingleIdeograph) << "one-character words ban a single ideograph anywhere in a name";
}

TEST(InvalidNames, RefusesANameThatHoldsABannedWordAnywhere) {
    struct Case {
        const char* name;
        bool valid;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"", true, "the empty name holds no word; refusing it is the caller's task"},
        {"Speedy", true, "a plain name"},
        {"\xe8\xbd\xa6\xe7\xa5\x9e", true, "a plain Chinese name"},
        {"fuck", false, "equal to a word"},
        {"xxfuckxx", false, "a word between other letters"},
        {"\xe5\xb0\x8f\xe7\xac\xa8\xe8\x9b\x8b\xe7\x8e\x8b", false, "a Chinese word inside a Chinese name"},
        {"\xe5\xb1\x8e", false, "a one-character word on its own"},
        {"Racer\xe5\xb1\x8e"
         "99",
         false, "a one-character word inside a name"},
        {"fUcK", true, "an ASCII word in another letter case"},
        {"gm", true, "lower case of a word written in capitals"},
        {"fu ck", true, "a word split by a space"},
        {"\xe7\xac\xa8-\xe8\x9b\x8b", true, "a Chinese word split by another character"},
        {"\xef\xbd\x86\xef\xbd\x95\xef\xbd\x83\xef\xbd\x8b", true, "full-width letters are other characters"},
        {" fuck ", false, "spaces around a word change nothing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvalidNames::isValidName(c.name), c.valid) << c.why << ": \"" << c.name << "\"";
    }
}

TEST(InvalidNames, EveryWordOfTheListRefusesItself) {
    for (const std::string& word : InvalidNames::names()) {
        EXPECT_FALSE(InvalidNames::isValidName(word)) << word;
        EXPECT_FALSE(InvalidNames::isValidName("Ab" + word + "12")) << word;
    }
}

}  // namespace
