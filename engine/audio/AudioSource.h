// A sound emitter on an object: one main voice (clip, loop, volume, pitch, Play/Pause/Stop) plus any number of
// overlapping one-shots. 3D sources follow their object and fade with distance from the listener.
#pragma once

#include <memory>

#include <vector>
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    // 0 = 2D (same loudness everywhere), 1 = 3D (positioned, fades with distance). In between counts as 3D.
    float spatialBlend = 0.f;
    float minDistance = 1.f;
    float maxDistance = 500.f;

    // 0..1; values outside are clamped (callers ask for up to 2).
    float volume() const { return vol; }
    void SetVolume(float v);
    // Playback speed and pitch together, clamped to 0.3..2 (the engine model's whole range).
    float pitch() const { return pitchValue; }
    void SetPitch(float p);

    // Starts the clip from the beginning, or resumes it when paused (the engine model relies on this). One-shots
    // held by a pause go on where they were.
    void Play();
    // Holds the main voice and every one-shot of the source.
    void Pause();
    void UnPause();
    // Stops the main voice and every one-shot.
    void Stop();
    // The main voice is sounding (not paused, not ended).
    bool isPlaying() const;
    // Seconds into the main clip; setting it while playing jumps there ("rewind" sets 0).
    float time() const;
    void SetTime(float seconds);

    // Plays a clip once over whatever the source is playing, at volume x volumeScale; several overlap.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);
    int oneShotsPlaying() const;

    // For the audio system, once a frame: follows the object and the volume, and drops ended one-shots.
    void Refresh();
    // For the audio system: the global pause reaches every voice; on resume a source paused by the game stays paused.
    void ApplyGlobalPause(bool paused);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // What the device is told for the main voice now.
    VoiceParams Params(float scale = 1.f) const;
    int mainVoice() const { return voice; }

private:
    float vol = 1.f;
    float pitchValue = 1.f;
    int voice = 0;
    bool pausedByUser = false;
    struct Shot {
        int voice;
        float scale;
    };
    std::vector<Shot> shots;
};

// The ear: its object's position and facing. Also the global pause and master volume.
class AudioListener : public Component {
public:
    // Pauses (true) or resumes (false) every voice of every source, one-shots included.
    static void SetPause(bool paused);
    static bool pause();
    // Master volume 0..1.
    static void SetVolume(float v);
    static float volume();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
