#pragma once
// What the two field-picture pages' controllers share about their runs: how a run ended in the
// terms of the page run controller, the progress bar fed from the run's counters, and the time a
// run took as a duration.
#include "fields_page/FieldRun.h"
#include "widgets/services/PageRunController.h"

#include <QElapsedTimer>
#include <QProgressBar>

#include <memory>

namespace trelok {

RunEnding EndingOfFieldRun(const FieldRunResult& result);

// Shows the share of the run's units done in `bar` (0 to 100) whenever the run controller's
// progress timer ticks; the counters are written by the run on its own thread.
PageRunController::ProgressDisplay FieldRunProgressDisplay(QProgressBar* bar,
                                                           std::shared_ptr<const RunProgress> progress);

// The time since `clock` started, in days, the unit of the window's durations.
double ElapsedDays(const QElapsedTimer& clock);

}  // namespace trelok
