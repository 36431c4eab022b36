#include "profile/DesUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* KEY = "hadvilux";
constexpr const char* IV = "bremsoty";

// Cipher texts made once with the openssl command line (DES-CBC, PKCS7, Base64), e.g.
//   printf '%s' 'hello' | openssl enc -des-cbc -K 68616476696c7578 -iv 6272656d736f7479 -base64 -A
//       -provider legacy -provider default
// so they check our cipher against an implementation that is not ours.
struct KnownAnswer {
    const char* plain;
    const char* cipher;
};
constexpr KnownAnswer KNOWN[] = {
    {"", "NORq+7Z6v+E="},
    {"hello", "j6GRUzD/xpY="},
    {"0123456789abcdef", "pEVe5Ygo34oQi+GmWZg0IBQ4Lmh4Avd0"},
    {"{\"uid\":10023,\"name\":\"Hero\",\"ver\":1002}", "z5K82x806yxu1LseVxBN3mqydh4Sm45UgOjcQHKAZvEGSBgcR57Baw=="},
    {"赛车手：极速王者", "ob2suYtitUHAI3cRW33QaEpjFqCawTrmDIeFQsnIsXI="},
    {"Crème brûlée ü €", "o/mObkG21rgLQiwven0HlKWAtf8BzYiV"},
};

TEST(DesUtil, MatchesTheOpensslCommandLine) {
    for (const auto& k : KNOWN) {
        EXPECT_EQ(DesUtil::Encrypt(k.plain, KEY, IV), k.cipher) << k.plain;
        EXPECT_EQ(DesUtil::Decrypt(k.cipher, KEY, IV), k.plain) << k.cipher;
    }
}

TEST(DesUtil, BlockFunctionMatchesTheStandardsVector) {
    // The worked example every DES description uses.
    EXPECT_EQ(DesUtil::EncryptBlock(0x0123456789ABCDEF, 0x133457799BBCDFF1), 0x85E813540F0AB405u);
    EXPECT_EQ(DesUtil::DecryptBlock(0x85E813540F0AB405, 0x133457799BBCDFF1), 0x0123456789ABCDEFu);
}

TEST(DesUtil, PaddingAlwaysAddsUpToAWholeBlock) {
    const struct {
        std::size_t plainBytes;
        std::size_t base64Chars;
    } cases[] = {{0, 12}, {7, 12}, {8, 24}, {15, 24}, {16, 32}};
    for (const auto& c : cases) {
        auto cipher = DesUtil::Encrypt(std::string(c.plainBytes, 'x'), KEY, IV);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), c.base64Chars) << c.plainBytes;
    }
    EXPECT_EQ(DesUtil::Encrypt("", KEY, IV)->back(), '=');
}

TEST(DesUtil, OnlyTheFirstEightCharactersOfKeyAndIvCount) {
    EXPECT_EQ(DesUtil::Encrypt("hello", "hadviluxEXTRA", "bremsoty-more"), "j6GRUzD/xpY=");
}

TEST(DesUtil, AWrongIvGarblesOnlyTheFirstBlock) {
    const std::string plain = "first8..the rest stays readable";
    auto cipher = DesUtil::Encrypt(plain, KEY, IV);
    ASSERT_TRUE(cipher);
    auto wrong = DesUtil::Decrypt(*cipher, KEY, "otheriv!");
    ASSERT_TRUE(wrong);
    // The garbled first block may hold bad UTF-8, which comes back as U+FFFD; the rest is intact.
    EXPECT_NE(wrong->substr(0, 8), plain.substr(0, 8));
    EXPECT_TRUE(wrong->ends_with(plain.substr(8))) << *wrong;
}

TEST(DesUtil, BadInputFailsCleanly) {
    const struct {
        const char* what;
        const char* data;
        const char* key;
        const char* iv;
    } cases[] = {
        {"short key", "j6GRUzD/xpY=", "hadvil", IV},
        {"short iv", "j6GRUzD/xpY=", KEY, "brems"},
        {"non-ASCII key", "j6GRUzD/xpY=", "hadvilü!", IV},
        {"weak key", "j6GRUzD/xpY=", "\x01\x01\x01\x01\x01\x01\x01\x01", IV},
        {"outside the alphabet", "j6GRUzD*xpY=", KEY, IV},
        {"not whole groups", "j6GRUzD/xpY", KEY, IV},
        {"padding in the middle", "j6GR=zD/xpY=", KEY, IV},
        {"not whole blocks", "j6GRUzD/", KEY, IV},
        {"empty cipher", "", KEY, IV},
        {"last byte not a pad length", "BwzfQ7V2BD0=", KEY, IV},  // "ABCDEFGH" without padding
        {"pad bytes that differ", "h4spZwL2gYQ=", KEY, IV},       // ends 02 03
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DesUtil::Decrypt(c.data, c.key, c.iv, &error), std::nullopt) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_EQ(DesUtil::Encrypt("hello", "hadvil", IV), std::nullopt);
}

TEST(DesUtil, DecipheredBytesThatAreNotUtf8BecomeReplacementCharacters) {
    // openssl's cipher of the bytes "ok" FF FE "ok".
    EXPECT_EQ(DesUtil::Decrypt("vOSw01VKqYA=", KEY, IV), "ok\xEF\xBF\xBD\xEF\xBF\xBDok");
}

TEST(DesUtil, Base64SkipsLineBreaksAsOtherDecodersDo) {
    EXPECT_EQ(DesUtil::Base64Decode("aGVs\r\nbG8="), "hello");
    EXPECT_EQ(DesUtil::Base64Encode("hello"), "aGVsbG8=");
    EXPECT_EQ(DesUtil::Base64Encode("he"), "aGU=");
}

TEST(DesUtil, KeyAndIvAreSettingsWithTheServersPairAsDefault) {
    EXPECT_EQ(DesUtil::DEFAULT_KEY(), KEY);
    EXPECT_EQ(DesUtil::DEFAULT_IV(), IV);
}

}  // namespace
