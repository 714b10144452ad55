#include "fields_page/window/FieldPageRuns.h"

#include <algorithm>

namespace trelok {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;
constexpr int kProgressBarEnd = 100;

}  // namespace

RunEnding EndingOfFieldRun(const FieldRunResult& result)
{
    return EndingOf(PageRunResult{result.outcome, result.fault, 0}, false);
}

PageRunController::ProgressDisplay FieldRunProgressDisplay(QProgressBar* bar,
                                                           std::shared_ptr<const RunProgress> progress)
{
    bar->setRange(0, kProgressBarEnd);
    return [bar, progress = std::move(progress)](double) {
        const std::size_t total = progress->total.load(std::memory_order_relaxed);
        const std::size_t done = std::min(progress->done.load(std::memory_order_relaxed), total);
        const double share = total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total);
        bar->setValue(static_cast<int>(share * kProgressBarEnd));
    };
}

double ElapsedDays(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.elapsed()) / kMillisecondsPerDay;
}

}  // namespace trelok
