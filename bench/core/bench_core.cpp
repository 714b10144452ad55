// Speed of the numerical core. Target: J_5(25) through BesselI in at most 2 us per evaluation.
#include <benchmark/benchmark.h>

#include "core/Bessel.h"
#include "core/Gamma.h"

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
        const Complex z = (-trelok::ImaginaryUnit) * x;
        benchmark::DoNotOptimize(trelok::Pow(trelok::ImaginaryUnit, nu) *
                                 trelok::BesselI(trelok::ComplexZero, nu, z, 30.0));
    }
}
BENCHMARK(BM_BesselJ5At25);

}  // namespace

BENCHMARK_MAIN();
