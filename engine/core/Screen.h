// The screen (window) size in pixels and the sleep setting. The render backend sets the size; headless runs
// answer the size given to the engine (1920 x 1080 unless told otherwise).
#pragma once

namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int width();
    static int height();
    // Seconds of idle before the screen dims, or a SleepTimeout value. Default SystemSetting.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    static float dpi();
    // For the backends.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void ResetForTests();
};

}  // namespace engine
