// How the page's results fill its chart: the looks of the eleven series, the start-up view (one
// curve left, the axis fixed from all five), titles in the general number format under a Polish
// locale, a fault's partial view, and the finite-difference levels.
#include "equations_page/window/EquationsChart.h"
#include "tests/support/LocaleGuard.h"

#include <QApplication>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <atomic>

namespace trelok {
namespace {

const std::atomic<bool> kNeverCancel{false};

// GoogleTest builds a new fixture for each test, so every test starts from a chart that has only
// been sized and set up, and nothing shown in one test reaches the next.
class EquationsChartTest : public ::testing::Test {
protected:
    EquationsChartTest()
        : locale_(PolishLocale())
    {
        chart_.resize(kEquationsChartWidth, kEquationsChartHeight);
        SetUpEquationsChart(chart_);
    }

    // Declared before chart_, so the guard is constructed first and destroyed last: the chart is
    // built, filled and torn down within its lifetime. Swapping the two members would create the
    // chart before the guard.
    LocaleGuard locale_;
    ChartView chart_;
};

// These are the flags straight after set-up, with series 5, 6 and 9 left out of the legend.
// Showing a result rewrites them, as the tests below check.
TEST_F(EquationsChartTest, ElevenSeriesWithTheirLegendFlags)
{
    ASSERT_EQ(chart_.seriesCount(), kEquationsChartSeriesCount);
    EXPECT_EQ(chart_.titleText(), "");
    const bool inLegend[] = {true, true, true, true, true, false, false, true, true, false, true};
    for (int i = 0; i < kEquationsChartSeriesCount; ++i)
        EXPECT_EQ(chart_.series(i).showInLegend(), inLegend[i]) << "series " << i;
}

// The run computes five curves, but the default checks leave only curve 1 with points. The axis
// still comes from the extremes of the whole result, so hiding a curve does not rescale the chart.
TEST_F(EquationsChartTest, StartUpViewKeepsCurveOneAndFixesTheAxisFromAllFive)
{
    BeginAnalyticView(chart_);
    const AnalyticViewResult result =
        RunAnalyticView(AnalyticViewInput{}, EquationsPageState{}, kNeverCancel);
    ShowAnalyticView(chart_, result, kDefaultCurveChecks);
    chart_.replotNow();
    EXPECT_EQ(chart_.titleText(), "Wave equation");
    EXPECT_EQ(chart_.footText(), "coordinate x [m]");
    for (int i = 0; i < kEquationsChartSeriesCount; ++i) {
        EXPECT_EQ(chart_.series(i).count(), i == 1 ? 200u : 0u) << "series " << i;
        EXPECT_EQ(chart_.series(i).showInLegend(), i == 1) << "series " << i;
    }
    EXPECT_EQ(chart_.series(1).title(), "t = 0,01");
    EXPECT_FALSE(chart_.leftAxisAutomatic());
    // The limits are the result's extremes times 1.05: a maximum of 1 gives 1.05, and a minimum of
    // −0.05 gives −0.0525.
    EXPECT_DOUBLE_EQ(chart_.plot()->yAxis->range().upper, 1.05);
    EXPECT_DOUBLE_EQ(chart_.plot()->yAxis->range().lower, 1.05 * -0.05);
}

TEST_F(EquationsChartTest, ConductionTitlesAgainstPositionAndTime)
{
    AnalyticViewInput input;
    input.equation = 0;
    const CurveChecks all = {true, true, true, true, true};
    BeginAnalyticView(chart_);
    ShowAnalyticView(chart_, RunAnalyticView(input, EquationsPageState{}, kNeverCancel), all);
    EXPECT_EQ(chart_.titleText(), "Diffusion equation");
    // The general format turns to an exponent for the smallest time and keeps 0.001 as a decimal,
    // written with the locale's comma.
    const char* times[] = {"t = 1E-7", "t = 0,001", "t = 0,01", "t = 0,02", "t = 0,03"};
    for (int m = 0; m < 5; ++m) EXPECT_EQ(chart_.series(m).title(), QString::fromUtf8(times[m]));

    input.abscissa = 0;
    BeginAnalyticView(chart_);
    ShowAnalyticView(chart_, RunAnalyticView(input, EquationsPageState{}, kNeverCancel), all);
    EXPECT_EQ(chart_.footText(), "time t [s]");
    const char* positions[] = {"x = 0", "x = 0,01", "x = 0,02", "x = 0,03", "x = 0,05"};
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(chart_.series(m).title(), QString::fromUtf8(positions[m]));
        // One point fewer than the 200 against position, because a conduction curve against time
        // starts at the first step after t = 0.
        EXPECT_EQ(chart_.series(m).count(), 199u);
    }
}

// A good wave run comes first so that there is a title and a fixed axis to keep or lose. The
// conduction run then faults on zero subintervals before it has set its title.
TEST_F(EquationsChartTest, AFaultLeavesTheAxisAutomaticAndTheOldTitle)
{
    BeginAnalyticView(chart_);
    ShowAnalyticView(chart_, RunAnalyticView(AnalyticViewInput{}, EquationsPageState{}, kNeverCancel),
                     kDefaultCurveChecks);
    AnalyticViewInput input;
    input.equation = 0;
    input.subintervals = 0;
    BeginAnalyticView(chart_);
    const AnalyticViewResult fault = RunAnalyticView(input, EquationsPageState{}, kNeverCancel);
    ASSERT_EQ(fault.outcome, PageRunOutcome::Fault);
    ShowAnalyticView(chart_, fault, kDefaultCurveChecks);
    EXPECT_TRUE(chart_.leftAxisAutomatic());
    EXPECT_EQ(chart_.titleText(), "Wave equation");  // the fault came before the title
    // The foot does change, and reads as time although the input left the abscissa at its default,
    // position.
    EXPECT_EQ(chart_.footText(), "time t [s]");
    for (int i = 0; i < kEquationsChartSeriesCount; ++i) EXPECT_EQ(chart_.series(i).count(), 0u);
}

// The analytic run is there to leave a title, a foot and a fixed axis behind, which the
// finite-difference view must not disturb.
TEST_F(EquationsChartTest, FiniteDifferenceLevelsAndTheDiscreteLevel)
{
    BeginAnalyticView(chart_);
    ShowAnalyticView(chart_, RunAnalyticView(AnalyticViewInput{}, EquationsPageState{}, kNeverCancel),
                     kDefaultCurveChecks);
    FiniteDifferenceRun run(FiniteDifferenceInput{}, EquationsPageState{});
    const FiniteDifferenceResult result = run.Solve(kNeverCancel);
    // Empties the series without going through BeginAnalyticView.
    ClearEquationsChart(chart_);
    ShowFiniteDifference(chart_, result, kDefaultCurveChecks, true);
    for (int i = 0; i < kEquationsChartSeriesCount; ++i) {
        // Level 1 goes to series 6, five places after the analytic curve for the same time; series
        // 10 holds the discrete level, with the same title and number of points.
        const bool shown = i == 6 || i == 10;
        EXPECT_EQ(chart_.series(i).count(), shown ? 778u : 0u) << "series " << i;
        EXPECT_EQ(chart_.series(i).showInLegend(), shown) << "series " << i;
    }
    EXPECT_EQ(chart_.series(6).title(), "t = 0,01");
    EXPECT_EQ(chart_.series(10).title(), "t = 0,01");
    // Compares one interior point, to show that series 6 really holds level 1 and not merely a
    // level of the same length.
    EXPECT_EQ(chart_.series(6).y(400), result.levels[1][400]);
    // The title, foot and fixed axis of the analytic view stay.
    EXPECT_EQ(chart_.titleText(), "Wave equation");
    EXPECT_FALSE(chart_.leftAxisAutomatic());
}

}  // namespace
}  // namespace trelok
