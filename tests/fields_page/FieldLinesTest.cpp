// The dipole page's picture: the root finder against the plain bisection and against
// independent roots, the stated points of the test curves and the field lines, the passes the
// picture receives, and the run's threads, progress, cancel and bounds.
#include "fields_page/lines/FieldLines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace trelok {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// The bisection exactly as written out: three evaluations per step, the full 10000 steps, no
// shortcut. The oracle for the faster search, which must return the same double every time.
double PlainBisection(FieldLineEquation f, double a, double b, double err, const double& theta,
                      const double& c)
{
    int count = 0;
    double mid = 0;
    for (;;) {
        mid = static_cast<double>((static_cast<long double>(a) + b) * 0.5);
        ++count;
        if (static_cast<long double>(f(a, theta, c)) * f(mid, theta, c) >= 0)
            a = mid;
        else
            b = mid;
        if (std::fabs(f(mid, theta, c)) <= std::fabs(err)) break;
        if (count >= 10000) break;
    }
    return count == 10000 ? 0.0 : mid;
}

// Keeps every set's points and every pass.
struct Pass {
    bool dots = false;
    bool closed = false;
    std::vector<PixelPoint> points;
};

class RecordingSink : public CurvePictureSink {
public:
    struct Set {
        CurveSetLabel label;
        std::vector<std::uint32_t> slots;
        std::vector<CurvePoint> points;
    };
    std::vector<Set> sets;
    std::vector<Pass> passes;
    std::size_t slotCount = 0;

    void SetComputed(const CurveSetLabel& set, const CurvePointStore& store,
                     std::span<const std::uint32_t> filled) override
    {
        slotCount = store.slotCount();
        Set s{set, {filled.begin(), filled.end()}, {}};
        for (const std::uint32_t slot : filled) s.points.push_back(store[slot]);
        sets.push_back(std::move(s));
    }
    void DrawSegments(std::span<const PixelPoint> points, bool closed) override
    {
        passes.push_back({false, closed, {points.begin(), points.end()}});
    }
    void DrawDots(std::span<const PixelPoint> points) override
    {
        passes.push_back({true, false, {points.begin(), points.end()}});
    }

    // The point of `slot` in set `index`.
    const CurvePoint& Point(std::size_t index, std::uint32_t slot) const
    {
        const Set& set = sets.at(index);
        for (std::size_t k = 0; k < set.slots.size(); ++k)
            if (set.slots[k] == slot) return set.points[k];
        throw std::out_of_range("slot not filled");
    }
};

FieldRunResult RunPicture(const CurvePictureInput& input, RecordingSink& sink,
                          const FieldRunOptions& options = {})
{
    const std::atomic<bool> cancel{false};
    RunProgress progress;
    return RunCurvePicture(input, sink, cancel, progress, options);
}

TEST(BisectRoot, FindsTheRootOfABracketWithASignChange)
{
    // sin(x)/x = 0.1 (C = −0.1 at θ = π/2) on [π/2, π] and sin(x)/x = −0.1 on the next quarters.
    // Roots from mpmath.findroot at 30 digits. |f| ≤ 1e-7 with |f′| ≈ 0.37 bounds the error by
    // about 3e-7.
    struct Case {
        double c, a, b, root;
    } const cases[] = {
        {-0.1, kHalfPi, kPi, 2.8523418944500916},
        {0.1, kPi, 3 * kHalfPi, 3.4990638199077582},
        {0.1, 3 * kHalfPi, 2 * kPi, 5.6792077963144037},
        {-0.01, kHalfPi, kPi, 3.1104828076215053},
    };
    const double theta = kHalfPi;
    for (const Case& k : cases) {
        const double x = BisectRoot(&FieldLineFunction, k.a, k.b, 1e-7, theta, k.c);
        EXPECT_NEAR(x, k.root, 1e-6) << "C = " << k.c << " on [" << k.a << ", " << k.b << "]";
        EXPECT_LE(std::fabs(FieldLineFunction(x, theta, k.c)), 1e-7) << "C = " << k.c;
    }
}

TEST(BisectRoot, ReportsZeroWithoutASolutionOrWithinTheStepLimit)
{
    // sin(x)/x > 0 on the first quarter: no sign change, the midpoints run to π/2, where
    // |f| = 2/π. A tolerance of 0 on a sign change is met by no double: the step limit ends it.
    // A negative tolerance counts by its magnitude.
    const double theta = kHalfPi;
    EXPECT_EQ(BisectRoot(&FieldLineFunction, 0.00001, kHalfPi, 1e-7, theta, 0.0), 0.0);
    EXPECT_EQ(BisectRoot(&FieldLineFunction, kHalfPi, kPi, 0.0, theta, -0.1), 0.0);
    EXPECT_NEAR(BisectRoot(&FieldLineFunction, kHalfPi, kPi, -1e-7, theta, -0.1), 2.8523418944500916, 1e-6);
    // A run towards an end within the tolerance stops there: sin(x)/x → 0 at π.
    EXPECT_NEAR(BisectRoot(&FieldLineFunction, kHalfPi, kPi, 1e-7, theta, 0.0), kPi, 1e-6);
}

TEST(BisectRoot, GivesThePlainBisectionsDoubleEverywhere)
{
    // Brackets of both families at every level over angles up to π, where sin θ is about 1e-16,
    // at every tolerance of the page and one that is never met.
    const double tolerances[] = {1e-3, 1e-5, 1e-7, 1e-10, 0.0};
    int compared = 0;
    for (const double err : tolerances) {
        for (int n = 1; n <= 40; n += 3) {
            const double theta = n * kPi / 40;
            for (const double t : FieldLineLevels) {
                for (int quarter = 0; quarter < 4; ++quarter) {
                    const double c = quarter < 2 ? -t : t;
                    const double a = quarter * kHalfPi + (quarter == 0 ? 0.00001 : 0.0);
                    const double b = (quarter + 1) * kHalfPi;
                    const double expected = PlainBisection(&FieldLineFunction, a, b, err, theta, c);
                    const double actual = BisectRoot(&FieldLineFunction, a, b, err, theta, c);
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
                        << "err " << err << " theta " << theta << " C " << c << " quarter " << quarter;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
}

TEST(TestCurves, PolygonOfFourIsClosedAndEveryVertexHasItsDot)
{
    for (const int lineType : {kSegmentLines, kDottedLines}) {
        RecordingSink sink;
        CurvePictureInput input;
        input.curveSet = kPolygonSet;
        input.points = 4;
        input.lineType = lineType;
        ASSERT_EQ(RunPicture(input, sink).outcome, PageRunOutcome::Completed);
        ASSERT_EQ(sink.passes.size(), 1u);
        const Pass& pass = sink.passes[0];
        const std::vector<PixelPoint> vertices = {{666, 400}, {400, 666}, {134, 400}, {400, 134}};
        EXPECT_EQ(pass.points, vertices);
        EXPECT_EQ(pass.dots, lineType == kDottedLines);
        // The closing edge from (400, 134) back to (666, 400) is drawn.
        EXPECT_EQ(pass.closed, lineType == kSegmentLines);
    }
}

TEST(TestCurves, SpiralOfHundredPoints)
{
    RecordingSink sink;
    CurvePictureInput input;
    input.curveSet = kSpiralSet;
    input.lineType = kSegmentLines;
    ASSERT_EQ(RunPicture(input, sink).outcome, PageRunOutcome::Completed);
    ASSERT_EQ(sink.passes.size(), 1u);
    const std::vector<PixelPoint>& points = sink.passes[0].points;
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(points[0], (PixelPoint{650, 400}));
    EXPECT_EQ(points[1], (PixelPoint{640, 445}));
    EXPECT_EQ(points[99], (PixelPoint{437, 393}));
    EXPECT_FALSE(sink.passes[0].closed);
    // r = 250·e^(−0.1·θ) at θ = 99·6π/100.
    EXPECT_NEAR(sink.sets.at(0).points[99].r, 250 * std::exp(-0.1 * 99 * 6 * kPi / 100), 1e-9);
}

TEST(FieldLines, PointsAtRightAnglesToTheAxis)
{
    // M = 1, N = 100, err = 1e-7, θ = π/2 at n = 49: quarter h of family A is slot h·100 + 49,
    // quarter 2 + h (family B) the same slot. Level 0 gives x = 0, π, π and 2π; level 0.1 gives
    // 0 and the roots of sin(x)/x = ±0.1 (mpmath), r = 63·x.
    struct Case {
        int level;
        int quarter;
        double x;  // 0: no solution in the bracket
        int X;
    } const cases[] = {
        {0, 0, 0.0, 400},
        {0, 1, kPi, 597},
        {0, 2, kPi, 597},
        {0, 3, 2 * kPi, 795},
        {3, 0, 0.0, 400},
        {3, 1, 2.8523418944500916, 579},
        {3, 2, 3.4990638199077582, 620},
        {3, 3, 5.6792077963144037, 757},
    };
    RecordingSink sink;
    ASSERT_EQ(RunPicture(CurvePictureInput{}, sink).outcome, PageRunOutcome::Completed);
    ASSERT_EQ(sink.sets.size(), 8u);
    for (const Case& k : cases) {
        const std::size_t set = (k.quarter < 2 ? 0 : 4) + static_cast<std::size_t>(k.level);
        EXPECT_EQ(sink.sets[set].label.family, k.quarter < 2 ? 'A' : 'B');
        EXPECT_EQ(sink.sets[set].label.level, k.level);
        const CurvePoint& point = sink.Point(set, static_cast<std::uint32_t>((k.quarter % 2) * 100 + 49));
        const std::string name = "level " + std::to_string(k.level) + " quarter " + std::to_string(k.quarter);
        EXPECT_EQ(point.theta, kHalfPi) << name;
        EXPECT_NEAR(point.r, 63 * k.x, 63 * 1e-6) << name;
        EXPECT_EQ(point.x, k.X) << name;
        EXPECT_EQ(point.y, 400) << name;
    }
}

TEST(FieldLines, PointsAreThoseOfThePlainBisection)
{
    // Every point of every set, for two wavelengths, against the plain search through
    // FieldLineFunction and the pixel formula X = trunc(cos(θ − π/2)·r) + 400.
    CurvePictureInput input;
    input.points = 20;
    input.wavelengths = 2;
    input.err = 1e-5;
    RecordingSink sink;
    ASSERT_EQ(RunPicture(input, sink).outcome, PageRunOutcome::Completed);
    ASSERT_EQ(sink.sets.size(), 8u);
    for (const auto& set : sink.sets) {
        const bool familyB = set.label.family == 'B';
        const double t = FieldLineLevels[static_cast<std::size_t>(set.label.level)];
        const double c = familyB ? t : -t;
        for (std::size_t k = 0; k < set.slots.size(); ++k) {
            const std::uint32_t slot = set.slots[k];
            const std::uint32_t bracket = slot / 20;
            const std::uint32_t n = slot % 20;
            const double theta = static_cast<double>((n + 1) * static_cast<long double>(kPi) / 20);
            const double a = familyB
                                 ? static_cast<double>((bracket + 2) * static_cast<long double>(kHalfPi))
                                 : static_cast<double>(bracket * static_cast<long double>(kHalfPi) + 0.00001);
            const double b =
                static_cast<double>((bracket + (familyB ? 3 : 1)) * static_cast<long double>(kHalfPi));
            const double x = PlainBisection(&FieldLineFunction, a, b, input.err, theta, c);
            const double r = static_cast<double>(x * static_cast<long double>(31.5));
            const CurvePoint& point = set.points[k];
            const std::string name = std::string(1, set.label.family) + std::to_string(set.label.level) +
                                     " slot " + std::to_string(slot);
            ASSERT_EQ(point.theta, theta) << name;
            ASSERT_EQ(point.r, r) << name;
            const double angle = static_cast<double>(theta - static_cast<long double>(kHalfPi));
            EXPECT_EQ(point.x,
                      static_cast<int>(std::trunc(std::cos(angle) * static_cast<long double>(r))) + 400)
                << name;
            EXPECT_EQ(point.y,
                      static_cast<int>(std::trunc(std::sin(angle) * static_cast<long double>(r))) + 400)
                << name;
        }
    }
}

TEST(FieldLines, PassesWalkTheFilledSlotsThenTheirMirrorImages)
{
    for (const int lineType : {kSegmentLines, kDottedLines}) {
        CurvePictureInput input;
        input.points = 10;
        input.wavelengths = 3;
        input.lineType = lineType;
        RecordingSink sink;
        ASSERT_EQ(RunPicture(input, sink).outcome, PageRunOutcome::Completed);
        EXPECT_EQ(sink.slotCount, 4u * 3 * 10);
        ASSERT_EQ(sink.sets.size(), 8u);
        ASSERT_EQ(sink.passes.size(), 16u);
        for (std::size_t set = 0; set < 8; ++set) {
            // Quarters 0 and 1 of each wavelength in slot order: 0..19, 40..59, 80..99.
            const std::vector<std::uint32_t>& slots = sink.sets[set].slots;
            ASSERT_EQ(slots.size(), 60u);
            for (std::size_t k = 0; k < slots.size(); ++k)
                EXPECT_EQ(slots[k], 40 * (k / 20) + k % 20) << "set " << set << " point " << k;
            const Pass& right = sink.passes[2 * set];
            const Pass& left = sink.passes[2 * set + 1];
            ASSERT_EQ(right.points.size(), 60u);
            ASSERT_EQ(left.points.size(), 60u);
            for (std::size_t k = 0; k < 60; ++k) {
                const CurvePoint& point = sink.sets[set].points[k];
                EXPECT_EQ(right.points[k], (PixelPoint{point.x, point.y}));
                EXPECT_EQ(left.points[k], (PixelPoint{800 - point.x, point.y}));
                EXPECT_GE(point.x, 400);
            }
            EXPECT_EQ(right.dots, lineType == kDottedLines);
            EXPECT_FALSE(right.closed);
            EXPECT_FALSE(left.closed);
        }
    }
}

TEST(FieldLines, ThreadsDoNotChangeThePicture)
{
    CurvePictureInput input;
    input.points = 700;
    input.wavelengths = 2;
    RecordingSink one, two;
    ASSERT_EQ(RunPicture(input, one, {1}).outcome, PageRunOutcome::Completed);
    ASSERT_EQ(RunPicture(input, two, {2}).outcome, PageRunOutcome::Completed);
    ASSERT_EQ(one.passes.size(), two.passes.size());
    for (std::size_t p = 0; p < one.passes.size(); ++p) EXPECT_EQ(one.passes[p].points, two.passes[p].points);
    for (std::size_t s = 0; s < one.sets.size(); ++s) {
        for (std::size_t k = 0; k < one.sets[s].points.size(); ++k) {
            ASSERT_EQ(one.sets[s].points[k].r, two.sets[s].points[k].r) << "set " << s << " point " << k;
        }
    }
}

TEST(CurvePicture, OtherItemsDrawNothing)
{
    CurvePictureInput noLines;
    noLines.lineType = 2;
    RecordingSink computedOnly;
    EXPECT_EQ(RunPicture(noLines, computedOnly).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(computedOnly.sets.size(), 8u);
    EXPECT_TRUE(computedOnly.passes.empty());

    CurvePictureInput noSet;
    noSet.curveSet = 3;
    RecordingSink nothing;
    EXPECT_EQ(RunPicture(noSet, nothing).outcome, PageRunOutcome::Completed);
    EXPECT_TRUE(nothing.sets.empty());
    EXPECT_TRUE(nothing.passes.empty());
}

TEST(CurvePicture, CountsOutsideThePageBoundsAreRejected)
{
    const std::pair<int, int> bad[] = {{1, 1}, {10001, 1}, {100, 0}, {100, 101}};
    for (const auto& [n, m] : bad) {
        CurvePictureInput input;
        input.points = n;
        input.wavelengths = m;
        RecordingSink sink;
        EXPECT_THROW(RunPicture(input, sink), std::out_of_range) << "N " << n << " M " << m;
    }
}

// Cancels the run when the first set has been computed.
class CancellingSink : public RecordingSink {
public:
    std::atomic<bool>* cancel = nullptr;
    void SetComputed(const CurveSetLabel& set, const CurvePointStore& store,
                     std::span<const std::uint32_t> filled) override
    {
        RecordingSink::SetComputed(set, store, filled);
        *cancel = true;
    }
};

TEST(CurvePicture, ProgressCountsEverySearchAndCancelKeepsTheFinishedSets)
{
    CurvePictureInput input;
    input.points = 50;
    input.wavelengths = 2;
    std::atomic<bool> cancel{false};
    RunProgress progress;
    RecordingSink sink;
    EXPECT_EQ(RunCurvePicture(input, sink, cancel, progress).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(progress.total.load(), 16u * 2 * 50);
    EXPECT_EQ(progress.done.load(), progress.total.load());

    CancellingSink cancelling;
    cancelling.cancel = &cancel;
    RunProgress stopped;
    EXPECT_EQ(RunCurvePicture(input, cancelling, cancel, stopped).outcome, PageRunOutcome::Cancelled);
    EXPECT_EQ(cancelling.sets.size(), 1u);
    EXPECT_EQ(cancelling.passes.size(), 2u);  // the first set, on both halves
    EXPECT_EQ(stopped.done.load(), 2u * 2 * 50);
}

}  // namespace
}  // namespace trelok
