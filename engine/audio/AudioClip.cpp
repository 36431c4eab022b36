/*
 * Builds in-memory clips of signed 16-bit samples from given samples, floats, a WAV file or a bare
 * length. Each route ends in the one constructor, which derives the frame count. LoadWav converts
 * the sample format and channel count but keeps the file's rate; on failure it logs and returns
 * null.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// A frame is one sample per channel, so 1000 stereo samples make 500 frames. The minimum of 1
// prevents a division by zero. Members initialise in declaration order, so pcm and channelCount
// must be declared before frameCount.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, int channelCount)
    : clipName(std::move(name)),
      pcm(std::move(samples)),
      rate(sampleRate),
      channelCount(std::max(1, channelCount)),
      frameCount(static_cast<int>(pcm.size()) / this->channelCount) {}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, int frames, int sampleRate) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<std::int16_t>{}, sampleRate, 1);
    // Set by hand, because the empty sample vector gave a count of 0.
    clip->frameCount = std::max(0, frames);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, const std::vector<float>& samples, int sampleRate) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // NaN and infinity become silence; clamping keeps the product within 16 bits, and 0.5 ends
        // as 16384.
        const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.f, 1.f) : 0.f;
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.f));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), sampleRate, 1);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log("audio: cannot read " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    const int channels = spec.channels >= 2 ? 2 : 1;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                          spec.freq) < 0) {
        SDL_FreeWAV(buffer);
        Log("audio: unsupported sample format in " + path);
        return nullptr;
    }
    // SDL converts in place and may need len_mult times the input size on the way.
    std::vector<Uint8> bytes(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(bytes.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log("audio: cannot convert " + path);
        return nullptr;
    }
    // SDL_ConvertAudio fills len_cvt, so without a conversion the loaded length counts.
    const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    // Two bytes per sample; an odd last byte is dropped.
    std::vector<std::int16_t> pcm(outBytes / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    return std::make_shared<AudioClip>(path, std::move(pcm), spec.freq, channels);
}

}  // namespace engine
