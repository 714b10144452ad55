#!/usr/bin/env python3
"""Generates core/bessel/AiryCoefficients.h: the Taylor series in u = 1 - x^2 of the coefficients
A_k, B_k, C_k and D_k of the uniform asymptotic expansions of the Hankel functions for large order
through the turning point (DLMF 10.20.10, 10.20.11), in exact rational arithmetic, rounded once.

With p = u^(-1/2), h(u) = (atanh p^-1 - p^-1) p^3 = sum_j u^j / (2j + 3) = (1 + q(u)) / 3,
W = 1 / (u h) and the Debye polynomials U_m(p) = p^m P_m(p^2), V_m(p) = p^m Q_m(p^2)
(scripts/debye_coefficients.py), the formulas' powers of zeta^(1/2) and p combine to whole powers
of u:

    A_k = u^-k sum_(j=0..2k) b_j W^j P_(2k-j)(1/u),
    B_k = -2^(1/3) u^(-k-1) (1 + q)^(-1/3) sum_(j=0..2k+1) a_j W^j P_(2k+1-j)(1/u),
    C_k = -2^(-1/3) u^-k (1 + q)^(1/3) sum_(j=0..2k+1) b_j W^j Q_(2k+1-j)(1/u),
    D_k = u^-k sum_(j=0..2k) a_j W^j Q_(2k-j)(1/u),

with a_j, b_j the Airy coefficients (DLMF 9.7.2). Their negative powers of u cancel exactly (the
script checks it); the explicit sums cancel likewise in floating point near u = 0, which is why
the expansion takes these series there.

    python3 scripts/airy_coefficients.py > core/bessel/AiryCoefficients.h   (mpmath: python3-mpmath)
    clang-format -i core/bessel/AiryCoefficients.h
"""
import os
import sys
from fractions import Fraction
from math import factorial

import mpmath

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from debye_coefficients import debye_polynomials  # noqa: E402

K = 7  # A_k, ... for k = 0..K-1
N = 50  # Taylor terms u^0 .. u^(N-1)
M = N + 3 * K + 4  # the series' powers carried through the products


def debye():
    """P_m and Q_m, m = 0..2K: U_m(p) = p^m P_m(p^2), V_m(p) = p^m Q_m(p^2), each as {power: coefficient}."""
    u, v = debye_polynomials(2 * K + 1)
    P = [{i: poly.get(m + 2 * i, Fraction(0)) for i in range(m + 1)} for m, poly in enumerate(u)]
    Q = [{i: poly.get(m + 2 * i, Fraction(0)) for i in range(m + 1)} for m, poly in enumerate(v)]
    return P, Q


def mul(a, b):
    out = {}
    for n, c in a.items():
        for m, d in b.items():
            if n + m <= M:
                out[n + m] = out.get(n + m, Fraction(0)) + c * d
    return out


def scale(a, f, shift=0):
    return {n + shift: c * f for n, c in a.items() if n + shift <= M}


def add_into(out, a):
    for n, c in a.items():
        out[n] = out.get(n, Fraction(0)) + c


def power_of_one_plus(q, alpha):
    """(1 + q)^alpha for a series q without constant term (J. C. P. Miller's recurrence)."""
    c = [Fraction(1)]
    for n in range(1, M + 1):
        s = Fraction(0)
        for k in range(1, n + 1):
            s += (alpha * k - (n - k)) * q.get(k, Fraction(0)) * c[n - k]
        c.append(s / n)
    return {n: x for n, x in enumerate(c)}


def airy_coefficients(count):
    a = []
    for j in range(count):
        num = 1
        for m in range(2 * j + 1, 6 * j, 2):
            num *= m
        a.append(Fraction(num, 216 ** j * factorial(j)))
    b = [Fraction(1)] + [-Fraction(6 * j + 1, 6 * j - 1) * a[j] for j in range(1, count)]
    return a, b


P, Q = debye()
a, b = airy_coefficients(2 * K + 1)
q = {j: Fraction(3, 2 * j + 3) for j in range(1, M + 1)}
inverse = power_of_one_plus(q, Fraction(-1))
W = scale(inverse, Fraction(3), -1)  # 3 / (u (1 + q))
Wpow = [{0: Fraction(1)}]
for j in range(2 * K + 1):
    Wpow.append(mul(Wpow[-1], W))
third = power_of_one_plus(q, Fraction(1, 3))
minus_third = power_of_one_plus(q, Fraction(-1, 3))


def laurent_of_inverse(poly):  # P(1/u)
    return {-i: c for i, c in poly.items()}


def combination(weights, polys, top, k_shift):
    out = {}
    for j in range(top + 1):
        add_into(out, scale(mul(Wpow[j], laurent_of_inverse(polys[top - j])), weights[j]))
    return scale(out, Fraction(1), k_shift)


rows = {"A": [], "B": [], "C": [], "D": []}
for k in range(K):
    rows["A"].append(combination(b, P, 2 * k, -k))
    rows["B"].append(scale(mul(combination(a, P, 2 * k + 1, -k - 1), minus_third), Fraction(-1)))
    rows["C"].append(scale(mul(combination(b, Q, 2 * k + 1, -k), third), Fraction(-1)))
    rows["D"].append(combination(a, Q, 2 * k, -k))

mpmath.mp.dps = 50
factors = {"A": mpmath.mpf(1), "B": mpmath.cbrt(2), "C": 1 / mpmath.cbrt(2), "D": mpmath.mpf(1)}
for name, series_list in rows.items():
    for k, series in enumerate(series_list):
        # The negative powers cancel exactly.
        assert all(c == 0 for n, c in series.items() if n < 0), (name, k)

assert rows["A"][0].get(0) == 1 and rows["A"][1].get(0) == Fraction(-1, 225)
assert rows["B"][0][0] == Fraction(1, 70)  # B_0(0) = 2^(1/3) / 70


def value(name, series, n):
    c = series.get(n, Fraction(0))
    return float(mpmath.mpf(c.numerator) / c.denominator * factors[name])


# The powers of u each row needs: for |u| up to U_BANDS[i] and |nu| from NU_BANDS[j] on, the
# length past which the rest of a row's terms, over |nu|^(2k), is below 1e-17 of its sum's leading
# size (1 for A and D, |B_0(0)| and |C_0(0)| for B and C).
U_BANDS = [0.1, 0.2, 0.3, 0.4, 0.5]
NU_BANDS = [20, 30, 45, 70]
LEAD = {"A": 1.0, "B": 0.018, "C": 0.16, "D": 1.0}
lengths = []
for ub in U_BANDS:
    row = []
    for nb in NU_BANDS:
        per_k = []
        for k in range(K):
            need = 1
            for name in "ABCD":
                c = [abs(value(name, rows[name][k], n)) for n in range(N)]
                bound = 1e-17 * LEAD[name] * nb ** (2 * k)
                # the smallest length whose rest (with the table's last terms continued at the
                # rate 1/1.07 beyond it) is below the bound
                for length in range(1, N + 1):
                    rest = sum(c[n] * ub ** n for n in range(length, N)) + c[N - 1] * ub ** N / (1 - ub / 0.9)
                    if rest <= bound:
                        break
                else:
                    raise SystemExit(f"{N} powers do not reach |u| = {ub} at |nu| = {nb}")
                need = max(need, length)
            per_k.append(need)
        row.append(per_k)
    lengths.append(row)

print("""#pragma once
// The Taylor series in u = 1 - x^2 of the coefficients A_k, B_k, C_k and D_k (k = 0..%d) of the
// uniform asymptotic expansions of the Hankel functions for large order through the turning
// point (DLMF 10.20.10, 10.20.11): row k holds the coefficients of u^0 .. u^%d, computed in exact
// rational arithmetic (B_k and C_k times 2^(1/3) and 2^(-1/3)) and rounded once; and the powers
// of u that row k needs for |u| up to kAiryTaylorU[i] and |nu| from kAiryTaylorNu[j] on
// (kAiryTaylorLength[i][j][k]), past which the rest of its terms over |nu|^(2k) is below 1e-17.
// Generated by scripts/airy_coefficients.py (then clang-format); do not edit. Internal to the
// core library.
namespace trelok::detail {

inline constexpr int kAiryTaylorTerms = %d;  // the k of the rows
inline constexpr int kAiryTaylorPowers = %d;  // the powers of u in a row
""" % (K - 1, N - 1, K, N))
for name in "ABCD":
    print(f"inline constexpr double kAiryTaylor{name}[kAiryTaylorTerms][kAiryTaylorPowers] = {{")
    for series in rows[name]:
        print("    {" + ", ".join(repr(value(name, series, n)) for n in range(N)) + "},")
    print("};")
    print()
print("inline constexpr int kAiryTaylorBandsU = %d, kAiryTaylorBandsNu = %d;" % (len(U_BANDS), len(NU_BANDS)))
print("inline constexpr double kAiryTaylorU[kAiryTaylorBandsU] = {%s};" % ", ".join(repr(b) for b in U_BANDS))
print("inline constexpr double kAiryTaylorNu[kAiryTaylorBandsNu] = {%s};" % ", ".join(repr(float(b)) for b in NU_BANDS))
print("inline constexpr int kAiryTaylorLength[kAiryTaylorBandsU][kAiryTaylorBandsNu][kAiryTaylorTerms] = {")
for row in lengths:
    print("    {" + ", ".join("{" + ", ".join(str(n) for n in per_k) + "}" for per_k in row) + "},")
print("};")
print()
print("}  // namespace trelok::detail")
