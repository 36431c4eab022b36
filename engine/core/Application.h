// The running application: frame-rate target, quitting, and whether there is a window. Static calls.
#pragma once

namespace engine {

class Application {
public:
    // The frame rate the desktop loop paces itself to; 0 or less means "as fast as it goes". Default 50.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Asks the loop to stop after the current frame; components get OnApplicationQuit.
    static void Quit();
    static bool isQuitting();
    // True when running without a window (tests, benchmarks, --headless).
    static bool isHeadless();
    static bool isFocused();
    // For the engine and its backends.
    static void SetHeadless(bool headless);
    static void SetFocused(bool focused);
    static void ResetForTests();
};

}  // namespace engine
