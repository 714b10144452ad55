#pragma once
// What the two field-picture pages' controllers share about their runs: how a run ended in the
// terms of the page run controller, and the time a run took as a duration.
#include "fields_page/FieldRun.h"
#include "widgets/services/PageRunController.h"

#include <QElapsedTimer>

namespace trelok {

RunEnding EndingOfFieldRun(const FieldRunResult& result);

// The time since `clock` started, in days, the unit of the window's durations.
double ElapsedDays(const QElapsedTimer& clock);

}  // namespace trelok
