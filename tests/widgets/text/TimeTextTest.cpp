// Times of day and durations in the locale's long time format, without a time zone.
// Expected texts are written by hand from the locales' long formats (Polish "HH:mm:ss",
// US English "h:mm:ss AP") and the day-fraction arithmetic (86400 s a day).
#include "tests/support/LocaleGuard.h"
#include "widgets/text/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace trelok {
namespace {

constexpr double kSecondsPerDay = 86400.0;

TEST(TimeToStr, TimeOfDayInTheLongFormatWithoutZone)
{
    struct Case {
        QTime time;
        const char* polish;
        const char* english;
    };
    const Case cases[] = {
        {QTime(17, 5, 27), "17:05:27", "5:05:27 PM"},
        {QTime(9, 5, 7), "09:05:07", "9:05:07 AM"},
        {QTime(0, 0, 0), "00:00:00", "12:00:00 AM"},
        {QTime(23, 59, 59, 999), "23:59:59", "11:59:59 PM"},
    };
    for (const auto& c : cases) {
        {
            LocaleGuard locale(PolishLocale());
            EXPECT_EQ(TimeToStr(c.time), QString::fromUtf8(c.polish)) << c.polish;
        }
        {
            LocaleGuard locale(UsEnglishLocale());
            EXPECT_EQ(TimeToStr(c.time), QString::fromUtf8(c.english)) << c.english;
        }
    }
}

TEST(TimeToStr, DayFractionsAndDurations)
{
    struct Case {
        double days;
        const char* expected;
        const char* why;
    };
    const Case cases[] = {
        {(17 * 3600 + 5 * 60 + 27) / kSecondsPerDay, "17:05:27", "a time of day"},
        {0.75, "18:00:00", "three quarters of a day"},
        {1.5 / kSecondsPerDay, "00:00:01", "a duration of 1.5 s shows whole seconds"},
        {0.5 - 0.0004 / kSecondsPerDay, "12:00:00", "0.4 ms before noon rounds to the millisecond"},
        {1.0 - 0.0001 / kSecondsPerDay, "00:00:00", "0.1 ms before midnight rounds to midnight"},
        {2.25, "06:00:00", "the date part is ignored"},
        {-0.25, "06:00:00", "a negative duration counts by its magnitude"},
        {std::numeric_limits<double>::quiet_NaN(), "", "not a number gives no text"},
    };
    LocaleGuard locale(PolishLocale());
    for (const auto& c : cases) EXPECT_EQ(TimeToStr(c.days), QString::fromUtf8(c.expected)) << c.why;
}

TEST(DurationToStr, HoursMinutesSecondsAndThousandths)
{
    struct Case {
        double days;
        const char* polish;
        const char* english;
        const char* why;
    };
    const Case cases[] = {
        {1.234 / kSecondsPerDay, "00:00:01,234", "00:00:01.234", "a second and a quarter"},
        {0.0004 / kSecondsPerDay, "00:00:00,000", "00:00:00.000", "0.4 ms rounds down"},
        {0.0006 / kSecondsPerDay, "00:00:00,001", "00:00:00.001", "0.6 ms rounds up"},
        {0.0625 / kSecondsPerDay, "00:00:00,063", "00:00:00.063", "a sixteenth of a second, under a second"},
        {(3600 + 2 * 60 + 3.5) / kSecondsPerDay, "01:02:03,500", "01:02:03.500", "hours and minutes"},
        {59.9996 / kSecondsPerDay, "00:01:00,000", "00:01:00.000", "rounding carries into the minutes"},
        {1.25, "30:00:00,000", "30:00:00.000", "a day and a quarter keeps its hours"},
        {-2.5 / kSecondsPerDay, "00:00:02,500", "00:00:02.500",
         "a negative duration counts by its magnitude"},
        {std::numeric_limits<double>::infinity(), "", "", "not finite gives no text"},
    };
    for (const auto& c : cases) {
        {
            LocaleGuard locale(PolishLocale());
            EXPECT_EQ(DurationToStr(c.days), QString::fromUtf8(c.polish)) << c.why;
        }
        {
            LocaleGuard locale(UsEnglishLocale());
            EXPECT_EQ(DurationToStr(c.days), QString::fromUtf8(c.english)) << c.why;
        }
    }
}

TEST(Time, IsTheFractionOfTheDay)
{
    const double before = QTime::currentTime().msecsSinceStartOfDay() / (kSecondsPerDay * 1000);
    const double now = Time();
    EXPECT_GE(now, 0.0);
    EXPECT_LT(now, 1.0);
    // Within a second of the clock, except across midnight.
    if (now >= before) {
        EXPECT_LT(now - before, 1.0 / kSecondsPerDay);
    }
}

}  // namespace
}  // namespace trelok
