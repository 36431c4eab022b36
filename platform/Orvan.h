// The partner Wi-Fi passport request: builds published on one partner's channel ask the partner's service for a
// Wi-Fi passport once at start-up (the splash scene asks PlatformUtil::IsOrvanChannel first). One POST of a fixed
// text; the answer is not read by the game and, being a credential, never logged: only its status and size are.
//
// The host, port, scheme and the one-character "pass" value are settings (engine Settings: "partner.host",
// "partner.port", "partner.scheme", "partner.pass"); the transfer runs on the shared HTTP client, which the main
// loop pumps once per frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "profile/Constant.h"

class Orvan : public engine::Component {
public:
    // The start of the maker's channel id that selects this request.
    static constexpr const char* CHANNEL_START = "572";
    static constexpr const char* PATH = "/rw/service/accesswan.html";
    static constexpr const char* CONTENT_TYPE = "application/x-www-form-urlencoded";
    static constexpr const char* SETTING_HOST = "partner.host";
    static constexpr const char* SETTING_PORT = "partner.port";
    static constexpr const char* SETTING_SCHEME = "partner.scheme";
    static constexpr const char* SETTING_PASS = "partner.pass";
    static constexpr const char* DEFAULT_HOST = "passport.partner.invalid";
    static constexpr int DEFAULT_PORT = 8888;
    static constexpr const char* DEFAULT_SCHEME = "http";
    static constexpr const char* DEFAULT_PASS = "1";

    // The last Orvan made; null when none lives (the splash then sends nothing).
    static Orvan* Instance() { return instance.Get(); }

    // The partner service's address: scheme, host and port from the settings, and the fixed path.
    static std::string SERVER_URL();
    // The body: "requestapp=" followed by {"ip":"12.12.12.12","pass":"<pass>"}, compact and not URL-encoded, as the
    // partner reads it.
    static std::string PARAM();

    // Starts the request routine on this component and returns at once. Either callback may be empty.
    void RequestWIFIPassport(Constant::VoidVoidDelegate success, Constant::VoidVoidDelegate fail);
    // The request routine: one POST, waited for a frame at a time; a failure (no answer, or status 400 and above)
    // logs "request User info fail : " with the error and calls fail; otherwise "response data:" with the status and
    // byte count, and success.
    engine::Routine RequestWIFIPassportEnumerator(Constant::VoidVoidDelegate success, Constant::VoidVoidDelegate fail);

    static std::vector<std::uint8_t> ConvertString2Bytes(const std::string& text);
    static std::string ConvertBytes2String(const std::vector<std::uint8_t>& bytes);

    void Awake() override { instance = this; }

private:
    static inline engine::Ref<Orvan> instance;
};
