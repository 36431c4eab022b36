#include "engine/ondemand/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names, std::string what)
    : fileNames(names.begin(), names.end()), purpose(std::move(what)) {}

bool SharedLibrary::Open() {
    std::lock_guard lock(mutex);
    if (handle != nullptr) return true;
    std::string reasons;
    for (const auto& name : fileNames) {
        // RTLD_LOCAL keeps the library's symbols out of the global scope: only our forwarders reach them, and a
        // library opened later cannot bind to them by accident.
        handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            error.clear();
            return true;
        }
        const char* reason = dlerror();
        if (!reasons.empty()) reasons += "; ";
        reasons += reason != nullptr ? reason : name + ": cannot be opened";
    }
    error = "cannot open " + (fileNames.empty() ? std::string("a library") : fileNames.front()) + ", needed for " +
            purpose + " (" + reasons + ")";
    return false;
}

bool SharedLibrary::IsOpen() const {
    std::lock_guard lock(mutex);
    return handle != nullptr;
}

void* SharedLibrary::Symbol(const char* name) {
    if (!Open()) return nullptr;
    std::lock_guard lock(mutex);
    dlerror();
    void* address = dlsym(handle, name);
    if (address == nullptr) {
        error = std::string("cannot find ") + name + " in " + fileNames.front() + ", needed for " + purpose;
        if (const char* reason = dlerror()) error += std::string(" (") + reason + ")";
    }
    return address;
}

void* SharedLibrary::Require(const char* name) {
    void* address = Symbol(name);
    if (address == nullptr) {
        std::fprintf(stderr, "ringroad: %s\n", Error().c_str());
        std::fflush(stderr);
        // _Exit, not exit: static destructors would call into the missing library again.
        std::_Exit(EXIT_FAILURE);
    }
    return address;
}

std::string SharedLibrary::Error() const {
    std::lock_guard lock(mutex);
    return error;
}

}  // namespace engine
