// The UI's click sounds: a global volume (0 mutes, 1 full; the settings and pause toggles set it) and a hook
// through which the game plays a named clip once. The toolkit itself makes no sound.
#pragma once

#include <functional>
#include <string>

namespace engine {

class UISound {
public:
    using Player = std::function<void(const std::string& clip, float volume)>;
    // Global UI volume, 0..1 (clamped). Starts at 1.
    static float volume();
    static void SetVolume(float v);
    // The game's player; null plays nothing.
    static void SetPlayer(Player player);
    // Plays the clip once at the global volume; nothing when the volume is 0, the name is empty or no player.
    static void Play(const std::string& clip);
    static void ResetForTests();
};

}  // namespace engine
