// The complex Gamma function: closed forms, mpmath values, the reflection, and the finite
// values at zero and at the poles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/Gamma.h"
#include "tests/core/CoreTestSupport.h"

namespace trelok {
namespace {

using test::RelativeDistance;

TEST(ComplexGamma, ClosedFormsAndTables)
{
    const double sqrtPi = std::sqrt(std::numbers::pi);
    const struct {
        const char* name;
        Complex z, expected;
        double tolerance;
    } cases[] = {
        {"Gamma(1) = 1", {1.0, 0.0}, {1.0, 0.0}, 1e-15},
        {"Gamma(5) = 4!", {5.0, 0.0}, {24.0, 0.0}, 1e-15},
        {"Gamma(1/2) = sqrt(pi)", {0.5, 0.0}, {sqrtPi, 0.0}, 1e-13},
        {"Gamma(-1/2) = -2 sqrt(pi), by reflection", {-0.5, 0.0}, {-2.0 * sqrtPi, 0.0}, 1e-13},
        // Abramowitz and Stegun, Table 6.7: Gamma(1 + i) = 0.49801 56681 18356 - 0.15494 98283 01811 i
        {"Gamma(1+i), A&S Table 6.7", {1.0, 1.0}, {0.498015668118356, -0.154949828301811}, 1e-10},
    };
    for (const auto& c : cases) {
        const Complex g = ComplexGamma(c.z);
        EXPECT_LT(RelativeDistance(g, c.expected), c.tolerance) << c.name << ": " << Show(g);
    }
}

// The six-term Lanczos approximation with g = 5 is good to 2e-10 relative on Re z >= 0; the
// reflection inherits that error.
TEST(ComplexGamma, AgreesWithMpmathToTheApproximationError)
{
    // mpmath.gamma, mp.dps = 30 (tests/core/make_reference_values.py)
    const struct {
        Complex z, expected;
    } cases[] = {
        {{0.1, 0.0}, {9.5135076986687312858, 0.0}},
        {{2.5, 3.0}, {-0.21811897108112289748, 0.072034763407175033565}},
        {{10.0, -5.0}, {4.7216412071952250454e+4, 9.1467537666754995986e+4}},
        {{0.0, 2.0}, {9.902440080927490986e-3, -0.075952001335018068724}},
        {{30.0, 0.0}, {8.8417619937397019545e+30, 0.0}},
        {{50.0, 20.0}, {-1.1863769215936488937e+61, -2.2941208147287244208e+59}},
        {{0.001, 0.001}, {499.42377338913425254, -499.99901275699936157}},
        {{-2.5, 0.5}, {-0.3338752035224323374, -0.20645730796360841492}},
        {{-7.3, -1.1}, {-2.2356166186932952693e-5, -5.7161817446078115183e-6}},
    };
    for (const auto& c : cases) {
        const Complex g = ComplexGamma(c.z);
        EXPECT_LT(RelativeDistance(g, c.expected), 2e-10) << "Gamma" << Show(c.z) << " = " << Show(g);
    }
}

// Gamma(0) is taken as 1 without evaluating the formula; at a negative whole number the
// reflection divides by sin(pi n) of the rounded pi, small but not zero, and the value is large
// and finite instead of a pole.
TEST(ComplexGamma, FiniteAtZeroAndAtThePoles)
{
    for (const Complex zero : {Complex(0.0, 0.0), Complex(-0.0, 0.0), Complex(0.0, -0.0)}) {
        const Complex g = ComplexGamma(zero);
        EXPECT_TRUE(g == Complex(1.0, 0.0)) << Show(zero) << " -> " << Show(g);
    }
    // 1 / (3! sin(3 pi)) with pi rounded: sin(3 * 3.141592653589793) = 3.67e-16, so about 4.5e14
    // times the pi of the reflection: magnitude about 1.4e15.
    const Complex g = ComplexGamma({-3.0, 0.0});
    EXPECT_TRUE(std::isfinite(g.real()) && std::isfinite(g.imag())) << Show(g);
    EXPECT_GT(std::abs(g), 1e15);
    EXPECT_LT(std::abs(g), 2e15);
}

}  // namespace
}  // namespace trelok
