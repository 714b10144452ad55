#include "equations_page/Integrands.h"

namespace trelok {

double Integrand::operator()(double lo, double hi, double t, double x, double xi) const
{
    switch (kind) {
    case IntegrandKind::DiffusionUnit:
        return DiffusionUnit(values, lo, hi, t, x, xi);
    case IntegrandKind::DiffusionTrapezoid:
        return DiffusionTrapezoid(values, lo, hi, t, x, xi);
    case IntegrandKind::DiffusionCosine:
        return DiffusionCosine(values, lo, hi, t, x, xi);
    case IntegrandKind::InitialUnit:
        return InitialUnit(values, lo, hi, t, x, xi);
    case IntegrandKind::InitialTrapezoid:
        return InitialTrapezoid(values, lo, hi, t, x, xi);
    case IntegrandKind::InitialCosine:
        return InitialCosine(values, lo, hi, t, x, xi);
    case IntegrandKind::VelocityUnit:
        return VelocityUnit(values, lo, hi, t, x, xi);
    case IntegrandKind::VelocityTrapezoid:
        return VelocityTrapezoid(values, lo, hi, t, x, xi);
    case IntegrandKind::VelocityCosine:
        return VelocityCosine(values, lo, hi, t, x, xi);
    case IntegrandKind::None:
        break;
    }
    return 0.0;
}

IntegrandKind SelectInitialFunction(IntegrandKind current, int itemIndex, SelectionColumn column)
{
    constexpr IntegrandKind conduction[] = {IntegrandKind::DiffusionUnit, IntegrandKind::DiffusionTrapezoid,
                                            IntegrandKind::DiffusionCosine};
    constexpr IntegrandKind wave[] = {IntegrandKind::InitialUnit, IntegrandKind::InitialTrapezoid,
                                      IntegrandKind::InitialCosine};
    if (itemIndex < 0 || itemIndex > 2) return current;
    return column == SelectionColumn::Conduction ? conduction[itemIndex] : wave[itemIndex];
}

IntegrandKind SelectVelocityFunction(IntegrandKind current, int itemIndex)
{
    constexpr IntegrandKind velocity[] = {IntegrandKind::VelocityUnit, IntegrandKind::VelocityTrapezoid,
                                          IntegrandKind::VelocityCosine};
    if (itemIndex < 0 || itemIndex > 2) return current;
    return velocity[itemIndex];
}

}  // namespace trelok
