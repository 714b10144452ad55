/*
 * Shows the results of analytic and finite-difference runs on one chart. SetUpEquationsChart adds
 * the series in a fixed order and the other functions address them by index, so it has to come
 * first. An analytic run is shown in two steps: BeginAnalyticView empties the chart, then
 * ShowAnalyticView adds curves, titles and axis limits. ShowFiniteDifference clears nothing
 * itself.
 */
#include "equations_page/window/EquationsChart.h"

#include "widgets/text/NumberText.h"

#include <QCoreApplication>

namespace trelok {

namespace {

QString Titled(const char* prefix, double value) { return QString::fromLatin1(prefix) + FloatToStr(value); }

}  // namespace

void SetUpEquationsChart(ChartView& chart)
{
    struct Look {
        const char* name;
        QColor color;
        int width;
        SeriesKind kind;
        bool inLegend;
    };
    // A row's position decides its series index, so reordering rows would give curves other
    // colours and widths: analytic curve m is drawn with row m. The names last only until a
    // plotted curve sets its own title.
    const Look looks[kEquationsChartSeriesCount] = {
        {"Series9", Qt::red, 3, SeriesKind::FastLine, true},
        {"Series10", QColor(0, 128, 0), 2, SeriesKind::Line, true},
        {"Series11", Qt::black, 2, SeriesKind::FastLine, true},
        {"Series12", Qt::blue, 2, SeriesKind::FastLine, true},
        {"Series13", QColor(128, 128, 128), 2, SeriesKind::FastLine, true},
        {"Series14", QColor(255, 0, 255), 2, SeriesKind::FastLine, false},
        {"Series15", Qt::red, 2, SeriesKind::FastLine, false},
        {"Series16", QColor(0, 128, 128), 2, SeriesKind::FastLine, true},
        {"Series17", QColor(0, 0, 128), 2, SeriesKind::FastLine, true},
        {"Series18", QColor(128, 0, 0), 2, SeriesKind::FastLine, false},
        {"Series19", Qt::red, 1, SeriesKind::Points, true},
    };
    chart.setTitleText(QString());
    for (const Look& look : looks) {
        SeriesLook series;
        series.title = QString::fromLatin1(look.name);
        series.color = look.color;
        series.penWidth = look.width;
        series.kind = look.kind;
        series.showInLegend = look.inLegend;
        series.pointSize = 3;
        chart.addSeries(series);
    }
}

void ClearEquationsChart(ChartView& chart)
{
    // Legend entries are hidden along with the points; each series that is plotted later turns its
    // own on again.
    for (int i = 0; i < chart.seriesCount(); ++i) {
        chart.series(i).clear();
        chart.series(i).setShowInLegend(false);
    }
}

void BeginAnalyticView(ChartView& chart)
{
    // Drops the fixed limits that an earlier completed run may have left on the axis.
    chart.setLeftAxisAutomatic(true);
    ClearEquationsChart(chart);
    // Provisional text: ShowAnalyticView replaces it once a curve against x has points.
    chart.setFootText(QCoreApplication::translate("EquationsChart", "time t [s]"));
}

void ShowAnalyticView(ChartView& chart, const AnalyticViewResult& result, const CurveChecks& kept)
{
    if (result.titleSet && result.equation != AnalyticEquation::None)
        chart.setTitleText(result.equation == AnalyticEquation::Conduction
                               ? QCoreApplication::translate("EquationsChart", "Diffusion equation")
                               : QCoreApplication::translate("EquationsChart", "Wave equation"));
    for (int m = 0; m < kEquationsCurveCount; ++m) {
        const AnalyticCurve& curve = result.curves[static_cast<std::size_t>(m)];
        // An empty curve keeps the hidden legend entry and old title it had.
        if (curve.x.empty()) continue;
        ChartSeries& series = chart.series(m);
        series.addPoints(curve.x, curve.y);
        // The label is the quantity held fixed along the curve: a position when plotted against
        // time, otherwise a time.
        series.setTitle(Titled(result.againstTime ? "x = " : "t = ", curve.label));
        series.setShowInLegend(true);
        if (!result.againstTime)
            chart.setFootText(QCoreApplication::translate("EquationsChart", "coordinate x [m]"));
    }
    // After a fault the points before it stay as they are; a cancelled run shows its finished
    // curves as a complete run would, on the automatic axis.
    if (result.outcome == PageRunOutcome::Fault) return;
    // An inverted or NaN pair fails this comparison and leaves the axis automatic. The limits come
    // from the whole result, so unchecking a curve below does not change them.
    if (result.outcome == PageRunOutcome::Completed && result.vmax >= result.vmin) {
        chart.setLeftAxisAutomatic(false);
        chart.setLeftAxisMaximum(
            static_cast<double>(static_cast<long double>(kAxisMarginFactor) * result.vmax));
        chart.setLeftAxisMinimum(
            static_cast<double>(static_cast<long double>(kAxisMarginFactor) * result.vmin));
    }
    // Unchecked curves are plotted first and removed only here, which a faulted run never reaches.
    for (int m = 0; m < kEquationsCurveCount; ++m) {
        if (kept[static_cast<std::size_t>(m)]) continue;
        chart.series(m).clear();
        chart.series(m).setShowInLegend(false);
    }
}

void ShowFiniteDifference(ChartView& chart, const FiniteDifferenceResult& result, const CurveChecks& kept,
                          bool discrete)
{
    // Levels are empty after a fault or a cancel, so the chart is left untouched.
    if (result.outcome != PageRunOutcome::Completed) return;
    const auto plot = [&](int seriesIndex, std::size_t level) {
        ChartSeries& series = chart.series(seriesIndex);
        series.addPoints(result.GridPositions, result.levels[level]);
        series.setShowInLegend(true);
        series.setTitle(Titled("t = ", result.levelTimes[level]));
    };
    // Level 1, the second curve time, is drawn here whatever kept[1] says; if that is also
    // checked, the level appears in two series.
    if (discrete) plot(kDiscreteLevelSeries, 1);
    for (std::size_t j = 0; j < kept.size(); ++j)
        if (kept[j]) plot(kFirstLevelSeries + static_cast<int>(j), j);
}

}  // namespace trelok
