// The initial conditions and integrands at the values the page states, the heat kernel against
// its closed form, and the selection of the active functions.
#include "equations_page/Integrands.h"
#include "equations_page/Quadrature.h"

#include <gtest/gtest.h>

#include <cmath>

namespace trelok {
namespace {

constexpr double kS0 = 250 * 0.1 / 1000;  // the start-up region's half-width

TEST(Integrands, TrapezoidAtTheStartUpRegion)
{
    const IntegrandValues v{0.119, 0.1};
    struct Case {
        double xi;
        double expected;  // P₁ by hand: sides of width 0.1·2·s0 = 0.005
        const char* why;
    };
    const Case cases[] = {
        {-0.9 * kS0, 0.5, "halfway up the rising side"},
        {0.9 * kS0, 0.5, "halfway down the falling side"},
        {0.0, 1.0, "the middle"},
        {-kS0, 1.0, "the lower end (the side is open there)"},
        {kS0, 1.0, "the upper end"},
        {-kS0 - 1e-12, 0.0, "just below the region"},
        {kS0 + 1e-12, 0.0, "just above the region"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(InitialTrapezoid(v, -kS0, kS0, 0, 0, c.xi), c.expected, 1e-13) << c.why;
        EXPECT_NEAR(VelocityTrapezoid(v, -kS0, kS0, 0, 0, c.xi), 10 * c.expected, 1e-12) << c.why;
    }
    // Sides that overlap (s above 0.5): the falling side wins where both apply.
    const IntegrandValues steep{0.119, 0.75};
    EXPECT_NEAR(InitialTrapezoid(steep, 0, 1, 0, 0, 0.4), 0.6 / 0.75, 1e-15);
    EXPECT_NEAR(InitialTrapezoid(steep, 0, 1, 0, 0, 0.2), 0.2 / 0.75, 1e-15);
}

TEST(Integrands, UnitAndCosineShapesAndDegenerateRegions)
{
    const IntegrandValues flat{0.119, 0.0};
    const IntegrandValues v{0.119, 0.1};
    for (const double xi : {-0.03, -kS0, -0.02, -1e-9, 0.0, 0.013, kS0, 0.04}) {
        // With s = 0 the trapezoid is the unit shape.
        EXPECT_EQ(InitialTrapezoid(flat, -kS0, kS0, 0, 0, xi), InitialUnit(flat, -kS0, kS0, 0, 0, xi)) << xi;
        EXPECT_EQ(VelocityTrapezoid(flat, -kS0, kS0, 0, 0, xi), VelocityUnit(flat, -kS0, kS0, 0, 0, xi))
            << xi;
        // A region of zero width carries A at 0 exactly.
        const double expected = xi == 0.0 ? 1.0 : 0.0;
        EXPECT_EQ(InitialUnit(v, 0, 0, 0, 0, xi), expected) << xi;
        EXPECT_EQ(InitialTrapezoid(v, 0, 0, 0, 0, xi), expected) << xi;
        EXPECT_EQ(VelocityUnit(v, 0, 0, 0, 0, xi), 10 * expected) << xi;
        EXPECT_EQ(VelocityTrapezoid(v, 0, 0, 0, 0, xi), 10 * expected) << xi;
        // The cosines inside the region, 0 outside.
        const bool inside = std::fabs(xi) <= kS0;
        EXPECT_NEAR(InitialCosine(v, -kS0, kS0, 0, 0, xi), inside ? std::cos(70 * xi) : 0.0, 1e-15) << xi;
        EXPECT_NEAR(VelocityCosine(v, -kS0, kS0, 0, 0, xi), inside ? 10 * std::cos(50 * xi) : 0.0, 1e-14)
            << xi;
    }
    EXPECT_EQ(InitialCosine(v, -kS0, kS0, 0, 0, 0.0), 1.0);
    EXPECT_EQ(VelocityCosine(v, -kS0, kS0, 0, 0, 0.0), 10.0);
}

// K(t, x, ξ) = exp(−(x − ξ)²/(4a²t))/(2a√(πt)), the heat kernel of u_t = a²u_xx.
double HeatKernelReference(double a, double t, double x, double xi)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    return static_cast<double>(std::exp(-(static_cast<long double>(x) - xi) * (x - xi) / (4.0L * a * a * t)) /
                               (2.0L * a * std::sqrt(pi * t)));
}

TEST(Integrands, ConductionIntegrandsAreShapesTimesTheHeatKernel)
{
    // The stated value: 0.5/(0.119·√(0.01·π)) ≈ 23.7 at x = ξ.
    EXPECT_NEAR(DiffusionUnit({0.119, 0.1}, -kS0, kS0, 0.01, 0.02, 0.02), 23.70544, 1e-5);
    struct Case {
        double a, t, x, xi;
    };
    const Case cases[] = {
        {0.119, 0.01, 0.02, 0.02}, {0.119, 1e-7, 0.0, 3e-5}, {0.02, 0.03, -0.05, 0.01},
        {1.0, 0.001, 0.1, -0.02},  {0.5, 0.05, 0.0, 0.2},
    };
    for (const Case& c : cases) {
        const IntegrandValues v{c.a, 0.1};
        const double kernel = HeatKernelReference(c.a, c.t, c.x, c.xi);
        const double tolerance = 1e-14 * kernel;
        EXPECT_NEAR(DiffusionUnit(v, -kS0, kS0, c.t, c.x, c.xi), kernel, tolerance) << c.a << ' ' << c.t;
        EXPECT_NEAR(DiffusionCosine(v, -kS0, kS0, c.t, c.x, c.xi), std::cos(70 * c.xi) * kernel, tolerance);
        EXPECT_NEAR(DiffusionTrapezoid(v, -kS0, kS0, c.t, c.x, c.xi),
                    InitialTrapezoid(v, -kS0, kS0, 0, 0, c.xi) * kernel, tolerance);
    }
    // No region test: outside [lo, hi] the unit and cosine integrands are the kernel.
    EXPECT_GT(DiffusionUnit({0.119, 0.1}, -kS0, kS0, 0.01, 0.05, 0.05), 23.0);
    EXPECT_NE(DiffusionCosine({0.119, 0.1}, -kS0, kS0, 0.01, 0.05, 0.05), 0.0);
    EXPECT_EQ(DiffusionTrapezoid({0.119, 0.1}, -kS0, kS0, 0.01, 0.05, 0.05), 0.0);
}

TEST(Integrands, HeatKernelIsANormalisedGaussian)
{
    // ∫ K dξ over the line is 1 for every t > 0 and a: the rule over ±12 standard deviations.
    for (const double a : {0.02, 0.119, 1.0}) {
        for (const double t : {1e-5, 0.01, 0.03}) {
            const double sigma = a * std::sqrt(2 * t);
            const Integrand kernel{IntegrandKind::DiffusionUnit, {a, 0.1}};
            const double x = 0.013, lower = x - 12 * sigma, width = 24 * sigma / 400;
            double sum = 0;
            for (int k = 0; k < 400; ++k)
                sum += IntegrateInterval(kernel, 0, 0, 3, lower + k * width, lower + (k + 1) * width, t, x);
            EXPECT_NEAR(sum, 1.0, 1e-12) << "a = " << a << ", t = " << t;
        }
    }
}

TEST(Integrands, SlotsCallTheirFunctionsWithTheKernelFormedOnce)
{
    // An Integrand forms the heat kernel's factors once per time; its values are those of the
    // functions themselves, to the bit.
    using Function = double (*)(const IntegrandValues&, double, double, double, double, double);
    const struct {
        IntegrandKind kind;
        Function function;
    } slots[] = {
        {IntegrandKind::DiffusionUnit, DiffusionUnit},
        {IntegrandKind::DiffusionTrapezoid, DiffusionTrapezoid},
        {IntegrandKind::DiffusionCosine, DiffusionCosine},
        {IntegrandKind::InitialUnit, InitialUnit},
        {IntegrandKind::InitialTrapezoid, InitialTrapezoid},
        {IntegrandKind::InitialCosine, InitialCosine},
        {IntegrandKind::VelocityUnit, VelocityUnit},
        {IntegrandKind::VelocityTrapezoid, VelocityTrapezoid},
        {IntegrandKind::VelocityCosine, VelocityCosine},
    };
    const IntegrandValues v{0.119, 0.1};
    for (const auto& slot : slots) {
        for (const double t : {1e-7, 0.01, 0.05}) {
            for (const double xi : {-0.0241, -0.0225, 0.0, 0.00731, 0.0249, 0.03}) {
                EXPECT_EQ((Integrand{slot.kind, v}(-kS0, kS0, t, 0.004, xi)),
                          slot.function(v, -kS0, kS0, t, 0.004, xi))
                    << static_cast<int>(slot.kind) << ' ' << t << ' ' << xi;
            }
        }
    }
    EXPECT_EQ(Integrand{}(0, 1, 1, 0, 0.5), 0.0);
}

TEST(Integrands, SelectionOfTheActiveFunctions)
{
    using K = IntegrandKind;
    const K conduction[] = {K::DiffusionUnit, K::DiffusionTrapezoid, K::DiffusionCosine};
    const K wave[] = {K::InitialUnit, K::InitialTrapezoid, K::InitialCosine};
    const K velocity[] = {K::VelocityUnit, K::VelocityTrapezoid, K::VelocityCosine};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SelectInitialFunction(K::None, i, SelectionColumn::Conduction), conduction[i]);
        EXPECT_EQ(SelectInitialFunction(K::None, i, SelectionColumn::Wave), wave[i]);
        EXPECT_EQ(SelectVelocityFunction(K::None, i), velocity[i]);
    }
    // An index outside 0 to 2 leaves the slot as it was.
    for (const int i : {-1, 3}) {
        EXPECT_EQ(SelectInitialFunction(K::DiffusionCosine, i, SelectionColumn::Wave), K::DiffusionCosine);
        EXPECT_EQ(SelectVelocityFunction(K::None, i), K::None);
    }
}

}  // namespace
}  // namespace trelok
