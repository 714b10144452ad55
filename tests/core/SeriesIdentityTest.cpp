// The library's series (Gamma values cached per order, factorial tables, stopping tests
// decided by exact bounds before hypot, one logarithm for all real powers of z/2) give the
// same bits as the plain evaluation, in any order of calls and on several threads at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/bessel/Bessel.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/core/StraightforwardSeries.h"

namespace trelok {
namespace {

using test::Identical;

constexpr double kSeriesOnly = 1e9;

struct Input {
    Complex w, nu, z;
};

// Orders as the pages use them (whole 0 to 7, +-0.5, and nu + 1 of the zero scan) plus complex
// ones; more distinct orders than the per-thread cache keeps, visited in turn, so that tables
// are evicted and rebuilt. Arguments from tiny to the largest threshold on offer (50).
std::vector<Input> Inputs()
{
    std::vector<Input> inputs;
    const Complex orders[] = {{0, 0},        {1, 0},     {2, 0},      {3, 0},      {4, 0},      {5, 0},
                              {6, 0},        {7, 0},     {0.5, 0},    {-0.5, 0},   {1.5, 0},    {2.5, 1.0},
                              {-1.25, -0.5}, {0.0, 2.0}, {3.0, 1e-9}, {-0.0, 0.0}, {10.0, 0.0}, {0.3, 0.0}};
    const Complex arguments[] = {{1e-3, 0.0}, {1.0, 0.0},  {0.0, 7.5},   {0.0, -25.0}, {12.0, 12.0},
                                 {-4.0, 1.0}, {30.0, 0.0}, {21.2, 21.2}, {0.0, 49.0},  {-3.0, -0.0}};
    const Complex exponents[] = {{0.0, 0.0}, {0.5, -0.25}};
    for (const Complex& z : arguments)
        for (const Complex& nu : orders)
            for (const Complex& w : exponents) inputs.push_back({w, nu, z});
    return inputs;
}

std::string Describe(const char* what, const Input& in)
{
    return std::string(what) + " w=" + Show(in.w) + " nu=" + Show(in.nu) + " z=" + Show(in.z);
}

// Returns the first difference found, or an empty string.
std::string CompareAll(const std::vector<Input>& inputs)
{
    for (const Input& in : inputs) {
        if (!Identical(BesselI(in.w, in.nu, in.z, kSeriesOnly),
                       test::StraightforwardBesselISeries(in.w, in.nu, in.z)))
            return Describe("I", in);
        if (!Identical(BesselIDerivative(in.w, in.nu, in.z, kSeriesOnly),
                       test::StraightforwardBesselIDerivativeSeries(in.w, in.nu, in.z)))
            return Describe("dI", in);
        if (!Identical(BesselK(in.w, in.nu, in.z, kSeriesOnly),
                       test::StraightforwardBesselKSeries(in.w, in.nu, in.z)))
            return Describe("K", in);
    }
    return {};
}

TEST(SeriesIdentity, FastSeriesMatchThePlainEvaluationBitForBit)
{
    const std::vector<Input> inputs = Inputs();
    EXPECT_EQ(CompareAll(inputs), "");
    // Again, now that the caches hold tables from the first pass.
    EXPECT_EQ(CompareAll(inputs), "");
}

TEST(SeriesIdentity, HoldsOnTwoThreadsAtOnce)
{
    const std::vector<Input> inputs = Inputs();
    const std::vector<Input> reversed(inputs.rbegin(), inputs.rend());
    std::string first, second;
    std::thread a([&] { first = CompareAll(inputs); });
    std::thread b([&] { second = CompareAll(reversed); });
    a.join();
    b.join();
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "");
}

}  // namespace
}  // namespace trelok
