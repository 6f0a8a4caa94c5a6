#!/usr/bin/python3
"""Lumo's smoothing and normalising against numpy and scipy, on 5000 points, in the same run.

Runs Lumo's benchmarks BM_Smooth5000 and BM_Normalise5000 (bench/core_operations.cpp) and
times their counterparts on the same data (32-bit floats, as Lumo holds them):

    smoothing    scipy.signal.lfilter([.2, .2, .2], [1, -.2, -.2], x): the same rule, each
                 point the mean of its two smoothed left neighbours, itself and its two right
                 ones, a recursion that waits for each point's left neighbours as Lumo's does;
                 and, for information, numpy.convolve(x, numpy.ones(5) / 5, "same"), a plain
                 five-point mean without that chain
    normalising  q = x / r; q * 10 / q.max()

then prints the times and the ratio Lumo / peer. Lumo's normalising also checks every quotient
for a division by zero and an overflow before storing any.

    /usr/bin/python3 bench/numpy_operations.py --lumo build/default/lumo_bench_core

Use the Debian python3-numpy (/usr/bin/python3), not another interpreter's numpy.
"""
import argparse
import sys

import numpy
from scipy.signal import lfilter

import lumo_bench

REPETITIONS = 7


def lumo_seconds(bench_binary):
    """Best wall time per run of each Lumo benchmark over the repetitions, by name."""
    best = lumo_bench.best_by_name(
        lumo_bench.lumo_runs(bench_binary, "^BM_(Smooth|Normalise)5000$", REPETITIONS))
    if set(best) != {"BM_Smooth5000", "BM_Normalise5000"}:
        raise RuntimeError(f"unexpected benchmarks in the output: {sorted(best)}")
    return best


def best_seconds(function):
    return lumo_bench.best_seconds(function, REPETITIONS)


NAMES = (("BM_Smooth5000", "smoothing  ", "smooth", "scipy.signal.lfilter"),
         ("BM_Normalise5000", "normalising", "normalise", "numpy"))


def numpy_seconds():
    # The data of bench/core_operations.cpp.
    i = numpy.arange(1, 5001, dtype=numpy.float64)
    x = (5 + 3 * numpy.sin(i / 100.0)).astype(numpy.float32)
    r = (2 + numpy.cos(i / 70.0)).astype(numpy.float32)
    kernel = numpy.ones(5, dtype=numpy.float32) / 5

    b = numpy.array([.2, .2, .2], dtype=numpy.float32)
    a = numpy.array([1, -.2, -.2], dtype=numpy.float32)

    def smooth():
        return lfilter(b, a, x)

    def convolve():
        return numpy.convolve(x, kernel, "same")

    def normalise():
        q = x / r
        return q * 10 / q.max()

    assert smooth().shape == x.shape and convolve().shape == x.shape
    assert abs(float(normalise().max()) - 10) < 1e-5
    return {"BM_Smooth5000": best_seconds(smooth), "convolve": best_seconds(convolve),
            "BM_Normalise5000": best_seconds(normalise)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lumo", metavar="BENCH_BINARY", required=True,
                        help="lumo_bench_core, to time Lumo in the same run")
    parser.add_argument("--json", action="store_true", help="the figures as JSON")
    args = parser.parse_args()

    if not args.json:
        lumo_bench.print_load("before")
    lumo = lumo_seconds(args.lumo)
    ours = numpy_seconds()
    if args.json:
        lumo_bench.print_json([
            lumo_bench.figure(key, what.strip() + ", 5000 points", lumo[name], ours[name], peer)
            for name, what, key, peer in NAMES])
        return 0
    print(f"numpy {numpy.__version__}, 5000 points, best of {REPETITIONS}")
    for name, what, _, peer in NAMES:
        print(f"{what}  Lumo {lumo[name] * 1e6:8.2f} us   {peer} {ours[name] * 1e6:8.2f} us   "
              f"{lumo_bench.ratio_text(lumo[name], ours[name], peer)}")
    print(f"(numpy.convolve, a five-point mean without the chain: {ours['convolve'] * 1e6:.2f} us)")
    lumo_bench.print_load("after")
    return 0


if __name__ == "__main__":
    sys.exit(main())
