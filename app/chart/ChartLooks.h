#pragma once
// The looks of the charts of the pages, shared by the window and the command-line tool.
#include "app/chart/ChartView.h"

namespace trelok {

// The Bessel page's chart: title "Bessels functions", eight fast lines "Bessel_0" to
// "Bessel_7" of width 2, the last four hidden from the legend.
void SetUpBesselChart(ChartView& chart);

// The size of the Bessel page's chart on screen.
inline constexpr int kBesselChartWidth = 913;
inline constexpr int kBesselChartHeight = 609;

}  // namespace trelok
