// The game's clocks, read through static calls; the running Engine owns the one clock behind them.
//
// Game time is scaled by the time scale and stands still at 0 (no fixed steps then, and game-time timers and waits
// freeze). Real time runs on regardless. Inside FixedUpdate (and the physics callbacks), deltaTime() answers the
// fixed step and time() the fixed-step clock, so step code can use either. A frame's game delta is capped at
// maximumDeltaTime() (1/3 s), so a long stall does not run dozens of fixed steps.
// Headless runs use a virtual real-time clock that advances by the fixed frame delta each frame, so runs repeat.
#pragma once

namespace engine {

class Time {
public:
    // Seconds of game time this frame (the fixed step inside FixedUpdate); 0 at time scale 0.
    static float deltaTime();
    static float unscaledDeltaTime();
    // A smoothed deltaTime, for code that must not jitter with the frame rate.
    static float smoothDeltaTime();
    // Game seconds since the engine started (the fixed-step clock inside FixedUpdate).
    static float time();
    static float unscaledTime();
    // Real seconds since the engine started.
    static float realtimeSinceStartup();
    // The fixed-step clock: game seconds of all fixed steps run so far.
    static float fixedTime();
    static float fixedDeltaTime();
    // Seconds per fixed step; values <= 0 are refused (logged). Default 0.02.
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    // 0 pauses game time, 1 is normal speed; negative values are refused (logged).
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    // Frames started since the engine started; the first frame is 1.
    static int frameCount();
    // True while the engine is inside the fixed-step stage.
    static bool inFixedTimeStep();
};

}  // namespace engine
