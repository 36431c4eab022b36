// What the profile needs of the device: the device model (the first nickname) and the push service's user name.
// The platform layer registers its facade here at start-up (the profile sits below it and cannot call it); the
// default answers like a device that tells nothing.
#pragma once

#include <optional>
#include <string>

#include "profile/services/Registered.h"

namespace services {

class ProfilePlatform {
public:
    virtual ~ProfilePlatform() = default;
    // PlatformInterface::Sys_GetModel: the device model exactly as the device gives it; none when it gives nothing.
    virtual std::optional<std::string> Sys_GetModel() { return std::nullopt; }
    // PlatformUtil::GetPhoneModel: the device model, or "unknown" when the device gives none or an empty text.
    virtual std::string GetPhoneModel() { return "unknown"; }
    // PlatformInterface::Push_SetUserName: tells the push service the player's nickname.
    virtual void Push_SetUserName(const std::string& /*name*/) {}
};

}  // namespace services
