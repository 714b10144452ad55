// Drags the equations page's region track bar across its range in the real main window
// (offscreen), the way a hand does: one move every 16 ms, each to the next position, there and
// back. Reports how often the chart was redrawn while the bar moved, the longest time the event
// loop went without serving a 5 ms timer (how long the window could not respond), how long the
// last position took to appear after the bar stopped, and whether the chart then shows exactly
// that position's curves. Then runs the finite-difference solution at Nt = 100000, Nx = 10000
// through the window and reports its time and the peak resident memory of the process.
//
//   bench_window_drag [conduction] [STEP]   STEP: track bar positions per move, default 10
#include "app/Unit_Trelok.h"
#include "equations_page/AnalyticView.h"
#include "equations_page/EquationsPageState.h"
#include "widgets/chart/ChartView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <qcustomplot.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The event loop's responsiveness: the longest gap between ticks of a fast timer.
class StallMeter {
public:
    StallMeter()
    {
        tick_.setInterval(5);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        tick_.start();
    }
    qint64 stop()
    {
        tick_.stop();
        return longest_;
    }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

bool WaitUntilIdle(const TForm1& window)
{
    return QTest::qWaitFor([&] { return !window.runActive(); }, 60000);
}

// The chart shows exactly the curves that the computation gives for the page's inputs now.
bool ChartShowsPosition(trelok::ChartView& chart, int position, bool conduction)
{
    trelok::AnalyticViewInput input;
    input.equation = conduction ? 0 : 1;
    input.region = position;
    const std::atomic<bool> cancel{false};
    const trelok::AnalyticViewResult expected =
        trelok::RunAnalyticView(input, trelok::EquationsPageState{}, cancel);
    const trelok::AnalyticCurve& curve = expected.curves[1];
    const trelok::ChartSeries& shown = chart.series(1);
    if (shown.count() != curve.y.size()) return false;
    for (std::size_t k = 0; k < shown.count(); ++k)
        if (shown.x(k) != curve.x[k] || shown.y(k) != curve.y[k]) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bool conduction = false;
    int step = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "conduction") == 0)
            conduction = true;
        else
            step = std::max(1, std::atoi(argv[i]));
    }

    TForm1 window;
    window.show();
    if (!WaitUntilIdle(window)) return 1;
    auto* bar = window.findChild<QSlider*>("TrackBar1");
    auto* chart = window.findChild<trelok::ChartView*>("Chart2");
    if (conduction) {
        window.findChild<QRadioButton*>("RG0Item0")->click();
        if (!WaitUntilIdle(window)) return 1;
    }

    // The positions of the drag: from 0 to the end and back, `step` apart.
    std::vector<int> positions;
    for (int p = 0; p <= bar->maximum(); p += step) positions.push_back(p);
    for (int p = bar->maximum() - step; p >= 0; p -= step) positions.push_back(p);
    positions.push_back(137);  // the hand stops off the grid of the steps

    int redraws = 0;
    QObject::connect(chart->plot(), &QCustomPlot::afterReplot, [&] { ++redraws; });

    StallMeter stalls;
    QElapsedTimer clock;
    std::size_t next = 0;
    QTimer hand;
    hand.setInterval(16);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (next == positions.size()) {
            hand.stop();
            bar->setSliderDown(false);
            return;
        }
        bar->setSliderPosition(positions[next++]);
    });
    bar->setSliderDown(true);
    stalls.start();
    clock.start();
    hand.start();
    if (!QTest::qWaitFor([&] { return !hand.isActive(); }, 600000)) return 1;
    const qint64 dragMs = clock.elapsed();
    const int dragRedraws = redraws;
    if (!WaitUntilIdle(window)) return 1;
    const qint64 settleMs = clock.elapsed() - dragMs;
    const qint64 longestStall = stalls.stop();
    const bool lastShown = ChartShowsPosition(*chart, positions.back(), conduction);

    std::printf("%s view, %zu positions in %lld ms: %.1f redraws/s while dragging, longest event-loop stall "
                "%lld ms, last position drawn %lld ms after the last move, chart shows it: %s\n",
                conduction ? "conduction" : "wave", positions.size(), static_cast<long long>(dragMs),
                1000.0 * dragRedraws / static_cast<double>(dragMs), static_cast<long long>(longestStall),
                static_cast<long long>(settleMs), lastShown ? "yes" : "NO");

    // The largest finite-difference run through the window.
    window.findChild<QSpinBox*>("CSpinEdit2")->setValue(100000);
    window.findChild<QSpinBox*>("CSpinEdit3")->setValue(10000);
    stalls.start();
    clock.restart();
    QTest::mouseClick(window.findChild<QPushButton*>("Rownanie_Falowe_z_Przewodnictwem"), Qt::LeftButton);
    if (!WaitUntilIdle(window)) return 1;
    const qint64 fdMs = clock.elapsed();
    const qint64 fdStall = stalls.stop();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("finite differences Nt = 100000, Nx = 10000: %lld ms, longest event-loop stall %lld ms, %zu "
                "points on series 6, peak RSS %ld MB\n",
                static_cast<long long>(fdMs), static_cast<long long>(fdStall), chart->series(6).count(),
                usage.ru_maxrss / 1024);
    return lastShown ? 0 : 1;
}
