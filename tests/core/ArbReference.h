#pragma once
// Reference values of the Bessel functions from Arb (ball arithmetic), computed at test time
// with the precision raised until the result is good to at least 60 bits.
#include <acb_hypgeom.h>

#include "core/Complex.h"

namespace trelok::test {

// H1 and H2 are the Hankel functions J + iY and J - iY.
enum class ArbFunction { I, K, J, Y, H1, H2 };

class ArbNumber {
public:
    ArbNumber() { acb_init(value_); }
    ArbNumber(const Complex& z)
    {
        acb_init(value_);
        acb_set_d_d(value_, z.real(), z.imag());
    }
    ~ArbNumber() { acb_clear(value_); }
    ArbNumber(const ArbNumber&) = delete;
    ArbNumber& operator=(const ArbNumber&) = delete;

    acb_ptr get() { return value_; }
    acb_srcptr get() const { return value_; }

    Complex ToComplex() const
    {
        return {arf_get_d(arb_midref(acb_realref(value_)), ARF_RND_NEAR),
                arf_get_d(arb_midref(acb_imagref(value_)), ARF_RND_NEAR)};
    }

private:
    acb_t value_;
};

// f_nu(z) into result at the working precision prec.
inline void ArbEvaluate(ArbFunction f, acb_ptr result, acb_srcptr nu, acb_srcptr z, slong prec)
{
    switch (f) {
    case ArbFunction::I:
        acb_hypgeom_bessel_i(result, nu, z, prec);
        break;
    case ArbFunction::K:
        acb_hypgeom_bessel_k(result, nu, z, prec);
        break;
    case ArbFunction::J:
        acb_hypgeom_bessel_j(result, nu, z, prec);
        break;
    case ArbFunction::Y:
        acb_hypgeom_bessel_y(result, nu, z, prec);
        break;
    case ArbFunction::H1:
    case ArbFunction::H2: {
        ArbNumber j, y;
        acb_hypgeom_bessel_jy(j.get(), y.get(), nu, z, prec);
        acb_mul_onei(y.get(), y.get());
        if (f == ArbFunction::H1) {
            acb_add(result, j.get(), y.get(), prec);
        } else {
            acb_sub(result, j.get(), y.get(), prec);
        }
        break;
    }
    }
}

// f_nu(z) and, when derivative is set, d/dz f_nu(z) = (nu/z) f_nu(z) - sign f_(nu+1)(z) with
// sign -1 for I and +1 for K, J, Y and the Hankel functions (DLMF 10.6.2, 10.29.2).
inline Complex ArbValue(ArbFunction f, const Complex& nu, const Complex& z, bool derivative = false)
{
    ArbNumber n(nu), x(z), value, next, ratio, result;
    for (slong prec = 128; prec <= 4096; prec *= 2) {
        ArbEvaluate(f, value.get(), n.get(), x.get(), prec);
        if (derivative) {
            ArbNumber nPlusOne;
            acb_add_ui(nPlusOne.get(), n.get(), 1, prec);
            ArbEvaluate(f, next.get(), nPlusOne.get(), x.get(), prec);
            acb_div(ratio.get(), n.get(), x.get(), prec);
            acb_mul(result.get(), ratio.get(), value.get(), prec);
            if (f == ArbFunction::I) {
                acb_add(result.get(), result.get(), next.get(), prec);
            } else {
                acb_sub(result.get(), result.get(), next.get(), prec);
            }
        } else {
            acb_set(result.get(), value.get());
        }
        if (acb_rel_accuracy_bits(result.get()) >= 60 || acb_is_zero(result.get())) break;
    }
    return result.ToComplex();
}

}  // namespace trelok::test
