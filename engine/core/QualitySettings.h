// The graphics quality level the game picks at start-up (0 = fastest). Race and showroom code read it to drop
// mirrors, light maps and far scenery; the renderer reads it too. Static calls; process-wide.
#pragma once

namespace engine {

class QualitySettings {
public:
    static constexpr int FASTEST = 0;
    // Default: the highest level, 5.
    static int GetQualityLevel();
    // Levels outside 0..5 are clamped.
    static void SetQualityLevel(int level);
    static void ResetForTests();
};

}  // namespace engine
