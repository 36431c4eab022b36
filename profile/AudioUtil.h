// Menu music and click sounds outside the race. Two persistent objects carry them: the music object (tagged
// "SoundBackground", an audio source with the looping menu music and a TweenVolume fade-in) and the click object
// (tagged "SoundEffect", one source that plays one short clip at a time). AudioControl makes sure both exist,
// AlwayAudio keeps them through scene loads, and AudioUtil plays and stops them by the profile's music and sound
// switches, read at every call. A missing object is skipped without a message.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

class AudioUtil {
public:
    AudioUtil() = delete;

    // Music switch 1: starts the menu music unless it is playing (never restarting it), fading in when the volume
    // is exactly 0. Music switch 0: stops it. Any other value: nothing.
    static void PlayBackgroundMusic();
    static void StopBackgroundMusic();
    // With the sound switch at 1, plays the clip on the click object, cutting off a click still playing. Without a
    // clip it plays the click object's own click (SoundEffectClick), so a caller that has no sound still clicks.
    static void PlaySoundEffect(std::shared_ptr<engine::AudioClip> clip);
    // Stops the click object and clears its clip.
    static void StopSoundEffect();
};
