// Checks for programming errors that must stop the game (and the test) at once, in every build type.
#pragma once

namespace engine::detail {
[[noreturn]] void CheckFailed(const char* what, const char* file, int line);
}  // namespace engine::detail

#define ENGINE_CHECK(condition, what)                                                \
    do {                                                                             \
        if (!(condition)) ::engine::detail::CheckFailed((what), __FILE__, __LINE__); \
    } while (0)
