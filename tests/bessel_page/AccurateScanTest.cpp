// The Bessel page's computations by the accurate method, the default: plots agree with the
// standard library's Bessel functions where the series method loses digits, and the scan
// refines every bracket to the zero to full precision.
#include "bessel_page/FamilyPlot.h"
#include "bessel_page/ZeroScan.h"
#include "tests/bessel_page/RecordingSinks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace trelok {
namespace {

using testing::RecordingPlotSink;
using testing::RecordingScanSink;

// Zeros of J_0 and J_5: Abramowitz and Stegun, Table 9.5 (and DLMF 10.21(viii)).
constexpr double kZerosOfJ0[] = {
    2.404825557695773,  5.520078110286311,  8.653727912911012,  11.791534439014281, 14.930917708487787,
    18.071063967910923, 21.211636629879258, 24.352471530749302, 27.493479132040254, 30.634606468431976};
constexpr double kFirstZerosOfJ5[] = {8.771483815959954, 12.338604197466944, 15.700174079711671};

TEST(AccurateScan, RefinesEveryBracketToTheTabulatedZero)
{
    ZeroScanInput input;
    input.order = 0.0;
    input.end = 31.0;
    input.refine = true;
    RecordingScanSink sink;
    const std::atomic<bool> never{false};
    ASSERT_EQ(RunZeroScan(input, sink, never).outcome, PageRunOutcome::Completed);
    ASSERT_EQ(sink.zeros.size(), std::size(kZerosOfJ0));
    for (std::size_t k = 0; k < sink.zeros.size(); ++k) {
        const ZeroBracket& zero = sink.zeros[k];
        ASSERT_TRUE(zero.refined.has_value()) << "zero " << k;
        ASSERT_EQ(zero.refined->outcome, ZeroOutcome::Zero) << "zero " << k;
        EXPECT_NEAR(zero.refined->x, kZerosOfJ0[k], 2e-14 * kZerosOfJ0[k]) << "zero " << k;
        // The linear estimate of the accurate values is as good as the step allows.
        EXPECT_NEAR(zero.estimate, kZerosOfJ0[k], 1e-5) << "zero " << k;
    }

    input.order = 5.0;
    input.end = 16.0;
    RecordingScanSink five;
    RunZeroScan(input, five, never);
    ASSERT_EQ(five.zeros.size(), std::size(kFirstZerosOfJ5));
    for (std::size_t k = 0; k < five.zeros.size(); ++k)
        EXPECT_NEAR(five.zeros[k].refined->x, kFirstZerosOfJ5[k], 2e-14 * kFirstZerosOfJ5[k]) << "zero " << k;
}

// Order 10 above 30, where the series method's expansion stopped after its leading term: the
// accurate scan finds the six zeros there, each a sign change of the standard library's J_10.
TEST(AccurateScan, FindsTheZerosOfALargeOrder)
{
    ZeroScanInput input;
    input.order = 10.0;
    input.start = 30.0;
    input.end = 50.0;
    input.refine = true;
    RecordingScanSink sink;
    const std::atomic<bool> never{false};
    RunZeroScan(input, sink, never);
    ASSERT_EQ(sink.zeros.size(), 6u);
    for (const ZeroBracket& zero : sink.zeros) {
        ASSERT_EQ(zero.refined->outcome, ZeroOutcome::Zero);
        const double x = zero.refined->x;
        EXPECT_LT(std::cyl_bessel_j(10.0, x * (1 - 1e-12)) * std::cyl_bessel_j(10.0, x * (1 + 1e-12)), 0.0)
            << "x = " << x;
    }
}

// Orders of high modes, 25 and 80, whose first zeros lie past 30 and 88: refined to the
// published zeros (mpmath 1.3 besseljzero, 30 digits, rounded).
TEST(AccurateScan, RefinesTheZerosOfOrders25And80)
{
    const struct {
        double order, start, end;
        std::vector<double> zeros;
    } cases[] = {
        {25.0, 30.0, 40.0, {30.779039186567226, 35.560573867034506, 39.761790134223974}},
        {80.0, 85.0, 101.0, {88.235878601254649, 94.711975475070117, 100.21218790756154}},
    };
    const std::atomic<bool> never{false};
    for (const auto& c : cases) {
        ZeroScanInput input;
        input.order = c.order;
        input.start = c.start;
        input.end = c.end;
        input.refine = true;
        RecordingScanSink sink;
        ASSERT_EQ(RunZeroScan(input, sink, never).outcome, PageRunOutcome::Completed) << c.order;
        ASSERT_EQ(sink.zeros.size(), c.zeros.size()) << c.order;
        for (std::size_t k = 0; k < c.zeros.size(); ++k) {
            ASSERT_EQ(sink.zeros[k].refined->outcome, ZeroOutcome::Zero) << c.order << " zero " << k;
            EXPECT_NEAR(sink.zeros[k].refined->x, c.zeros[k], 2e-14 * c.zeros[k]) << c.order << " zero " << k;
        }
    }
}

// Outside the accurate method's domain a run stops with a message that says why: an order past
// 100 in the scan, an argument past 1e5 in the plot (where the points before it are kept).
TEST(AccurateScan, OutsideTheDomainTheFaultSaysWhy)
{
    const std::atomic<bool> never{false};
    ZeroScanInput scan;
    scan.order = 150.0;
    RecordingScanSink scanSink;
    const PageRunResult scanned = RunZeroScan(scan, scanSink, never);
    EXPECT_EQ(scanned.outcome, PageRunOutcome::Fault);
    EXPECT_EQ(scanned.fault,
              "Order outside the accurate method's range |Re \u03bd| <= 100, |Im \u03bd| <= 10");

    FamilyPlotInput plot;
    plot.family = 0;
    plot.start = 9e4;
    plot.end = 2e5;
    RecordingPlotSink plotSink;
    const PageRunResult plotted = RunFamilyPlot(plot, plotSink, never);
    EXPECT_EQ(plotted.outcome, PageRunOutcome::Fault);
    EXPECT_EQ(plotted.fault, "Argument outside the accurate method's range 0 < |z| <= 1e5");
    EXPECT_FALSE(plotSink.series[0].x.empty());
    EXPECT_LE(plotSink.series[0].x.back(), 1e5);
}

TEST(AccurateScan, RefinedZerosOfTheDerivative)
{
    // j'_{1,1} and j'_{1,2}: A&S Table 9.5.
    ZeroScanInput input;
    input.mode = 1;
    input.order = 1.0;
    input.start = 0.5;
    input.end = 6.0;
    input.refine = true;
    RecordingScanSink sink;
    const std::atomic<bool> never{false};
    RunZeroScan(input, sink, never);
    ASSERT_EQ(sink.zeros.size(), 2u);
    EXPECT_NEAR(sink.zeros[0].refined->x, 1.841183781340659, 3e-14);
    EXPECT_NEAR(sink.zeros[1].refined->x, 5.331442773525033, 1e-13);
}

TEST(AccurateScan, MemoAddsOneLinePerRefinedBracket)
{
    const auto format = [](long double value) { return std::to_string(static_cast<double>(value)); };
    ZeroBracket zero;
    zero.below = 2.4;
    zero.estimate = 2.405;
    zero.above = 2.41;
    EXPECT_EQ(ZeroBracketLines(zero, format).size(), 4u);
    zero.refined = RefinedZero{ZeroOutcome::Zero, 2.5};
    const std::vector<std::string> refined = ZeroBracketLines(zero, format);
    ASSERT_EQ(refined.size(), 5u);
    EXPECT_EQ(refined[4], "zero = " + format(2.5));
    zero.refined = RefinedZero{ZeroOutcome::Jump, 2.5};
    EXPECT_EQ(ZeroBracketLines(zero, format).back(), "brak zera (skok)");
}

// J_0(27.5), where the series method's series kept only two digits.
TEST(AccurateFamilies, AgreeWithTheStandardLibraryWhereTheSeriesLostDigits)
{
    FamilyPlotInput input;
    input.family = 0;
    input.start = 25.0;
    input.end = 30.0;
    RecordingPlotSink sink;
    const std::atomic<bool> never{false};
    RunFamilyPlot(input, sink, never);
    const auto& j0 = sink.series[0];
    ASSERT_EQ(j0.x.size(), 1001u);
    for (std::size_t k = 0; k < j0.x.size(); k += 50)
        EXPECT_NEAR(j0.y[k], std::cyl_bessel_j(0.0, j0.x[k]), 1e-14) << "x = " << j0.x[k];
}

}  // namespace
}  // namespace trelok
