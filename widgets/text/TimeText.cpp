#include "widgets/text/NumberText.h"

#include <QLocale>

#include <cmath>

namespace trelok {
namespace {

constexpr qint64 kMSecsPerDay = 24LL * 60 * 60 * 1000;

// The locale's long time format without its time-zone element ('t' to 'tttt', outside quoted
// text) and the blank that separated it from the rest: durations and times of day are shown
// without a zone.
QString LongTimeFormatWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            result += c;
            continue;
        }
        while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t')) ++i;
        if (!result.isEmpty() && result.back().isSpace()) {
            while (!result.isEmpty() && result.back().isSpace()) result.chop(1);
        } else {
            while (i + 1 < format.size() && format[i + 1].isSpace()) ++i;
        }
    }
    return result.trimmed();
}

}  // namespace

double Time()
{
    return static_cast<double>(QTime::currentTime().msecsSinceStartOfDay()) /
           static_cast<double>(kMSecsPerDay);
}

QString TimeToStr(const QTime& time)
{
    const QLocale locale;
    return locale.toString(time, LongTimeFormatWithoutZone(locale));
}

QString TimeToStr(double dayFraction)
{
    if (!std::isfinite(dayFraction)) return {};
    // Like the library's time stamps: the magnitude of the fraction of a day, in whole milliseconds.
    const double fraction = std::fabs(dayFraction - std::trunc(dayFraction));
    const qint64 msecs = std::llround(fraction * static_cast<double>(kMSecsPerDay)) % kMSecsPerDay;
    return TimeToStr(QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

QString DurationToStr(double days)
{
    if (!std::isfinite(days)) return {};
    const double msecs = std::round(std::fabs(days) * static_cast<double>(kMSecsPerDay));
    if (!(msecs < 9.2e18)) return {};
    const qint64 total = static_cast<qint64>(msecs);
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return two(total / 3600000) + QLatin1Char(':') + two(total / 60000 % 60) + QLatin1Char(':') +
           two(total / 1000 % 60) + QLocale().decimalPoint() +
           QStringLiteral("%1").arg(total % 1000, 3, 10, QLatin1Char('0'));
}

}  // namespace trelok
