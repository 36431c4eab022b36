// The analytics a race end reports, in the order the result screen sends them: the frame-rate figures (once per
// level of the first and the exam chapters, and once per installation), the race's nitro, crash, control and
// camera events, then the outcome's funnel (passes, fails, first passes with their car and stars, a grade
// gained). Everything goes through the analytics catalogue; nothing here decides or pays anything.
#pragma once

#include <string>

#include "racepresentation/results/ResultRules.h"

class LevelInfo;

namespace ringroad::results {

// The preference keys of the once-only frame-rate events ("FPSR" is followed by the level's GID).
inline constexpr const char* KEY_FPS_RACE = "FPSR";
inline constexpr const char* KEY_FPS_CHECK = "FPSC";

// A count as the labels write it: two digits, "10" for eleven and more.
std::string CountLabel(int count);
// The failures before a first pass as its label writes them: "00" to "05", then "10" up to ten, else "20".
std::string FailLabel(int failTimes);

// The frame-rate figures: "FPSR" once per level of the first and the exam chapters, "FPSC" once per installation.
void UpdateResultUMeng(const LevelInfo& level);
// Before the outcome is decided: "FPSR" and "FPSC" when due (UpdateResultUMeng), "Tool", "Crash" and the two "Drive"
// events.
void SendRaceEvents(const LevelInfo& level, const HeroResult& hero);
// After a normal race's result was applied: a win's "Pass" and FinishLevel, a first pass's "CarUse" with its
// once-only pass events and stars, a loss's FailLevel and "Pass", and "Rank" with the player level when the grade
// rose. `level` is as the rules left it.
void SendOutcomeEvents(const LevelInfo& level, const Report& report, int carGid);

}  // namespace ringroad::results
