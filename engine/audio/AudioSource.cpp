/*
 * Turns a source's settings and its play, pause and stop requests into voices on the current
 * device. The main voice is held as an id, 0 meaning none, and each one-shot as an id with its own
 * volume scale. Two pauses act on them, the source's own in pausedByUser and the global one in
 * AudioSystem; lifting one leaves the voices held while the other lasts. Changes to volume, pitch,
 * loop or position reach the device at the next Refresh, which also lets go of ended voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void AudioSource::SetVolume(float v) {
    // NaN would pass through clamp unchanged, so non-finite values become 0 first; infinity
    // therefore means silence, not full volume.
    vol = std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f);
}

void AudioSource::SetPitch(float p) {
    pitchValue = std::clamp(std::isfinite(p) ? p : 1.f, 0.3f, 2.f);
}

VoiceParams AudioSource::Params(float scale) const {
    VoiceParams p;
    // The scale comes before the clamp, so it can lift a quiet source: 0.5 with scale 3 gives 1.5,
    // cut to 1. Muting only zeroes the volume; the voice runs on and its time keeps moving.
    p.volume = mute ? 0.f : std::clamp(vol * scale, 0.f, 1.f);
    p.pitch = pitchValue;
    p.loop = loop;
    p.spatial = spatialBlend > 0.f;
    const Vector3 pos = transform().position();
    p.position[0] = pos.x;
    p.position[1] = pos.y;
    p.position[2] = pos.z;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::Awake() {
    AudioSystem::Register(this);
}

void AudioSource::OnEnable() {
    // OnDisable leaves voice at 0, so enabling the source again starts the clip from the
    // beginning; the check spares a voice that is already there.
    if (playOnAwake && clip && voice == 0) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent, as a muted object would.
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    // AudioSystem keeps a plain pointer to this source and would go on calling Refresh through it
    // after the object is gone.
    AudioSystem::Unregister(this);
}

void AudioSource::Play() {
    AudioDevice& d = AudioSystem::device();
    // The one-shots a pause held go on where they were, whatever the main voice does.
    if (pausedByUser && !AudioSystem::paused())
        for (const Shot& s : shots) d.SetPaused(s.voice, false);
    // Under a global pause only the source's own hold is dropped here; the voice stays silent
    // until ApplyGlobalPause releases it.
    if (voice && pausedByUser && d.State(voice) == VoiceState::Paused) {
        pausedByUser = false;
        if (!AudioSystem::paused()) d.SetPaused(voice, false);
        return;
    }
    // Comes before the clip and enabled checks, so Play still ends the old sound when no new one
    // can start.
    if (voice) d.Stop(voice);
    voice = 0;
    pausedByUser = false;
    if (!clip || !isActiveAndEnabled()) return;
    voice = d.Start(clip, Params());
    if (voice && AudioSystem::paused()) d.SetPaused(voice, true);
}

void AudioSource::Pause() {
    if (!voice && shots.empty()) return;
    pausedByUser = true;
    AudioDevice& d = AudioSystem::device();
    if (voice) d.SetPaused(voice, true);
    for (const Shot& s : shots) d.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    if (!pausedByUser) return;
    pausedByUser = false;
    if (AudioSystem::paused()) return;
    AudioDevice& d = AudioSystem::device();
    if (voice) d.SetPaused(voice, false);
    for (const Shot& s : shots) d.SetPaused(s.voice, false);
}

void AudioSource::Stop() {
    AudioDevice& d = AudioSystem::device();
    if (voice) d.Stop(voice);
    voice = 0;
    pausedByUser = false;
    for (const Shot& s : shots) d.Stop(s.voice);
    shots.clear();
}

bool AudioSource::isPlaying() const {
    return voice && AudioSystem::device().State(voice) == VoiceState::Playing;
}

float AudioSource::time() const {
    return voice ? AudioSystem::device().Time(voice) : 0.f;
}

void AudioSource::SetTime(float seconds) {
    if (!voice || !clip) return;
    // Read before Stop, after which the old id reports Stopped. The device has no seek, so a jump
    // is a new voice with a new id.
    const bool wasPaused = AudioSystem::device().State(voice) == VoiceState::Paused;
    AudioDevice& d = AudioSystem::device();
    d.Stop(voice);
    voice = d.Start(clip, Params(), std::clamp(seconds, 0.f, clip->length()));
    if (voice && wasPaused) d.SetPaused(voice, true);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioDevice& d = AudioSystem::device();
    VoiceParams p = Params(std::max(0.f, volumeScale));
    p.loop = false;
    const int v = d.Start(oneShot, p);
    if (!v) return;
    if (AudioSystem::paused()) d.SetPaused(v, true);
    // The scale is kept because Refresh works out the volume afresh from the source's current one.
    shots.push_back({v, std::max(0.f, volumeScale)});
}

int AudioSource::oneShotsPlaying() const {
    const AudioDevice& d = AudioSystem::device();
    // Paused one-shots count; ended ones that Refresh has not yet removed do not.
    return static_cast<int>(std::count_if(shots.begin(), shots.end(),
                                          [&](const Shot& s) { return d.State(s.voice) != VoiceState::Stopped; }));
}

void AudioSource::Refresh() {
    AudioDevice& d = AudioSystem::device();
    if (voice) {
        if (d.State(voice) == VoiceState::Stopped)
            voice = 0;
        else
            d.Update(voice, Params());
    }
    shots.erase(std::remove_if(shots.begin(), shots.end(),
                               [&](const Shot& s) { return d.State(s.voice) == VoiceState::Stopped; }),
                shots.end());
    for (const Shot& s : shots) {
        VoiceParams p = Params(s.scale);
        // Params copies the source's loop flag, which would make the one-shot repeat.
        p.loop = false;
        d.Update(s.voice, p);
    }
}

void AudioSource::ApplyGlobalPause(bool paused) {
    AudioDevice& d = AudioSystem::device();
    if (pausedByUser) return;
    if (voice) d.SetPaused(voice, paused);
    for (const Shot& s : shots) d.SetPaused(s.voice, paused);
}

void AudioListener::SetPause(bool paused) {
    AudioSystem::SetPaused(paused);
}
bool AudioListener::pause() {
    return AudioSystem::paused();
}
void AudioListener::SetVolume(float v) {
    AudioSystem::SetMasterVolume(v);
}
float AudioListener::volume() {
    return AudioSystem::masterVolume();
}
// Registers on enabling rather than in Awake, so a listener that is switched off and on again goes
// to the back of the list.
void AudioListener::OnEnable() {
    AudioSystem::Register(this);
}
void AudioListener::OnDisable() {
    AudioSystem::Unregister(this);
}

}  // namespace engine
