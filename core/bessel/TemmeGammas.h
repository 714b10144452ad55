#pragma once
// The combinations of Gamma functions that Temme's series for K and Y need, by the Taylor series
// of 1/Gamma(1 + x), for a real or complex order mu with |mu| <= 1/2. Internal to the core
// library.
#include <cmath>
#include <complex>

namespace trelok::detail {

// Taylor coefficients of 1/Gamma(1 + x) about 0 (A&S 6.1.34 shifted; computed with mpmath
// 1.3 to 22 digits): 1/Gamma(1 + x) = sum_m kReciprocalGamma[m] x^m.
inline constexpr double kReciprocalGamma[30] = {
    1.0,
    0.5772156649015328606065,
    -0.655878071520253881077,
    -0.042002635034095235529,
    0.1665386113822914895017,
    -0.04219773455554433674821,
    -0.009621971527876973562115,
    0.007218943246663099542395,
    -0.001165167591859065112114,
    -0.0002152416741149509728157,
    0.0001280502823881161861532,
    -0.00002013485478078823865569,
    -0.000001250493482142670657345,
    0.000001133027231981695882374,
    -2.05633841697760710345e-7,
    6.116095104481415817862e-9,
    5.002007644469222930056e-9,
    -1.181274570487020144588e-9,
    1.043426711691100510492e-10,
    7.78226343990507125405e-12,
    -3.696805618642205708188e-12,
    5.100370287454475979015e-13,
    -2.058326053566506783222e-14,
    -5.34812253942301798237e-15,
    1.226778628238260790159e-15,
    -1.181259301697458769514e-16,
    1.18669225475160033258e-18,
    1.412380655318031781556e-18,
    -2.298745684435370206592e-19,
    1.714406321927337433384e-20,
};

// Temme's Gamma combinations: 1/Gamma(1 + mu), 1/Gamma(1 - mu),
// gamma1 = (1/Gamma(1 - mu) - 1/Gamma(1 + mu)) / (2 mu) and
// gamma2 = (1/Gamma(1 - mu) + 1/Gamma(1 + mu)) / 2.
template <class T> struct TemmeGammas {
    T plus, minus, gamma1, gamma2;
};

// The Taylor series converges fast enough for |mu| <= 1/2 (last term below 1e-20), and gamma1
// is then formed from its odd part without the cancellation of the difference.
inline constexpr double kTemmeTaylorModulus = 0.5;

template <class T> TemmeGammas<T> TemmeGammasByTaylor(const T& mu)
{
    const T mu2 = mu * mu;
    T even = kReciprocalGamma[28];
    T odd = kReciprocalGamma[29];
    for (int m = 26; m >= 0; m -= 2) {
        even = even * mu2 + kReciprocalGamma[m];
        odd = odd * mu2 + kReciprocalGamma[m + 1];
    }
    return {even + mu * odd, even - mu * odd, -odd, even};
}

// sin(e)/e-like ratios that tend to 1 at 0 are taken by their Taylor series below this |e|,
// where the quotient would lose digits (the next term is below 1e-18 there).
inline constexpr double kSmallRatio = 1e-4;

// sinh(e)/e of Temme's f_0, for a real or complex e.
template <class T> T SinhOverArgument(const T& e)
{
    using std::abs;
    using std::sinh;
    return abs(e) < kSmallRatio ? 1.0 + e * e / 6.0 : sinh(e) / e;
}

}  // namespace trelok::detail
