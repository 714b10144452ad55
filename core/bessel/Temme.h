#pragma once
// Temme's series for K_mu and K_(mu+1), |Re mu| <= 1/2 (core/bessel/Temme.cpp), and the region
// where it is used. Internal to the core library.
#include "core/bessel/AccurateDetail.h"

namespace trelok::detail {

// Whether K of the reduced order mu at z is taken from Temme's series rather than CF2.
bool TemmeRegion(const C& mu, const C& z);
// K_mu(z) and K_(mu+1)(z) by Temme's series.
KPair TemmeK(const C& mu, const C& z);

}  // namespace trelok::detail
