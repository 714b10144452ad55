#pragma once
// The initial conditions of the equations page and the integrands built from them, all of the
// form f(lo, hi, t, x, ξ): three shapes of the initial value (unit step, trapezoid, cosine), the
// same three of the initial velocity (amplitude 10, another cosine frequency), and the three
// conduction integrands, each a shape times the heat kernel.
//
// Arithmetic follows the page's convention: intermediate results in extended precision
// (long double), stored as doubles; the mathematics library (sqrt, exp, cos) takes and returns
// doubles.
#include <cmath>

namespace trelok {

// The propagation speed c of the wave equations (m/s).
inline constexpr double WaveSpeed = 1.0;

// π as the page writes it.
inline constexpr double kEquationsPi = 3.141592653589793;

// The values the functions read at every call: the coefficient a of u_t = a²·u_xx and the
// slope s of the trapezoid (the fraction of the region's width taken by each sloping side), with
// the working values the page starts with.
struct IntegrandValues {
    double CoefficientA = 0.119;
    double TrapezoidSlope = 0.1;
};

namespace detail {

using Extended = long double;

// The trapezoid P_A(lo, hi, ξ) of peak A: A on [lo, hi], 0 outside; then, with w = hi − lo, the
// rising side A·(ξ − lo)/s/w on lo < ξ < lo + s·w and the falling side A·(hi − ξ)/s/w on
// hi − s·w < ξ < hi, a later step overwriting an earlier one. Both sides are open at the ends,
// so P_A(lo) = P_A(hi) = A; with s = 0 or w = 0 neither side applies and nothing is divided.
inline double TrapezoidProfile(double peak, double s, double lo, double hi, double xi)
{
    const double w = static_cast<double>(Extended(hi) - lo);
    double f = (lo <= xi && xi <= hi) ? peak : 0.0;
    if (lo < xi && xi < lo + Extended(s) * w) f = static_cast<double>(peak * (Extended(xi) - lo) / s / w);
    if (xi > hi - Extended(s) * w && xi < hi) f = static_cast<double>(peak * (Extended(hi) - xi) / s / w);
    return f;
}

inline double InsideRegion(double value, double lo, double hi, double xi)
{
    return (lo <= xi && xi <= hi) ? value : 0.0;
}

}  // namespace detail

// The heat kernel K(t, x, ξ) = 0.5/(a·√(π·t)) · exp(−(x − ξ)²/(4·a²·t)) for t > 0, times a shape
// value: 0.5/(√(π·t)·a) is formed first, multiplied by the shape value and then by the
// exponential. The factors that depend on a and t alone are formed once, in extended precision,
// and kept as such: a kernel made once for a time gives the values of one made at every call.
class HeatKernel {
public:
    HeatKernel(double a, double t)
        : scale_(0.5L /
                 (detail::Extended(std::sqrt(static_cast<double>(detail::Extended(kEquationsPi) * t))) * a)),
          denominator_(4 * detail::Extended(a) * a * t)
    {
    }

    double Times(double shape, double x, double xi) const
    {
        const detail::Extended difference = detail::Extended(x) - xi;
        const double exponent = static_cast<double>(-(difference * difference) / denominator_);
        return static_cast<double>(scale_ * shape * std::exp(exponent));
    }

private:
    detail::Extended scale_;
    detail::Extended denominator_;
};

namespace detail {

// cos(k·ξ), the cosine shapes of frequency k (per metre).
inline double CosineShape(double k, double xi) { return std::cos(static_cast<double>(k * Extended(xi))); }

}  // namespace detail

// The conduction integrands: the heat kernel times the unit value, the trapezoid P₁ or
// cos(70·ξ). None of them tests the region except through P₁: the callers integrate over it.
inline double DiffusionUnit(const IntegrandValues& v, double, double, double t, double x, double xi)
{
    return HeatKernel(v.CoefficientA, t).Times(1.0, x, xi);
}
inline double DiffusionTrapezoid(const IntegrandValues& v, double lo, double hi, double t, double x,
                                 double xi)
{
    return HeatKernel(v.CoefficientA, t)
        .Times(detail::TrapezoidProfile(1.0, v.TrapezoidSlope, lo, hi, xi), x, xi);
}
inline double DiffusionCosine(const IntegrandValues& v, double, double, double t, double x, double xi)
{
    return HeatKernel(v.CoefficientA, t).Times(detail::CosineShape(70, xi), x, xi);
}

// The initial values: 1, P₁ or cos(70·ξ) on [lo, hi], 0 outside.
inline double InitialUnit(const IntegrandValues&, double lo, double hi, double, double, double xi)
{
    return detail::InsideRegion(1.0, lo, hi, xi);
}
inline double InitialTrapezoid(const IntegrandValues& v, double lo, double hi, double, double, double xi)
{
    return detail::TrapezoidProfile(1.0, v.TrapezoidSlope, lo, hi, xi);
}
inline double InitialCosine(const IntegrandValues&, double lo, double hi, double, double, double xi)
{
    return detail::InsideRegion(detail::CosineShape(70, xi), lo, hi, xi);
}

// The initial velocities: 10, P₁₀ or 10·cos(50·ξ) on [lo, hi], 0 outside.
inline double VelocityUnit(const IntegrandValues&, double lo, double hi, double, double, double xi)
{
    return detail::InsideRegion(10.0, lo, hi, xi);
}
inline double VelocityTrapezoid(const IntegrandValues& v, double lo, double hi, double, double, double xi)
{
    return detail::TrapezoidProfile(10.0, v.TrapezoidSlope, lo, hi, xi);
}
inline double VelocityCosine(const IntegrandValues&, double lo, double hi, double, double, double xi)
{
    if (!(lo <= xi && xi <= hi)) return 0.0;
    return static_cast<double>(10 * detail::Extended(detail::CosineShape(50, xi)));
}

// Which of the nine functions a slot holds; None for an empty slot.
enum class IntegrandKind {
    None,
    DiffusionUnit,
    DiffusionTrapezoid,
    DiffusionCosine,
    InitialUnit,
    InitialTrapezoid,
    InitialCosine,
    VelocityUnit,
    VelocityTrapezoid,
    VelocityCosine
};

// Calls visit(g) with g(lo, hi, x, ξ) = f(lo, hi, t, x, ξ), f the function `kind` reading
// `values`, at the fixed time t, and returns its value; for None returns `none` without calling
// visit. The heat kernel's factors are formed once for t: g gives exactly the values of f.
template <class Visit, class Value>
Value VisitIntegrandAt(IntegrandKind kind, const IntegrandValues& values, double t, const Visit& visit,
                       Value none)
{
    const double s = values.TrapezoidSlope;
    auto atTime = [&](auto function) {
        return visit([&values, t, function](double lo, double hi, double x, double xi) {
            return function(values, lo, hi, t, x, xi);
        });
    };
    switch (kind) {
    case IntegrandKind::DiffusionUnit: {
        const HeatKernel kernel(values.CoefficientA, t);
        return visit([&](double, double, double x, double xi) { return kernel.Times(1.0, x, xi); });
    }
    case IntegrandKind::DiffusionTrapezoid: {
        const HeatKernel kernel(values.CoefficientA, t);
        return visit([&](double lo, double hi, double x, double xi) {
            return kernel.Times(detail::TrapezoidProfile(1.0, s, lo, hi, xi), x, xi);
        });
    }
    case IntegrandKind::DiffusionCosine: {
        const HeatKernel kernel(values.CoefficientA, t);
        return visit([&](double, double, double x, double xi) {
            return kernel.Times(detail::CosineShape(70, xi), x, xi);
        });
    }
    case IntegrandKind::InitialUnit:
        return atTime([](const auto&... a) { return InitialUnit(a...); });
    case IntegrandKind::InitialTrapezoid:
        return atTime([](const auto&... a) { return InitialTrapezoid(a...); });
    case IntegrandKind::InitialCosine:
        return atTime([](const auto&... a) { return InitialCosine(a...); });
    case IntegrandKind::VelocityUnit:
        return atTime([](const auto&... a) { return VelocityUnit(a...); });
    case IntegrandKind::VelocityTrapezoid:
        return atTime([](const auto&... a) { return VelocityTrapezoid(a...); });
    case IntegrandKind::VelocityCosine:
        return atTime([](const auto&... a) { return VelocityCosine(a...); });
    case IntegrandKind::None:
        break;
    }
    return none;
}

// An `Integrand`: one of the nine functions with the values it reads, called as f(lo, hi, t, x, ξ).
// An empty one (kind None) gives 0.
struct Integrand {
    IntegrandKind kind = IntegrandKind::None;
    IntegrandValues values;

    double operator()(double lo, double hi, double t, double x, double xi) const;
};

// The equation whose column of the selection table applies.
enum class SelectionColumn { Conduction, Wave };

// The slot `ActiveInitialFunction` after selecting item `itemIndex` of the initial-value list
// (0 unit, 1 trapezoid, 2 cosine): the conduction integrand or the wave initial value. An index
// outside 0 to 2 leaves the slot as it was.
IntegrandKind SelectInitialFunction(IntegrandKind current, int itemIndex, SelectionColumn column);
// The slot `ActiveVelocityFunction` after selecting item `itemIndex` of the velocity list.
IntegrandKind SelectVelocityFunction(IntegrandKind current, int itemIndex);

}  // namespace trelok
