/*
 * Keeps one audio state for the whole process and drives it once a frame. Sources and listeners
 * add and remove themselves; Update lets the sources push their settings to the device, then
 * places the ear, then moves time on. The global pause is both sent to the sources and applied to
 * the time step.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The source and listener pointers are not owned, so a component must unregister before it is
// destroyed.
struct State {
    std::unique_ptr<AudioDevice> device = AudioDevice::CreateNull();
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    bool paused = false;
    float volume = 1.f;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void AudioStage::Update() {
    AudioSystem::Update(Time::unscaledDeltaTime());
}

AudioDevice& AudioSystem::device() {
    return *S().device;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Done while the old device is still in place, because its voice ids mean nothing to the next
    // one. Loops end too and are not started again.
    for (AudioSource* s : S().sources) s->Stop();
    S().device = device ? std::move(device) : AudioDevice::CreateNull();
}

void AudioSystem::Update(float unscaledSeconds) {
    State& s = S();
    // Refresh comes before Advance so that a device mixing there uses this frame's settings. A
    // voice that ends in Advance is let go by the next Refresh.
    for (AudioSource* src : s.sources) src->Refresh();
    float pos[3] = {0, 0, 0}, fwd[3] = {0, 0, 1}, up[3] = {0, 1, 0};
    // The first active listener in order of registration wins; with none, the ear sits at the
    // origin facing +z.
    for (AudioListener* l : s.listeners) {
        if (!l->isActiveAndEnabled()) continue;
        const Transform& t = l->transform();
        const Vector3 p = t.position(), f = t.forward(), u = t.up();
        pos[0] = p.x;
        pos[1] = p.y;
        pos[2] = p.z;
        fwd[0] = f.x;
        fwd[1] = f.y;
        fwd[2] = f.z;
        up[0] = u.x;
        up[1] = u.y;
        up[2] = u.z;
        break;
    }
    s.device->SetListener(pos, fwd, up, s.volume);
    s.device->Advance(s.paused ? 0.f : unscaledSeconds);
}

void AudioSystem::Register(AudioSource* src) {
    // A source listed twice would be refreshed twice a frame.
    if (std::find(S().sources.begin(), S().sources.end(), src) == S().sources.end()) S().sources.push_back(src);
}
void AudioSystem::Unregister(AudioSource* src) {
    S().sources.erase(std::remove(S().sources.begin(), S().sources.end(), src), S().sources.end());
}
void AudioSystem::Register(AudioListener* l) {
    if (std::find(S().listeners.begin(), S().listeners.end(), l) == S().listeners.end()) S().listeners.push_back(l);
}
void AudioSystem::Unregister(AudioListener* l) {
    S().listeners.erase(std::remove(S().listeners.begin(), S().listeners.end(), l), S().listeners.end());
}

bool AudioSystem::paused() {
    return S().paused;
}

void AudioSystem::SetPaused(bool paused) {
    State& s = S();
    if (s.paused == paused) return;
    s.paused = paused;
    for (AudioSource* src : s.sources) src->ApplyGlobalPause(paused);
}

float AudioSystem::masterVolume() {
    return S().volume;
}
void AudioSystem::SetMasterVolume(float v) {
    // Reaches the device with the next Update, through SetListener.
    S().volume = std::clamp(v, 0.f, 1.f);
}

void AudioSystem::ResetForTests() {
    State& s = S();
    s.device = AudioDevice::CreateNull();
    s.paused = false;
    s.volume = 1.f;
}

}  // namespace engine
