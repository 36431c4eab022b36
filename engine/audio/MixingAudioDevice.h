// A software mixer behind the AudioDevice interface: it plays every voice itself (resampled by its pitch, looped,
// faded with distance from the listener) into one mono 16-bit stream, as fast as the frames come. It makes no
// sound of its own: it hands the mixed samples to a sink, such as a WAV file (WavWriter), so a headless run can be
// listened to afterwards and measured in tests. Advance() mixes exactly the real time it is given.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Writes 16-bit PCM into a RIFF/WAV file; the header's sizes are filled in by Close() (or the destructor).
class WavWriter {
public:
    // Opens (truncates) the file; ok() is false and a log line is written when it cannot be opened.
    WavWriter(const std::string& path, int sampleRate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool ok() const { return file != nullptr; }
    void Write(const std::int16_t* samples, std::size_t count);
    // Finishes the header and closes the file; later writes are dropped. Answers false when the file could not
    // be written whole.
    bool Close();
    // Frames written so far.
    std::size_t frames() const { return written / static_cast<std::size_t>(channelCount); }

private:
    std::FILE* file = nullptr;
    int rate;
    int channelCount;
    std::size_t written = 0;  // samples
    bool failed = false;
};

class MixingAudioDevice final : public AudioDevice {
public:
    // Receives each block of mixed samples (mono, at the device's rate) as it is made.
    using Sink = std::function<void(const std::int16_t* samples, std::size_t count)>;

    explicit MixingAudioDevice(int sampleRate = 44100, Sink sink = nullptr);
    // A device whose mix goes into a WAV file at `path`; the file is complete once the device is gone.
    // Null (and a log line) when the file cannot be made.
    static std::unique_ptr<MixingAudioDevice> ToWavFile(const std::string& path, int sampleRate = 44100);

    bool isNull() const override { return false; }
    int Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, float startTime) override;
    void Update(int voice, const VoiceParams& params) override;
    void SetPaused(int voice, bool paused) override;
    void Stop(int voice) override;
    VoiceState State(int voice) const override;
    float Time(int voice) const override;
    void SetListener(const float position[3], const float forward[3], const float up[3], float volume) override;
    // Mixes `seconds` of sound (fractions of a sample carry over to the next call) and hands it to the sink.
    void Advance(float seconds) override;

    // Mixes exactly `frames` samples into `out` (also handed to the sink); the bench and tests call it directly.
    void Mix(std::int16_t* out, int frames);

    int sampleRate() const { return rate; }
    int liveVoices() const { return static_cast<int>(voices.size()); }
    // Samples mixed so far.
    std::uint64_t framesMixed() const { return mixed; }

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // in the clip's frames
        bool paused = false;
        VoiceParams params;
        float gain = -1.f;  // the gain reached by the last sample; -1 before the first
    };
    float TargetGain(const Voice& v) const;

    int rate;
    Sink sink;
    std::unordered_map<int, Voice> voices;
    int nextId = 1;
    float listener[3] = {0, 0, 0};
    float masterVolume = 1.f;
    double carry = 0;              // fraction of a sample owed by the last Advance
    float limiterGain = 1.f;       // above 1 the mix would clip; the limiter rides this down and back
    std::vector<float> mixBuffer;  // reused, so mixing allocates only when a longer block comes
    std::vector<std::int16_t> outBuffer;
    std::uint64_t mixed = 0;
};

}  // namespace engine
