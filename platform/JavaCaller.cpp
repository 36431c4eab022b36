/*
 * Keeps the process-wide caller and turns an implementation's raw static calls into typed ones.
 * Each typed call names its result type to Call, which runs the virtual CallStatic and logs a
 * failure, then takes the value out of the answer's variant or falls back to a default.
 */
#include "platform/JavaCaller.h"

#include "engine/core/Log.h"

namespace {

// Built on first use, so a caller can be installed even while other files' globals are still being
// initialised.
std::unique_ptr<JavaCaller>& Slot() {
    static std::unique_ptr<JavaCaller> caller;
    return caller;
}

}  // namespace

JavaCaller* JavaCaller::Installed() {
    return Slot().get();
}

void JavaCaller::Install(std::unique_ptr<JavaCaller> caller) {
    // Destroys the previous caller, so a pointer taken earlier from Installed() must not be used
    // after this.
    Slot() = std::move(caller);
}

JavaResult JavaCaller::Call(const std::string& className, const std::string& method, const std::vector<JavaValue>& args,
                            JavaType result) {
    JavaResult answer = CallStatic(className, method, args, result);
    if (!answer.ok) engine::Log("Java call " + className + "." + method + " failed: " + answer.error);
    return answer;
}

void JavaCaller::CallVoid(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) {
    Call(className, method, args, JavaType::Void);
}

bool JavaCaller::CallBool(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) {
    auto answer = Call(className, method, args, JavaType::Boolean);
    // get_if answers null instead of throwing when a failed call left no bool in the variant.
    const bool* value = std::get_if<bool>(&answer.value);
    return answer.ok && value != nullptr && *value;
}

std::int64_t JavaCaller::CallLong(const std::string& className, const std::string& method,
                                  const std::vector<JavaValue>& args) {
    auto answer = Call(className, method, args, JavaType::Long);
    const std::int64_t* value = std::get_if<std::int64_t>(&answer.value);
    return answer.ok && value != nullptr ? *value : 0;
}

std::optional<std::string> JavaCaller::CallString(const std::string& className, const std::string& method,
                                                  const std::vector<JavaValue>& args) {
    auto answer = Call(className, method, args, JavaType::String);
    const auto* value = std::get_if<std::optional<std::string>>(&answer.value);
    // A Java null also comes out absent, though that call succeeded and nothing was logged.
    return answer.ok && value != nullptr ? *value : std::nullopt;
}
