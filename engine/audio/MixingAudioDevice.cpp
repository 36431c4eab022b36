#include "engine/audio/MixingAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

void PutLE(std::FILE* f, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

// Where the mix starts to be squeezed: a little headroom under full scale.
constexpr float LIMIT = 0.9f;
// How fast the limiter lets go again, per sample (about a tenth of a second at 44.1 kHz).
constexpr float RELEASE = 0.0002f;

}  // namespace

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels)
    : rate(sampleRate), channelCount(std::max(1, channels)) {
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log("audio: cannot write " + path);
        return;
    }
    // The header, its sizes left at 0 until Close.
    std::fwrite("RIFF", 1, 4, file);
    PutLE(file, 0, 4);
    std::fwrite("WAVEfmt ", 1, 8, file);
    PutLE(file, 16, 4);
    PutLE(file, 1, 2);  // PCM
    PutLE(file, static_cast<std::uint32_t>(channelCount), 2);
    PutLE(file, static_cast<std::uint32_t>(rate), 4);
    PutLE(file, static_cast<std::uint32_t>(rate * channelCount * 2), 4);
    PutLE(file, static_cast<std::uint32_t>(channelCount * 2), 2);
    PutLE(file, 16, 2);
    std::fwrite("data", 1, 4, file);
    PutLE(file, 0, 4);
}

WavWriter::~WavWriter() {
    Close();
}

void WavWriter::Write(const std::int16_t* samples, std::size_t count) {
    if (!file || count == 0) return;
    // A WAV file holds at most 4 GB of data; past that the rest is dropped rather than a broken header written.
    const std::size_t room = (0xFFFFFFFFull - 36) / 2 - written;
    const std::size_t n = std::min(count, room);
    for (std::size_t i = 0; i < n; ++i) PutLE(file, static_cast<std::uint16_t>(samples[i]), 2);
    written += n;
    if (std::ferror(file)) failed = true;
}

bool WavWriter::Close() {
    if (!file) return !failed;
    const auto dataBytes = static_cast<std::uint32_t>(written * 2);
    if (std::fseek(file, 4, SEEK_SET) == 0) PutLE(file, 36 + dataBytes, 4);
    if (std::fseek(file, 40, SEEK_SET) == 0) PutLE(file, dataBytes, 4);
    if (std::ferror(file)) failed = true;
    if (std::fclose(file) != 0) failed = true;
    file = nullptr;
    if (failed) Log("audio: the sound file could not be written whole");
    return !failed;
}

MixingAudioDevice::MixingAudioDevice(int sampleRate, Sink sink_)
    : rate(std::max(8000, sampleRate)), sink(std::move(sink_)) {}

std::unique_ptr<MixingAudioDevice> MixingAudioDevice::ToWavFile(const std::string& path, int sampleRate) {
    auto writer = std::make_shared<WavWriter>(path, sampleRate, 1);
    if (!writer->ok()) return nullptr;
    // The writer lives as long as the sink, i.e. the device; its destructor completes the header.
    return std::make_unique<MixingAudioDevice>(sampleRate,
                                               [writer](const std::int16_t* s, std::size_t n) { writer->Write(s, n); });
}

int MixingAudioDevice::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, float startTime) {
    if (!clip || clip->samples() == 0 || clip->frequency() <= 0) return 0;
    Voice v;
    v.clip = clip;
    v.params = params;
    v.position = std::fmod(std::max(0.0, static_cast<double>(startTime) * clip->frequency()),
                           static_cast<double>(clip->samples()));
    const int id = nextId++;
    voices.emplace(id, std::move(v));
    return id;
}

void MixingAudioDevice::Update(int voice, const VoiceParams& params) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.params = params;
}

void MixingAudioDevice::SetPaused(int voice, bool paused) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.paused = paused;
}

void MixingAudioDevice::Stop(int voice) {
    voices.erase(voice);
}

VoiceState MixingAudioDevice::State(int voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return VoiceState::Stopped;
    return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

float MixingAudioDevice::Time(int voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return 0.f;
    return static_cast<float>(it->second.position / it->second.clip->frequency());
}

void MixingAudioDevice::SetListener(const float position[3], const float*, const float*, float volume) {
    for (int i = 0; i < 3; ++i) listener[i] = position[i];
    masterVolume = std::clamp(volume, 0.f, 1.f);
}

float MixingAudioDevice::TargetGain(const Voice& v) const {
    float gain = std::clamp(v.params.volume, 0.f, 1.f) * masterVolume;
    if (v.params.spatial) {
        // Linear fall-off between the near and far distances, as the desktop device does.
        const float dx = v.params.position[0] - listener[0], dy = v.params.position[1] - listener[1],
                    dz = v.params.position[2] - listener[2];
        const float nearD = std::max(0.01f, v.params.minDistance);
        const float farD = std::max(nearD + 0.01f, v.params.maxDistance);
        const float d = std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz), nearD, farD);
        gain *= 1.f - (d - nearD) / (farD - nearD);
    }
    return gain;
}

void MixingAudioDevice::Advance(float seconds) {
    if (!(seconds > 0)) return;
    const double want = static_cast<double>(seconds) * rate + carry;
    // A hair of slack, so frames of 0.02 s (not exact in binary) make 441 samples at 22050 Hz, not 440.
    const auto frames = static_cast<int>(std::floor(want + 1e-3));
    carry = want - frames;
    if (frames <= 0) return;
    if (outBuffer.size() < static_cast<std::size_t>(frames)) outBuffer.resize(static_cast<std::size_t>(frames));
    Mix(outBuffer.data(), frames);
}

void MixingAudioDevice::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    const auto n = static_cast<std::size_t>(frames);
    if (mixBuffer.size() < n) mixBuffer.resize(n);
    std::fill(mixBuffer.begin(), mixBuffer.begin() + static_cast<std::ptrdiff_t>(n), 0.f);

    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        const AudioClip& clip = *v.clip;
        const std::int16_t* pcm = clip.data().data();
        const int channels = clip.channels();
        // A silent stand-in (AudioClip::Silent) has no samples to read: it mixes as nothing.
        const int length = static_cast<int>(clip.data().size()) / channels;
        if (length == 0) {
            ++it;
            continue;
        }
        const double step = static_cast<double>(clip.frequency()) / rate * std::clamp(v.params.pitch, 0.01f, 4.f);
        // The gain glides from where it was to where it should be over the block, so volume changes (and a
        // voice's start) make no click. A new voice rises from silence.
        const float target = TargetGain(v);
        const float from = v.gain < 0 ? 0.f : v.gain;
        const float slope = (target - from) / static_cast<float>(frames);
        const float scale = 1.f / (32768.f * static_cast<float>(channels));
        bool ended = false;
        double pos = v.position;
        for (int i = 0; i < frames; ++i) {
            if (pos >= length) {
                if (!v.params.loop) {
                    ended = true;
                    break;
                }
                pos = std::fmod(pos, static_cast<double>(length));
            }
            const int i0 = static_cast<int>(pos);
            int i1 = i0 + 1;
            if (i1 >= length) i1 = v.params.loop ? 0 : i0;
            const auto frac = static_cast<float>(pos - i0);
            float a = 0, b = 0;
            for (int c = 0; c < channels; ++c) {
                a += pcm[i0 * channels + c];
                b += pcm[i1 * channels + c];
            }
            const float sample = (a + (b - a) * frac) * scale;
            mixBuffer[static_cast<std::size_t>(i)] += sample * (from + slope * static_cast<float>(i));
            pos += step;
        }
        v.position = pos;
        v.gain = target;
        if (ended)
            it = voices.erase(it);
        else
            ++it;
    }

    for (std::size_t i = 0; i < n; ++i) {
        const float sum = mixBuffer[i];
        float x = sum * limiterGain;
        if (std::abs(x) > LIMIT) {
            limiterGain = LIMIT / std::abs(sum);
            x = sum * limiterGain;
        }
        limiterGain += (1.f - limiterGain) * RELEASE;
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.f, 1.f) * 32767.f));
    }
    mixed += n;
    if (sink) sink(out, n);
}

}  // namespace engine
