// The family plot: its sampling of the range, the series it fills, faults, cancelling, and the
// independence of the result from the number of threads.
#include "bessel_page/FamilyPlot.h"
#include "RecordingSinks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace trelok {
namespace {

// The tests of this file are those of the series method (series with the threshold switch).
FamilyPlotInput SeriesPlotInput()
{
    // The accurate method is the default, so it has to be replaced here; the other fields keep
    // their defaults, which several tests below rely on.
    FamilyPlotInput input;
    input.method = BesselMethod::Series;
    return input;
}

using testing::RecordingPlotSink;

// Runs with a cancel flag that stays false. Tests that cancel, or that pass their own function,
// call RunFamilyPlot directly.
PageRunResult Plot(const FamilyPlotInput& input, RecordingPlotSink& sink, const PageRunOptions& options = {})
{
    std::atomic<bool> cancel{false};
    return RunFamilyPlot(input, sink, cancel, options);
}

TEST(FamilyPlot, DefaultsGiveThousandPointsPerCheckedOrder)
{
    // (50 − 0.01)/1000 accumulated from 0.01 passes 50 by rounding just before the 1001st sample.
    RecordingPlotSink sink;
    const PageRunResult result = Plot(SeriesPlotInput(), sink);

    EXPECT_EQ(result.outcome, PageRunOutcome::Completed);
    EXPECT_EQ(result.samples, 1000u);
    EXPECT_TRUE(sink.lengthsMatched);
    for (int n = 0; n < kPlotOrderCount; ++n) {
        const auto& s = sink.series[static_cast<std::size_t>(n)];
        // By default orders 0 and 1 are checked; an unchecked order must receive no points at all.
        EXPECT_EQ(s.x.size(), n < 2 ? 1000u : 0u) << "order " << n;
        EXPECT_EQ(s.y.size(), s.x.size()) << "order " << n;
    }
    const auto& xs = sink.series[0].x;
    EXPECT_EQ(xs.front(), 0.01);
    EXPECT_NEAR(xs[1] - xs[0], 0.04999, 1e-15);
    EXPECT_LT(xs.back(), 50.0);
    // The last sample is 0.01 + 999 · 0.04999 = 49.95001, just inside this bound; one sample fewer
    // would fall below it.
    EXPECT_GT(xs.back(), 50.0 - 0.05);
    EXPECT_EQ(sink.series[1].x, xs);
    // Re I_0(0.01i) = J_0(0.01) = 0.99997500015624957 (mpmath besselj); I_1(0.01i) = i·J_1(0.01).
    EXPECT_NEAR(sink.series[0].y.front(), 0.99997500015624957, 1e-15);
    EXPECT_NEAR(sink.series[1].y.front(), 0.0, 1e-18);  // rounding of i^1 through the logarithm
    ASSERT_FALSE(sink.progress.empty());
    EXPECT_EQ(sink.progress.back(), xs.back());
}

TEST(FamilyPlot, EveryFamilyPlotsTheDefaultRangeWithoutFault)
{
    // No sample of the default range, for any order, may raise a floating-point fault flag
    // (underflow and inexact results are not faults), and every value is finite.
    for (int family = 0; family < kBesselFamilyCount; ++family) {
        FamilyPlotInput input = SeriesPlotInput();
        input.family = family;
        // All orders are switched on, since the default would leave those from 2 up untested.
        input.orders.fill(true);
        RecordingPlotSink sink;
        const PageRunResult result = Plot(input, sink);
        EXPECT_EQ(result.outcome, PageRunOutcome::Completed) << "family " << family << ": " << result.fault;
        for (std::size_t n = 0; n < kPlotOrderCount; ++n) {
            // The size is asserted first because the loop below would pass on an empty series.
            ASSERT_EQ(sink.series[n].y.size(), 1000u) << "family " << family << ", order " << n;
            for (double y : sink.series[n].y)
                ASSERT_TRUE(std::isfinite(y)) << "family " << family << ", order " << n;
        }
    }
}

TEST(FamilyPlot, ImaginaryPartOption)
{
    // The counterpart of the default run: the same first sample of order 1, about 0 there, is
    // about 0.005 here, while order 0 vanishes.
    FamilyPlotInput input = SeriesPlotInput();
    input.imaginaryPart = true;
    RecordingPlotSink sink;
    Plot(input, sink);
    ASSERT_EQ(sink.series[1].y.size(), 1000u);
    // Im I_1(0.01i) = J_1(0.01) = 0.0049999375002604162 (mpmath besselj); I_0(ix) is real.
    EXPECT_NEAR(sink.series[1].y.front(), 0.0049999375002604162, 1e-17);
    EXPECT_NEAR(sink.series[0].y.front(), 0.0, 1e-18);
}

TEST(FamilyPlot, RangesAndOrderChoices)
{
    constexpr double kTwoTo53 = 9007199254740992.0;  // spacing of doubles 2 here
    struct RangeCase {
        const char* name;
        double start, end;
        // An empty initializer, as in the case with no order checked, makes every entry false.
        std::array<bool, kPlotOrderCount> orders;
        std::size_t samples;
    };
    // Orders 0 and 3, with a gap between them, so points delivered under the wrong order would
    // show.
    constexpr std::array<bool, kPlotOrderCount> kTwoOrders = {true, false, false, true};
    // In the last case the step is 1000/1000 = 1, and 2^53 + 1 lies halfway between two doubles
    // and rounds to the even one, 2^53 itself.
    const RangeCase cases[] = {
        {"start equal to end: the one sample at start", 2.0, 2.0, kTwoOrders, 1},
        {"start above end: nothing", 3.0, 2.0, kTwoOrders, 0},
        {"no order checked: nothing", 0.01, 50.0, {}, 0},
        // step 1 adds nothing to 2^53: the walk ends after its first sample
        {"step too small against x", kTwoTo53, kTwoTo53 + 1000.0, kTwoOrders, 1},
    };
    for (const RangeCase& c : cases) {
        FamilyPlotInput input = SeriesPlotInput();
        input.family = 0;
        input.orders = c.orders;
        input.start = c.start;
        input.end = c.end;
        RecordingPlotSink sink;
        const PageRunResult result = Plot(input, sink);
        // An empty range or selection is a completed run with 0 samples, not a fault.
        EXPECT_EQ(result.outcome, PageRunOutcome::Completed) << c.name;
        EXPECT_EQ(result.samples, c.samples) << c.name;
        for (int n = 0; n < kPlotOrderCount; ++n) {
            const auto& s = sink.series[static_cast<std::size_t>(n)];
            EXPECT_EQ(s.x.size(), c.orders[static_cast<std::size_t>(n)] ? c.samples : 0u)
                << c.name << ", order " << n;
        }
        // front() needs a nonempty series. The cases that expect samples all check order 0, so
        // series[0] has one.
        if (c.samples > 0) {
            EXPECT_EQ(sink.series[0].x.front(), c.start) << c.name;
        }
    }
}

TEST(FamilyPlot, UnknownFamilyPlotsNothing)
{
    // BesselFamily gives a null function for -1; the run must treat that as nothing to plot and
    // not as a fault.
    FamilyPlotInput input = SeriesPlotInput();
    input.family = -1;
    RecordingPlotSink sink;
    const PageRunResult result = Plot(input, sink);
    EXPECT_EQ(result.outcome, PageRunOutcome::Completed);
    EXPECT_EQ(result.samples, 0u);
    EXPECT_TRUE(sink.series[0].x.empty());
}

// n·x, with a division by zero for order 2 from x = 3 on.
Complex FaultsForOrderTwoFromThree(const Complex& n, const Complex& x, double)
{
    if (n.real() == 2.0 && x.real() >= 3.0) {
        // volatile keeps the compiler from folding or dropping the division, so it really happens
        // at run time. The returned value stays finite, so the division is the sole sign of the
        // fault.
        volatile double zero = 0.0;
        volatile double quotient = 1.0 / zero;
        (void)quotient;
    }
    return Complex(n.real() * x.real(), 0.0);
}

TEST(FamilyPlot, FaultKeepsEverythingBeforeTheFaultingEvaluation)
{
    // Samples x = 0, 1, 2, ...; the fault comes at x = 3 for order 2, after order 1 had its point.
    FamilyPlotInput input = SeriesPlotInput();
    // Order 3 is included to show that nothing after the faulting order is delivered for that
    // sample.
    input.orders = {true, true, true, true};
    input.start = 0.0;
    input.end = 1000.0;
    for (unsigned threads : {1u, 2u}) {
        // Blocks of 2 split the samples as {0, 1}, {2, 3}, so the fault falls on the second sample
        // of the second block; 65536 puts the whole range into one block.
        for (std::size_t blockSize : {std::size_t{2}, std::size_t{65536}}) {
            const std::string name =
                std::to_string(threads) + " thread(s), blocks of " + std::to_string(blockSize);
            RecordingPlotSink sink;
            std::atomic<bool> cancel{false};
            const PageRunResult result =
                RunFamilyPlot(&FaultsForOrderTwoFromThree, input, sink, cancel, {threads, blockSize});
            EXPECT_EQ(result.outcome, PageRunOutcome::Fault) << name;
            EXPECT_EQ(result.fault, "Floating point division by zero") << name;
            // Counts samples finished for all orders, x = 0, 1 and 2; the partly evaluated x = 3
            // is left out.
            EXPECT_EQ(result.samples, 3u) << name;
            // At x = 3 orders 0 and 1 were evaluated before order 2 failed, so they have one point
            // more than orders 2 and 3.
            const std::size_t expected[] = {4, 4, 3, 3};
            for (std::size_t n = 0; n < 4; ++n) {
                const auto& s = sink.series[n];
                ASSERT_EQ(s.x.size(), expected[n]) << name << ", order " << n;
                for (std::size_t i = 0; i < s.x.size(); ++i) {
                    EXPECT_EQ(s.x[i], static_cast<double>(i)) << name << ", order " << n;
                    // The function returns n·x and x equals i, so each expected value is an exact
                    // integer and a misplaced point is noticed.
                    EXPECT_EQ(s.y[i], static_cast<double>(n * i)) << name << ", order " << n;
                }
            }
        }
    }
}

TEST(FamilyPlot, RealFaultAtZeroArgument)
{
    // x runs −1000, −999, ..., 0 exactly; I_n(0·i) has no finite value through the logarithm.
    FamilyPlotInput input = SeriesPlotInput();
    input.start = -1000.0;
    input.end = 0.0;
    RecordingPlotSink sink;
    // The fault is at index 1000 = 15 · 64 + 40, inside the sixteenth block, so the 40 good
    // samples before it in that block must still arrive.
    const PageRunResult result = Plot(input, sink, {2, 64});
    EXPECT_EQ(result.outcome, PageRunOutcome::Fault);
    // Only the presence of a message is checked, since which flag the evaluation raises first is
    // not what this test is about.
    EXPECT_FALSE(result.fault.empty());
    EXPECT_EQ(result.samples, 1000u);
    ASSERT_EQ(sink.series[0].x.size(), 1000u);
    EXPECT_EQ(sink.series[0].x.back(), -1.0);
    EXPECT_EQ(sink.series[1].x.size(), 1000u);
}

// Raises its own flag at the first delivery. It takes effect only if the run is given this sink's
// cancel as its flag.
class CancellingPlotSink : public RecordingPlotSink {
public:
    std::atomic<bool> cancel{false};
    void AddPoints(int order, std::vector<double> x, std::vector<double> y) override
    {
        // The points are recorded before the flag is raised, so the delivery that cancels is
        // itself kept.
        RecordingPlotSink::AddPoints(order, std::move(x), std::move(y));
        cancel = true;
    }
};

TEST(FamilyPlot, CancelStopsAtABlockBoundary)
{
    FamilyPlotInput input = SeriesPlotInput();
    input.orders = {true, true, true};
    for (unsigned threads : {1u, 2u}) {
        CancellingPlotSink sink;
        // The flag goes up when order 0 delivers the first block, yet orders 1 and 2 must still
        // get their 100 points of it: a block is delivered for all orders or for none.
        const PageRunResult result = RunFamilyPlot(input, sink, sink.cancel, {threads, 100});
        EXPECT_EQ(result.outcome, PageRunOutcome::Cancelled) << threads << " thread(s)";
        EXPECT_EQ(result.samples, 100u) << threads << " thread(s)";
        for (std::size_t n = 0; n < 3; ++n) {
            EXPECT_EQ(sink.series[n].x.size(), 100u) << threads << " thread(s), order " << n;
            EXPECT_EQ(sink.series[n].y.size(), 100u) << threads << " thread(s), order " << n;
        }
    }

    // A flag already set at the start must stop the run before its first sample.
    std::atomic<bool> cancelled{true};
    RecordingPlotSink sink;
    const PageRunResult result = RunFamilyPlot(input, sink, cancelled);
    EXPECT_EQ(result.outcome, PageRunOutcome::Cancelled);
    EXPECT_EQ(result.samples, 0u);
    EXPECT_TRUE(sink.series[0].x.empty());
}

TEST(FamilyPlot, ThreadsDoNotChangeTheResult)
{
    // The first and the last of the six families.
    for (int family : {0, 5}) {
        FamilyPlotInput input = SeriesPlotInput();
        input.family = family;
        input.orders.fill(true);
        RecordingPlotSink one, two;
        Plot(input, one, {1, 65536});
        // 1000 = 27 · 37 + 1, so the last block holds a single sample, and the block boundaries
        // differ from those of the run with one large block.
        Plot(input, two, {2, 37});
        for (std::size_t n = 0; n < kPlotOrderCount; ++n) {
            // Without this check two empty series would compare equal below.
            EXPECT_EQ(one.series[n].x.size(), 1000u) << "family " << family << ", order " << n;
            EXPECT_EQ(one.series[n].x, two.series[n].x) << "family " << family << ", order " << n;
            // Compared exactly, without a tolerance: the threads may share out the work but not
            // change any rounding.
            EXPECT_EQ(one.series[n].y, two.series[n].y) << "family " << family << ", order " << n;
        }
    }
}

}  // namespace
}  // namespace trelok
