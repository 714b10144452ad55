/*
 * Evaluates the function a slot holds at one point, and maps a list item to the function its slot
 * should hold next. The selectors keep no state: the current slot value comes in and the new one
 * is returned.
 */
#include "equations_page/Integrands.h"

namespace trelok {

double Integrand::operator()(double lo, double hi, double t, double x, double xi) const
{
    // Any heat kernel is rebuilt on every call here; a loop at fixed t avoids that by using
    // VisitIntegrandAt directly.
    return VisitIntegrandAt(
        kind, values, t, [&](const auto& g) { return g(lo, hi, x, xi); }, 0.0);
}

IntegrandKind SelectInitialFunction(IntegrandKind current, int itemIndex, SelectionColumn column)
{
    constexpr IntegrandKind conduction[] = {IntegrandKind::DiffusionUnit, IntegrandKind::DiffusionTrapezoid,
                                            IntegrandKind::DiffusionCosine};
    constexpr IntegrandKind wave[] = {IntegrandKind::InitialUnit, IntegrandKind::InitialTrapezoid,
                                      IntegrandKind::InitialCosine};
    // Must precede the array lookup: item 3 or −1 would read outside the table.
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
