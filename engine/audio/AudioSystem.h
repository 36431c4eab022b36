// Holds the sound device and runs the audio stage of each frame: sources follow their objects, the listener
// follows its object, ended voices are reaped. The null device is the default until a desktop opens OpenAL.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem {
public:
    static AudioDevice& device();
    // Replaces the device (the old one's voices end). Null restores a fresh null device.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // The audio stage: call once a frame with the real frame time.
    static void Update(float unscaledSeconds);

    static void Register(AudioSource* s);
    static void Unregister(AudioSource* s);
    static void Register(AudioListener* l);
    static void Unregister(AudioListener* l);

    static bool paused();
    static void SetPaused(bool paused);
    static float masterVolume();
    static void SetMasterVolume(float v);

    // A fresh null device, no pause, full volume.
    static void ResetForTests();
};

// The engine's audio stage: AudioSystem::Update with the real frame time.
class AudioStage final : public engine::AudioBackend {
public:
    void Update() override;
};

}  // namespace engine
