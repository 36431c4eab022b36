// The libcurl functions the HTTP client calls, forwarded to libcurl opened on the first request. libcurl brings
// TLS, Kerberos, LDAP and SSH libraries with it; a run that sends no request (a headless race) maps none of them.
//
// curl.h's type-checking macros would rename the variadic setters; the forwarders need the plain declarations.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "engine/ondemand/Forwarder.h"

namespace {

engine::SharedLibrary& Curl() {
    // Never destroyed: the shared client is cleaned up by a static destructor.
    static auto* library = new engine::SharedLibrary({RINGROAD_CURL_SONAME, "libcurl.so.4", "libcurl-gnutls.so.4"},
                                                     "talking to the game server");
    return *library;
}

template <typename Pointer>
Pointer Real(const char* name) {
    return reinterpret_cast<Pointer>(Curl().Require(name));
}

// curl's setters take one argument after the option, whose type the option's number range tells: a long, an
// object pointer, a function pointer, a curl_off_t or a blob pointer. Read it as that type and pass it on.
template <typename Handle, typename Option, typename Result>
Result ForwardOption(Result (*real)(Handle*, Option, ...), Handle* handle, Option option, va_list args) {
    const long kind = static_cast<long>(option) / 10000 * 10000;
    switch (kind) {
        case CURLOPTTYPE_LONG:
            return real(handle, option, va_arg(args, long));
        case CURLOPTTYPE_FUNCTIONPOINT:
            return real(handle, option, va_arg(args, void (*)()));
        case CURLOPTTYPE_OFF_T:
            return real(handle, option, va_arg(args, curl_off_t));
        default:  // CURLOPTTYPE_OBJECTPOINT and CURLOPTTYPE_BLOB
            return real(handle, option, va_arg(args, void*));
    }
}

}  // namespace

// va_start after an enum parameter: libcurl's own setters do the same, and its option enums are int-sized, so
// nothing is promoted. Clang warns about it all the same.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

RINGROAD_FORWARD(Curl(), CURLcode, curl_global_init, (long flags), (flags))
RINGROAD_FORWARD(Curl(), void, curl_global_cleanup, (void), ())
RINGROAD_FORWARD(Curl(), char*, curl_version, (void), ())

// Easy handles. The variadic ones cannot use the macro: they pass on their one extra argument by its type.
RINGROAD_FORWARD(Curl(), CURL*, curl_easy_init, (void), ())
RINGROAD_FORWARD(Curl(), void, curl_easy_cleanup, (CURL * handle), (handle))
RINGROAD_FORWARD(Curl(), const char*, curl_easy_strerror, (CURLcode code), (code))

extern "C" CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    static const auto real = Real<decltype(&::curl_easy_setopt)>("curl_easy_setopt");
    va_list args;
    va_start(args, option);
    const CURLcode result = ForwardOption(real, handle, option, args);
    va_end(args);
    return result;
}

extern "C" CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    static const auto real = Real<decltype(&::curl_easy_getinfo)>("curl_easy_getinfo");
    // Every CURLINFO answer is written through a pointer.
    va_list args;
    va_start(args, info);
    void* answer = va_arg(args, void*);
    va_end(args);
    return real(handle, info, answer);
}

// Multi handles.
RINGROAD_FORWARD(Curl(), CURLM*, curl_multi_init, (void), ())
RINGROAD_FORWARD(Curl(), CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
RINGROAD_FORWARD(Curl(), CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* handle), (multi, handle))
RINGROAD_FORWARD(Curl(), CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* handle), (multi, handle))
RINGROAD_FORWARD(Curl(), CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running))
RINGROAD_FORWARD(Curl(), CURLMsg*, curl_multi_info_read, (CURLM * multi, int* queued), (multi, queued))
RINGROAD_FORWARD(Curl(), CURLMcode, curl_multi_wait,
                 (CURLM * multi, struct curl_waitfd extraFds[], unsigned int extraCount, int timeoutMs, int* fdCount),
                 (multi, extraFds, extraCount, timeoutMs, fdCount))
RINGROAD_FORWARD(Curl(), const char*, curl_multi_strerror, (CURLMcode code), (code))

extern "C" CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
    static const auto real = Real<decltype(&::curl_multi_setopt)>("curl_multi_setopt");
    va_list args;
    va_start(args, option);
    const CURLMcode result = ForwardOption(real, multi, option, args);
    va_end(args);
    return result;
}

// Header lists and multipart forms.
RINGROAD_FORWARD(Curl(), struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* text),
                 (list, text))
RINGROAD_FORWARD(Curl(), void, curl_slist_free_all, (struct curl_slist * list), (list))
RINGROAD_FORWARD(Curl(), curl_mime*, curl_mime_init, (CURL * handle), (handle))
RINGROAD_FORWARD(Curl(), void, curl_mime_free, (curl_mime * mime), (mime))
RINGROAD_FORWARD(Curl(), curl_mimepart*, curl_mime_addpart, (curl_mime * mime), (mime))
RINGROAD_FORWARD(Curl(), CURLcode, curl_mime_name, (curl_mimepart * part, const char* name), (part, name))
RINGROAD_FORWARD(Curl(), CURLcode, curl_mime_data, (curl_mimepart * part, const char* data, size_t size),
                 (part, data, size))
RINGROAD_FORWARD(Curl(), CURLcode, curl_mime_filename, (curl_mimepart * part, const char* name), (part, name))
RINGROAD_FORWARD(Curl(), CURLcode, curl_mime_type, (curl_mimepart * part, const char* type), (part, type))
