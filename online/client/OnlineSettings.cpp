#include "online/client/OnlineSettings.h"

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

}  // namespace online
