// Tests that draw need an X display, and those that set text need the game font. On a developer's machine
// without them they are skipped; in CI (CI set to "true") scripts/bootstrap installs both and scripts/test runs
// under Xvfb, so a missing one there means the drawing path went unchecked: that fails instead of skipping.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace ringroad_tests {

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace ringroad_tests

// For a fixture's SetUp(): returns from it after failing (in CI) or skipping (elsewhere) when `have` is false.
#define RINGROAD_NEED(have, what)                                                \
    do {                                                                         \
        if (!(have)) {                                                           \
            if (ringroad_tests::InCi()) FAIL() << (what) << " is missing in CI"; \
            GTEST_SKIP() << (what) << " is missing";                             \
        }                                                                        \
    } while (false)

#define RINGROAD_NEED_DISPLAY() \
    RINGROAD_NEED(std::getenv("DISPLAY") != nullptr, "an X display (scripts/test runs these under Xvfb)")
