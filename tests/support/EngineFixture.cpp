/*
 * Gives a test its own engine and a temporary data folder, which RINGROAD_DATA_DIR points to.
 * Setup sets the variable and resets shared engine state before building the engine; teardown
 * destroys the engine first, then resets state, restores the variable and deletes the folder. In
 * between, the test advances frames itself.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Screen.h"
#include "engine/store/Prefs.h"
#include "engine/store/Settings.h"

EngineFixture::EngineFixture() = default;
EngineFixture::~EngineFixture() = default;

void EngineFixture::SetUp() {
    if (const char* old = std::getenv("RINGROAD_DATA_DIR")) previousDataDir = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "ringroad-test-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so pattern holds the folder's path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dataFolder = pattern;
    ::setenv("RINGROAD_DATA_DIR", dataFolder.c_str(), 1);
    engine::Prefs::ResetForTests();
    engine::Settings::ResetForTests();
    engine::Screen::ResetForTests();
    engine::QualitySettings::ResetForTests();
    engine = std::make_unique<engine::Engine>(MakeOptions());
}

void EngineFixture::TearDown() {
    engine.reset();
    engine::Prefs::ResetForTests();
    engine::Settings::ResetForTests();
    engine::Application::ResetForTests();
    if (previousDataDir) {
        ::setenv("RINGROAD_DATA_DIR", previousDataDir->c_str(), 1);
    } else {
        ::unsetenv("RINGROAD_DATA_DIR");
    }
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
}

bool EngineFixture::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        engine->Step();
        if (predicate()) return true;
    }
    return false;
}

void EngineFixture::StepSeconds(float seconds) {
    // Rounds up to whole frames; the small subtraction keeps a float result such as 30.00001 at 30
    // frames instead of 31.
    int frames = static_cast<int>(std::ceil(seconds / engine->frameDelta() - 1e-4f));
    engine->Step(std::max(frames, 0));
}

bool EngineFixture::WaitFor(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Limited by real time, with a short sleep per frame that lets other threads work. Unlike
    // StepUntil, it checks before the first step.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        engine->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
