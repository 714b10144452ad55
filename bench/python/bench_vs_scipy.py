#!/usr/bin/env python3
"""Times trelok against scipy.special on the same points, best of several runs.

Five sets of 200,000 points each, for jv, iv and kv: real order 0..20 with x in 0.1..100; real
order with x log-uniform in 1e-3..1e3; whole orders 0..20 with x in 0.1..100; real order with
complex z, |z| log-uniform in 1e-3..1e3; real order with complex z, |z| in 0.1..100. Prints each
time and the ratio trelok / scipy per set and function.

    PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_vs_scipy.py [--points N] [--repeat R] [--threads T]
"""
import argparse
import time

import numpy as np
import scipy.special

import trelok


def sets(n, rng):
    def log_uniform(lo, hi):
        return np.exp(rng.uniform(np.log(lo), np.log(hi), n))

    def phase():
        return np.exp(1j * rng.uniform(-np.pi, np.pi, n))

    return [
        ("real order 0..20, x in 0.1..100", rng.uniform(0, 20, n), rng.uniform(0.1, 100, n)),
        ("real order 0..20, x log-uniform 1e-3..1e3", rng.uniform(0, 20, n), log_uniform(1e-3, 1e3)),
        ("whole orders 0..20, x in 0.1..100", rng.integers(0, 21, n).astype(float), rng.uniform(0.1, 100, n)),
        ("real order 0..20, complex z, |z| log-uniform 1e-3..1e3", rng.uniform(0, 20, n),
         log_uniform(1e-3, 1e3) * phase()),
        ("real order 0..20, complex z, |z| in 0.1..100", rng.uniform(0, 20, n), rng.uniform(0.1, 100, n) * phase()),
    ]


def best_time(function, v, z, repeat):
    best = float("inf")
    for _ in range(repeat):
        start = time.perf_counter()
        function(v, z)
        best = min(best, time.perf_counter() - start)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points", type=int, default=200_000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--threads", type=int, default=0, help="trelok's threads (0: the machine's cores)")
    args = parser.parse_args()
    trelok.set_num_threads(args.threads)
    rng = np.random.default_rng(2024)
    print("trelok threads: %d; %d points per set, best of %d runs" % (trelok.get_num_threads(), args.points,
                                                                      args.repeat))
    print("%-56s %-4s %10s %10s %8s" % ("set", "fn", "trelok ms", "scipy ms", "ratio"))
    worst = 0.0
    with np.errstate(all="ignore"):
        for title, v, z in sets(args.points, rng):
            for name in ("jv", "iv", "kv"):
                ours = best_time(getattr(trelok, name), v, z, args.repeat)
                theirs = best_time(getattr(scipy.special, name), v, z, args.repeat)
                worst = max(worst, ours / theirs)
                print("%-56s %-4s %10.1f %10.1f %8.2f" % (title, name, ours * 1e3, theirs * 1e3, ours / theirs))
    print("largest ratio: %.2f" % worst)


if __name__ == "__main__":
    main()
