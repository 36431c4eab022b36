/*
 * Gives typed access to the online user's values in the preference store, with std::optional
 * standing for a missing value. The user id, the status and the player key are built on the four
 * generic accessors. KeyToSend returns the stored key or makes one, and the unbound mark it sets
 * then stays until SetKeyBound clears it.
 */
#include "online/client/OnlineSettings.h"

#include <sys/random.h>

#include <cctype>
#include <cstdint>

#include "engine/store/Prefs.h"

namespace online {

std::optional<int> OnlineSettings::GetIntProperty(std::string_view key) {
    const int value = engine::Prefs::GetInt(key, NOT_EXISTS);
    if (value == NOT_EXISTS) return std::nullopt;
    return value;
}

void OnlineSettings::SetIntProperty(std::string_view key, std::optional<int> value) {
    if (value) engine::Prefs::SetInt(key, *value);
}

std::optional<std::string> OnlineSettings::GetStringProperty(std::string_view key) {
    std::string value = engine::Prefs::GetString(key, "");
    if (value.empty()) return std::nullopt;
    return value;
}

void OnlineSettings::SetStringProperty(std::string_view key, const std::optional<std::string>& value) {
    if (value) engine::Prefs::SetString(key, *value);
}

std::optional<int> OnlineSettings::UserID() {
    return GetIntProperty(KEY_USERID);
}

void OnlineSettings::SetUserID(std::optional<int> id) {
    SetIntProperty(KEY_USERID, id);
}

bool OnlineSettings::IsBlackUser() {
    const auto status = GetIntProperty(KEY_USER_STATUS);
    return status && *status == -1;
}

bool OnlineSettings::IsUsableKey(const std::string& key) {
    if (key.size() < 16 || key.size() > 128) return false;
    // The unsigned type matters: std::isalnum is undefined for a negative char, which a byte above
    // 127 could be.
    for (unsigned char c : key) {
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    }
    return true;
}

std::optional<std::string> OnlineSettings::PlayerKey() {
    auto key = GetStringProperty(KEY_PLAYER_KEY);
    // A stored key that fails the check counts as missing, so KeyToSend replaces it for a player
    // with an id.
    if (key && !IsUsableKey(*key)) return std::nullopt;
    return key;
}

bool OnlineSettings::SetPlayerKey(const std::string& key) {
    if (!IsUsableKey(key)) return false;
    SetStringProperty(KEY_PLAYER_KEY, key);
    return true;
}

std::optional<std::string> OnlineSettings::KeyToSend() {
    if (auto key = PlayerKey()) return key;
    if (!UserID()) return std::nullopt;
    std::uint8_t bytes[16];
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted, so the loop goes on until
    // all 16 are filled.
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    static const char* hex = "0123456789abcdef";
    std::string key;
    // Two digits per byte, high half first: 0x3F becomes "3f". The 32 characters lie within the
    // limits of IsUsableKey, so SetPlayerKey stores them.
    for (std::uint8_t b : bytes) {
        key += hex[b >> 4];
        key += hex[b & 15];
    }
    SetPlayerKey(key);
    SetIntProperty(KEY_PLAYER_KEY_UNBOUND, 1);
    return key;
}

bool OnlineSettings::KeyNeedsBinding() {
    // A missing mark is absent and not equal to 1, so a key that was never marked counts as bound.
    return GetIntProperty(KEY_PLAYER_KEY_UNBOUND) == 1;
}

void OnlineSettings::SetKeyBound() {
    if (KeyNeedsBinding()) SetIntProperty(KEY_PLAYER_KEY_UNBOUND, 0);
}

}  // namespace online
