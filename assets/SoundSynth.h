// The game's sounds, synthesised into PCM at start-up: engine loops at several speeds, nitro, crash, skid,
// click, count-down beeps and a short music loop. The same samples every run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace assets {

constexpr int SYNTH_RATE = 22050;

// Names of the clips BuildGameSounds makes.
inline constexpr const char* SOUND_ENGINE_IDLE = "engine_idle";
inline constexpr const char* SOUND_ENGINE_LOW = "engine_low";
inline constexpr const char* SOUND_ENGINE_MID = "engine_mid";
inline constexpr const char* SOUND_ENGINE_HIGH = "engine_high";
inline constexpr const char* SOUND_NITRO = "nitro";
inline constexpr const char* SOUND_CRASH = "crash";
inline constexpr const char* SOUND_SKID = "skid";
inline constexpr const char* SOUND_CLICK = "click";
inline constexpr const char* SOUND_BEEP = "beep";
inline constexpr const char* SOUND_BEEP_GO = "beep_go";
inline constexpr const char* SOUND_MUSIC = "music";

// Raw generators, samples in -1..1 at SYNTH_RATE. Loops (engine, nitro, skid, music) end where they began, so
// they repeat without a click.
std::vector<float> SynthEngine(float firingHz, float seconds);
// The samples SynthEngine makes for these arguments, without making them.
int SynthEngineFrames(float firingHz, float seconds);
std::vector<float> SynthNitro(float seconds);
std::vector<float> SynthCrash();
std::vector<float> SynthSkid(float seconds);
std::vector<float> SynthClick();
std::vector<float> SynthBeep(float hz, float seconds);
std::vector<float> SynthMusic();

// Every clip above, built once; looked up by name. In a game nobody hears (engine::Application::isUnseen) the
// clips are silent stand-ins of the same names and lengths, and nothing is synthesised.
class GameSounds {
public:
    static const GameSounds& Get();
    // Null for an unknown name.
    std::shared_ptr<engine::AudioClip> Find(const std::string& name) const;
    const std::vector<std::shared_ptr<engine::AudioClip>>& all() const { return clips; }

private:
    explicit GameSounds(bool heard);
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
};

}  // namespace assets
