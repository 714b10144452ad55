// The field maps: the colour ramp, the stated pixels of the three kinds against independent
// values, the maximum as the page shows it, the Bessel function as a parameter, and the run's
// threads, faults and cancel.
#include "fields_page/maps/FieldMaps.h"

#include "widgets/text/NumberText.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace trelok {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

FieldRunResult RunMap(const FieldMapInput& input, FieldMap& map, const FieldRunOptions& options = {})
{
    const std::atomic<bool> cancel{false};
    RunProgress progress;
    return RunFieldMap(input, map, cancel, progress, options);
}

Bgr PixelAt(const FieldMap& map, int column, int row)
{
    const std::size_t at = 3 * (static_cast<std::size_t>(row) * map.width + column);
    return {map.pixels[at], map.pixels[at + 1], map.pixels[at + 2]};
}

constexpr Bgr kBlack{0, 0, 0};
constexpr Bgr kWhite{255, 255, 255};

TEST(BlendColor, ClampsTheFactorAndTruncatesEachChannel)
{
    // Expected values by hand: trunc(h·upper + (1 − h)·lower) per channel, bytes blue first.
    struct Case {
        int red, lowRed, green, lowGreen, blue, lowBlue;
        double t;
        Bgr expected;
    } const cases[] = {
        {255, 0, 255, 0, 255, 0, 0.0, {0, 0, 0}},         {255, 0, 255, 0, 255, 0, 1.0, {255, 255, 255}},
        {255, 0, 255, 0, 255, 0, 119.3, {255, 255, 255}},  // t ≥ 1: the limit colour
        {255, 0, 255, 0, 255, 0, -0.5, {0, 0, 0}},  // t ≤ 0: the lower colour
        {255, 0, 255, 0, 255, 0, kNaN, {0, 0, 0}},  // not a number: h = 0
        {255, 0, 255, 0, 255, 0, 0.5, {127, 127, 127}},  // 127.5 truncated
        {200, 0, 100, 0, 10, 0, 0.999, {9, 99, 199}},  // 9.99, 99.9, 199.8
        {255, 0, 0, 0, 0, 0, 1.0, {0, 0, 255}},  // blue and green limits at 0
        {100, 50, 0, 200, 30, 10, 0.25, {15, 150, 62}},  // lower values: 62.5, 150, 15
    };
    for (const Case& k : cases) {
        const Bgr color = BlendColor(k.red, k.lowRed, k.green, k.lowGreen, k.blue, k.lowBlue, k.t);
        EXPECT_EQ(color, k.expected) << "t = " << k.t << " limits " << k.red << "," << k.green << ","
                                     << k.blue << " got " << int(color.blue) << "," << int(color.green) << ","
                                     << int(color.red);
    }
}

TEST(RectWaveguideMap, StatedPixelsAndMaximum)
{
    FieldMap map;
    ASSERT_EQ(RunMap(FieldMapInput{}, map).outcome, PageRunOutcome::Completed);
    ASSERT_EQ(map.width, 700);
    ASSERT_EQ(map.height, 500);
    ASSERT_EQ(map.pixels.size(), 700u * 500 * 3);
    for (int i = 0; i < 500; i += 7) {
        EXPECT_EQ(PixelAt(map, 0, i), kBlack) << "row " << i;
        EXPECT_EQ(PixelAt(map, 350, i), kBlack) << "row " << i;
    }
    for (int j = 0; j < 700; j += 7) EXPECT_EQ(PixelAt(map, j, 0), kBlack) << "column " << j;
    EXPECT_EQ(PixelAt(map, 175, 250), kWhite);
    EXPECT_EQ(PixelAt(map, 525, 250), kWhite);
    EXPECT_EQ(map.max, 1.0);  // sin(π/2)·sin(π/2)
    // |sin(2π·100/700)·sin(π·100/500)| = 0.45957..., grey 117.
    EXPECT_NEAR(RectWaveguideIntensity(100, 700, 100, 500), std::sin(2 * M_PI / 7) * std::sin(M_PI / 5),
                1e-15);
    EXPECT_EQ(PixelAt(map, 100, 100), (Bgr{117, 117, 117}));

    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(FloatToStrF(map.max, FloatFormat::ffNumber, 4, 7).toStdString(), "1,0000000");
    QLocale::setDefault(QLocale::c());
}

TEST(RectWaveguideMap, WhiteBackgroundInvertsAndLimitsColourTheRamp)
{
    FieldMapInput input;
    input.background = kWhiteBackground;
    input.red = 0;
    input.green = 128;
    FieldMap map;
    ASSERT_EQ(RunMap(input, map).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(PixelAt(map, 0, 100), (Bgr{255, 128, 0}));  // intensity 0: the limit colour
    EXPECT_EQ(PixelAt(map, 175, 250), kBlack);  // intensity 1: black
    EXPECT_EQ(map.max, 1.0);

    FieldMapInput allZero;
    allZero.red = allZero.green = allZero.blue = 0;
    FieldMap black;
    ASSERT_EQ(RunMap(allZero, black).outcome, PageRunOutcome::Completed);
    for (const std::uint8_t byte : black.pixels) ASSERT_EQ(byte, 0);
}

TEST(CylWaveguideMap, RimCentreAndIndependentValues)
{
    FieldMapInput input;
    input.kind = kCylWaveguideMap;
    FieldMap map;
    ASSERT_EQ(RunMap(input, map).outcome, PageRunOutcome::Completed);
    ASSERT_EQ(map.width, 500);
    ASSERT_EQ(map.height, 500);
    // Outside the disc and the centre pixel: intensity 1.
    for (const auto& [j, i] : {std::pair{0, 0}, {499, 0}, {0, 499}, {499, 499}, {10, 30}, {250, 250}})
        EXPECT_EQ(PixelAt(map, j, i), kWhite) << j << "," << i;
    // Distance exactly 250: on the rim, where J₂(κ) ≈ 2.7e-7.
    EXPECT_EQ(PixelAt(map, 250, 0), kBlack);
    EXPECT_EQ(PixelAt(map, 0, 250), kBlack);
    EXPECT_GE(map.max, 1.0);

    // |J₂(κ·r/250)·cos 2φ|/0.48625 from mpmath.besselj at 30 digits; the accurate method, the
    // default, is accurate to about 1e-14 here.
    struct Case {
        int j, i;
        double expected;
    } const cases[] = {
        {300, 250, 0.86000128725291554},    {250, 200, 0.86000128725291554},
        {330, 310, 0.096950333975977611},   {100, 400, 0.0},
        {251, 250, 0.00055525501622864516},
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(CylWaveguideIntensity(k.j, k.i, 500, BesselIOf(input), input.threshold), k.expected,
                    1e-13)
            << k.j << "," << k.i;
    }

    FieldMapInput inverted = input;
    inverted.background = kWhiteBackground;
    FieldMap dark;
    ASSERT_EQ(RunMap(inverted, dark).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(PixelAt(dark, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(dark, 250, 250), kBlack);
    EXPECT_EQ(PixelAt(dark, 250, 0), (Bgr{254, 254, 254}));  // 255·(1 − 5.6e-7), truncated
}

// The map's pixels against the page's per-pixel functions and BlendColor, for every pixel.
void ExpectPixelsOfTheIntensityFunctions(const FieldMapInput& input, const FieldMap& map)
{
    double max = 0;
    for (int i = 0; i < map.height; ++i) {
        for (int j = 0; j < map.width; ++j) {
            const double v = input.kind == kRectWaveguideMap
                                 ? RectWaveguideIntensity(j, map.width, i, map.height)
                             : input.kind == kCylWaveguideMap
                                 ? CylWaveguideIntensity(j, i, map.height, BesselIOf(input), input.threshold)
                                 : DipoleIntensity(j, i, map.height);
            if (v > max) max = v;
            const double t = input.background == 0 ? v : input.background - v;
            ASSERT_EQ(PixelAt(map, j, i), BlendColor(input.red, 0, input.green, 0, input.blue, 0, t))
                << "kind " << input.kind << " pixel " << j << "," << i;
        }
    }
    EXPECT_EQ(map.max, max) << "kind " << input.kind;
}

TEST(FieldMaps, EveryPixelIsThatOfItsIntensityOnAnyNumberOfThreads)
{
    for (const int kind : {kRectWaveguideMap, kCylWaveguideMap, kDipoleMap}) {
        FieldMapInput input;
        input.kind = kind;
        input.red = 200;
        input.blue = 100;  // distinct channels, so that a swapped byte order shows
        input.method = BesselMethod::Series;
        input.threshold = 10;  // the rim of the cylindrical map by the large-argument form
        for (const unsigned threads : {1u, 2u}) {
            FieldMap map;
            ASSERT_EQ(RunMap(input, map, {threads}).outcome, PageRunOutcome::Completed);
            ExpectPixelsOfTheIntensityFunctions(input, map);
        }
    }
}

TEST(CylWaveguideMap, ALowerThresholdChangesOnlyTheRim)
{
    // With the threshold at 10 the pixels with κ·r/R above 10 take the large-argument form; the
    // rest of the picture is the same.
    FieldMapInput input;
    input.kind = kCylWaveguideMap;
    input.method = BesselMethod::Series;
    FieldMap series, rim;
    ASSERT_EQ(RunMap(input, series).outcome, PageRunOutcome::Completed);
    input.threshold = 10;
    ASSERT_EQ(RunMap(input, rim).outcome, PageRunOutcome::Completed);
    for (int i = 0; i < 500; ++i) {
        for (int j = 0; j < 500; ++j) {
            const double r = std::hypot(j - 250.0, i - 250.0);
            if (11.61984 * r / 250 > 10) continue;
            ASSERT_EQ(PixelAt(series, j, i), PixelAt(rim, j, i)) << "pixel " << j << "," << i;
        }
    }
}

// The method and the threshold are inputs of the computation: at a pixel near the rim, where the
// series method with the threshold 10 takes the large-argument expansion, each method gives the
// value of its own core function, |I₂(−i·κ·r/R)|/c called directly, and every pixel of its map is
// that of its intensity; with the threshold 5 the series method's expansion faults, the accurate
// method ignores the threshold.
TEST(CylWaveguideMap, TheMethodAndThresholdAreInputs)
{
    const Complex z(0.0, -11.61984 * 240 / 250);  // pixel (490, 250): r = 240, φ = 0
    const struct {
        BesselMethod method;
        double expected;
    } cases[] = {
        {BesselMethod::Accurate, std::abs(AccurateBesselI({2.0, 0.0}, z)) / 0.48625},
        {BesselMethod::Series, std::abs(BesselI(ComplexZero, {2.0, 0.0}, z, 10.0)) / 0.48625},
    };
    ASSERT_GT(std::fabs(cases[0].expected - cases[1].expected), 1e-12) << "the methods must differ here";
    for (const auto& c : cases) {
        FieldMapInput input;
        input.kind = kCylWaveguideMap;
        input.method = c.method;
        input.threshold = 10;
        EXPECT_NEAR(CylWaveguideIntensity(490, 250, 500, BesselIOf(input), input.threshold), c.expected,
                    1e-15 * c.expected);
        FieldMap map;
        ASSERT_EQ(RunMap(input, map).outcome, PageRunOutcome::Completed);
        ExpectPixelsOfTheIntensityFunctions(input, map);

        input.threshold = 5;
        const FieldRunResult low = RunMap(input, map);
        EXPECT_EQ(low.outcome,
                  c.method == BesselMethod::Series ? PageRunOutcome::Fault : PageRunOutcome::Completed);
    }
}

TEST(DipoleMap, CentreAxisAndSides)
{
    FieldMapInput input;
    input.kind = kDipoleMap;
    FieldMap map;
    ASSERT_EQ(RunMap(input, map).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(DipoleIntensity(250, 250, 500), 0.0);
    EXPECT_EQ(PixelAt(map, 250, 250), kBlack);
    // On the axis at r = 1: 5·sin ρ/ρ² with ρ = 2π/150 (the radial term alone); beside the
    // centre: 2.5·|cos ρ − sin ρ/ρ|/ρ (the transverse term alone, whose difference cancels
    // three digits). Values from mpmath.
    EXPECT_NEAR(DipoleIntensity(250, 249, 500), 119.33130379610200, 1e-11);
    EXPECT_NEAR(DipoleIntensity(250, 251, 500), 119.33130379610200, 1e-11);
    EXPECT_NEAR(DipoleIntensity(249, 250, 500), 0.034900460727044852, 1e-14);
    EXPECT_NEAR(DipoleIntensity(251, 250, 500), 0.034900460727044852, 1e-14);
    EXPECT_EQ(map.max, DipoleIntensity(250, 249, 500));
    EXPECT_EQ(PixelAt(map, 250, 249), kWhite);

    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(FloatToStrF(map.max, FloatFormat::ffNumber, 4, 7).toStdString(), "119,3000000");
    QLocale::setDefault(QLocale::c());
}

// Stand-ins for the Bessel function of the cylindrical map.
Complex ConstantBesselI(const Complex&, const Complex&, const Complex&, double) { return {0.48625, 0.0}; }

// Divides by zero where |z| is below 2, the inner part of the disc; A = 1 elsewhere.
Complex FaultingBesselI(const Complex&, const Complex&, const Complex& z, double)
{
    volatile double zero = 0.0;
    return {std::abs(z) < 2 ? 1.0 / zero : 0.48625, 0.0};
}

TEST(CylWaveguideMap, TheBesselFunctionIsAParameter)
{
    FieldMapInput input;
    input.kind = kCylWaveguideMap;
    input.besselI = &ConstantBesselI;  // A = 1: the picture is |cos 2φ| alone
    FieldMap map;
    ASSERT_EQ(RunMap(input, map).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(PixelAt(map, 300, 250), kWhite);  // φ = 0
    EXPECT_EQ(PixelAt(map, 300, 300), kBlack);  // φ = π/4: |cos(π/2)| ≈ 6e-17
}

TEST(CylWaveguideMap, AFaultStopsAtItsPixel)
{
    FieldMapInput input;
    input.kind = kCylWaveguideMap;
    input.besselI = &FaultingBesselI;
    // The first pixel in row order with 0.001 < r and κ·r/250 < 2 (r < 43.03).
    int first = -1;
    for (int k = 0; k < 500 * 500 && first < 0; ++k) {
        const double x = k % 500 - 250.0, y = k / 500 - 250.0;
        const double r = std::sqrt(x * x + y * y);
        if (r > 0.001 && 11.61984 * r / 250 < 2) first = k;
    }
    ASSERT_EQ(first, (250 - 43) * 500 + 249);  // r = √1850 ≈ 43.01, up and one to the left
    for (const unsigned threads : {1u, 2u}) {
        FieldMap map;
        const FieldRunResult result = RunMap(input, map, {threads});
        ASSERT_EQ(result.outcome, PageRunOutcome::Fault);
        EXPECT_EQ(result.fault, "Floating point division by zero");
        // Before the faulting pixel every pixel is written: the dark diagonals |cos 2φ| = 0 and
        // the pixel just before it (|cos 2φ| < 1 there). From it on everything stays white.
        EXPECT_EQ(PixelAt(map, 300, 200), kBlack);
        EXPECT_EQ(PixelAt(map, 200, 200), kBlack);
        EXPECT_NE(PixelAt(map, first % 500 - 1, first / 500), kWhite);
        for (int k = first; k < 500 * 500; ++k)
            ASSERT_EQ(PixelAt(map, k % 500, k / 500), kWhite) << "pixel " << k % 500 << "," << k / 500;
        EXPECT_EQ(map.max, 1.0);  // the corners
        std::feclearexcept(FE_ALL_EXCEPT);
    }
}

TEST(FieldMaps, CancelAndProgress)
{
    FieldMapInput input;
    input.kind = kDipoleMap;
    FieldMap map;
    std::atomic<bool> cancel{true};
    RunProgress progress;
    EXPECT_EQ(RunFieldMap(input, map, cancel, progress).outcome, PageRunOutcome::Cancelled);
    EXPECT_EQ(progress.done.load(), 0u);
    for (const std::uint8_t byte : map.pixels) ASSERT_EQ(byte, 0xFF);

    cancel = false;
    EXPECT_EQ(RunFieldMap(input, map, cancel, progress).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(progress.total.load(), 500u);
    EXPECT_EQ(progress.done.load(), 500u);
}

TEST(FieldMaps, AnotherKindGivesAPictureWithoutColumns)
{
    FieldMapInput input;
    input.kind = 3;
    FieldMap map;
    EXPECT_EQ(RunMap(input, map).outcome, PageRunOutcome::Completed);
    EXPECT_EQ(map.width, 0);
    EXPECT_EQ(map.height, 500);
    EXPECT_TRUE(map.pixels.empty());
    EXPECT_EQ(map.max, 0.0);
}

}  // namespace
}  // namespace trelok
