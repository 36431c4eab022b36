/*
 * Turns text into Base64 cipher text and back, with DES and the Base64 coding both written out
 * here. Encrypt and Decrypt first call KeyAndIv, which checks the two texts and fills the 16
 * subkeys and the first chaining value. They then run Crypt over the bytes in place, 8 at a time,
 * with Base64 applied last when enciphering and undone first when deciphering. Permute applies the
 * bit tables for the key schedule, the rounds and the block ends. No state outlives a call, so
 * each one rebuilds its subkeys.
 */
#include "profile/DesUtil.h"

#include <array>

#include "engine/store/Settings.h"
#include "profile/Utf8.h"

namespace {

// Bit positions count from 1 at the most significant bit, as the standard writes its tables.
// clang-format off
constexpr std::uint8_t IP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                 62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                 57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                 61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of IP: IP moves input bit 58 to position 1, and entry 58 here is 1, which moves it
// back. Changing one table without the other breaks deciphering.
constexpr std::uint8_t FP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                 38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                 34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
// Widens the 32-bit half to the 48 bits of a subkey by using the edge bits of each group of four
// twice, so neighbouring S boxes share input bits.
constexpr std::uint8_t E[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::uint8_t P[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Leaves out bits 8, 16, up to 64, the lowest bit of each key byte. Key characters '0' (0x30) and
// '1' (0x31) therefore give the same subkeys.
constexpr std::uint8_t PC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                  10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                  63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                  14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
// The first 24 entries are at most 28 and so read only the c half; the last 24 read only the d
// half.
constexpr std::uint8_t PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                  26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                  51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, the width of a half, so c and d are back at their starting values after
// the last round.
constexpr std::uint8_t SHIFTS[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is 4 rows of 16 values laid end to end, which is why Feistel indexes it with row * 16 +
// col.
constexpr std::uint8_t S[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4, 13, 1,  5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7,  0,  9,  3,  4,
     6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0,  11, 1,  2,  12,
     5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0, 6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15,
     0,  3,  4,  7,  2, 12, 1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14,
     5,  2,  8,  4,  3, 15, 0,  6,  10, 1, 13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6, 8,  5,  3,  15, 13, 0,  14, 9,  14, 11, 2,  12, 4, 7,
     13, 1,  5,  0,  15, 10, 3,  9, 8,  6,  4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7, 1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4, 2,  7,  12,
     9,  5,  6,  1,  13, 14, 0,  11, 3,  8,  9,  14, 15, 5,  2,  8,  12, 3,  7, 0,  4,  10,
     1,  13, 11, 6,  4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8, 13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3, 12, 9,  7,  5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1,  10, 14, 3,  5,  12, 2, 15, 8, 6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0,  5,  9,  2,  6,  11, 13, 8, 1, 4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5, 0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5, 6,  11, 0,  14, 9,  2,  7,  11, 4, 1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8, 2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9, 0,  3,  5,  6,  11},
};
// clang-format on

// Picks the table's bits of `in` (inBits wide) into a value as wide as the table.
template <std::size_t N>
std::uint64_t Permute(std::uint64_t in, int inBits, const std::uint8_t (&table)[N]) {
    std::uint64_t out = 0;
    // Table entry 1 with inBits 64 shifts by 63 and so reads the top bit. inBits must be the width
    // the table was written for, or the wrong bits are picked.
    for (std::size_t i = 0; i < N; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

using Subkeys = std::array<std::uint64_t, 16>;

// Subkeys are stored in enciphering order; Crypt reads them backwards to decipher.
Subkeys MakeSubkeys(std::uint64_t key) {
    const std::uint64_t cd = Permute(key, 64, PC1);
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28) & 0x0FFFFFFFu;
    // The cast still leaves the 4 lowest bits of the c half on top, and the mask removes them.
    std::uint32_t d = static_cast<std::uint32_t>(cd) & 0x0FFFFFFFu;
    Subkeys keys{};
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < SHIFTS[round]; ++s) {
            // A rotation within 28 bits: the bit leaving at position 27 returns at position 0, and
            // the mask drops the copy that moved into bit 28.
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFFu;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFFu;
        }
        keys[static_cast<std::size_t>(round)] = Permute((static_cast<std::uint64_t>(c) << 28) | d, 56, PC2);
    }
    return keys;
}

// The round function: widen, mix in the subkey, replace each 6 bits by 4 through the S boxes, then
// scatter the result. It need not be invertible, because Crypt only XORs its result into the other
// half.
std::uint32_t Feistel(std::uint32_t r, std::uint64_t subkey) {
    const std::uint64_t x = Permute(r, 32, E) ^ subkey;
    std::uint32_t out = 0;
    for (int box = 0; box < 8; ++box) {
        // Box 0 takes the top 6 of the 48 bits (shift 42) and box 7 the lowest 6 (shift 0).
        const auto six = static_cast<unsigned>((x >> (42 - 6 * box)) & 0x3Fu);
        // The outer two bits choose the row and the inner four the column. For 110110 that is row
        // 2 and column 11, where the first box holds 7.
        const unsigned row = ((six & 0x20u) >> 4) | (six & 1u);
        const unsigned col = (six >> 1) & 0x0Fu;
        out = (out << 4) | S[box][row * 16 + col];
    }
    return static_cast<std::uint32_t>(Permute(out, 32, P));
}

std::uint64_t Crypt(std::uint64_t block, const Subkeys& keys, bool decrypt) {
    const std::uint64_t ip = Permute(block, 64, IP);
    std::uint32_t l = static_cast<std::uint32_t>(ip >> 32);
    std::uint32_t r = static_cast<std::uint32_t>(ip);
    for (int round = 0; round < 16; ++round) {
        // Deciphering is the same 16 rounds with the subkeys in reverse order, so both directions
        // share this loop.
        const auto k = keys[static_cast<std::size_t>(decrypt ? 15 - round : round)];
        const std::uint32_t next = l ^ Feistel(r, k);
        l = r;
        r = next;
    }
    // The halves are joined swapped, r first. Without the swap, running the rounds with reversed
    // keys would not undo them.
    return Permute((static_cast<std::uint64_t>(r) << 32) | l, 64, FP);
}

// Reads the first byte as the most significant one whatever the machine's byte order, so bytes 01
// 02 ... 08 become 0x0102030405060708. StoreBlock is the exact reverse.
std::uint64_t LoadBlock(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

void StoreBlock(std::uint64_t v, unsigned char* p) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<unsigned char>(v & 0xFFu);
        v >>= 8;
    }
}

// Weak and semi-weak keys, parity bits cleared: keys under which enciphering twice, or with the pair key, undoes
// itself. Other DES implementations refuse them, so the game does too.
bool IsWeak(std::uint64_t key) {
    static constexpr std::uint64_t weak[] = {
        0x0101010101010101, 0xFEFEFEFEFEFEFEFE, 0xE0E0E0E0F1F1F1F1, 0x1F1F1F1F0E0E0E0E,
        0x01FE01FE01FE01FE, 0xFE01FE01FE01FE01, 0x1FE01FE00EF10EF1, 0xE01FE01FF10EF10E,
        0x01E001E001F101F1, 0xE001E001F101F101, 0x1FFE1FFE0EFE0EFE, 0xFE1FFE1FFE0EFE0E,
        0x011F011F010E010E, 0x1F011F010E010E01, 0xE0FEE0FEF1FEF1FE, 0xFEE0FEE0FEF1FEF1};
    // Clears the lowest bit of every byte on both sides, the bits PC1 ignores, so a weak key is
    // caught whatever its parity bits are.
    constexpr std::uint64_t mask = 0xFEFEFEFEFEFEFEFE;
    for (auto w : weak) {
        if ((key & mask) == (w & mask)) return true;
    }
    return false;
}

// The result is false in every case, so a bool check can return it directly; error may be null.
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// The 8 bytes of the first 8 characters of a key or IV text.
bool EightBytes(std::string_view text, const char* what, std::uint64_t& out, std::string* error) {
    const std::size_t n = utf8::PrefixBytes(text, 8);
    if (n == std::string_view::npos) {
        return Fail(error, what[0] == 'k' ? "key shorter than 8 characters" : "iv shorter than 8 characters");
    }
    // Eight characters that take exactly 8 bytes are one byte each. A two-byte character among
    // them makes n at least 9 and is refused.
    if (n != 8) return Fail(error, what[0] == 'k' ? "key is not 8 ASCII characters" : "iv is not 8 ASCII characters");
    out = LoadBlock(reinterpret_cast<const unsigned char*>(text.data()));
    return true;
}

// Checks the key before the IV and stops at the first problem, so one reason is reported. keys is
// filled only on success, while chain may already hold the IV when a weak key is refused.
bool KeyAndIv(std::string_view key, std::string_view iv, Subkeys& keys, std::uint64_t& chain, std::string* error) {
    std::uint64_t k = 0;
    if (!EightBytes(key, "key", k, error) || !EightBytes(iv, "iv", chain, error)) return false;
    if (IsWeak(k)) return Fail(error, "weak key");
    keys = MakeSubkeys(k);
    return true;
}

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' as well, which is how Base64Decode refuses padding in the wrong place.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// Encrypt and Decrypt do not read this setting themselves; the key and IV they use are the ones
// passed in.
std::string DesUtil::DEFAULT_KEY() {
    return engine::Settings::GetString(SETTING_KEY, "hadvilux");
}

std::string DesUtil::DEFAULT_IV() {
    return engine::Settings::GetString(SETTING_IV, "bremsoty");
}

// Takes the raw 64-bit key without the weak-key check that Encrypt and Decrypt make, and derives
// the subkeys anew on each call.
std::uint64_t DesUtil::EncryptBlock(std::uint64_t block, std::uint64_t key) {
    return Crypt(block, MakeSubkeys(key), false);
}

std::uint64_t DesUtil::DecryptBlock(std::uint64_t block, std::uint64_t key) {
    return Crypt(block, MakeSubkeys(key), true);
}

std::optional<std::string> DesUtil::Encrypt(std::string_view data, std::string_view key, std::string_view iv,
                                            std::string* error) {
    Subkeys keys;
    std::uint64_t chain = 0;
    if (!KeyAndIv(key, iv, keys, chain, error)) return std::nullopt;
    // Cleaned before padding, since a replaced sequence can change the length on which the padding
    // depends.
    std::string plain = utf8::Sanitize(data);
    // 5 bytes get 3 bytes of value 3; 8 bytes get a whole extra block of 8s. Because padding is
    // always there, Decrypt can trust the last byte to be a count, and an empty text still makes
    // one block.
    const std::size_t pad = 8 - plain.size() % 8;  // 1 to 8, always added
    plain.append(pad, static_cast<char>(pad));
    auto* bytes = reinterpret_cast<unsigned char*>(plain.data());
    for (std::size_t at = 0; at < plain.size(); at += 8) {
        // Each block is XORed with the cipher block before it, the first with the IV, so blocks
        // must be handled in order.
        chain = Crypt(LoadBlock(bytes + at) ^ chain, keys, false);
        StoreBlock(chain, bytes + at);
    }
    return Base64Encode(plain);
}

std::optional<std::string> DesUtil::Decrypt(std::string_view data, std::string_view key, std::string_view iv,
                                            std::string* error) {
    Subkeys keys;
    std::uint64_t chain = 0;
    if (!KeyAndIv(key, iv, keys, chain, error)) return std::nullopt;
    auto cipher = Base64Decode(data);
    if (!cipher) {
        Fail(error, "not Base64 text");
        return std::nullopt;
    }
    // The empty case has to be refused here because back() below needs at least one byte.
    if (cipher->empty() || cipher->size() % 8 != 0) {
        Fail(error, "cipher length is not a whole number of blocks");
        return std::nullopt;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(cipher->data());
    for (std::size_t at = 0; at < cipher->size(); at += 8) {
        // Kept aside because the next line overwrites these bytes, and the next block needs the
        // cipher value, not the plain one.
        const std::uint64_t c = LoadBlock(bytes + at);
        StoreBlock(Crypt(c, keys, true) ^ chain, bytes + at);
        chain = c;
    }
    const auto pad = static_cast<unsigned char>(cipher->back());
    // Also keeps the subtraction below from wrapping: pad is at most 8 and at least 8 bytes are
    // present.
    if (pad < 1 || pad > 8) {
        Fail(error, "bad padding");
        return std::nullopt;
    }
    for (std::size_t i = cipher->size() - pad; i < cipher->size(); ++i) {
        if (static_cast<unsigned char>((*cipher)[i]) != pad) {
            Fail(error, "bad padding");
            return std::nullopt;
        }
    }
    cipher->resize(cipher->size() - pad);
    return utf8::Sanitize(*cipher);
}

std::string DesUtil::Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Goes through unsigned char so that a byte such as 0xE9 does not sign-extend and spill ones
    // into its neighbours' bits.
    auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left gives two characters and "==": "M" (0x4D) becomes "TQ==". Two bytes left give
    // three and "=": "Ma" becomes "TWE=".
    if (rest == 1) {
        const unsigned v = at(i) << 16;
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = (at(i) << 16) | (at(i + 1) << 8);
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> DesUtil::Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        clean += c;
    }
    // Counted after whitespace is dropped. Empty text passes and decodes to an empty string, which
    // Decrypt then refuses.
    if (clean.size() % 4 != 0) return std::nullopt;
    // At most two '=' are taken off the end; a third stays in the loop's range and fails in
    // Sextet.
    std::size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < clean.size() - padding; ++i) {
        const int v = Sextet(clean[i]);
        if (v < 0) return std::nullopt;
        // Older bits run off the top of the unsigned value harmlessly, as only the lowest `bits`
        // of them are still to be written.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        // For "TQ==" the two characters give 12 bits: 8 become "M", and the 4 left over are
        // dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFFu);
        }
    }
    return out;
}
