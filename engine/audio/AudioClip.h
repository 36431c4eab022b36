// A sound held in memory as 16-bit PCM, made by the synthesiser in assets/ or read from a WAV file.
// Shared by every source that plays it; the OpenAL device keeps its buffer in the clip's backend slot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string clipName, std::vector<std::int16_t> pcm, int sampleRate, int channelCount = 1);

    // Builds a clip from samples in -1..1 (clipped outside), mono.
    static std::shared_ptr<AudioClip> FromFloats(std::string clipName, const std::vector<float>& samples,
                                                 int sampleRate);
    // A clip of `frames` frames with no samples behind it, for a game nobody hears (Application::isUnseen): its
    // length is the one the sound would have, so whatever waits for it to end waits as long; data() is empty.
    static std::shared_ptr<AudioClip> Silent(std::string clipName, int frames, int sampleRate);
    // Reads a WAV file through SDL. Null and a log line on failure.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);

    const std::string& name() const { return clipName; }
    int frequency() const { return rate; }
    int channels() const { return channelCount; }
    // Frames (one sample per channel) in the clip.
    int samples() const { return frameCount; }
    // Seconds at pitch 1.
    float length() const { return rate > 0 ? static_cast<float>(samples()) / static_cast<float>(rate) : 0.f; }
    const std::vector<std::int16_t>& data() const { return pcm; }

    // The device's own copy (an OpenAL buffer); freed with the clip.
    mutable std::shared_ptr<void> backendBuffer;

private:
    std::string clipName;
    std::vector<std::int16_t> pcm;
    int rate;
    int channelCount;
    int frameCount;
};

}  // namespace engine
