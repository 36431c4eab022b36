#include "profile/Utf8.h"

#include <cstdint>

namespace utf8 {

namespace {

constexpr const char* REPLACEMENT = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at i, or 0 when malformed; `bad` is then the length of the maximal
// part that could still have begun a sequence (at least 1), which is replaced as one character.
std::size_t SequenceAt(std::string_view s, std::size_t i, std::size_t& bad) {
    const auto b0 = static_cast<std::uint8_t>(s[i]);
    bad = 1;
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= s.size()) return 0;
        const auto b = static_cast<std::uint8_t>(s[i + k]);
        const std::uint8_t min = k == 1 ? lo : 0x80;
        const std::uint8_t max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return 0;
        bad = k + 1;
    }
    return length;
}

}  // namespace

std::string Sanitize(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t bad = 1;
        const std::size_t n = SequenceAt(bytes, i, bad);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out += REPLACEMENT;
            i += bad;
        }
    }
    return out;
}

std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t c = 0; c < count; ++c) {
        if (i >= text.size()) return std::string_view::npos;
        std::size_t bad = 1;
        const std::size_t n = SequenceAt(text, i, bad);
        i += n > 0 ? n : bad;
    }
    return i;
}

}  // namespace utf8
