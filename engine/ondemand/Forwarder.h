// The macro that writes one forwarder: a function with a library's own name and signature that opens the library
// on its first call, looks the real function up once and calls it. Used only by the engine's *Library.cpp files.
//
// The library's header must be included before the forwarders: the definition then has to match the library's own
// declaration (a C function defined with other parameter or return types does not compile), so the forwarders
// cannot drift from the library they stand in for. A function missing from a list fails to link with "undefined
// reference to <name>": add one line for it beside its siblings.
//
// The program must not export its symbols (no -rdynamic, no ENABLE_EXPORTS on a target that links forwarders):
// an exported forwarder would be bound by the opened library's calls to its own functions, and an exported
// epoxy_gl* pointer would take the place of libepoxy's own.
#pragma once

#include "engine/ondemand/SharedLibrary.h"

// RINGROAD_FORWARD(library, return type, name, (parameters), (arguments))
// `library` is an expression giving the SharedLibrary&. The looked-up address is kept in a function-local static,
// so after the first call a forwarder costs one guard check and an indirect call.
#define RINGROAD_FORWARD(library, ret, name, params, args)                                      \
    extern "C" ret name params {                                                                \
        static const auto real = reinterpret_cast<decltype(&::name)>((library).Require(#name)); \
        return real args;                                                                       \
    }
