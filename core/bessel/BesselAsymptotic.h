#pragma once
// Large-argument (Hankel) expansions of I, K and dI/dz. Internal to the core library.
#include "core/Complex.h"

namespace trelok::detail {

// z^w I_nu(z) for large |z|, both exponentials kept  (DLMF 10.40.5).
Complex BesselIAsymptotic(const Complex& w, const Complex& nu, const Complex& z);
// z^w K_nu(z) for large |z|  (DLMF 10.40.2).
Complex BesselKAsymptotic(const Complex& w, const Complex& nu, const Complex& z);
// d/dz [z^w I_nu(z)] for large |z|, the expansion of BesselIAsymptotic differentiated term by term.
Complex BesselIDerivativeAsymptotic(const Complex& w, const Complex& nu, const Complex& z);

}  // namespace trelok::detail
