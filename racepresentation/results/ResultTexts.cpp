/*
 * Turns the race data and the rules' report into finished strings in one pass. BuildTexts starts
 * from a default ScreenTexts and fills the lap table, totals, time limits, racers, rewards, grade
 * lines and loss advice in turn; a part that does not apply keeps its defaults. The words come
 * from numbered text rows through Text, with values put in by Format. The title comes last because
 * it repeats the time worked out earlier.
 */
#include "racepresentation/results/ResultTexts.h"

#include <algorithm>
#include <cctype>

#include "profile/Format.h"
#include "profile/Utils.h"
#include "profile/text/i18n.h"

namespace ringroad::results {

namespace {

std::string Text(int id) {
    return i18n::GetString(id);
}

std::string Time(float seconds) {
    return Utils::ConvertTime2String(seconds);
}

std::string Untimed(int modeId, const std::string& otherwise) {
    if (modeId == kModeElimination) return Text(135);
    if (modeId == kModeTime) return Text(136);
    return otherwise;
}

// A tag is eight characters: a bracket, six hex digits, a bracket. The length test comes first so
// that s[at + 7] stays in range, and the cast keeps a negative char out of isxdigit, where it
// would be undefined behaviour.
bool IsHexTag(const std::string& s, std::size_t at) {
    if (at + 8 > s.size()) return false;
    if (s[at] != '[' || s[at + 7] != ']') return false;
    for (std::size_t i = at + 1; i < at + 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The grade-up line for grade row `row`: the chapter it opens when that is still locked, then its nitro bonus.
// Past the eighth grade there is nothing more to open.
std::string LevelUpLine(const GradeData& g, int row) {
    if (row < 0 || row > 8) return "";
    std::string line;
    // The same row number indexes chapters and grades, and each list is checked on its own, so a
    // list that is too short just drops its half of the line.
    const auto at = static_cast<std::size_t>(row);
    if (at < g.chapters.size() && g.chapters[at].locked) line = Format(Text(167), g.chapters[at].name);
    if (at < g.grades.size()) line += Format(Text(168), g.grades[at].n2oAddon);
    return line;
}

// Points into the caller's grade list, so the result lasts as long as that list is unchanged; an
// id outside it gives null, which callers test.
const GradeData::Grade* GradeRow(const GradeData& g, int id) {
    return id >= 0 && static_cast<std::size_t>(id) < g.grades.size() ? &g.grades[static_cast<std::size_t>(id)]
                                                                     : nullptr;
}

}  // namespace

std::string StripColourTags(const std::string& text) {
    if (text.find('[') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    // Tags are skipped whole and anything else is copied one character at a time, so a bracket
    // that opens no tag survives: "[FFFF00]Al[-] [x]" becomes "Al [x]".
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "[-]") == 0) {
            i += 3;
        } else if (i + 8 <= text.size() && IsHexTag(text, i)) {
            i += 8;
        } else {
            out += text[i++];
        }
    }
    return out;
}

ScreenTexts BuildTexts(const ScreenData& d, const Report& r, int rank) {
    ScreenTexts t;
    const int rows = static_cast<int>(t.laps.size());
    // Keeps the lap indices in range: with 0 circles one lap still shows, and with too many the
    // count stops at the table's length.
    const int circles = std::clamp(d.circles, 1, rows);
    const float total = r.total;

    for (int c = 0; c < rows; ++c) {
        ScreenTexts::Lap& lap = t.laps[c];
        if (c >= circles) continue;
        lap.shown = true;
        lap.name = Format(Text(133), c + 1);
        lap.detail = Format(Text(142), d.laps[c].n2oFireCount, d.laps[c].crashCount);
        lap.time = d.laps[c].time > 0.f ? Time(d.laps[c].time) : Untimed(d.modeId, "--");
    }
    t.totalRow = circles;
    t.totalTitle = Text(138);
    const float record = r.priorRecord;
    if (total <= 0.f) {
        t.totalTime = Untimed(d.modeId, "--");
    } else {
        t.totalTime = Time(total);
        if (record > 0.f) {
            t.recordShown = true;
            // A positive difference means the record was beaten: a record of 62.5 against a total
            // of 60 gives 2.5 with row 140. A slower run uses row 141 with the sign turned, so the
            // number reads positive.
            const float diff = record - total;
            t.totalRecord = Format(Text(137), Time(record)) + (diff > 0.f ? Format(Text(140), Format("{0:F2}", diff))
                                                                          : Format(Text(141), Format("{0:F2}", -diff)));
        }
    }
    t.time = total > 0.f ? Time(total) : Untimed(d.modeId, "--");

    if (d.modeId == kModeTime) {
        t.limitsShown = true;
        const std::string pattern = Text(139);
        // The limits run from the three-star row down, so i = 0 writes 3 and i = 2 writes 1. With
        // a limit of 60, a total of 58 shows "+" and two seconds, a total of 63 "-" and three.
        for (int i = 0; i < 3; ++i) {
            const float limit = d.timeLimits[i];
            std::string diff;
            if (total <= 0.f) {
                diff = Text(136);
            } else if (limit - total > 0.f) {
                diff = Format(Text(20), "+" + Time(limit - total));
            } else {
                diff = Format(Text(21), "-" + Time(total - limit));
            }
            t.limits[i] = Format(pattern, 3 - i, Time(limit), diff);
        }
    }

    const int n = std::min<int>(8, static_cast<int>(d.racers.size()));
    for (int i = 0; i < n; ++i) {
        const RacerData& racer = d.racers[i];
        ScreenTexts::Racer& row = t.racers[i];
        row.shown = true;
        row.hero = racer.isHero;
        std::string time;
        if (d.modeId == kModeElimination) {
            time = i < 2 ? Time(racer.totalTime) : Text(135);
        } else if (d.modeId == kModeTime) {
            // The player counts as untimed on a negative total, a rival on unfinished laps or a
            // total beyond the third limit, so a player past that limit still shows a time.
            const bool untimed =
                racer.isHero ? racer.totalTime < 0.f : !racer.finishedLaps || racer.totalTime > d.timeLimits[2];
            time = untimed ? Text(136) : Time(racer.totalTime);
        } else {
            time = racer.totalTime >= 0.f ? Time(racer.totalTime) : "--";
        }
        auto mark = [&](const std::string& s) { return racer.isHero ? "[FFFF00]" + s + "[-]" : s; };
        row.index = mark(std::to_string(i + 1));
        row.name = mark(racer.name);
        row.car = mark(racer.carName);
        row.time = mark(time);
        if (!racer.classType.empty()) row.classIcon = "Icon" + racer.classType;
    }

    if (r.outcome.win && !r.exam) {
        const int starIds[] = {146, 147, 148};
        const std::string first = Text(145);
        t.rewards[0] = {r.rows[0].shown, first, "+" + std::to_string(r.rows[0].coins),
                        "+" + std::to_string(r.rows[0].skillPoints), ""};
        switch (r.firstPassPoints) {
            case Report::FirstPassPoints::HadByPlay:
                t.rewards[0].note = Text(112);
                break;
            case Report::FirstPassPoints::HadByExam:
                t.rewards[0].note = Text(152);
                break;
            default:
                break;
        }
        const int stars = std::clamp(r.outcome.stars, 1, 3);
        t.rewards[1] = {r.rows[1].shown, Text(starIds[stars - 1]), "+" + std::to_string(r.rows[1].coins),
                        "+" + std::to_string(r.rows[1].skillPoints), ""};
        t.rewards[2] = {r.rows[2].shown, Text(149), "+" + std::to_string(r.rows[2].coins),
                        "+" + std::to_string(r.rows[2].skillPoints), ""};
        if (!r.rows[0].shown) {
            // Row 0 is hidden here, so row 1 can take its top slot and row 2 the middle one.
            t.rewardSlot = {0, 0, 1};
            if (!r.rows[2].shown) t.rewardSlot[1] = 1;
        }
    }

    if (r.outcome.win) {
        const GradeData& g = d.grades;
        const int points = g.skillPoints;
        if (r.exam) {
            const GradeData::Grade* grade = GradeRow(g, r.examNumber);
            t.levelUp = LevelUpLine(g, r.examNumber);
            if (grade) t.badge = *grade;
            t.examGradeName = grade ? grade->name : "";
            // True only with a known grade, which is what lets the next statement dereference
            // grade.
            t.needShowLevelUp = grade && r.gradeBefore < r.gradeAfter;
            t.examArchive = t.needShowLevelUp
                                ? Format(Text(164), grade->skillPoint) + " " + Format(Text(165), grade->name)
                                : Text(113);
        } else {
            t.levelUp = LevelUpLine(g, r.gradeBefore + 1);
            const GradeData::Grade* now = GradeRow(g, r.gradeAfter);
            if (now) t.badge = *now;
            const GradeData::Grade* next = GradeRow(g, r.gradeAfter + 1);
            if (r.gradeAfter != r.gradeBefore) {
                t.gradeHint = Format(Text(151), points) + " " + Format(Text(165), now ? now->name : "");
                t.needShowLevelUp = true;
            } else if (r.gradeAfter < 9 && next) {
                // The points still missing: a threshold of 120 with 95 points gives 25.
                t.gradeHint = Format(Text(166), next->name, next->skillPoint - points);
            } else {
                t.gradeHint = Format(Text(169), points);
            }
        }
    }

    if (!r.outcome.win) {
        // An upgrade goes before a better car, and retrying is what remains when neither is on
        // offer.
        if (d.advice.canUpgrade) {
            t.suggestion = Format(Text(160), d.advice.carName);
            t.action = SuggestionAction::Upgrade;
        } else if (d.advice.betterCarExists) {
            t.suggestion = Format(Text(161), d.advice.betterCarName);
            t.action = SuggestionAction::BetterCar;
        } else {
            t.suggestion = Text(163);
            t.action = SuggestionAction::Retry;
        }
    }

    t.title = Format(Text(143), rank, t.time);
    return t;
}

}  // namespace ringroad::results
