// libepoxy's GL function pointers, defined here for the GL functions the engine calls (GlFunctions.h), and opened
// on the first GL call. <epoxy/gl.h> turns glClear into a call through the pointer epoxy_glClear; ours starts at a
// function that opens libepoxy, calls through libepoxy's own pointer once and then takes its value.
#include <epoxy/gl.h>

#include <type_traits>

#include "engine/ondemand/Forwarder.h"
#include "engine/ondemand/GlFunctions.h"

namespace {

engine::SharedLibrary& Epoxy() {
    // Never destroyed: GL objects may still be deleted by static destructors.
    static auto* library = new engine::SharedLibrary({RINGROAD_EPOXY_SONAME, "libepoxy.so"}, "OpenGL drawing");
    return *library;
}

template <typename Pointer>
struct FirstGlCall;

template <typename R, typename... A>
struct FirstGlCall<R (*)(A...)> {
    using Pointer = R (*)(A...);

    // libepoxy's pointer of the same name starts at its resolver, which finds the driver's function for the
    // current context, points libepoxy's pointer at it and calls it. After that first call through it, its value is
    // the driver's function, and ours takes that value: later calls cost what they cost with libepoxy linked.
    template <Pointer* ours, const char* symbol>
    static R Call(A... args) {
        Pointer* theirs = static_cast<Pointer*>(Epoxy().Require(symbol));
        if constexpr (std::is_void_v<R>) {
            (*theirs)(args...);
            *ours = *theirs;
        } else {
            R result = (*theirs)(args...);
            *ours = *theirs;
            return result;
        }
    }
};

}  // namespace

#define RINGROAD_DEFINE_GL_POINTER(name)                                                                            \
    namespace {                                                                                                     \
    constexpr char SYMBOL_##name[] = "epoxy_" #name;                                                                \
    }                                                                                                               \
    extern "C" {                                                                                                    \
    decltype(epoxy_##name) epoxy_##name = &FirstGlCall<decltype(epoxy_##name)>::Call<&epoxy_##name, SYMBOL_##name>; \
    }

RINGROAD_GL_FUNCTIONS(RINGROAD_DEFINE_GL_POINTER)

// libepoxy's own queries about the current context.
RINGROAD_FORWARD(Epoxy(), bool, epoxy_has_gl_extension, (const char* extension), (extension))
RINGROAD_FORWARD(Epoxy(), bool, epoxy_is_desktop_gl, (void), ())
RINGROAD_FORWARD(Epoxy(), int, epoxy_gl_version, (void), ())
RINGROAD_FORWARD(Epoxy(), int, epoxy_glsl_version, (void), ())
