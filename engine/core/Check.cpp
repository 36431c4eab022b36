#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void CheckFailed(const char* what, const char* file, int line) {
    std::string text = std::string("engine check failed: ") + what + " (" + file + ":" + std::to_string(line) + ")";
    Log(text);
    // Also straight to stderr: a capturing sink in a test would swallow it.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

}  // namespace engine::detail
