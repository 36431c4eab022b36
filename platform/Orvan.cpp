/*
 * Sends one form POST to the partner's service and reports the outcome through two optional
 * callbacks. RequestWIFIPassport starts the routine, which builds address and body from the
 * settings, waits for the HTTP client and then calls exactly one side, success or fail.
 */
#include "platform/Orvan.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Settings.h"
#include "profile/Utf8.h"

std::string Orvan::SERVER_URL() {
    // Each part is read again on every call and falls back to its default, so a changed setting
    // applies from the next request on.
    return engine::Settings::GetString(SETTING_SCHEME, DEFAULT_SCHEME) + "://" +
           engine::Settings::GetString(SETTING_HOST, DEFAULT_HOST) + ":" +
           std::to_string(engine::Settings::GetInt(SETTING_PORT, DEFAULT_PORT)) + PATH;
}

std::string Orvan::PARAM() {
    // The pass stands between quotes, so it goes out as JSON text even when it is a digit: the
    // default gives "pass":"1".
    return std::string("requestapp={\"ip\":\"12.12.12.12\",\"pass\":\"") +
           engine::Settings::GetString(SETTING_PASS, DEFAULT_PASS) + "\"}";
}

void Orvan::RequestWIFIPassport(Constant::VoidVoidDelegate success, Constant::VoidVoidDelegate fail) {
    StartCoroutine(RequestWIFIPassportEnumerator(std::move(success), std::move(fail)));
}

// The callbacks are taken by value because the coroutine keeps its parameters across the wait,
// when the caller's own copies may be gone.
engine::Routine Orvan::RequestWIFIPassportEnumerator(Constant::VoidVoidDelegate success,
                                                     Constant::VoidVoidDelegate fail) {
    std::shared_ptr<engine::HttpRequest> request =
        engine::HttpClient::Shared().Post(SERVER_URL(), ConvertString2Bytes(PARAM()), CONTENT_TYPE);
    co_await request;
    if (request->HasError()) {
        engine::Log("request User info fail : " + request->Error());
        if (fail) fail();
    } else {
        // The answer is a passport, a credential: only its status and size go to the log.
        engine::Log("response data: status " + std::to_string(request->Status()) + ", " +
                    std::to_string(request->ByteCount()) + " bytes");
        if (success) success();
    }
}

std::vector<std::uint8_t> Orvan::ConvertString2Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string Orvan::ConvertBytes2String(const std::vector<std::uint8_t>& bytes) {
    return utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
