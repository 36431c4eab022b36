// The sound output the audio components talk to: OpenAL Soft on a desktop, a null device in headless runs and
// when no sound card is present. The null device plays in virtual time, so tests can watch voices end and loop.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace engine {

// What a voice sounds like right now. Positions are in world metres; spatial voices fade with distance
// between minDistance and maxDistance, others play at full volume wherever the listener is.
struct VoiceParams {
    float volume = 1.f;  // 0..1
    float pitch = 1.f;   // playback speed factor; changes the length too
    bool loop = false;
    bool spatial = false;
    float position[3] = {0, 0, 0};
    float minDistance = 1.f;
    float maxDistance = 500.f;
};

enum class VoiceState { Stopped, Playing, Paused };

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the default OpenAL device, or answers a null device (with a log line) when there is none.
    static std::unique_ptr<AudioDevice> OpenDefault();
    static std::unique_ptr<AudioDevice> CreateNull();

    virtual bool isNull() const = 0;

    // Starts a voice at a time offset (seconds into the clip). Answers a voice id above 0, or 0 when the clip is
    // empty or the device has no voice left.
    virtual int Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, float startTime = 0.f) = 0;
    virtual void Update(int voice, const VoiceParams& params) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    // Ends the voice at once; its id is not reused.
    virtual void Stop(int voice) = 0;
    virtual VoiceState State(int voice) const = 0;
    // Seconds into the clip.
    virtual float Time(int voice) const = 0;

    // The ear: position, facing and up direction in world space; master volume 0..1.
    virtual void SetListener(const float position[3], const float forward[3], const float up[3], float volume) = 0;
    // Called once a frame with the real frame time. The null device plays its voices forward by it.
    virtual void Advance(float seconds) = 0;
};

// Plays nothing and keeps everything: the voices advance in virtual time, so a one-shot ends after its length
// divided by its pitch and a loop wraps.
class NullAudioDevice final : public AudioDevice {
public:
    bool isNull() const override { return true; }
    int Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, float startTime) override;
    void Update(int voice, const VoiceParams& params) override;
    void SetPaused(int voice, bool paused) override;
    void Stop(int voice) override;
    VoiceState State(int voice) const override;
    float Time(int voice) const override;
    void SetListener(const float position[3], const float forward[3], const float up[3], float volume) override;
    void Advance(float seconds) override;

    // What the device was last told about a voice (tests read it); null for unknown or ended voices.
    const VoiceParams* Params(int voice) const;
    int liveVoices() const { return static_cast<int>(voices.size()); }
    float listenerVolume() const { return masterVolume; }

private:
    struct Voice {
        float length = 0;
        float time = 0;
        bool paused = false;
        VoiceParams params;
    };
    std::unordered_map<int, Voice> voices;
    int nextId = 1;
    float masterVolume = 1.f;
};

}  // namespace engine
