#!/usr/bin/env python3
"""Prints the reference values recorded in the core tests (mpmath, 30 significant digits).

Run by hand when a table needs a new row; neither the build nor the tests run it.
"""
from mpmath import mp, mpf, mpc, besseli, besselk, besselj, bessely, gamma, diff, sqrt, pi, exp, sin, log

mp.dps = 30


def c(x):
    x = mpc(x)
    return "{%s, %s}" % (mp.nstr(x.real, 20, min_fixed=-3, max_fixed=3), mp.nstr(x.imag, 20, min_fixed=-3, max_fixed=3))


def a(x):
    """An input, as the double it is."""
    x = complex(x)
    return "{%r, %r}" % (x.real, x.imag)


def r(x):
    return mp.nstr(mpf(x), 20, min_fixed=-3, max_fixed=3)


def section(title):
    print("\n// " + title)


section("Gamma: {z, Gamma(z)}")
for z in [mpc(0.1), mpc(2.5, 3), mpc(10, -5), mpc(0, 2), mpc(30), mpc(50, 20), mpc(1e-3, 1e-3),
          mpc(-2.5, 0.5), mpc(-7.3, -1.1), mpc(-0.5, 0)]:
    print("{%s, %s}," % (a(z), c(gamma(z))))

section("elementary: Sin(1+1i), Exp(2-3i), Log(3+4i), Pow(1+2i, 0.5-1.5i), Pow(2, 0.3+0.7i)")
print(c(sin(mpc(1, 1))), c(exp(mpc(2, -3))), c(log(mpc(3, 4))), c(mpc(1, 2) ** mpc(0.5, -1.5)),
      c(mpf(2) ** mpc(0.3, 0.7)))


def dzi(w, nu, z):
    return diff(lambda t: t ** w * besseli(nu, t), z)


section("power series: {kind, w, nu, z, value}")
series = [
    ("I", 0, 2.5 + 1j, 3 - 2j), ("I", 0, 0, 10j), ("I", 0, 7, 5 + 5j), ("I", 0, -0.5, 2),
    ("I", 0, 1, 25), ("I", 1 + 0.5j, 1, 2 + 1j), ("I", 0, 3, -4 + 1j),
    ("K", 0, 2, 3), ("K", 0, 7, 10j), ("K", 0, 3, 5 + 5j), ("K", 0, 2.5, 4), ("K", 0, 0, 0.01),
    ("K", 0, 1.25 - 0.5j, 2 + 1j), ("K", 0.5 - 0.25j, 1, 1.5 + 0.5j), ("K", 0.5 - 0.25j, 0.75, 1.5 + 0.5j),
    ("dI", 0, 3, 4 - 2j), ("dI", 0, 0.5, 7j), ("dI", 0.5 + 0.5j, 1.5, 2 + 1j), ("dI", 0, 6, 12 + 12j),
]
for kind, w, nu, z in series:
    w, nu, z = mpc(w), mpc(nu), mpc(z)
    if kind == "I":
        v = z ** w * besseli(nu, z)
    elif kind == "K":
        v = z ** w * besselk(nu, z)
    else:
        v = dzi(w, nu, z)
    print('{"%s", %s, %s, %s, %s},' % (kind, a(w), a(nu), a(z), c(v)))

section("large argument: {kind, nu, z, value, scale}")
orders = [0, 1, 2, 3, 4, 5, 6, 7, 0.5, -0.5, 1.5, -2.5]
args = [35, 31, 35j, -35j, -40j, 30 + 30j, 21.3 - 21.3j, -20 + 25j]
for nu in orders:
    for z in args:
        z = mpc(z)
        for kind in ("I", "K", "dI"):
            if kind == "I":
                v = besseli(nu, z)
            elif kind == "K":
                v = besselk(nu, z)
            else:
                v = besseli(nu, z, derivative=1)
            if z.real == 0:
                # On the imaginary axis I and I' oscillate: compare against |J| + |Y| of |z| (or
                # their derivatives) rather than the value itself, which has zeros.
                x = abs(z)
                if kind == "I":
                    scale = abs(besselj(nu, x)) + abs(bessely(nu, x))
                elif kind == "dI":
                    scale = abs(besselj(nu, x, 1)) + abs(bessely(nu, x, 1))
                else:
                    scale = abs(v)
            else:
                scale = abs(v)
            print('{"%s", %r, %s, %s, %s},' % (kind, float(nu), a(z), c(v), r(scale)))

section("J above the threshold: {nu, x, J, |J| + |Y|}")
for nu in [0, 1, 2.5, 5, 7, 0.5, -0.5]:
    for x in [30.5, 40, 55.3]:
        print("{%r, %r, %s, %s}," % (float(nu), float(x), r(besselj(nu, x)), r(abs(besselj(nu, x)) + abs(bessely(nu, x)))))
