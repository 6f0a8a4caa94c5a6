#!/usr/bin/python3
"""The thickness over 100 interference maxima with numpy, beside Lumo's.

Builds the same 100 maxima as bench/core_sample.cpp (32-bit values, as Lumo keeps them),
times numpy's mean and diff on them (mean wavelength squared over 1000 * |mean spacing| *
2 * n), and prints the best time per calculation. With --lumo PATH_TO_lumo_bench_core it also
runs Lumo's thickness benchmark in the same run and prints both times side by side with the
ratio Lumo / numpy, and both results.

    /usr/bin/python3 bench/numpy_thickness.py --lumo build/default/lumo_bench_core

Use the Debian python3-numpy (/usr/bin/python3), not another interpreter's numpy.
"""
import argparse
import math
import sys

import numpy

import lumo_bench
from lumo_bench import best_seconds, lumo_runs

INDEX = 3.5


def maxima():
    two_n_d = 2 * 3.5 * 2835
    return numpy.array([two_n_d / (40 - 0.25 * i) + 0.05 * math.sin(i * 12.9898)
                        for i in range(1, 101)], dtype=numpy.float32)


def thickness(lam):
    # float64 arithmetic on the 32-bit values, as Lumo computes.
    lam = lam.astype(numpy.float64)
    return lam.mean() ** 2 / (1000 * abs(numpy.diff(lam).mean()) * 2 * INDEX)


def lumo_run(bench_binary):
    runs = lumo_runs(bench_binary, "BM_Thickness100$", 7)
    if not runs:
        raise RuntimeError("no timings in the benchmark's output")
    return min(b["seconds"] for b in runs), runs[0]["Grosor_um"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lumo", metavar="BENCH_BINARY",
                        help="lumo_bench_core, to time Lumo's thickness in the same run")
    parser.add_argument("--json", action="store_true", help="the figures as JSON")
    args = parser.parse_args()
    if args.json and not args.lumo:
        parser.error("--json needs --lumo")
    if not args.json:
        lumo_bench.print_load("before")

    lam = maxima()
    result = thickness(lam)
    numpy_time = best_seconds(lambda: thickness(lam), 7)
    lumo_time, lumo_result = lumo_run(args.lumo) if args.lumo else (None, None)
    if args.json:
        lumo_bench.print_json([lumo_bench.figure("thickness", "thickness over 100 maxima",
                                                 lumo_time, numpy_time)])
        return 0
    print(f"numpy {numpy.__version__} mean/diff over 100 maxima: {numpy_time * 1e6:.3f} us, "
          f"Grosor {numpy.float32(result)} um")
    if args.lumo:
        print(f"Lumo thickness over 100 maxima: {lumo_time * 1e6:.3f} us, "
              f"Grosor {lumo_result:.7g} um")
        print(lumo_bench.ratio_text(lumo_time, numpy_time))
    lumo_bench.print_load("after")
    return 0


if __name__ == "__main__":
    sys.exit(main())
