// The calendar of the daily sign-in: today's date from a clock tests can replace, the stored date's text form
// ("MM/DD/YYYY 00:00:00", the form of the profile's default "01/01/2000 00:00:00"), written and read by one pair of
// functions, and the rule that turns the days since the last sign-in into the day offered and the streak.
//
// Days are counted on calendar dates, not on seconds, so a day across a clock change still counts as one.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace frontend {

struct CivilDate {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

class SignInClock {
public:
    // Today on the local clock, or on the clock tests set.
    static CivilDate Today();
    // None puts the local clock back.
    static void SetForTests(std::function<CivilDate()> today);
};

// Whole days since 1970-01-01 (negative before).
long DayNumber(const CivilDate& date);
CivilDate DateFromDayNumber(long days);
// "MM/DD/YYYY 00:00:00".
std::string FormatSignInDate(const CivilDate& date);
// The date of a stored text in that form; none for anything else (wrong shape, no such date).
std::optional<CivilDate> ParseSignInDate(const std::string& text);

// Calendar days from the stored sign-in date to today. A stored text that does not parse counts as the default
// date, that is as never signed in, with one log line.
long DaysSinceSignIn(const std::string& stored, const CivilDate& today);

// What the sign-in dialog offers after `days` days: the cycle day (0..6), the streak this sign-in makes, and
// whether today's reward is already taken.
struct SignInOffer {
    int day = 0;
    int streak = 1;
    bool takenToday = false;
    bool operator==(const SignInOffer&) const = default;
};
SignInOffer OfferFor(long days, int countSignIn, int countSigninContinue);

// Whether the main menu opens the dialog: a new day, no dialog open, sign-ins left.
bool ShouldOpenSignIn(long days, bool dialogOpen, int loginDayCount);

}  // namespace frontend
