// Drives the Bessel page's zero scan through the real main window (offscreen) and reports the
// wall time of the run, the longest time the event loop went without serving a 20 ms timer
// (how long the window could not respond), the points the chart then holds and the peak
// resident memory of the process.
//
//   bench_window_scan [STEPS]        STEPS as typed into the field, default 1e+7
#include "app/Unit_Trelok.h"
#include "widgets/chart/ChartView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString steps = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("1e+7");

    TForm1 window;
    window.show();
    // The window opens on a page whose start-up plot runs in the background: let it end first.
    if (!QTest::qWaitFor([&] { return !window.runActive(); }, 60000)) return 1;
    window.findChild<QComboBox*>("CB2")->setEditText(steps);

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });

    QSignalSpy finished(&window, &TForm1::runFinished);
    clock.start();
    tick.start();
    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    if (!finished.wait(10 * 60 * 1000)) {
        std::fprintf(stderr, "the scan did not end within 10 minutes\n");
        return 1;
    }
    const qint64 elapsed = clock.elapsed();
    tick.stop();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const trelok::ChartSeries& series = window.findChild<trelok::ChartView*>("Chart1")->series(0);
    std::printf(
        "scan of %s steps: %lld ms wall, longest event-loop gap %lld ms, %zu points (%zu kept), peak RSS "
        "%ld MB\n",
        qPrintable(steps), static_cast<long long>(elapsed), static_cast<long long>(longestGap),
        series.pointsAdded(), series.count(), usage.ru_maxrss / 1024);
    return 0;
}
