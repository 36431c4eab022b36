// What a finished race decides and pays: the win, the stars and the first pass from the player's result, then the
// rewards, record, stars, fail count, exam grade and unlocks written to the profile. The result screen reads the
// report this makes and never decides a reward itself.
//
// Everything is paid once per race end: the rules object remembers that it applied its result, so a second call
// (a repeated message, a double tap) returns the same report and writes nothing.
#pragma once

#include <array>
#include <string>

#include "race/common/RaceConst.h"

class LevelInfo;
class RaceRegister;

namespace ringroad::results {

// Race modes as the level table names them.
enum RaceModeId { kModeRank = 0, kModeTime = 1, kModeElimination = 2 };

// The player's result as the rules need it.
struct HeroResult {
    int standing = 0;                                      // 0-based place
    int finishCode = 0;                                    // 0 success, 1 out of time, 2 eliminated
    float totalTime = 0;                                   // seconds as the race measured it
    std::array<float, RaceConst::MAX_CIRCLES> lapTimes{};  // per lap; 0 or less when untimed
    int circles = 1;                                       // laps of the race
    int n2oFireCount = 0;                                  // over the race
    int crashCount = 0;
    int carGid = 0;
};

// The race's total from its laps: the sum of the lap times, or -1 once any lap has no time. A later timed lap
// never brings an untimed total back above zero, so such a total is never stored, rewarded or uploaded.
float TotalOfLaps(const HeroResult& hero);

struct Outcome {
    bool win = false;
    int stars = 0;
    bool firstPass = false;
};

// The decision alone: by race mode, then the exam's first-place rule. `priorStars` are the level's stars before
// this race; `timeLimits` the time race's 3-, 2- and 1-star times.
Outcome Decide(int modeId, bool exam, const HeroResult& hero, const std::array<float, 3>& timeLimits, int priorStars);

// What was paid and stored, for the screen.
struct Report {
    Outcome outcome;
    bool exam = false;
    int examNumber = 0;          // 1..9 for an exam
    bool examFirstPass = false;  // an exam won whose grade had not been obtained by exam before
    float total = -1.f;          // the run's total from its laps, -1 untimed
    float priorRecord = -1.f;    // the level's record time before this race
    int gradeBefore = 0;         // the player's grade id when the race ended
    int gradeAfter = 0;

    // Reward rows of a career win: 0 first pass, 1 stars, 2 record.
    struct Row {
        bool shown = false;
        int coins = 0;
        int skillPoints = 0;
    };
    std::array<Row, 3> rows{};
    // First-pass skill points: paid now, given earlier (by play or by an exam), or withheld for a lower chapter.
    enum class FirstPassPoints { None, Paid, HadByPlay, HadByExam, Withheld } firstPassPoints = FirstPassPoints::None;
    bool newRecord = false;  // the record reward was paid
    bool failCounted = false;
    bool recordQueued = false;  // the run waits for upload as the level's online record
    bool unlockedNext = false;
    bool rateOffer = false;  // the rating offer opens over the screen
    int coins = 0;           // all coins paid
    int skillPoints = 0;     // all skill points paid
};

class ResultRules {
public:
    // Applies a normal race's result to `level` and the profile, once. Later calls return the first report.
    const Report& Apply(LevelInfo& level, const HeroResult& hero);
    // A prize race: a win is beating the match's stored time (none stored counts as beaten). Nothing is paid or
    // stored here; an untimed run is never a new best.
    const Report& ApplyPrize(LevelInfo& level, const HeroResult& hero);
    bool Applied() const { return applied; }
    // A win on the chapter's furthest open level opens the chapter's next level (after its sixth, the next
    // chapter); replaying an earlier level opens nothing. True when something was opened.
    static bool UnlockNextLevel(const LevelInfo& level);
    bool VideoPaid() const { return videoPaid; }
    const Report& Last() const { return report; }

    // The rewarded video: 200 coins after a win, 3 N2O after a loss, once per result. False when already paid or
    // before a result was applied.
    bool PayVideoReward();
    // The rate offer's confirm: marks the game rated and pays 10000 coins and 10 N2O, once; a second confirm or a
    // game already rated pays nothing.
    bool PayRateReward();

    static constexpr int kVideoCoins = 200;
    static constexpr int kVideoN2O = 3;
    static constexpr int kRateCoins = 10000;
    static constexpr int kRateN2O = 10;

private:
    bool applied = false;
    bool videoPaid = false;
    bool ratePaid = false;
    Report report;
};

// Where the result screen's "Next Level" leads after a race on `levelId`.
struct NextStep {
    enum class Kind {
        None,       // not offered
        Level,      // the next career level starts at once
        CarScreen,  // the next career level is selected, but the player's car does not fit its car limit
        LevelList,  // the last career level before the exams: back to the level list
        ExamList,   // after an exam
        PrizeList,  // after a prize race
    } kind = Kind::None;
    int levelId = -1;
};
// Offered only where there is a next level that may be started: the career's next level after a win, when it
// exists, is open and has opponents; the exam list after an exam; the prize-race list after a prize race.
NextStep NextLevelOf(int levelId, bool win, bool prizeRace);

// Builds the rules' view of the player's register.
HeroResult FromRegister(const RaceRegister& hero, int circles, int carGid);

}  // namespace ringroad::results
