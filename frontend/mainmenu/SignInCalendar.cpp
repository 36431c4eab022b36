/*
 * Turns the stored sign-in text and today's date into a count of days, and that count into what
 * the dialog offers. DaysSinceSignIn parses the text, converts both dates to day numbers and
 * subtracts them; OfferFor and ShouldOpenSignIn then work from the difference alone. The time of
 * day is checked when parsing but plays no part in the count.
 */
#include "frontend/mainmenu/SignInCalendar.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "profile/GameSettings.h"

namespace frontend {
namespace {

// Built on first use, so it does not depend on the order in which source files set up their
// globals.
std::function<CivilDate()>& TestClock() {
    static std::function<CivilDate()> clock;
    return clock;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

CivilDate SignInClock::Today() {
    if (TestClock()) return TestClock()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SignInClock::SetForTests(std::function<CivilDate()> today) {
    TestClock() = std::move(today);
}

// Howard Hinnant's days-from-civil: exact for every Gregorian date.
long DayNumber(const CivilDate& d) {
    // The year is counted from March, which puts the leap day at its end. 1970-01-01 becomes year
    // 1969, era 4, year of era 369, day of year 306: 4 * 146097 + 135080 - 719468 = 0.
    const long y = d.month <= 2 ? d.year - 1 : d.year;
    // C++ division rounds toward zero; subtracting 399 first makes negative years round down, so
    // -1 falls in era -1.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (d.month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DayNumber, with the same March-based year; January and February get the one year
// back at the end.
CivilDate DateFromDayNumber(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

std::string FormatSignInDate(const CivilDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d 00:00:00", d.month, d.day, d.year);
    return text;
}

std::optional<CivilDate> ParseSignInDate(const std::string& text) {
    int month = 0, day = 0, year = 0, h = 0, m = 0, s = 0, used = 0;
    if (text.size() != 19) return std::nullopt;
    // The %n is not counted among the six fields; it checks that the match reached the last
    // character.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &month, &day, &year, &h, &m, &s, &used) != 6 ||
        used != 19)
        return std::nullopt;
    // Digits only where digits belong: sscanf alone would take " 1" or "+1".
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // The month is tested before DaysInMonth uses it. 02/29/2024 passes and 02/29/2023 does not.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    return CivilDate{year, month, day};
}

long DaysSinceSignIn(const std::string& stored, const CivilDate& today) {
    std::optional<CivilDate> last = ParseSignInDate(stored);
    if (!last) {
        engine::Log("sign-in: the stored sign-in date \"" + stored + "\" is unreadable; counted as never signed in");
        // ZERO_TIME must itself parse, because the result is dereferenced below without another
        // test.
        last = ParseSignInDate(GameSettings::ZERO_TIME);
    }
    return DayNumber(today) - DayNumber(*last);
}

SignInOffer OfferFor(long days, int countSignIn, int countSigninContinue) {
    if (days == 0) return {countSignIn, 0, true};
    if (days == 1) {
        // A stored day outside the cycle starts it again.
        const int next = countSignIn + 1;
        // Day 6 leads to 7, which wraps to 0, while the streak keeps growing.
        return {next < 0 || next >= 7 ? 0 : next, countSigninContinue + 1, false};
    }
    // Reached after a gap of two days or more, and also when the stored date lies in the future.
    return {0, 1, false};
}

bool ShouldOpenSignIn(long days, bool dialogOpen, int loginDayCount) {
    // A negative count, from a clock set back, does not open the dialog.
    return days > 0 && !dialogOpen && loginDayCount > 0;
}

}  // namespace frontend
