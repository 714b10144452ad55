#pragma once
// The equations page's chart: its eleven series (five analytic curves, five levels of the
// finite-difference solution and the discrete level as points) and how a run's results fill it,
// step by step as the page's handlers do. The window's controller and the command-line tool
// both draw through these functions.
#include "equations_page/AnalyticView.h"
#include "equations_page/FiniteDifference.h"
#include "widgets/chart/ChartView.h"

#include <array>

namespace trelok {

inline constexpr int kEquationsChartSeriesCount = 11;
// Series 0 to 4 carry the analytic curves, 5 to 9 the plotted levels, 10 the discrete level.
inline constexpr int kFirstLevelSeries = 5;
inline constexpr int kDiscreteLevelSeries = 10;

// The size of the chart on screen (and of its metafiles).
inline constexpr int kEquationsChartWidth = 913;
inline constexpr int kEquationsChartHeight = 609;

// Which of the five curves (and levels) stay on the chart: the five check boxes "t0/x0" to
// "t4/x4". By default only the second is checked.
using CurveChecks = std::array<bool, kEquationsCurveCount>;
inline constexpr CurveChecks kDefaultCurveChecks = {false, true, false, false, false};

// Empty title, eleven series: 0 fast line red width 3; 1 line without marks green width 2; 2 to 9
// fast lines width 2 black, blue, gray, fuchsia, red, teal, navy, maroon (5, 6 and 9 hidden from
// the legend); 10 red 3 by 3 diamonds.
void SetUpEquationsChart(ChartView& chart);

// Every series cleared and hidden from the legend.
void ClearEquationsChart(ChartView& chart);

// The analytic view before its computation: the vertical axis automatic, every series cleared
// and hidden from the legend, the foot "time t [s]".
void BeginAnalyticView(ChartView& chart);

// The analytic view's results: the equation's title (when the run got that far), each curve's
// points with its title "x = …" or "t = …" shown in the legend, the foot "coordinate x [m]" for
// curves against position; for a completed run, the vertical axis fixed at 1.05 times the
// running extremes and the curves whose check box is clear removed (after the extremes were
// taken). After a fault the points computed stay and the axis stays automatic; after a cancel the
// finished curves whose check box is set stay and the axis stays automatic.
void ShowAnalyticView(ChartView& chart, const AnalyticViewResult& result, const CurveChecks& kept);

// The finite-difference run's results: with `discrete`, the second level as diamonds on series
// 10, then each checked level on series 5 + j, titled "t = " and the level's time, shown in the
// legend. The chart's title, foot and axis stay as they are.
void ShowFiniteDifference(ChartView& chart, const FiniteDifferenceResult& result, const CurveChecks& kept,
                          bool discrete);

}  // namespace trelok
