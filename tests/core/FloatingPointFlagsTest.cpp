// Computations detect faults by the sticky floating-point flags, so the core must not raise
// invalid operation, division by zero or overflow where the mathematics does not.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "core/FloatingPointFault.h"
#include "core/Gamma.h"
#include "core/bessel/Bessel.h"
#include "tests/core/CoreTestSupport.h"

namespace trelok {
namespace {

TEST(FloatingPointFlags, NoneRaisedOnOrdinaryArguments)
{
    const Complex orders[] = {{0, 0}, {1, 0}, {3, 0}, {7, 0}, {0.5, 0}, {-0.5, 0}, {2.5, 0}, {1.5, -0.75}};
    const Complex arguments[] = {{0.01, 0.0},   {1.0, 0.0},    {0.0, 20.0},  {0.0, -29.0}, {21.0, 21.0},
                                 {30.0, 0.0},   {35.0, 0.0},   {0.0, -40.0}, {0.0, 45.0},  {30.0, 30.0},
                                 {-20.0, 25.0}, {25.0, -25.0}, {0.0, 500.0}, {-3.0, 0.0}};
    for (const Complex& z : arguments) {
        for (const Complex& nu : orders) {
            for (const Complex& w : {Complex(0.0, 0.0), Complex(0.5, 0.25)}) {
                ClearFloatingPointFaults();
                (void)BesselI(w, nu, z, 30.0);
                (void)BesselK(w, nu, z, 30.0);
                (void)BesselIDerivative(w, nu, z, 30.0);
                (void)BesselJ(nu, z, 30.0);
                EXPECT_EQ(PendingFloatingPointFault(), "")
                    << "w=" << Show(w) << " nu=" << Show(nu) << " z=" << Show(z);
            }
        }
    }
    for (const Complex& z : {Complex(0.0, 0.0), Complex(-3.0, 0.0), Complex(0.5, 0.0), Complex(-2.5, 1.0),
                             Complex(100.0, 0.0), Complex(0.0, -30.0)}) {
        ClearFloatingPointFaults();
        (void)ComplexGamma(z);
        EXPECT_EQ(PendingFloatingPointFault(), "") << "Gamma" << Show(z);
    }
    ClearFloatingPointFaults();
}

// The check above can see a fault: the logarithm of 0 in the power (z/2)^nu is one.
TEST(FloatingPointFlags, ZeroArgumentRaisesDivisionByZero)
{
    ClearFloatingPointFaults();
    (void)BesselI({}, {1.0, 0.0}, {0.0, 0.0}, 30.0);
    EXPECT_EQ(PendingFloatingPointFault(), "Floating point division by zero");
    ClearFloatingPointFaults();
}

}  // namespace
}  // namespace trelok
