// The chart view under `offscreen`: a zoom and a pan step of a chart holding ten million points
// (each redraws the chart), a replot while points keep arriving, and the cost of taking in a
// long run's points, below and beyond the ten million a series keeps one by one.
#include "bessel_page/window/BesselChart.h"
#include "widgets/chart/ChartView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kBlock = 65536;  // as the zero scan delivers its samples

// Adds `count` samples over [0.01, 50] in blocks; y repeats one block's wave, so that the
// benchmark times the chart, not the curve.
void fill(trelok::ChartSeries& series, std::size_t count)
{
    static const std::vector<double> wave = [] {
        std::vector<double> w(kBlock);
        for (std::size_t i = 0; i < kBlock; ++i) w[i] = std::sin(i * 1e-3) + 1e-3 * std::sin(i * 0.7);
        return w;
    }();
    const double h = (50.0 - 0.01) / static_cast<double>(count);
    std::vector<double> xs, ys;
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t n = std::min(kBlock, count - start);
        xs.resize(n);
        for (std::size_t i = 0; i < n; ++i) xs[i] = 0.01 + static_cast<double>(start + i) * h;
        ys.assign(wave.begin(), wave.begin() + static_cast<std::ptrdiff_t>(n));
        series.addPoints(xs, ys);
    }
}

// The Bessel page's chart at its size on screen, series 0 holding ten million points.
trelok::ChartView& bigChart()
{
    static std::unique_ptr<trelok::ChartView> chart;
    if (!chart) {
        chart = std::make_unique<trelok::ChartView>();
        chart->resize(trelok::kBesselChartWidth, trelok::kBesselChartHeight);
        trelok::SetUpBesselChart(*chart);
        fill(chart->series(0), 10'000'000);
        chart->show();
        chart->replotNow();
    }
    return *chart;
}

void sendWheel(trelok::ChartView& chart, const QPoint& at, int eighths)
{
    QWheelEvent event(at, chart.plot()->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.plot(), &event);
}

void sendMouse(trelok::ChartView& chart, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, at, chart.plot()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(chart.plot(), &event);
}

// One wheel notch, in and out in turn: each redraws the chart at the new range.
void BM_ZoomTenMillionPoints(benchmark::State& state)
{
    trelok::ChartView& chart = bigChart();
    chart.restoreView();
    const QPoint at = chart.plot()->axisRect()->rect().center();
    int notch = 120;
    for (auto _ : state) {
        sendWheel(chart, at, notch);
        notch = -notch;
    }
}
BENCHMARK(BM_ZoomTenMillionPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of a left-button drag, at a zoom that shows about a million points.
void BM_PanTenMillionPoints(benchmark::State& state)
{
    trelok::ChartView& chart = bigChart();
    chart.restoreView();
    const QPoint centre = chart.plot()->axisRect()->rect().center();
    for (int i = 0; i < 14; ++i) sendWheel(chart, centre, 120);
    sendMouse(chart, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ % 20) * 10 - 100;
        sendMouse(chart, QEvent::MouseMove, centre + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    }
    sendMouse(chart, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    chart.restoreView();
}
BENCHMARK(BM_PanTenMillionPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

// A replot after a block of points arrived, as during a long run.
void BM_ReplotWhileGrowing(benchmark::State& state)
{
    trelok::ChartView& chart = bigChart();
    std::vector<double> xs(kBlock), ys(kBlock);
    double x = 50.0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kBlock; ++i) {
            x += 1e-6;
            xs[i] = x;
            ys[i] = std::sin(x);
        }
        chart.series(1).addPoints(xs, ys);
        chart.replotNow();
    }
    chart.series(1).clear();
}
BENCHMARK(BM_ReplotWhileGrowing)->Unit(benchmark::kMillisecond)->UseRealTime();

// Taking in a run's points in blocks: 1e7 + 1 (the zero scan at N = 1e7, one point beyond what
// a series keeps one by one) and 1e8 (reduced to the envelope all along).
void BM_TakeInARun(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        trelok::ChartView chart;
        trelok::SetUpBesselChart(chart);
        fill(chart.series(0), count);
        benchmark::DoNotOptimize(chart.series(0).count());
        state.counters["kept"] = static_cast<double>(chart.series(0).count());
    }
}
BENCHMARK(BM_TakeInARun)
    ->Arg(10'000'000)
    ->Arg(10'000'001)
    ->Arg(100'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
