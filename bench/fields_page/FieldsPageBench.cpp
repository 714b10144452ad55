// The field-picture pages' runs with the targets they must meet on a two-core machine (median,
// wall time):
//   field lines at the defaults (N = 100, M = 1), drawn          <= 20 ms
//   field lines at N = 7000, M = 1 (the size advised for files)  <= 0.5 s
//   field lines at N = 10000, M = 100 (one iteration)            < 60 s, peak memory < 200 MB
//   rectangular and dipole maps                                  <= 20 ms each
//   cylindrical map                                              <= 200 ms
// The field lines are drawn into an 800 by 800 picture through the picture canvas, as the page
// does; the maps fill their pixels only.
#include "fields_page/lines/FieldLines.h"
#include "fields_page/maps/FieldMaps.h"
#include "widgets/picture/PictureCanvas.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>

namespace trelok {
namespace {

using CanvasSink = CanvasPassSink<CurvePictureSink, PixelPoint>;

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void FieldLines(benchmark::State& state)
{
    CurvePictureInput input;
    input.points = static_cast<int>(state.range(0));
    input.wavelengths = static_cast<int>(state.range(1));
    const std::atomic<bool> cancel{false};
    QImage image(kCurvePictureSize, kCurvePictureSize, QImage::Format_RGB32);
    for (auto _ : state) {
        RunProgress progress;
        PictureCanvas canvas(image);
        canvas.FillWhite();
        CanvasSink sink(canvas);
        const FieldRunResult result = RunCurvePicture(input, sink, cancel, progress);
        benchmark::DoNotOptimize(result.outcome);
        state.counters["searches"] = static_cast<double>(progress.done.load());
    }
    state.counters["peak_MB"] = PeakMegabytes();
}

void FieldMapRun(benchmark::State& state)
{
    FieldMapInput input;
    input.kind = static_cast<int>(state.range(0));
    const std::atomic<bool> cancel{false};
    for (auto _ : state) {
        RunProgress progress;
        FieldMap map;
        const FieldRunResult result = RunFieldMap(input, map, cancel, progress);
        benchmark::DoNotOptimize(map.pixels.data());
        benchmark::DoNotOptimize(result.outcome);
    }
}

BENCHMARK(FieldLines)->Args({100, 1})->Args({7000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FieldLines)
    ->Name("FieldLinesLargest")
    ->Args({10000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(FieldMapRun)
    ->Arg(kRectWaveguideMap)
    ->Arg(kCylWaveguideMap)
    ->Arg(kDipoleMap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace trelok

BENCHMARK_MAIN();
