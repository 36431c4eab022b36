// The result screen's sounds, synthesised like the rest of the game's: the sting as the result appears, a rising
// fanfare for a win, a falling phrase for a loss and the bright ping of each star. One-shots, each starting and
// ending at rest; the same samples every run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace assets {

inline constexpr const char* SOUND_RESULT_SHOW = "result_show";
inline constexpr const char* SOUND_RESULT_WIN = "result_win";
inline constexpr const char* SOUND_RESULT_LOSE = "result_lose";
inline constexpr const char* SOUND_RESULT_STAR = "result_star";

// Raw generators, samples in -1..1 at SYNTH_RATE.
std::vector<float> SynthResultShow();
std::vector<float> SynthResultWin();
std::vector<float> SynthResultLose();
std::vector<float> SynthResultStar();
// Their lengths, without making them (the silent stand-ins of a game nobody hears).
int ResultSoundFrames(const std::string& name);

// The clip of that name, built on first need and kept for the run; a silent stand-in of the same length in a
// game nobody hears; null for an unknown name.
std::shared_ptr<engine::AudioClip> ResultSound(const std::string& name);

}  // namespace assets
