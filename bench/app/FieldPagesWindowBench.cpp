// The field pictures through the real main window (offscreen): from the click on the page's
// button until the run has ended and its picture is in Image1 or in the viewer window. The window
// must add little to the computations' targets (median, wall time, two cores):
//   field lines at the defaults (N = 100, M = 1)            <= 20 ms
//   field lines at N = 7000, M = 1                          <= 0.5 s
//   field lines at N = 10000, M = 100 (one iteration)       < 60 s, peak memory < 200 MB
//   rectangular and dipole maps                             <= 20 ms each
//   cylindrical map                                         <= 200 ms
// The counter gap_ms is the longest time the event loop went without serving a 20 ms timer during
// the runs (how long the window could not respond).
#include "app/Unit_Trelok.h"
#include "fields_page/maps/FieldMaps.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>

namespace {

TForm1* window = nullptr;

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

template <class T> T* Control(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }

// The longest gap between the ticks of a 20 ms timer while it runs.
class EventLoopGaps {
public:
    EventLoopGaps()
    {
        tick_.setInterval(20);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        tick_.start();
    }
    qint64 longest() const { return longest_; }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

void ClickAndWait(const char* page, const char* button, benchmark::State& state)
{
    Control<QTabWidget>("PageControl1")->setCurrentWidget(Control<QWidget>(page));
    QSignalSpy finished(window, &TForm1::runFinished);
    Control<QPushButton>(button)->click();
    if (window->runActive() && !finished.wait(10 * 60 * 1000)) state.SkipWithError("the run did not end");
}

void DipolePage(benchmark::State& state)
{
    Control<QSpinBox>("SE2")->setValue(static_cast<int>(state.range(0)));
    Control<QSpinBox>("SE3")->setValue(static_cast<int>(state.range(1)));
    EventLoopGaps gaps;
    for (auto _ : state) ClickAndWait("TabSheet4", "BitBtn2", state);
    state.counters["gap_ms"] = static_cast<double>(gaps.longest());
    state.counters["peak_MB"] = PeakMegabytes();
}

void FieldMapPage(benchmark::State& state)
{
    Control<QComboBox>("B3")->setCurrentIndex(static_cast<int>(state.range(0)));
    EventLoopGaps gaps;
    for (auto _ : state) ClickAndWait("TabSheet1", "Button3", state);
    state.counters["gap_ms"] = static_cast<double>(gaps.longest());
}

BENCHMARK(DipolePage)->Args({100, 1})->Args({7000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DipolePage)
    ->Name("DipolePageLargest")
    ->Args({10000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(FieldMapPage)
    ->Arg(trelok::kRectWaveguideMap)
    ->Arg(trelok::kCylWaveguideMap)
    ->Arg(trelok::kDipoleMap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TForm1 mainWindow;
    window = &mainWindow;
    mainWindow.show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
