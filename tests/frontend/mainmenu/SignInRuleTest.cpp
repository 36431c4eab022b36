/*
 * Checks the date arithmetic behind the daily sign-in and the rule that decides what it offers.
 * Dates are turned into the stored text and back, and a stored text is compared with today to give
 * a number of days. That number, with the stored day and streak, is what the rule works from.
 * Today is passed in as a value, so the results do not depend on the machine's clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/mainmenu/SignInCalendar.h"
#include "profile/GameSettings.h"

using frontend::CivilDate;
using frontend::SignInOffer;

TEST(SignInCalendar, WritesAndReadsTheDateInTheFormOfTheProfilesDefault) {
    EXPECT_EQ(frontend::ParseSignInDate(GameSettings::ZERO_TIME), (CivilDate{2000, 1, 1}));
    // A round trip through the text must return the same date, including a leap day and the last
    // day of a year.
    for (const CivilDate d : {CivilDate{2026, 12, 18}, CivilDate{2024, 2, 29}, CivilDate{1999, 12, 31}}) {
        const std::string text = frontend::FormatSignInDate(d);
        EXPECT_EQ(frontend::ParseSignInDate(text), d) << text;
    }
    EXPECT_EQ(frontend::FormatSignInDate({2026, 3, 7}), "03/07/2026 00:00:00");
}

TEST(SignInCalendar, RefusesTextsThatAreNotADateOfThatForm) {
    // The form is strict: a space or a sign may not replace a leading zero, nothing may follow the
    // time, and the time may not be missing. The date must also exist, so February 29 is refused
    // in 2025, which is not a leap year.
    for (const char* text :
         {"", "garbage", "2026-12-18 00:00:00", "13/01/2026 00:00:00", "02/30/2026 00:00:00", "02/29/2025 00:00:00",
          " 1/01/2026 00:00:00", "01/01/2026 00:00:00x", "01/01/2026", "01/01/2026 24:00:00", "+1/01/2026 00:00:00"})
        EXPECT_FALSE(frontend::ParseSignInDate(text).has_value()) << text;
}

TEST(SignInCalendar, CountsCalendarDaysAcrossMonthsYearsAndLeapDays) {
    // From the start of 2000 to the start of 2026 there are 26 * 365 + 7 leap days = 9497 days,
    // and December 18 lies 351 days further on: 9848. A stored date later than today gives a
    // negative count.
    const struct {
        CivilDate last, today;
        long days;
    } cases[] = {
        {{2026, 12, 18}, {2026, 12, 18}, 0},  {{2026, 12, 17}, {2026, 12, 18}, 1}, {{2026, 12, 31}, {2027, 1, 1}, 1},
        {{2024, 2, 28}, {2024, 3, 1}, 2},     {{2026, 3, 28}, {2026, 3, 30}, 2},   {{2026, 12, 19}, {2026, 12, 18}, -1},
        {{2000, 1, 1}, {2026, 12, 18}, 9848},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frontend::DaysSinceSignIn(frontend::FormatSignInDate(c.last), c.today), c.days);
        EXPECT_EQ(frontend::DateFromDayNumber(frontend::DayNumber(c.today)), c.today);
    }
}

TEST(SignInCalendar, AnUnreadableStoredDateCountsAsNeverSignedIn) {
    const CivilDate today{2026, 12, 18};
    // Both texts give the same large count, so a damaged date leads to a fresh first day and not
    // to an error.
    EXPECT_EQ(frontend::DaysSinceSignIn("12/18/2026 junk", today),
              frontend::DaysSinceSignIn(GameSettings::ZERO_TIME, today));
}

// The rule the main menu and the dialog share: (days since the last sign-in, stored day, stored streak) -> the
// dialog opens or not, the day offered, the streak it makes, taken today.
TEST(SignInRule, OffersTheNextDayOfTheCycleOnlyAfterConsecutiveDays) {
    // Days of the cycle count from 0, so a stored 6 is the seventh day and is followed by 0 while
    // the streak goes from 7 to 8. A stored 9 also leads to 0, not to (9 + 1) % 7 = 3. A negative
    // count still yields an offer, but the dialog stays shut.
    const struct {
        const char* what;
        long days;
        int countSignIn, streak;
        bool opens;
        SignInOffer offer;
    } cases[] = {
        {"first sign-in ever", 9848, 0, 0, true, {0, 1, false}},
        {"yesterday was day 1", 1, 0, 1, true, {1, 2, false}},
        {"yesterday was day 7: the cycle wraps, the streak goes on", 1, 6, 7, true, {0, 8, false}},
        {"a gap of two days after day 5", 2, 4, 5, true, {0, 1, false}},
        {"already taken today", 0, 3, 4, false, {3, 0, true}},
        {"clock set back before the stored date", -3, 3, 4, false, {0, 1, false}},
        {"a stored day outside the cycle", 1, 9, 2, true, {0, 3, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frontend::ShouldOpenSignIn(c.days, false, 28), c.opens) << c.what;
        EXPECT_EQ(frontend::OfferFor(c.days, c.countSignIn, c.streak), c.offer) << c.what;
    }
}

// The second argument says that a dialog is already showing, and the third must be above zero: 1
// still opens, 0 does not.
TEST(SignInRule, NeverOpensASecondDialogNorAfterTheLastSignIn) {
    EXPECT_FALSE(frontend::ShouldOpenSignIn(1, true, 28));
    EXPECT_FALSE(frontend::ShouldOpenSignIn(1, false, 0));
    EXPECT_TRUE(frontend::ShouldOpenSignIn(1, false, 1));
}
