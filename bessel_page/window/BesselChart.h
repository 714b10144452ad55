#pragma once
// The Bessel page's chart settings, shared by the page and the command-line tool.
#include "widgets/chart/ChartView.h"

namespace trelok {

// The chart's title, "Bessels functions", in the window's language.
QString BesselChartTitle();

// Title "Bessels functions", eight fast lines "Bessel_0" to "Bessel_7" of width 2, the last
// four hidden from the legend.
void SetUpBesselChart(ChartView& chart);

// The size of the chart on screen.
inline constexpr int kBesselChartWidth = 913;
inline constexpr int kBesselChartHeight = 609;

}  // namespace trelok
