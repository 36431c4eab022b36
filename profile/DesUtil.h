// The cipher of the bodies the game exchanges with its server: DES in CBC mode with PKCS7 padding over the UTF-8
// bytes of a text, carried as standard Base64 ("=" padding, no line breaks). The server holds the same key and IV,
// so both are settings ("cipher.key", "cipher.iv"; never logged) whose defaults match the server's pair.
//
// Every call starts from fresh cipher state: the same text under the same key and IV always gives the same cipher
// text. Failures answer none (with the reason in *error when asked) and return nothing partial:
//   - a key or IV text shorter than 8 characters, or whose first 8 characters are not plain ASCII, or a weak key;
//   - when deciphering: text that is not Base64, cipher bytes not a whole number of 8-byte blocks, or padding that
//     is not PKCS7 (the usual sign of a wrong key or IV, or of damaged data).
// Deciphered bytes that are not well-formed UTF-8 do not fail: each bad sequence becomes U+FFFD.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DesUtil {
public:
    DesUtil() = delete;

    // The key and IV the game uses with its server: the settings, or the built-in pair the server expects.
    static std::string DEFAULT_KEY();
    static std::string DEFAULT_IV();
    static constexpr const char* SETTING_KEY = "cipher.key";
    static constexpr const char* SETTING_IV = "cipher.iv";

    // The Base64 text of the DES-CBC cipher of data's UTF-8 bytes. Only the first 8 characters of key and iv count.
    static std::optional<std::string> Encrypt(std::string_view data, std::string_view key, std::string_view iv,
                                              std::string* error = nullptr);
    // The UTF-8 text of the decipherment of the bytes that data's Base64 encodes.
    static std::optional<std::string> Decrypt(std::string_view data, std::string_view key, std::string_view iv,
                                              std::string* error = nullptr);

    // The DES block function on one 8-byte block (exposed for the standard's own test vectors).
    static std::uint64_t EncryptBlock(std::uint64_t block, std::uint64_t key);
    static std::uint64_t DecryptBlock(std::uint64_t block, std::uint64_t key);

    // Standard Base64 with "=" padding and no line breaks.
    static std::string Base64Encode(std::string_view bytes);
    // Spaces, tabs and line breaks are skipped; anything else outside the alphabet, a length that is not a whole
    // number of 4-character groups, or misplaced padding answers none.
    static std::optional<std::string> Base64Decode(std::string_view text);
};
