/*
 * Makes static Java calls over JNI and takes in the messages Java sends back. A call gets the
 * thread's environment, builds the signature from the arguments, finds class and method through
 * caches shared by all threads, converts the arguments and turns a Java exception into the
 * answer's error text. Messages arrive in NativeSend on Java's thread and go to a sink that the
 * constructor sets and the destructor clears. On Android the load hook binds the app's classes
 * first and then installs the caller.
 */
#include "platform/JniJavaCaller.h"

#include <jni.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"

namespace {

// Guards messageSink, which is file-wide because Java's static native method brings no pointer to
// a JniJavaCaller.
std::mutex sinkMutex;
JniJavaCaller::MessageSink messageSink;

// Java strings are UTF-16; the game's texts are UTF-8. NewStringUTF would take "modified UTF-8", which differs for
// characters outside the first plane (emoji in a nickname), so the conversion is done here.
std::u16string ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // A byte that starts no sequence, such as a stray 0x80, becomes U+FFFD; n stays 1 so the
        // loop still moves on.
        std::uint32_t cp = 0xFFFD;
        std::size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            n = 2;
            // Only the payload bits of the lead byte are kept. For C3 A9 that is 3, and the loop
            // below makes (3 << 6) | 0x29 = 0xE9, "é".
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            n = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            n = 4;
            cp = c & 0x07;
        }
        if (n > 1) {
            // A sequence cut off by the end of the text loses only its lead byte here; the rest is
            // decoded afresh. E2 82 at the end gives two U+FFFD.
            if (i + n > s.size()) {
                cp = 0xFFFD;
                n = 1;
            } else {
                for (std::size_t k = 1; k < n; ++k) {
                    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc & 0xC0) != 0x80) {
                        cp = 0xFFFD;
                        // Skips only the bytes that fitted, so the one that broke the sequence is
                        // read again as a new start: E2 41 42 gives U+FFFD, "A", "B".
                        n = k;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
            }
        }
        i += n;
        // Characters past the first plane need a surrogate pair. U+1F600 less 0x10000 is 0xF600:
        // its upper bits, 0x3D, give D83D and its low ten, 0x200, give DE00.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            // Four-byte sequences have room for values up to 0x1FFFFF, beyond the last Unicode
            // character, so those are replaced too.
            out.push_back(static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp));
        }
    }
    return out;
}

// Each trailing byte carries six bits and the lead byte the rest: 0x20AC becomes E2 82 AC.
// Surrogate halves must be dealt with before this, as FromJava does.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A Java null comes out absent, while an empty Java string comes out present and empty. The
// characters have no terminator, so the length bounds the loop.
std::optional<std::string> FromJava(JNIEnv* env, jstring s) {
    if (s == nullptr) return std::nullopt;
    const jsize length = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (chars == nullptr) return std::nullopt;
    std::string out;
    for (jsize i = 0; i < length; ++i) {
        std::uint32_t cp = chars[i];
        // Joins a surrogate pair into one character: D83D DE00 is 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. The length test keeps a high half at the very end from reading past the text.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A half without its partner has no valid UTF-8 form.
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    env->ReleaseStringChars(s, chars);
    return out;
}

// The string is a local reference; CallStatic creates it inside a local frame, which frees it.
jstring ToJava(JNIEnv* env, const std::optional<std::string>& s) {
    if (!s) return nullptr;
    const std::u16string wide = ToUtf16(*s);
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
}

// Clears a pending Java exception and answers its text ("java.lang.IllegalStateException: why").
std::string TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (thrown == nullptr) return {};
    // Has to come before the calls below, since JNI permits very few functions while an exception
    // is pending. The local reference in `thrown` stays usable.
    env->ExceptionClear();
    std::string text = "Java exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString != nullptr) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) {
            // toString itself threw: its exception is dropped too and the general text stands.
            env->ExceptionClear();
        } else if (auto t = FromJava(env, described)) {
            text = *t;
        }
    } else {
        env->ExceptionClear();
    }
    return text;
}

// JNI looks classes up by slashes: "com.example.Thing" becomes "com/example/Thing".
std::string Slashed(std::string name) {
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

const char* TypeCode(JavaType t) {
    switch (t) {
        case JavaType::Void:
            return "V";
        case JavaType::Boolean:
            return "Z";
        case JavaType::Int:
            return "I";
        case JavaType::Long:
            return "J";
        case JavaType::Double:
            return "D";
        case JavaType::String:
            return "Ljava/lang/String;";
    }
    return "";
}

// Runs on the Java thread that called send. Null strings reach the sink as empty ones. The sink is
// called with the lock held, so the destructor waits for a message in progress, and a sink must
// not create or destroy a JniJavaCaller itself.
void JNICALL NativeSend(JNIEnv* env, jclass, jstring objectName, jstring method, jstring text) {
    auto object = FromJava(env, objectName).value_or(std::string());
    auto name = FromJava(env, method).value_or(std::string());
    auto argument = FromJava(env, text).value_or(std::string());
    std::lock_guard<std::mutex> lock(sinkMutex);
    if (messageSink) messageSink(object, name, argument);
}

}  // namespace

struct JniJavaCaller::State {
    explicit State(JavaVM* vm) : vm(vm) {}
    // The calling thread's environment, attaching the thread when it is not yet; null without a VM.
    JNIEnv* Env();
    // A global reference to the class, cached; null (and `error` set) when it is not there.
    jclass FindClass(JNIEnv* env, const std::string& className, std::string* error);

    JavaVM* vm;
    // Guards the two maps below. It is not held during the JNI lookups themselves, as loading a
    // class can run Java code.
    std::mutex mutex;
    std::map<std::string, jclass> classes;                             // global references
    // The signature in the key keeps overloads apart: "show(I)V" and "show(J)V" are two entries.
    // The IDs stay valid because the global references in `classes` keep the classes loaded.
    std::map<std::pair<std::string, std::string>, jmethodID> methods;  // (class, method + signature)
    // The same reference that `classes` holds, so it is not deleted separately. Stays null until
    // the native method is registered, which tells the destructor whether there is anything to
    // unregister.
    jclass messageClass = nullptr;
};

JNIEnv* JniJavaCaller::State::Env() {
    if (vm == nullptr) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

jclass JniJavaCaller::State::FindClass(JNIEnv* env, const std::string& className, std::string* error) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = classes.find(className);
        if (it != classes.end()) return it->second;
    }
    jclass local = env->FindClass(Slashed(className).c_str());
    if (local == nullptr) {
        std::string why = TakeException(env);
        if (error != nullptr) *error = why.empty() ? "class not found: " + className : why;
        return nullptr;
    }
    // FindClass gives a local reference, good only on this thread and for a limited time; a cached
    // one must be global.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    std::lock_guard<std::mutex> lock(mutex);
    classes.emplace(className, global);
    return global;
}

JniJavaCaller::MessageSink JniJavaCaller::EngineMessageSink() {
    return [](const std::string& objectName, const std::string& method, const std::string& text) {
        engine::PostMessage(objectName, method, text);
    };
}

JniJavaCaller::JniJavaCaller(void* javaVm, MessageSink sink)
    : state(std::make_unique<State>(static_cast<JavaVM*>(javaVm))) {
    {
        std::lock_guard<std::mutex> lock(sinkMutex);
        // Set before the native method is registered, so that the first message already finds its
        // sink.
        messageSink = std::move(sink);
    }
    JNIEnv* env = state->Env();
    std::string error;
    jclass found = env ? state->FindClass(env, MESSAGE_CLASS, &error) : nullptr;
    if (found == nullptr) {
        engine::Log(std::string("Java messages cannot reach the game: ") + MESSAGE_CLASS + " " +
                    (error.empty() ? "(no Java environment)" : error));
        // Only the incoming messages are lost; the object is still complete and can be asked to
        // make calls.
        return;
    }
    // Name and signature must match Java's declaration of send exactly, or the registration fails.
    // The casts are there because some JNI headers declare these fields as plain char*.
    static const JNINativeMethod natives[] = {
        {const_cast<char*>("send"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeSend)},
    };
    if (env->RegisterNatives(found, natives, 1) != JNI_OK) {
        engine::Log(std::string("Java messages cannot reach the game: ") + TakeException(env));
        return;
    }
    state->messageClass = found;
}

JniJavaCaller::~JniJavaCaller() {
    JNIEnv* env = state->Env();
    if (env != nullptr) {
        // Must come before the loop, which deletes the reference messageClass shares with the
        // cache.
        if (state->messageClass != nullptr) env->UnregisterNatives(state->messageClass);
        for (auto& [name, cls] : state->classes) env->DeleteGlobalRef(cls);
    }
    std::lock_guard<std::mutex> lock(sinkMutex);
    // Any message still coming through NativeSend from here on finds no sink and is dropped.
    messageSink = nullptr;
}

bool JniJavaCaller::BindClass(const std::string& className, std::string* error) {
    JNIEnv* env = state->Env();
    if (env == nullptr) {
        if (error != nullptr) *error = "no Java environment";
        return false;
    }
    return state->FindClass(env, className, error) != nullptr;
}

// The case numbers are the positions of the types in JavaValue, so reordering that variant means
// changing them here as well.
std::string JniJavaCaller::Signature(const std::vector<JavaValue>& args, JavaType result) {
    std::string sig = "(";
    for (const auto& a : args) {
        switch (a.index()) {
            case 1:
                sig += "Z";
                break;
            case 2:
                sig += "I";
                break;
            case 3:
                sig += "J";
                break;
            case 4:
                sig += "D";
                break;
            case 5:
                sig += "Ljava/lang/String;";
                break;
            default:
                // An empty monostate argument has no code. Empty works as the failure mark because
                // a real signature starts with "(".
                return {};
        }
    }
    return sig + ")" + TypeCode(result);
}

JavaResult JniJavaCaller::CallStatic(const std::string& className, const std::string& method,
                                     const std::vector<JavaValue>& args, JavaType result) {
    JavaResult answer;
    JNIEnv* env = state->Env();
    if (env == nullptr) {
        answer.error = "no Java environment";
        return answer;
    }
    const std::string sig = Signature(args, result);
    if (sig.empty()) {
        answer.error = "an argument has no Java type";
        return answer;
    }
    jclass cls = state->FindClass(env, className, &answer.error);
    if (cls == nullptr) return answer;

    jmethodID id = nullptr;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        auto it = state->methods.find({className, method + sig});
        if (it != state->methods.end()) id = it->second;
    }
    if (id == nullptr) {
        id = env->GetStaticMethodID(cls, method.c_str(), sig.c_str());
        if (id == nullptr) {
            answer.error = TakeException(env);
            if (answer.error.empty()) answer.error = "no method " + method + sig;
            return answer;
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        state->methods.emplace(std::make_pair(className, method + sig), id);
    }

    // A thread attached from native code has no return to Java that would free its local
    // references, so each call gets its own frame: one place per argument, and four for the
    // answer, the exception, its class and its text.
    if (env->PushLocalFrame(static_cast<jint>(args.size() + 4)) != JNI_OK) {
        answer.error = TakeException(env);
        return answer;
    }
    // jvalue is a union without a type tag. Java reads each one as the signature says, so the
    // member set below must be the one Signature gave a code for.
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        if (auto b = std::get_if<bool>(&a)) values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        if (auto n = std::get_if<std::int32_t>(&a)) values[i].i = *n;
        if (auto n = std::get_if<std::int64_t>(&a)) values[i].j = *n;
        if (auto d = std::get_if<double>(&a)) values[i].d = *d;
        if (auto s = std::get_if<std::optional<std::string>>(&a)) values[i].l = ToJava(env, *s);
    }
    const jvalue* argv = values.data();
    switch (result) {
        case JavaType::Void:
            env->CallStaticVoidMethodA(cls, id, argv);
            answer.value = std::monostate{};
            break;
        case JavaType::Boolean:
            answer.value = env->CallStaticBooleanMethodA(cls, id, argv) == JNI_TRUE;
            break;
        case JavaType::Int:
            answer.value = static_cast<std::int32_t>(env->CallStaticIntMethodA(cls, id, argv));
            break;
        case JavaType::Long:
            answer.value = static_cast<std::int64_t>(env->CallStaticLongMethodA(cls, id, argv));
            break;
        case JavaType::Double:
            answer.value = static_cast<double>(env->CallStaticDoubleMethodA(cls, id, argv));
            break;
        case JavaType::String: {
            auto s = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, argv));
            // The exception test comes first because FromJava's string functions may not be called
            // with one pending.
            answer.value = env->ExceptionCheck() ? std::nullopt : FromJava(env, s);
            break;
        }
    }
    // Taken before the frame is popped, so that the references it creates are freed with the rest.
    // An empty text means nothing was thrown.
    answer.error = TakeException(env);
    answer.ok = answer.error.empty();
    // What a call returns after throwing means nothing, so it is not passed on.
    if (!answer.ok) answer.value = std::monostate{};
    // Frees the argument strings and the answer's Java string, whose text has been copied by now.
    env->PopLocalFrame(nullptr);
    return answer;
}

#if RINGROAD_ANDROID
#include "platform/PlatformAndroid.h"
#include "platform/Plexa.h"

// The phone loads the game's library from Java; from then on every Java call and message goes through this caller.
// The app's classes are bound here, on the Java thread that loads us: a thread the game attaches later only sees
// the system's classes, so a lookup made there would fail. Binding failures are reported again at first use.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    auto caller = std::make_unique<JniJavaCaller>(vm, JniJavaCaller::EngineMessageSink());
    for (const char* name :
         {PlatformAndroid::UMeng, PlatformAndroid::PluginUtils, PlatformAndroid::PayManager, Plexa::JAVA_CLASS}) {
        std::string ignored;
        caller->BindClass(name, &ignored);
    }
    // Installed only after the binding, so whoever gets the caller finds those classes already
    // cached.
    JavaCaller::Install(std::move(caller));
    // Tells the VM which JNI version the library needs, the same one Env asks for.
    return JNI_VERSION_1_6;
}
#endif
