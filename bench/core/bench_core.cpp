// Speed of the numerical core. Target: J_5(25) through BesselI in at most 2 us per evaluation.
#include <benchmark/benchmark.h>

#include "core/Gamma.h"
#include "core/bessel/Bessel.h"
#include "core/bessel/BesselAccurate.h"

namespace {

using trelok::Complex;

// Arguments of one modulus at a few phases (real, imaginary, x + ix), so that a benchmark does
// not measure one lucky point.
Complex AtPhase(double modulus, int phase)
{
    switch (phase % 3) {
    case 0:
        return {modulus, 0.0};
    case 1:
        return {0.0, modulus};
    default:
        return {modulus * 0.7071067811865476, modulus * 0.7071067811865476};
    }
}

void BM_ComplexGamma(benchmark::State& state)
{
    Complex z(3.25, 1.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(z);
        benchmark::DoNotOptimize(trelok::ComplexGamma(z));
    }
}
BENCHMARK(BM_ComplexGamma);

void BM_ComplexGammaReflected(benchmark::State& state)
{
    Complex z(-2.75, 0.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(z);
        benchmark::DoNotOptimize(trelok::ComplexGamma(z));
    }
}
BENCHMARK(BM_ComplexGammaReflected);

// Arg: |z|. 1, 10 and 30 take the power series (30 equals the threshold), 40 the expansion.
void BM_BesselI(benchmark::State& state)
{
    const double modulus = static_cast<double>(state.range(0));
    const Complex nu(3.0, 0.0);
    int phase = 0;
    for (auto _ : state) {
        const Complex z = AtPhase(modulus, phase++);
        benchmark::DoNotOptimize(trelok::BesselI(trelok::ComplexZero, nu, z, 30.0));
    }
}
BENCHMARK(BM_BesselI)->Arg(1)->Arg(10)->Arg(30)->Arg(40);

// Arg: order times 10 (20 = whole order 2, the logarithmic series; 25 = 2.5, two I series).
void BM_BesselK(benchmark::State& state)
{
    const Complex nu(static_cast<double>(state.range(0)) / 10.0, 0.0);
    int phase = 0;
    for (auto _ : state) {
        const Complex z = AtPhase(10.0, phase++);
        benchmark::DoNotOptimize(trelok::BesselK(trelok::ComplexZero, nu, z, 30.0));
    }
}
BENCHMARK(BM_BesselK)->Arg(20)->Arg(25);

// Arg: |z|; 10 the power series, 40 the expansion.
void BM_BesselIDerivative(benchmark::State& state)
{
    const double modulus = static_cast<double>(state.range(0));
    const Complex nu(3.0, 0.0);
    int phase = 0;
    for (auto _ : state) {
        const Complex z = AtPhase(modulus, phase++);
        benchmark::DoNotOptimize(trelok::BesselIDerivative(trelok::ComplexZero, nu, z, 30.0));
    }
}
BENCHMARK(BM_BesselIDerivative)->Arg(10)->Arg(40);

// J_5(25) = i^5 I_5(-25i), as the Bessel page evaluates it.
void BM_BesselJ5At25(benchmark::State& state)
{
    const Complex nu(5.0, 0.0);
    Complex x(25.0, 0.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(trelok::BesselJ(nu, x, 30.0));
    }
}
BENCHMARK(BM_BesselJ5At25);

// The accurate method. Target: J_5(25) in at most 1 us; I, K and I' at any point of the domain
// in at most 3 us.
void BM_AccurateJ5At25(benchmark::State& state)
{
    const Complex nu(5.0, 0.0);
    Complex x(25.0, 0.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(trelok::AccurateBesselJ(nu, x));
    }
}
BENCHMARK(BM_AccurateJ5At25);

// Real orders on the real axis, as the zero scan evaluates them. Args: twice the order (10 = J_5,
// -1 = J_-0.5, -27 = J_-13.5, 40 = J_20), ten times x: 0.5 the power series, 3 the series or Steed's
// method, 10 and 20 Steed's method, 25 and 50 the Hankel expansions for the order 5.
template <Complex (*F)(const Complex&, const Complex&)> void BM_AccurateRealAxis(benchmark::State& state)
{
    const Complex nu(static_cast<double>(state.range(0)) / 2.0, 0.0);
    Complex x(static_cast<double>(state.range(1)) / 10.0, 0.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(F(nu, x));
    }
}
BENCHMARK(BM_AccurateRealAxis<trelok::AccurateBesselJ>)
    ->ArgsProduct({{10}, {5, 30, 100, 200, 250, 500}})
    ->ArgsProduct({{-1, -27, 40}, {5, 100, 250}});
BENCHMARK(BM_AccurateRealAxis<trelok::AccurateBesselJDerivative>)->ArgsProduct({{10}, {5, 30, 100, 250}});

// Real orders on the imaginary axis, as the family plot evaluates I_n(ix), I'_n(ix) and K_n(ix).
// Args: the order, ten times x.
template <Complex (*F)(const Complex&, const Complex&)> void BM_AccurateImaginaryAxis(benchmark::State& state)
{
    const Complex nu(static_cast<double>(state.range(0)), 0.0);
    Complex z(0.0, static_cast<double>(state.range(1)) / 10.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(z);
        benchmark::DoNotOptimize(F(nu, z));
    }
}
BENCHMARK(BM_AccurateImaginaryAxis<trelok::AccurateBesselI>)->ArgsProduct({{0, 7}, {5, 100, 400}});
BENCHMARK(BM_AccurateImaginaryAxis<trelok::AccurateBesselIDerivative>)->ArgsProduct({{0, 7}, {5, 100, 400}});
BENCHMARK(BM_AccurateImaginaryAxis<trelok::AccurateBesselK>)->ArgsProduct({{0, 7}, {5, 100, 400}});

// Regions of the accurate method: Arg 0 |z| = 1 (power series, Temme), 1 |z| = 10 on the real
// axis (series, CF2), 2 |z| = 10 on the imaginary axis (CF1 and the Wronskian), 3 |z| = 60 at
// order 20 (the continued fractions still), 4 |z| = 60 at order 5 (Hankel), 5 |z| = 1000 on the
// diagonal's left (continuation), each at the three phases of AtPhase; orders 5 + 0.5i or 20.
struct AccurateRegion {
    double modulus;
    Complex nu;
};
// Large imaginary orders: 6 |z| = 1 order -15 + 8i (long series, K by reflection), 7 |z| = 10
// order 5 + 10i (the same at the series' edge), 8 |z| = 18 order 3 + 6i (CF2 and the recurrence,
// Wronskian or connection), 9 |z| = 40 order 10 - 9i (CF2 from a chosen start order, connection),
// 10 |z| = 60 order 5 + 10i (Hankel). bench_accurate_sweep gives the spread over the domain.
const AccurateRegion kAccurateRegions[] = {
    {1.0, {5.0, 0.5}},  {10.0, {5.0, 0.5}},   {10.0, {5.0, 0.5}},  {60.0, {20.0, 0.0}},
    {60.0, {5.0, 0.5}}, {700.0, {5.0, 0.5}},  {1.0, {-15.0, 8.0}}, {10.0, {5.0, 10.0}},
    {18.0, {3.0, 6.0}}, {40.0, {10.0, -9.0}}, {60.0, {5.0, 10.0}},
};

template <Complex (*F)(const Complex&, const Complex&)> void BM_Accurate(benchmark::State& state)
{
    const AccurateRegion& region = kAccurateRegions[state.range(0)];
    int phase = 0;
    for (auto _ : state) {
        Complex z = AtPhase(region.modulus, phase++);
        if (state.range(0) == 2) z = Complex(0.0, region.modulus);
        if (state.range(0) == 5) z = Complex(-z.real(), z.imag());
        benchmark::DoNotOptimize(F(region.nu, z));
    }
}
BENCHMARK(BM_Accurate<trelok::AccurateBesselI>)->DenseRange(0, 10);
BENCHMARK(BM_Accurate<trelok::AccurateBesselK>)->DenseRange(0, 10);
BENCHMARK(BM_Accurate<trelok::AccurateBesselIDerivative>)->DenseRange(0, 10);

}  // namespace

BENCHMARK_MAIN();
