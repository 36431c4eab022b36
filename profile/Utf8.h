// UTF-8 helpers for texts that arrive as bytes (server bodies, deciphered messages).
#pragma once

#include <string>
#include <string_view>

namespace utf8 {

// The bytes as UTF-8 text: every malformed sequence (stray continuation byte, truncated or overlong sequence,
// surrogate, code point past U+10FFFF) becomes one U+FFFD per maximal bad part; well-formed text comes back as is.
std::string Sanitize(std::string_view bytes);

// The byte length of the first `count` code points of a well-formed text, or npos when it has fewer.
std::size_t PrefixBytes(std::string_view text, std::size_t count);

}  // namespace utf8
