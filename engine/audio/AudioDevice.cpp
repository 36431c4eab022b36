/*
 * Keeps voices in a map and moves them through virtual time without making a sound. Start adds an
 * entry, Advance moves its time on, and an id with no entry reads as Stopped at time 0. Updating,
 * pausing or stopping an ended voice does nothing, so callers may hold an id past the end of its
 * sound.
 */
#include "engine/audio/AudioDevice.h"

#include <cmath>

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::CreateNull() {
    return std::make_unique<NullAudioDevice>();
}

int NullAudioDevice::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, float startTime) {
    if (!clip || clip->samples() == 0) return 0;
    Voice v;
    v.length = clip->length();
    // An offset past the end wraps: 2.5 s into a 2 s clip starts at 0.5, and exactly 2 starts at
    // 0.
    v.time = std::fmod(std::max(0.f, startTime), v.length);
    v.params = params;
    const int id = nextId++;
    voices.emplace(id, v);
    return id;
}

void NullAudioDevice::Update(int voice, const VoiceParams& params) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.params = params;
}

void NullAudioDevice::SetPaused(int voice, bool paused) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.paused = paused;
}

void NullAudioDevice::Stop(int voice) {
    voices.erase(voice);
}

VoiceState NullAudioDevice::State(int voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return VoiceState::Stopped;
    return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

float NullAudioDevice::Time(int voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? 0.f : it->second.time;
}

void NullAudioDevice::SetListener(const float*, const float*, const float*, float volume) {
    masterVolume = volume;
}

void NullAudioDevice::Advance(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        if (!v.paused) v.time += seconds * v.params.pitch;
        if (v.time >= v.length) {
            if (v.params.loop) {
                // Keeps the overshoot: 1.9 s plus 0.3 in a 2 s loop goes on at 0.2.
                v.time = std::fmod(v.time, v.length);
            } else {
                it = voices.erase(it);
                continue;
            }
        }
        ++it;
    }
}

// The pointer leads into the map and dangles once the voice ends or is stopped.
const VoiceParams* NullAudioDevice::Params(int voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second.params;
}

}  // namespace engine
