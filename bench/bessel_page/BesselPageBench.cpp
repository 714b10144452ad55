// The Bessel page's runs with the targets they must meet on a two-core machine (median):
//   default plot (family 1, orders 0 and 1)           <= 10 ms
//   family 5 (K at x + ix), all eight orders          <= 200 ms
//   default scan (J5, 0.01..50, N = 1e4)              <= 30 ms
//   derivative scan, N = 1e4                          <= 60 ms
//   scan at N = 1e7 (one iteration, wall time)        <= 20 s
// The consumers discard what they receive, as a window that has drawn it would.
#include "bessel_page/FamilyPlot.h"
#include "bessel_page/ZeroScan.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace trelok {
namespace {

class DiscardingPlotSink : public FamilyPlotSink {
public:
    std::size_t points = 0;
    void AddPoints(int, std::vector<double> x, std::vector<double>) override { points += x.size(); }
};

class DiscardingScanSink : public ZeroScanSink {
public:
    std::size_t points = 0, zeros = 0;
    void AddPoints(std::vector<double> x, std::vector<double>) override { points += x.size(); }
    void AddZero(const ZeroBracket&) override { ++zeros; }
};

void RunPlot(benchmark::State& state, const FamilyPlotInput& input)
{
    const std::atomic<bool> cancel{false};
    const PageRunOptions options{static_cast<unsigned>(state.range(0))};
    for (auto _ : state) {
        DiscardingPlotSink sink;
        RunFamilyPlot(input, sink, cancel, options);
        benchmark::DoNotOptimize(sink.points);
    }
}

void RunScan(benchmark::State& state, const ZeroScanInput& input)
{
    const std::atomic<bool> cancel{false};
    const PageRunOptions options{static_cast<unsigned>(state.range(0))};
    for (auto _ : state) {
        DiscardingScanSink sink;
        RunZeroScan(input, sink, cancel, options);
        benchmark::DoNotOptimize(sink.points);
        state.counters["zeros"] = static_cast<double>(sink.zeros);
    }
}

// The second argument chooses the method: 0 the accurate one (the default), 1 the series one.
BesselMethod MethodOf(const benchmark::State& state)
{
    return state.range(1) == 0 ? BesselMethod::Accurate : BesselMethod::Series;
}

void DefaultPlot(benchmark::State& state)
{
    FamilyPlotInput input;
    input.method = MethodOf(state);
    RunPlot(state, input);
}

void AllOrdersOfKAtXPlusIX(benchmark::State& state)
{
    FamilyPlotInput input;
    input.family = 5;
    input.orders.fill(true);
    input.method = MethodOf(state);
    RunPlot(state, input);
}

void DefaultScan(benchmark::State& state)
{
    ZeroScanInput input;
    input.method = MethodOf(state);
    RunScan(state, input);
}

// The window's default: the accurate method with every zero refined.
void RefinedDefaultScan(benchmark::State& state)
{
    ZeroScanInput input;
    input.refine = true;
    RunScan(state, input);
}

void DerivativeScan(benchmark::State& state)
{
    ZeroScanInput input;
    input.mode = 1;
    input.method = MethodOf(state);
    RunScan(state, input);
}

void ScanOfTenMillionSteps(benchmark::State& state)
{
    ZeroScanInput input;
    input.count = 1e7;
    input.method = MethodOf(state);
    input.refine = input.method == BesselMethod::Accurate;
    RunScan(state, input);
}

// The first argument is the number of threads (the targets hold for 2), the second the method.
BENCHMARK(DefaultPlot)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AllOrdersOfKAtXPlusIX)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DefaultScan)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RefinedDefaultScan)->Args({2, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DerivativeScan)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScanOfTenMillionSteps)
    ->ArgsProduct({{2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace trelok

BENCHMARK_MAIN();
