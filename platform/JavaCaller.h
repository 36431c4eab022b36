// The seam between the game and the app's Java side: static calls of a Java class named by its dotted name, with
// boxed arguments and a result of a given type. The JNI implementation (JniJavaCaller) makes real calls; tests put
// a fake in its place. PlatformAndroid and the advert bridge Plexa make every Java call through the one caller
// installed here.
//
// Messages the other way (Java to the game) do not pass through here: the Java side posts them to a named engine
// object, and they are handled on the main thread (see JniJavaCaller).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The Java types that calls pass and answer.
enum class JavaType { Void, Boolean, Int, Long, Double, String };

// One argument or answer: an absent text is a Java null string.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::optional<std::string>>;

struct JavaResult {
    bool ok = false;    // false: the class or method was not found, or the call threw
    JavaValue value;    // of the requested type when ok
    std::string error;  // why not, when !ok
};

class JavaCaller {
public:
    virtual ~JavaCaller() = default;

    // Binds the class (dotted name, "com.example.Thing") so later calls find it; false, with the failure's message in
    // *error, when the class cannot be found.
    virtual bool BindClass(const std::string& className, std::string* error) = 0;

    // Calls the static method `method` of the class with the arguments (their types make the Java signature) and
    // answers a value of the type `result`.
    virtual JavaResult CallStatic(const std::string& className, const std::string& method,
                                  const std::vector<JavaValue>& args, JavaType result) = 0;

    // Typed calls. A failed call is logged and answers false, 0 or absent.
    void CallVoid(const std::string& className, const std::string& method, const std::vector<JavaValue>& args = {});
    bool CallBool(const std::string& className, const std::string& method, const std::vector<JavaValue>& args = {});
    std::int64_t CallLong(const std::string& className, const std::string& method,
                          const std::vector<JavaValue>& args = {});
    std::optional<std::string> CallString(const std::string& className, const std::string& method,
                                          const std::vector<JavaValue>& args = {});

    // The process-wide caller: none until the Android start-up (or a test) installs one. Without a caller every Java
    // class fails to bind and every call answers false or absent.
    static JavaCaller* Installed();
    static void Install(std::unique_ptr<JavaCaller> caller);

private:
    JavaResult Call(const std::string& className, const std::string& method, const std::vector<JavaValue>& args,
                    JavaType result);
};

// A text argument: an absent text goes to Java as null.
inline JavaValue JavaText(const std::optional<std::string>& text) {
    return JavaValue(text);
}
