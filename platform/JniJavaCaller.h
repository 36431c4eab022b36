// The Java-call seam over JNI: the caller PlatformAndroid and Plexa use on the phone. It also carries the messages
// the Java side sends back: the Java class com.ringroad.engine.EngineMessages declares
//     public static native void send(String objectName, String method, String text);
// and each call is handed to the message sink, on whatever thread Java made it. The sink must be thread-safe; the game
// passes the engine's PostMessage, which queues the message for the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/JavaCaller.h"

class JniJavaCaller : public JavaCaller {
public:
    static constexpr const char* MESSAGE_CLASS = "com.ringroad.engine.EngineMessages";

    using MessageSink =
        std::function<void(const std::string& objectName, const std::string& method, const std::string& text)>;

    // The sink the game uses: the engine's PostMessage, which queues for the main thread.
    static MessageSink EngineMessageSink();

    // javaVm: the running Java VM, a `JavaVM*` (JNI_OnLoad's on the phone; one the test made on the desktop), kept,
    // not owned. It is passed untyped so that only JniJavaCaller.cpp sees the JNI's headers (each JDK names the
    // VM's struct its own way). Registers the native side of MESSAGE_CLASS when that class is there (logged when
    // not).
    JniJavaCaller(void* javaVm, MessageSink sink);
    ~JniJavaCaller() override;

    bool BindClass(const std::string& className, std::string* error) override;
    JavaResult CallStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args,
                          JavaType result) override;

    // The JNI signature of a static method with these arguments and result, e.g. "(Ljava/lang/String;I)Z"; empty when
    // an argument has no Java type.
    static std::string Signature(const std::vector<JavaValue>& args, JavaType result);

private:
    // The VM, the class and method caches and the registered message class, in JNI types.
    struct State;
    std::unique_ptr<State> state;
};
