/*
 * Guards the list of banned name words and the check that uses it. The list is decoded into code
 * points and measured as a whole: size, uniqueness, lengths, kinds of characters and how many
 * words contain others. These totals are fixed numbers, so a deliberate change to the list means
 * updating them too. The other tests run the name check on chosen names and then on each word of
 * the list.
 */
#include "profile/text/InvalidNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Decodes UTF-8 into code points; a byte that does not start a whole, valid sequence gives 0xFFFFFFFF.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    std::vector<std::uint32_t> points;
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the
        // comparisons.
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            point = lead & 0x07u;
        } else if (lead >= 0xE0) {
            // A three-byte example: E8 BD A6 starts with 8 from the lead byte, then (8 << 6) |
            // 0x3D = 573, then (573 << 6) | 0x26 = 0x8F66.
            extra = 2;
            point = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            extra = 1;
            point = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            // A count as long as the text can never fit behind position i, so the length test
            // below fails and the byte is marked invalid.
            extra = text.size();  // a continuation byte cannot start a character
        }
        // i + extra is the index of the last byte of the sequence, so a character cut off at the
        // end of the text is refused before its missing bytes are read.
        bool valid = i + extra < text.size() || extra == 0;
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Continuation bytes have the form 10xxxxxx; the low six bits are the payload.
            valid = (next & 0xC0u) == 0x80u;
            point = (point << 6) | (next & 0x3Fu);
        }
        points.push_back(valid ? point : 0xFFFFFFFFu);
        // After a bad byte only that one is skipped, so the decoder can pick up again at the next
        // character.
        i += valid ? extra + 1 : 1;
    }
    return points;
}

bool IsIdeograph(std::uint32_t c) {
    // The basic block of unified ideographs. Ideographs from the extension blocks would be counted
    // as "other" and fail the form test.
    return c >= 0x4E00 && c <= 0x9FFF;
}
bool IsAscii(std::uint32_t c) {
    return c < 0x80;
}
bool IsLetter(std::uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsCapital(std::uint32_t c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(std::uint32_t c) {
    return c >= '0' && c <= '9';
}
bool IsPunctuation(std::uint32_t c) {
    // Space and the control characters are left out, so the five classes never overlap and each
    // character adds to at most one counter.
    return c > 0x20 && c < 0x7F && !IsLetter(c) && !IsDigit(c);
}

// The kind of characters a word is made of; anything the list must not hold lands in "other".
std::string KindOf(const std::vector<std::uint32_t>& points) {
    std::size_t ideographs = 0, letters = 0, digits = 0, spaces = 0, punctuation = 0;
    for (std::uint32_t c : points) {
        ideographs += IsIdeograph(c) ? 1 : 0;
        letters += IsLetter(c) ? 1 : 0;
        digits += IsDigit(c) ? 1 : 0;
        spaces += c == ' ' ? 1 : 0;
        punctuation += IsPunctuation(c) ? 1 : 0;
    }
    const std::size_t n = points.size();
    // As the classes do not overlap, the sum reaches n only when every character belongs to one of
    // them. Full-width letters, for example, leave it short.
    if (ideographs + letters + digits + spaces + punctuation != n) {
        return "other";
    }
    // An empty word would also match here with 0 == 0, so the caller asserts that the word is not
    // empty before asking.
    if (ideographs == n) {
        return "ideographs";
    }
    if (ideographs > 0) {
        // Ideographs may be mixed with letters and digits, but a space or punctuation mark next to
        // them makes the word "other".
        return spaces + punctuation == 0 ? "ideographs with ASCII letters or digits" : "other";
    }
    if (letters == n) {
        return "ASCII letters";
    }
    if (letters + spaces == n && spaces == 1) {
        return "ASCII letters and one space";
    }
    if (digits == n) {
        return "ASCII digits";
    }
    // Words of digits alone have already returned, so at least one punctuation mark is present
    // here.
    if (digits > 0 && digits + punctuation == n) {
        return "ASCII digits and punctuation";
    }
    return "other";
}

// Every figure of the list's form at once, so that a hand edit of the data file which adds, drops or reshapes
// a word shows up here with the figure it broke. Lengths are in UTF-16 code units; the list holds only
// characters of the Basic Multilingual Plane, so that is one unit a character.
TEST(InvalidNames, TheListKeepsItsForm) {
    const std::vector<std::string>& words = InvalidNames::names();
    EXPECT_EQ(words.size(), 853u);
    // A set drops repeats, so equal sizes mean that there are no duplicates.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size()) << "no word appears twice";

    // Kept in the same order as the words, so that index i means the same word in both when
    // lengths are compared further down.
    std::vector<std::vector<std::uint32_t>> decoded;
    std::map<std::size_t, int> byLength;
    std::map<std::string, int> byKind;
    int asciiWithCapitals = 0;
    int mixedWithCapitals = 0;
    std::vector<std::string> singles;
    for (const std::string& word : words) {
        const std::vector<std::uint32_t> points = CodePoints(word);
        decoded.push_back(points);
        ++byLength[points.size()];
        for (std::uint32_t c : points) {
            // The decoder's marker for a bad byte, 0xFFFFFFFF, fails this too, so one check covers
            // both faults.
            EXPECT_LT(c, 0x10000u) << "outside the Basic Multilingual Plane or not UTF-8: " << word;
        }
        // Must come before front() and back(), which need at least one element.
        ASSERT_FALSE(points.empty());
        EXPECT_NE(points.front(), ' ') << "leading space: \"" << word << '"';
        EXPECT_NE(points.back(), ' ') << "trailing space: \"" << word << '"';

        const std::string kind = KindOf(points);
        ++byKind[kind];
        EXPECT_NE(kind, "other") << "characters the list must not hold: \"" << word << '"';
        const bool capitals = std::any_of(points.begin(), points.end(), IsCapital);
        const bool ascii = std::all_of(points.begin(), points.end(), IsAscii);
        asciiWithCapitals += ascii && capitals ? 1 : 0;
        mixedWithCapitals += !ascii && capitals ? 1 : 0;
        if (points.size() == 1) {
            EXPECT_TRUE(IsIdeograph(points[0])) << "a one-character word must be an ideograph: " << word;
            singles.push_back(word);
        }
    }

    // The counts add up to 853, the size of the list, as do the kinds below. Adding or removing a
    // word therefore changes the size, one length and one kind.
    const std::map<std::size_t, int> expectedLengths = {
        {1, 6}, {2, 460}, {3, 159}, {4, 185}, {5, 27}, {6, 7}, {7, 3}, {8, 2}, {9, 2}, {11, 1}, {12, 1},
    };
    EXPECT_EQ(byLength, expectedLengths) << "words by length in characters";

    const std::map<std::string, int> expectedKinds = {
        {"ideographs", 767},
        {"ASCII letters", 19},
        {"ASCII letters and one space", 1},
        {"ASCII digits", 1},
        {"ASCII digits and punctuation", 1},
        {"ideographs with ASCII letters or digits", 64},
    };
    EXPECT_EQ(byKind, expectedKinds) << "words by the characters they are made of";
    EXPECT_EQ(asciiWithCapitals, 10) << "ASCII-only words with a capital letter";
    EXPECT_EQ(mixedWithCapitals, 23) << "mixed words with a capital letter";

    // Words that hold a shorter word of the list, and among them those that hold a one-character word.
    int holdingShorter = 0;
    int holdingSingle = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        bool shorter = false;
        for (std::size_t k = 0; k < words.size() && !shorter; ++k) {
            // Strictly shorter, so a word never matches itself. The search is on bytes, which is
            // sound for UTF-8, because a whole character cannot match in the middle of another.
            shorter = decoded[k].size() < decoded[i].size() && words[i].find(words[k]) != std::string::npos;
        }
        const bool single = std::any_of(singles.begin(), singles.end(), [&](const std::string& one) {
            // Sizes are in bytes here, but one holding the other and being longer still means that
            // it has something besides the single character.
            return words[i].size() > one.size() && words[i].find(one) != std::string::npos;
        });
        holdingShorter += shorter ? 1 : 0;
        holdingSingle += single ? 1 : 0;
    }
    EXPECT_EQ(holdingShorter, 192) << "words that hold a shorter word";
    EXPECT_EQ(holdingSingle, 131) << "words that hold a one-character word";
}

TEST(InvalidNames, RefusesANameThatHoldsABannedWordAnywhere) {
    struct Case {
        const char* name;
        bool valid;
        const char* why;
    };
    // Chinese text is written as hex escapes. The name ending in 99 is split into two literals
    // because a hex escape takes in all hex digits that follow, so the 9s would become part of the
    // last byte.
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
        // Surrounding letters and digits show that each word is found inside a name and not only
        // when it is the whole name.
        EXPECT_FALSE(InvalidNames::isValidName("Ab" + word + "12")) << word;
    }
}

}  // namespace
