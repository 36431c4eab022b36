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
    // True when nothing is drawn or heard: the headless game without a sound file, and the simulation benches.
    // Work only the picture or the sound needs (painting textures, building draw meshes, laying out text,
    // synthesising sound, posing wheels and cameras) is skipped then; whatever the race reads is made the same
    // way, so a race gives the same results and recording either way.
    static bool isUnseen();
    static bool isFocused();
    // For the engine and its backends.
    static void SetHeadless(bool headless);
    static void SetUnseen(bool unseen);
    static void SetFocused(bool focused);
    static void ResetForTests();
};

}  // namespace engine
