#include "engine/ondemand/SharedLibrary.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/engine/ondemand/MappedLibraries.h"

namespace {

using engine::SharedLibrary;

constexpr const char* MISSING = "libringroad-not-installed.so.7";

TEST(SharedLibrary, AMissingLibraryIsReportedByNameWithWhatItWasNeededFor) {
    SharedLibrary library({MISSING}, "the test's sounds");
    EXPECT_FALSE(library.Open());
    EXPECT_FALSE(library.IsOpen());
    EXPECT_EQ(library.Symbol("anything"), nullptr);
    const std::string error = library.Error();
    EXPECT_NE(error.find(std::string("cannot open ") + MISSING), std::string::npos) << error;
    EXPECT_NE(error.find("needed for the test's sounds"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
}

TEST(SharedLibrary, TheNextFileNameIsTriedWhenTheFirstCannotBeOpened) {
    struct Case {
        std::initializer_list<const char*> names;
        bool opens;
    };
    const Case cases[] = {
        {{"libm.so.6"}, true},
        {{MISSING, "libm.so.6"}, true},
        {{MISSING, "libringroad-also-missing.so"}, false},
    };
    for (const auto& c : cases) {
        SharedLibrary library(c.names, "maths");
        EXPECT_EQ(library.Open(), c.opens) << *c.names.begin() << ": " << library.Error();
        EXPECT_EQ(library.Error().empty(), c.opens) << library.Error();
    }
}

TEST(SharedLibrary, ASymbolIsLookedUpAndCalledAndAMissingOneIsReportedByName) {
    SharedLibrary library({"libm.so.6"}, "maths");
    using Cos = double (*)(double);
    auto* cosine = reinterpret_cast<Cos>(library.Symbol("cos"));
    ASSERT_NE(cosine, nullptr) << library.Error();
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(cosine(M_PI), -1.0);

    EXPECT_EQ(library.Symbol("ringroad_no_such_function"), nullptr);
    EXPECT_NE(library.Error().find("cannot find ringroad_no_such_function in libm.so.6, needed for maths"),
              std::string::npos)
        << library.Error();
}

TEST(SharedLibrary, RequireEndsTheProcessWithOneClearLineWhenTheLibraryIsMissing) {
    SharedLibrary library({MISSING}, "the window and input");
    EXPECT_EXIT(library.Require("SDL_Init"), testing::ExitedWithCode(EXIT_FAILURE),
                std::string("^ringroad: cannot open ") + MISSING + ", needed for the window and input \\(.*\\)\n$");
}

TEST(Forwarders, ALibraryIsMappedOnlyFromTheFirstCallOfOneOfItsFunctions) {
    // In a fresh copy of this program (the threadsafe style starts one): it links SDL2's forwarders, yet SDL2 is
    // not mapped until SDL_GetError, which needs no SDL_Init, is called.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = testing_ondemand::MappedFiles("libSDL2").empty();
            const char* error = SDL_GetError();
            const bool after = !testing_ondemand::MappedFiles("libSDL2").empty();
            // Neither the forwarder nor the library's own function is in the global scope: the program exports
            // no forwarder, so a library cannot bind its own calls to ours, and the library was opened locally.
            const bool privately = dlsym(RTLD_DEFAULT, "SDL_GetError") == nullptr;
            std::_Exit(before && error != nullptr && after && privately ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
