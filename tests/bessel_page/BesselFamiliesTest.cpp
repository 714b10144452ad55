// The six plot families against values of the same functions from mpmath 1.3 (mp.dps = 30):
//   (1j)**n * besseli(n, -1j*x), besseli(n, 1j*x), besselk(n, 1j*x),
//   besseli(n, 1j*x, derivative=1), besseli(n, x+1j*x), besselk(n, x+1j*x).
// Cases lie on both sides of the threshold 30 (|i·x| = x, |x + i·x| = x·√2).
#include "bessel_page/BesselFamilies.h"
#include "core/bessel/Bessel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace trelok {
namespace {

struct FamilyCase {
    int family;
    double n, x;
    double re, im;  // mpmath
    // Relative to |value|. Below the threshold the power series of a value much smaller than
    // its largest term, about e^|z|/√(2π|z|) (5e11 at |z| = 29.5), loses some 1e-14 of that
    // term to rounding (every term's Gamma is evaluated afresh): ~2e-3 relative for J, I and
    // I′ at 29.5i, 1e-2 for K there, 3e-4 for K at 10 + 10i. Those cases check that the right
    // function is evaluated at the right argument; the cases at x = 5 and above the threshold,
    // where the complete large-argument expansion is accurate to rounding, check accuracy.
    double tolerance;
};

constexpr FamilyCase kFamilyCases[] = {
    {0, 0, 5, -0.1775967713143383, 0.0, 1e-12},
    {0, 3, 29.5, 0.081767190227221641, 0.0, 1e-2},
    {0, 1, 31, -0.1330243166663142, 0.0, 1e-12},
    {0, 4, 45, 0.10942114134304918, 0.0, 1e-12},
    {1, 0, 5, -0.1775967713143383, 0.0, 1e-12},
    {1, 3, 29.5, 0.0, -0.081767190227221641, 1e-2},
    {1, 1, 31, 0.0, -0.1330243166663142, 1e-12},
    {1, 4, 45, 0.10942114134304918, 0.0, 1e-12},
    {2, 0, 5, 0.48461835249266671, 0.27896835603119587, 1e-12},
    {2, 3, 29.5, 0.12843960206125932, 0.1924054388289044, 5e-2},
    {2, 1, 31, 0.20895410799384749, -0.083837840535220398, 1e-12},
    {2, 4, 45, -0.074167834678505792, -0.17187832689536686, 1e-12},
    {3, 0, 5, -4.7254882643432987e-41, -0.32757913759146522, 1e-12},
    {3, 3, 29.5, -0.12047293196348127, 0.0, 1e-2},
    {3, 1, 31, 0.055499252293778191, 0.0, 1e-12},
    {3, 4, 45, 0.0, 0.048258175526016426, 1e-12},
    {4, 0, 5, -2.6759430047390846, -22.38204884667717, 1e-12},
    {4, 3, 10, -1719.7463929514742, -751.49833339415701, 1e-12},
    {4, 1, 22, -236547511.21517372, 93146191.193309845, 1e-12},
    {4, 4, 35, -79285383816441.577, -13108559006141.069, 1e-12},
    {5, 0, 5, 0.0019451630724588177, 0.002460604699954409, 1e-9},
    {5, 3, 10, -7.2520881664530991e-6, 1.7380103658537111e-5, 2e-3},
    {5, 1, 22, -5.7977682993742039e-11, 2.5190871953722588e-11, 1e-12},
    {5, 4, 35, -7.3522142989411097e-17, 1.019553743856468e-16, 1e-12},
};

TEST(BesselFamilies, AgreeWithMpmathOnBothSidesOfTheThreshold)
{
    for (const FamilyCase& c : kFamilyCases) {
        const std::string name = "family " + std::to_string(c.family) + ", n = " + std::to_string(c.n) +
                                 ", x = " + std::to_string(c.x);
        const BesselFamilyFunction f = BesselFamily(c.family);
        ASSERT_NE(f, nullptr) << name;
        const Complex v = f(Complex(c.n, 0.0), Complex(c.x, 0.0), 30.0);
        const double error = std::hypot(v.real() - c.re, v.imag() - c.im);
        EXPECT_LE(error, c.tolerance * std::hypot(c.re, c.im))
            << name << ": got " << v.real() << " + " << v.imag() << "i";
    }
}

TEST(BesselFamilies, ThresholdIsThePassedValueNotTheProcessWideOne)
{
    // J_0(20) from the series (threshold 30) and from the large-argument expansion (threshold
    // 10) both agree with besselj(0, 20) = 0.16702466434058315 (mpmath); which form ran shows in
    // the rounding of the result, and the process-wide value changes nothing.
    const double saved = AsymptoticThreshold.load();
    AsymptoticThreshold = 30.0;
    const Complex series = BesselJOfX(Complex(0.0), Complex(20.0), 30.0);
    const Complex expansion = BesselJOfX(Complex(0.0), Complex(20.0), 10.0);
    AsymptoticThreshold = 10.0;
    const Complex seriesAgain = BesselJOfX(Complex(0.0), Complex(20.0), 30.0);
    AsymptoticThreshold = saved;

    EXPECT_NEAR(series.real(), 0.16702466434058315, 1e-7);  // series rounding, as above
    EXPECT_NEAR(expansion.real(), 0.16702466434058315, 1e-12);
    EXPECT_NE(series, expansion);
    EXPECT_EQ(series, seriesAgain);
}

TEST(BesselFamilies, Indices)
{
    for (int i = 0; i < kBesselFamilyCount; ++i) EXPECT_NE(BesselFamily(i), nullptr) << "entry " << i;
    for (int i : {-1, 6}) EXPECT_EQ(BesselFamily(i), nullptr) << "entry " << i;
}

}  // namespace
}  // namespace trelok
