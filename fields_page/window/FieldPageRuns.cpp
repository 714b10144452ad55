#include "fields_page/window/FieldPageRuns.h"

namespace trelok {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

}  // namespace

RunEnding EndingOfFieldRun(const FieldRunResult& result)
{
    return EndingOf(PageRunResult{result.outcome, result.fault, 0}, false);
}

double ElapsedDays(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.elapsed()) / kMillisecondsPerDay;
}

}  // namespace trelok
