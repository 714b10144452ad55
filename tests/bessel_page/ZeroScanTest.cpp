// The zero scan: its samples, the brackets of J_5 and J_5′ against tabulated zeros, the memo
// lines, faults, cancelling, and the independence of the result from the number of threads.
#include "bessel_page/ZeroScan.h"
#include "RecordingSinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>

namespace trelok {
namespace {

// The tests of this file are those of the series method (series with the threshold switch).
ZeroScanInput SeriesScanInput()
{
    ZeroScanInput input;
    input.method = BesselMethod::Series;
    return input;
}

using testing::RecordingScanSink;

PageRunResult Scan(const ZeroScanInput& input, RecordingScanSink& sink, const PageRunOptions& options = {})
{
    return RunZeroScan(input, sink, sink.cancel, options);
}

// Zeros of J_5 and J_5′ below 50: mpmath besseljzero(5, k) and besseljzero(5, k, derivative=1),
// which agree with the tables of Abramowitz and Stegun, Table 9.5.
constexpr double kZerosJ5[] = {
    8.771483815959954, 12.33860419746694, 15.70017407971167, 18.98013387517992, 22.21779989656127,
    25.4303411542227,  28.62661830729114, 31.81171672404776, 34.9887812945593,  38.15986856196713,
    41.32638325404741, 44.48931912321967, 47.64939980669705,
};
constexpr double kZerosJ5Derivative[] = {
    6.41561637570024,  10.51986087377231, 13.9871886301403,  17.31284248788463, 20.57551452138689,
    23.80358147659386, 27.01030789777772, 30.20284907898166, 33.38544390101012, 36.56077768688036,
    39.73064023006742, 42.89627316349442, 46.05856627356704, 49.21817461466664,
};

TEST(ZeroScan, DefaultsSampleTheRangeInTenThousandSteps)
{
    RecordingScanSink sink;
    const PageRunResult result = Scan(SeriesScanInput(), sink);
    EXPECT_EQ(result.outcome, PageRunOutcome::Completed);
    EXPECT_EQ(result.samples, 10001u);
    ASSERT_EQ(sink.x.size(), 10001u);
    EXPECT_TRUE(sink.lengthsMatched);
    EXPECT_EQ(sink.x.front(), 0.01);
    // The accumulation x + h, rounded to 64 and then 53 bits, replayed in mpmath.
    EXPECT_EQ(sink.x.back(), 49.99999999999709388);
    // J_5(0.01) = 2.6041558159915984e-14 (mpmath besselj).
    EXPECT_NEAR(sink.y.front(), 2.6041558159915984e-14, 1e-27);
    ASSERT_FALSE(sink.progress.empty());
    EXPECT_EQ(sink.progress.back(), sink.x.back());
}

// Between 20 and the threshold the power series of J_5 loses about 1e-14 of its largest term,
// e^x/√(2πx), to rounding: up to ~1e-5 in the value, which moves a sign change by up to ~1e-4.
// Elsewhere linear interpolation over a step of 0.005 errs by about h²·|f″/f′|/8 < 1e-6.
double EstimateTolerance(double zero) { return zero > 20 && zero <= 30 ? 1e-4 : 2e-6; }
double ValueTolerance(double zero) { return zero > 20 && zero <= 30 ? 1e-5 : 1e-6; }

// Each bracket holds the tabulated zero of the same rank between its samples, one step apart,
// with the values of opposite signs, and its estimate close to the zero.
void ExpectBracketsOf(const RecordingScanSink& sink, const double* zeros, std::size_t count, const char* what)
{
    const long double h = (50.0L - 0.01L) / 10000;
    ASSERT_EQ(sink.zeros.size(), count) << what;
    for (std::size_t k = 0; k < count; ++k) {
        const ZeroBracket& b = sink.zeros[k];
        const std::string name = std::string(what) + ", zero " + std::to_string(k + 1);
        EXPECT_TRUE(b.complete) << name;
        EXPECT_LT(b.below, zeros[k]) << name;
        EXPECT_GT(b.above, zeros[k]) << name;
        EXPECT_NEAR(static_cast<double>(b.above - b.below), static_cast<double>(h), 1e-15) << name;
        EXPECT_LT(b.before * b.after, 0.0) << name;
        EXPECT_NEAR(b.estimate, zeros[k], EstimateTolerance(zeros[k])) << name;
        EXPECT_LT(std::fabs(b.valueAtEstimate), ValueTolerance(zeros[k])) << name;
    }
}

TEST(ZeroScan, BracketsTheZerosOfJ5)
{
    RecordingScanSink sink;
    Scan(SeriesScanInput(), sink);
    ExpectBracketsOf(sink, kZerosJ5, std::size(kZerosJ5), "J5");

    // The first block: the estimate agrees with j_{5,1} to about six digits, the value there is
    // of order 1e-7, and the brackets arrived after their samples.
    const ZeroBracket& first = sink.zeros.front();
    EXPECT_NEAR(first.estimate, 8.771483815959954, 1e-5);
    EXPECT_GT(std::fabs(first.valueAtEstimate), 1e-9);
    EXPECT_LT(std::fabs(first.valueAtEstimate), 1e-6);
    for (std::size_t k = 0; k < sink.zeros.size(); ++k) {
        ASSERT_LE(std::size_t{1}, sink.samplesAtZero[k]);
        EXPECT_GE(sink.x[sink.samplesAtZero[k] - 1], sink.zeros[k].above) << "zero " << k + 1;
    }
}

TEST(ZeroScan, DerivativeModeBracketsTheZerosOfJ5Derivative)
{
    ZeroScanInput input = SeriesScanInput();
    input.mode = 1;
    RecordingScanSink sink;
    EXPECT_EQ(Scan(input, sink).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(sink.x.size(), 10001u);
    ExpectBracketsOf(sink, kZerosJ5Derivative, std::size(kZerosJ5Derivative), "J5'");
    EXPECT_NEAR(sink.zeros.front().estimate, 6.41561637570024, 1e-5);
}

// Refined on the series method's own values, every bracket of J_5 and J_5' gives the tabulated
// zero as closely as those values allow (their rounding near 30, above), with no floating-point
// fault read as a jump on the way.
TEST(ZeroScan, RefinesTheZerosOfTheSeriesMethod)
{
    const struct {
        int mode;
        const double* zeros;
        std::size_t count;
        const char* name;
    } cases[] = {
        {0, kZerosJ5, std::size(kZerosJ5), "J5"},
        {1, kZerosJ5Derivative, std::size(kZerosJ5Derivative), "J5'"},
    };
    for (const auto& c : cases) {
        ZeroScanInput input = SeriesScanInput();
        input.mode = c.mode;
        input.refine = true;
        RecordingScanSink sink;
        ASSERT_EQ(Scan(input, sink).outcome, PageRunOutcome::Completed) << c.name;
        ASSERT_EQ(sink.zeros.size(), c.count) << c.name;
        for (std::size_t k = 0; k < c.count; ++k) {
            const std::optional<RefinedZero>& refined = sink.zeros[k].refined;
            ASSERT_TRUE(refined.has_value()) << c.name << " zero " << k + 1;
            ASSERT_EQ(refined->outcome, ZeroOutcome::Zero) << c.name << " zero " << k + 1;
            // Below the threshold of 30 the power series rounds its largest term, about e^x, to
            // some 1e-16 e^x, which moves the zero as much; above it the expansions are exact
            // to the last digits.
            const double x = c.zeros[k];
            const double tolerance = 2e-14 * x + (x < 30 ? 1e-15 * std::exp(x) : 0.0);
            EXPECT_NEAR(refined->x, c.zeros[k], tolerance) << c.name << " zero " << k + 1;
        }
    }
}

// An order beyond the refinement's range scans with the series method, and each bracket says
// that it cannot be refined rather than that it is no zero.
TEST(ZeroScan, RefinementBeyondItsOrderRangeSaysSo)
{
    ZeroScanInput input = SeriesScanInput();
    input.order = 120.5;
    input.start = 125.0;
    input.end = 160.0;
    input.refine = true;
    RecordingScanSink sink;
    ASSERT_EQ(Scan(input, sink).outcome, PageRunOutcome::Completed);
    ASSERT_FALSE(sink.zeros.empty());
    const auto format = [](long double x) { return std::to_string(static_cast<double>(x)); };
    for (const ZeroBracket& zero : sink.zeros) {
        ASSERT_TRUE(zero.refined.has_value());
        EXPECT_EQ(zero.refined->outcome, ZeroOutcome::OutOfRange);
        EXPECT_EQ(ZeroBracketLines(zero, format).back(), "poza zakresem metody");
    }
}

TEST(ZeroScan, NoModeSelectedScansZero)
{
    ZeroScanInput input = SeriesScanInput();
    input.mode = -1;
    RecordingScanSink sink;
    EXPECT_EQ(Scan(input, sink).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(sink.x.size(), 10001u);
    for (double y : sink.y) ASSERT_EQ(y, 0.0);
    EXPECT_TRUE(sink.zeros.empty());
}

TEST(ZeroScan, HalfOrdersEndAboveTheThreshold)
{
    // J_{1/2}(x) = √(2/(πx))·sin x and J_{−1/2}(x) = √(2/(πx))·cos x (DLMF 10.16.1): zeros at
    // kπ and (k + 1/2)π. Above the threshold their expansions end after finitely many terms.
    struct HalfOrderCase {
        const char* name;
        int mode;
        double order;
        std::vector<double> zeros;  // each within 0.03 of a bracketed zero
    };
    const double pi = std::numbers::pi;
    const HalfOrderCase cases[] = {
        {"J_{1/2}", 0, 0.5, {10 * pi, 11 * pi}},
        {"J_{-1/2}", 0, -0.5, {9.5 * pi, 10.5 * pi}},
        // J_{1/2}′ ∝ cos x − sin x/(2x), zero where tan x = 2x: just below (k + 1/2)π.
        {"J_{1/2}'", 1, 0.5, {9.5 * pi, 10.5 * pi}},
        // J_{−1/2}′ ∝ −sin x − cos x/(2x), zero where tan x = −1/(2x): just below kπ.
        {"J_{-1/2}'", 1, -0.5, {10 * pi, 11 * pi}},
    };
    for (const HalfOrderCase& c : cases) {
        ZeroScanInput input = SeriesScanInput();
        input.mode = c.mode;
        input.order = c.order;
        input.start = 29.0;
        input.end = 35.0;
        input.count = 1000;
        RecordingScanSink sink;
        const PageRunResult result = Scan(input, sink);
        EXPECT_EQ(result.outcome, PageRunOutcome::Completed) << c.name;
        EXPECT_EQ(result.samples, sink.x.size()) << c.name;
        EXPECT_GE(sink.x.size(), 1000u) << c.name;
        ASSERT_EQ(sink.zeros.size(), c.zeros.size()) << c.name;
        for (std::size_t k = 0; k < c.zeros.size(); ++k)
            EXPECT_NEAR(sink.zeros[k].estimate, c.zeros[k], 0.03) << c.name << ", zero " << k + 1;
    }
}

TEST(ZeroScan, ZeroCountIsAFloatingPointFault)
{
    struct CountCase {
        const char* name;
        double start, end;
        const char* message;
    };
    const CountCase cases[] = {
        {"start below end", 0.01, 50.0, "Floating point division by zero"},
        {"start equal to end", 7.0, 7.0, "Invalid floating point operation"},
    };
    for (const CountCase& c : cases) {
        ZeroScanInput input = SeriesScanInput();
        input.start = c.start;
        input.end = c.end;
        input.count = 0.0;
        RecordingScanSink sink;
        const PageRunResult result = Scan(input, sink);
        EXPECT_EQ(result.outcome, PageRunOutcome::Fault) << c.name;
        EXPECT_EQ(result.fault, c.message) << c.name;
        EXPECT_EQ(result.samples, 0u) << c.name;
        EXPECT_TRUE(sink.x.empty()) << c.name;
    }
}

TEST(ZeroScan, RangesThatDoNotAdvanceEnd)
{
    struct RangeCase {
        const char* name;
        double start, end, count;
        std::size_t samples;
    };
    const RangeCase cases[] = {
        {"start equal to end", 7.0, 7.0, 1e4, 1},
        {"negative count", 1.0, 2.0, -10.0, 1},
        {"start above end", 3.0, 2.0, 10.0, 0},
        {"step too small against x", 9007199254740992.0, 9007199254740992.0 + 1e4, 1e4, 1},
    };
    for (const RangeCase& c : cases) {
        ZeroScanInput input = SeriesScanInput();
        input.start = c.start;
        input.end = c.end;
        input.count = c.count;
        RecordingScanSink sink;
        const PageRunResult result = Scan(input, sink);
        EXPECT_EQ(result.outcome, PageRunOutcome::Completed) << c.name;
        EXPECT_EQ(sink.x.size(), c.samples) << c.name;
        EXPECT_TRUE(sink.zeros.empty()) << c.name;
    }
}

TEST(ZeroScan, FaultKeepsTheSamplesAndBracketsBeforeIt)
{
    // x = −50, −49, ..., 0 exactly: J_5 is odd, so its zeros −j_{5,k} are bracketed on the way;
    // at x = 0 the power (x/2)^5 through the logarithm has no finite value.
    ZeroScanInput input = SeriesScanInput();
    input.start = -50.0;
    input.end = 50.0;
    input.count = 100.0;
    for (unsigned threads : {1u, 2u}) {
        RecordingScanSink sink;
        const PageRunResult result = Scan(input, sink, {threads, 16});
        const std::string name = std::to_string(threads) + " thread(s)";
        EXPECT_EQ(result.outcome, PageRunOutcome::Fault) << name;
        EXPECT_FALSE(result.fault.empty()) << name;
        EXPECT_EQ(result.samples, 50u) << name;
        ASSERT_EQ(sink.x.size(), 50u) << name;
        EXPECT_EQ(sink.x.back(), -1.0) << name;
        ASSERT_EQ(sink.zeros.size(), std::size(kZerosJ5)) << name;
        for (std::size_t k = 0; k < sink.zeros.size(); ++k) {
            const double zero = -kZerosJ5[std::size(kZerosJ5) - 1 - k];
            EXPECT_LT(sink.zeros[k].below, zero) << name << ", zero " << k;
            EXPECT_GT(sink.zeros[k].above, zero) << name << ", zero " << k;
        }
    }
}

TEST(ZeroScan, CancelKeepsTheDeliveredSamplesConsistent)
{
    RecordingScanSink complete;
    Scan(SeriesScanInput(), complete);

    for (unsigned threads : {1u, 2u}) {
        const std::string name = std::to_string(threads) + " thread(s)";
        RecordingScanSink sink;
        sink.cancelAfter = 3000;
        const PageRunResult result = Scan(SeriesScanInput(), sink, {threads, 1000});
        EXPECT_EQ(result.outcome, PageRunOutcome::Cancelled) << name;
        EXPECT_EQ(result.samples, 3000u) << name;
        ASSERT_EQ(sink.x.size(), 3000u) << name;
        // A prefix of the complete run, with exactly the brackets that lie inside it.
        EXPECT_TRUE(std::equal(sink.x.begin(), sink.x.end(), complete.x.begin())) << name;
        EXPECT_TRUE(std::equal(sink.y.begin(), sink.y.end(), complete.y.begin())) << name;
        std::size_t inside = 0;
        while (inside < complete.zeros.size() && complete.zeros[inside].above <= sink.x.back()) ++inside;
        EXPECT_EQ(sink.zeros.size(), inside) << name;
    }

    // A cancel while a block is being evaluated is the run library's (tests/runs): the samples
    // evaluated form a prefix, which the scan delivers as above.
}

TEST(ZeroScan, ThreadsDoNotChangeTheResult)
{
    for (int mode : {0, 1}) {
        ZeroScanInput input = SeriesScanInput();
        input.mode = mode;
        RecordingScanSink one, two;
        Scan(input, one, {1, 65536});
        Scan(input, two, {2, 77});
        const std::string name = "mode " + std::to_string(mode);
        EXPECT_EQ(one.x, two.x) << name;
        EXPECT_EQ(one.y, two.y) << name;
        ASSERT_EQ(one.zeros.size(), two.zeros.size()) << name;
        for (std::size_t k = 0; k < one.zeros.size(); ++k) {
            const ZeroBracket& a = one.zeros[k];
            const ZeroBracket& b = two.zeros[k];
            EXPECT_TRUE(a.below == b.below && a.before == b.before && a.estimate == b.estimate &&
                        a.valueAtEstimate == b.valueAtEstimate && a.above == b.above && a.after == b.after)
                << name << ", zero " << k + 1;
        }
    }
}

// Fifteen significant digits without trailing zeros, as the general number format writes them
// (with a decimal point).
std::string General15(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15Lg", value);
    return text;
}

TEST(ZeroScan, BracketLines)
{
    ZeroBracket bracket;
    bracket.below = 1.25L;
    bracket.before = -2.0;
    bracket.estimate = 1.5;
    bracket.valueAtEstimate = 3e-7;
    bracket.above = 1.75;
    bracket.after = 0.5;
    const std::vector<std::string> expected = {
        "1.25   ---  -2",
        "1.5  -- Bess --->  3e-07",
        "1.75   ---  0.5",
        "  -------------  ",
    };
    EXPECT_EQ(ZeroBracketLines(bracket, General15), expected);

    bracket.complete = false;
    EXPECT_EQ(ZeroBracketLines(bracket, General15), std::vector<std::string>{"1.25   ---  -2"});

    // x − h is written as computed in extended precision: 1 + 2^−60 is no double.
    bracket.below = 1.0L + 0x1p-60L;
    EXPECT_EQ(ZeroBracketLines(bracket,
                               [](long double v) {
                                   char text[64];
                                   std::snprintf(text, sizeof text, "%.20Lg", v);
                                   return std::string(text);
                               })
                  .front()
                  .substr(0, 21),
              "1.0000000000000000009");
}

// Splits "<left><separator><right>".
std::pair<std::string, std::string> Fields(const std::string& line, const std::string& separator)
{
    const std::size_t at = line.find(separator);
    if (at == std::string::npos) return {};
    return {line.substr(0, at), line.substr(at + separator.size())};
}

TEST(ZeroScan, FirstDefaultBracketAsMemoLines)
{
    // The samples around j_{5,1} are x_1752 and x_1753 = 8.7732469999998361487, and
    // x_1753 − h = 8.768247999999836148760 in extended precision (the accumulation replayed in
    // mpmath, rounding each sum to 64 and then 53 bits); the values are mpmath besselj(5, x).
    RecordingScanSink sink;
    Scan(SeriesScanInput(), sink);
    ASSERT_FALSE(sink.zeros.empty());
    const std::vector<std::string> lines = ZeroBracketLines(sink.zeros.front(), General15);
    ASSERT_EQ(lines.size(), 4u);

    const auto [below, p] = Fields(lines[0], "   ---  ");
    EXPECT_EQ(below, "8.76824799999984");
    EXPECT_NEAR(std::stod(p), 0.0007943255303907335, 1e-12);  // series rounding near x = 9

    const auto [estimate, value] = Fields(lines[1], "  -- Bess --->  ");
    EXPECT_NEAR(std::stod(estimate), 8.771483815959954, 1e-5);
    EXPECT_LT(std::fabs(std::stod(value)), 1e-6);
    EXPECT_GT(std::fabs(std::stod(value)), 1e-9);

    const auto [above, c] = Fields(lines[2], "   ---  ");
    EXPECT_EQ(above, "8.77324699999984");
    EXPECT_NEAR(std::stod(c), -0.00043270204741263593, 1e-12);

    EXPECT_EQ(lines[3], "  -------------  ");
}

}  // namespace
}  // namespace trelok
