#pragma once
// The large-argument (Hankel) expansions of I, I' and K (core/bessel/HankelExpansion.cpp).
// Internal to the core library.
#include "core/bessel/AccurateDetail.h"

namespace trelok::detail {

// I_nu(z) and I'_nu(z) with both exponentials; false when the sums do not reach 1e-16.
bool HankelI(const C& nu, const C& z, IValues& out);
// K_nu(z) and K_(nu+1)(z); false when the sum does not reach 1e-16.
bool HankelK(const C& nu, const C& z, KPair& out);

}  // namespace trelok::detail
