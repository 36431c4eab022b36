// Starts one Java VM inside the test process (the first time it is asked for) with the compiled stand-in classes on
// its class path. A process can hold only one VM, and it is never torn down: the process ends with it.
#pragma once

#include <jni.h>

#include <mutex>
#include <string>

inline JavaVM* TestJvm() {
    static JavaVM* vm = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        static std::string classPath = std::string("-Djava.class.path=") + RINGROAD_TEST_JAVA_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) vm = nullptr;
    });
    return vm;
}
