// The race's sounds, synthesised like the rest of the game's: the engine clips of the engine sound model (four
// speed bands on and off the throttle, turbo, exhaust, gear shifts, the count-down rev), the race effects (crashes,
// nitro, pick-ups, count-down beeps, chimes), the race and replay music and the track's ambience.
// GameSounds (SoundSynth.h) holds them under the names below. Loops close on themselves, so they repeat without a
// click; one-shots start and end at rest.
#pragma once

#include <cstddef>
#include <vector>

namespace assets {

// Engine clips; the numbers are the engine speeds (rpm) the clips stand for.
inline constexpr const char* SOUND_ENGINE_IDLE_1000 = "engine_idle_1000";
inline constexpr const char* SOUND_ENGINE_EXHAUST = "engine_exhaust";
inline constexpr const char* SOUND_ENGINE_ON_3000 = "engine_on_3000";
inline constexpr const char* SOUND_ENGINE_ON_4000 = "engine_on_4000";
inline constexpr const char* SOUND_ENGINE_ON_5000 = "engine_on_5000";
inline constexpr const char* SOUND_ENGINE_ON_7000 = "engine_on_7000";
inline constexpr const char* SOUND_ENGINE_OFF_3000 = "engine_off_3000";
inline constexpr const char* SOUND_ENGINE_OFF_5000 = "engine_off_5000";
inline constexpr const char* SOUND_ENGINE_OFF_8000 = "engine_off_8000";
inline constexpr const char* SOUND_GEAR_SHIFT = "gear_shift";
inline constexpr const char* SOUND_GEAR_SHIFT_DOWN = "gear_shift_down";
inline constexpr const char* SOUND_TURBO_LOOP = "turbo_loop";
inline constexpr const char* SOUND_TURBO_OFF = "turbo_off";
inline constexpr const char* SOUND_ENGINE_REV = "engine_rev";

// Race effects.
inline constexpr const char* SOUND_TYRE_SQUEAL = "tyre_squeal";
inline constexpr const char* SOUND_CRASH_CAR = "crash_car";
inline constexpr const char* SOUND_CRASH_ROAD_LIGHT = "crash_road_light";
inline constexpr const char* SOUND_CRASH_ROAD_HEAVY = "crash_road_heavy";
inline constexpr const char* SOUND_READY_GO = "ready_go";
inline constexpr const char* SOUND_NITRO_PICKED = "nitro_picked";
inline constexpr const char* SOUND_NITRO_STOCK = "nitro_stock";
inline constexpr const char* SOUND_PERFECT = "perfect";
inline constexpr const char* SOUND_OUT = "knocked_out";
inline constexpr const char* SOUND_TEN_SECONDS = "ten_seconds";
inline constexpr const char* SOUND_RESUME = "resume_count";
inline constexpr const char* SOUND_ADD_TIME = "add_time";
inline constexpr const char* SOUND_EAT_NITRO = "eat_nitro";

// Music and ambience.
inline constexpr const char* SOUND_RACE_MUSIC = "race_music";
inline constexpr const char* SOUND_REPLAY_MUSIC = "replay_music";
inline constexpr const char* SOUND_TRACK_AMBIENCE = "track_ambience";

// The loop lengths and tempi the generators below follow.
inline constexpr float ENGINE_BAND_SECONDS = 1.f;  // about; a whole, even number of firings
inline constexpr float RACE_MUSIC_BPM = 140.f;
inline constexpr float REPLAY_MUSIC_BPM = 96.f;
inline constexpr int MUSIC_BARS = 8;

// Firing pulses a second of an engine turning at `rpm` (four cylinders, two firings a turn).
float FiringHz(float rpm);

// An engine loop: `onThrottle` growls with a rasp on every firing; off the throttle it is softer and burbles.
std::vector<float> SynthEngineBand(float rpm, bool onThrottle);
// The count-down rev: blips from idle up and back, twice, looping.
std::vector<float> SynthEngineRev();
std::vector<float> SynthExhaust();
std::vector<float> SynthTurboLoop();
std::vector<float> SynthTurboOff();
std::vector<float> SynthGearShift(bool down);

// The skid loop: a wavering squeal over soft grit.
std::vector<float> SynthTyreSqueal();
std::vector<float> SynthCrashCar();
std::vector<float> SynthCrashRoadLight();
// Beeps a second apart: `count` short ones, then a long high one when `go` is set.
std::vector<float> SynthCountBeeps(int count, bool go);
std::vector<float> SynthNitroBurst(float seconds, float rumble);
std::vector<float> SynthChime(const std::vector<float>& notesHz, float spacing, float ring);
std::vector<float> SynthOut();
// One tick and the rest of the second silent: loops as a clock.
std::vector<float> SynthTenSecondsTick();
std::vector<float> SynthPickUp();

// How many samples the generators whose lengths hang on their arguments make, worked out from the same recipe
// without making them: the lengths of the clips of a game nobody hears.
int SynthEngineBandFrames(float rpm);
int SynthCountBeepsFrames(int count, bool go);
int SynthChimeFrames(std::size_t notes, float spacing, float ring);
// A music loop of `bars` bars of four beats.
int SequenceFrames(float bpm, int bars);

std::vector<float> SynthRaceMusic();
std::vector<float> SynthReplayMusic();
std::vector<float> SynthAmbience();

}  // namespace assets
