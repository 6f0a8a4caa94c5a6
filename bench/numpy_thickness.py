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
import json
import math
import subprocess
import sys
import timeit

import numpy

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
    out = subprocess.run(
        [bench_binary, "--benchmark_filter=BM_Thickness100$", "--benchmark_format=json",
         "--benchmark_repetitions=7"],
        check=True, capture_output=True, text=True).stdout
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    if not runs:
        raise RuntimeError("no timings in the benchmark's output")
    return min(b["real_time"] * scale[b["time_unit"]] for b in runs), runs[0]["Grosor_um"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lumo", metavar="BENCH_BINARY",
                        help="lumo_bench_core, to time Lumo's thickness in the same run")
    args = parser.parse_args()

    lam = maxima()
    result = thickness(lam)
    timer = timeit.Timer(lambda: thickness(lam))
    number, _ = timer.autorange()
    numpy_time = min(timer.repeat(repeat=7, number=number)) / number
    print(f"numpy {numpy.__version__} mean/diff over 100 maxima: {numpy_time * 1e6:.3f} us, "
          f"Grosor {numpy.float32(result)} um")
    if args.lumo:
        lumo_time, lumo_result = lumo_run(args.lumo)
        print(f"Lumo thickness over 100 maxima: {lumo_time * 1e6:.3f} us, "
              f"Grosor {lumo_result:.7g} um")
        print(f"ratio Lumo / numpy: {lumo_time / numpy_time:.4f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
