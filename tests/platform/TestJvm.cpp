/*
 * Creates the VM under call_once, so concurrent first callers wait for a single attempt and share
 * its result; a failed attempt is not repeated and keeps answering null.
 */
#include "tests/platform/TestJvm.h"

#include <jni.h>

#include <mutex>
#include <string>

void* TestJvm() {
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
        // With JNI_FALSE, an option the VM does not recognise makes creation fail instead of being
        // skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) vm = nullptr;
    });
    return vm;
}
