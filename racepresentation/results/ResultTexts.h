// What the result screen writes, built from the race's results and the rules' report: the title, the lap table,
// the total against the record, the time race's star limits, the racers' table and the suggestion after a loss.
// Pure text building, so the screen's words can be checked without drawing it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "racepresentation/results/ResultRules.h"

namespace ringroad::results {

// One lap of the player's race.
struct LapData {
    float time = 0.f;  // 0 or less: no time
    int n2oFireCount = 0;
    int crashCount = 0;
};

// One racer of the results table, in final standing order.
struct RacerData {
    bool isHero = false;
    std::string name;
    std::string carName;
    float totalTime = -1.f;
    bool finishedLaps = true;
    std::string classType;  // the car's class letter ("S", "A", "B", "C"); empty when the car is not known
};

// What decides the suggestion after a loss.
struct CarAdvice {
    bool canUpgrade = false;       // the player's car has top-speed levels left
    std::string carName;           // the player's car
    bool betterCarExists = false;  // a next car is worth driving under the level's car limit
    std::string betterCarName;
    int betterCarId = -1;
};

enum class SuggestionAction { None, Upgrade, BetterCar, Retry };

// The grades and chapters as the reward panel names them. The chapters' locks are taken before the race pays
// anything, so a chapter this race opens still reads as "unlocked now".
struct GradeData {
    struct Grade {
        std::string name;
        int skillPoint = 0;  // the threshold
        int n2oAddon = 0;    // km/h
        std::string icon, iconLarge, iconForeground;
    };
    std::vector<Grade> grades;  // by grade id
    struct Chapter {
        std::string name;
        bool locked = false;
    };
    std::vector<Chapter> chapters;  // by chapter index
    int skillPoints = 0;            // the player's after the race
};

struct ScreenData {
    int modeId = kModeRank;
    int circles = 1;
    std::array<LapData, RaceConst::MAX_CIRCLES> laps{};
    std::array<float, 3> timeLimits{};
    std::vector<RacerData> racers;
    CarAdvice advice;
    GradeData grades;
    int n2oFireCount = 0;  // the player's over the race
    int crashCount = 0;
};

struct ScreenTexts {
    std::string title;  // "No.1 01:02.33"
    std::string time;   // the race time, or "OUT" / "Timeout"

    struct Lap {
        bool shown = false;
        std::string name, time, detail;
    };
    std::array<Lap, RaceConst::MAX_CIRCLES> laps{};
    int totalRow = RaceConst::MAX_CIRCLES;  // the lap row the total sits in: the first one without a lap
    std::string totalTitle, totalTime, totalRecord;
    bool recordShown = false;

    bool limitsShown = false;
    std::array<std::string, 3> limits{};  // the 3-, 2- and 1-star rows of a time race

    struct Racer {
        bool shown = false;
        bool hero = false;
        std::string index, name, car, time;
        std::string classIcon;  // "Icon" + the class letter; empty when the class is not known
    };
    std::array<Racer, 8> racers{};

    // Reward rows of a career win (title, "+coins", "+points").
    struct Reward {
        bool shown = false;
        std::string title, coins, points, note;
    };
    std::array<Reward, 3> rewards{};
    // The slot (0 top, 1 middle, 2 bottom) each reward row slides into: without a first pass the later rows move
    // up, and a star row alone sits in the middle.
    std::array<int, 3> rewardSlot{0, 1, 2};

    // The reward panel's grade texts: the grade-up line (a chapter opened, the nitro bonus), revealed only when
    // the grade rose; the hint under the badge (the way to the next grade, or the grade reached); after an exam
    // the exam panel's line.
    std::string levelUp;
    bool needShowLevelUp = false;
    std::string gradeHint;
    std::string examArchive;
    std::string examGradeName;
    std::optional<GradeData::Grade> badge;  // the grade the badge shows, when known

    std::string suggestion;
    SuggestionAction action = SuggestionAction::None;
};

ScreenTexts BuildTexts(const ScreenData& data, const Report& report, int rank);

// Removes "[RRGGBB]" and "[-]" colour tags; a text without tags comes back as it is.
std::string StripColourTags(const std::string& text);

}  // namespace ringroad::results
