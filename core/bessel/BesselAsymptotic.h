#pragma once
// Large-argument (Hankel) expansions of I, K and dI/dz. Internal to the core library.
#include "core/ExtendedComplex.h"

namespace trelok::detail {

// z^w I_nu(z) for large |z|, both exponentials kept  (DLMF 10.40.5).
ExtendedComplex BesselIAsymptotic(const ExtendedComplex& w, const ExtendedComplex& nu,
                                  const ExtendedComplex& z);
// z^w K_nu(z) for large |z|  (DLMF 10.40.2).
ExtendedComplex BesselKAsymptotic(const ExtendedComplex& w, const ExtendedComplex& nu,
                                  const ExtendedComplex& z);
// d/dz [z^w I_nu(z)] for large |z|, the expansion of BesselIAsymptotic differentiated term by term.
ExtendedComplex BesselIDerivativeAsymptotic(const ExtendedComplex& w, const ExtendedComplex& nu,
                                            const ExtendedComplex& z);

}  // namespace trelok::detail
