// The online user as the server last acknowledged it, kept in the preference store under "OL_" keys: the user id,
// the black-list status and the profile values the next delta is compared against.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace online {

class OnlineSettings {
public:
    OnlineSettings() = delete;

    // An int key that reads back as this is absent.
    static constexpr int NOT_EXISTS = -100000000;
    // The paint count with which the server marks a player who owns every paint.
    static constexpr int MAX_PAINT_COUNT = 1000;
    static constexpr const char* COL_HILI_COLOR = "[FFFF00]";
    static constexpr const char* COL_HEADER_COLOR = "[949494]";

    static constexpr const char* KEY_USER_STATUS = "OL_STATUS";
    static constexpr const char* KEY_USERID = "OL_USERID";
    static constexpr const char* KEY_USERNAME = "OL_USERNAME";
    static constexpr const char* KEY_USERICON = "OL_ICON";
    static constexpr const char* KEY_IMEI = "OL_IMEI";
    static constexpr const char* KEY_IMSI = "OL_IMSI";
    static constexpr const char* KEY_SKILLPOINT = "OL_SKILLPOINT";
    static constexpr const char* KEY_STARCOUNT = "OL_STARCOUNT";
    static constexpr const char* KEY_EXAMPASSCOUNT = "OL_EXAMPASSCOUNT";
    static constexpr const char* KEY_CARIDS = "OL_CARIDS";
    static constexpr const char* KEY_COINCOUNT = "OL_COINCOUNT";
    static constexpr const char* KEY_N2OCOUNT = "OL_N2OCOUNT";
    static constexpr const char* KEY_PAINTIDS = "OL_PAINTIDS";
    static constexpr const char* KEY_SMSPAY = "OL_SMSPAY";
    static constexpr const char* KEY_THIRDPAY = "OL_THIRDPAY";
    static constexpr const char* KEY_WEALTH = "OL_WEALTH";
    static constexpr const char* KEY_MAC = "OL_MAC";
    static constexpr const char* KEY_GSM = "OL_GSM";
    static constexpr const char* KEY_VER = "OL_VER";
    // The player's key: issued by the server with the user id, sent with every request, never logged or shown.
    static constexpr const char* KEY_PLAYER_KEY = "OL_KEY";
    // 1 while the key is one the game made itself (for a player registered before keys) and the server has not yet
    // said it is bound to the player: until then the requests name the device, which is what binds it.
    static constexpr const char* KEY_PLAYER_KEY_UNBOUND = "OL_KEY_UNBOUND";

    // Absent when the key holds NOT_EXISTS or nothing.
    static std::optional<int> GetIntProperty(std::string_view key);
    // An absent value leaves the key as it is.
    static void SetIntProperty(std::string_view key, std::optional<int> value);
    // Absent when the key holds the empty text or nothing.
    static std::optional<std::string> GetStringProperty(std::string_view key);
    static void SetStringProperty(std::string_view key, const std::optional<std::string>& value);

    static std::optional<int> UserID();
    static void SetUserID(std::optional<int> id);
    // The server black-listed the player ("OL_STATUS" is -1).
    static bool IsBlackUser();

    // The stored player key; absent before registration.
    static std::optional<std::string> PlayerKey();
    // Stores a key the server issued; one that is not a usable key (letters, digits, "-", "_"; 16 to 128 of them)
    // is not stored, and false comes back.
    static bool SetPlayerKey(const std::string& key);
    // The key to send with a request: the stored one; for a player registered before keys (a user id but no key),
    // a new random key, stored at once and marked unbound, which the server binds to that player with the first
    // request that names the player's device. Absent for a player without id.
    static std::optional<std::string> KeyToSend();
    static bool IsUsableKey(const std::string& key);
    // Whether the requests are to name the device (the key is still unbound), and the server's word that it is bound.
    static bool KeyNeedsBinding();
    static void SetKeyBound();
};

}  // namespace online
