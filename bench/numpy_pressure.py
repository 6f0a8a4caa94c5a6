#!/usr/bin/python3
"""The ruby pressure scales and the .PRE file with numpy, beside Lumo's.

Builds the same 100 000 wavelengths as bench/core_pressure.cpp (690..730 nm, λ0 694.38 nm)
and times each scale's expression vectorised in numpy; reads the .PRE file of 100 records
that the benchmark program leaves in its folder with numpy.genfromtxt(delimiter=","). With
--lumo PATH_TO_lumo_bench_core it runs Lumo's benchmarks in the same run and prints the
times side by side with the ratio Lumo / numpy, and checks that both give the same last
pressure.

    /usr/bin/python3 bench/numpy_pressure.py --lumo build/default/lumo_bench_core

Use the Debian python3-numpy (/usr/bin/python3), not another interpreter's numpy.
"""
import argparse
import os
import sys

import numpy

import lumo_bench
from lumo_bench import bench_folder, best_by_name, best_seconds, lumo_runs

LAMBDA0 = 694.38


def wavelengths():
    return 690 + 40.0 * numpy.arange(100000) / 1e5


def power(a, b):
    return lambda lam: 10 * (a / b) * ((1 + (lam - LAMBDA0) / LAMBDA0) ** b - 1)


def ruby2020(lam):
    x = (lam - LAMBDA0) / LAMBDA0
    return 10 * 1870 * x * (1 + 5.63 * x)


# In the order of the benchmark's argument 0..3.
SCALES = [("Del laboratorio", power(1904, 7.665)), ("Mao et al. 1986", power(1904, 7.665)),
          ("Dewaele et al. 2008", power(1920, 9.61)), ("Shen et al. 2020 (Ruby2020)", ruby2020)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lumo", metavar="BENCH_BINARY",
                        help="lumo_bench_core, to time Lumo's scales and file in the same run")
    parser.add_argument("--json", action="store_true", help="the figures as JSON")
    args = parser.parse_args()
    if args.json and not args.lumo:
        parser.error("--json needs --lumo")
    out = (lambda text: None) if args.json else print
    if not args.json:
        lumo_bench.print_load("before")
    figures = []

    lumo = {}
    last = {}
    if args.lumo:
        runs = lumo_runs(args.lumo, "BM_(Pressures100k|SavePre100|LoadPre100)", 5)
        lumo = best_by_name(runs)
        for b in runs:
            if "last_kbar" in b:
                last[b.get("run_name", b["name"])] = b["last_kbar"]

    lam = wavelengths()
    for i, (name, f) in enumerate(SCALES):
        t = best_seconds(lambda: f(lam), 5)
        line = (f"{name}: numpy {t * 1e6:.1f} us for 100000 "
                f"({lumo_bench.last_faults_per_call:.1f} page faults a call)")
        key = f"BM_Pressures100k/{i}"
        if key in lumo:
            line += f", Lumo {lumo[key] * 1e6:.1f} us, {lumo_bench.ratio_text(lumo[key], t)}"
            figures.append(lumo_bench.figure(f"ruby_{i}", f"ruby pressure, 10^5 wavelengths, {name}",
                                             lumo[key], t))
            if abs(last[key] - f(lam)[-1]) > 1e-9 * abs(f(lam)[-1]):
                line += f"  DIFFERENT RESULT: {last[key]} against {f(lam)[-1]}"
        out(line)

    path = os.path.join(bench_folder(), "presiones_100.PRE")
    if os.path.exists(path):
        t = best_seconds(lambda: numpy.genfromtxt(path, delimiter=","), 5)
        rows = numpy.genfromtxt(path, delimiter=",")
        line = f".PRE of {len(rows)} records: numpy.genfromtxt {t * 1e6:.1f} us"
        if "BM_LoadPre100" in lumo:
            line += (f", Lumo load {lumo['BM_LoadPre100'] * 1e6:.1f} us (ratio Lumo / numpy "
                     f"{lumo['BM_LoadPre100'] / t:.3f}), save {lumo['BM_SavePre100'] * 1e6:.1f} us")
            figures.append(lumo_bench.figure("pre_load", ".PRE of 100 records, load",
                                             lumo["BM_LoadPre100"], t, "numpy.genfromtxt"))
            figures.append(lumo_bench.figure("pre_save", ".PRE of 100 records, save",
                                             lumo["BM_SavePre100"]))
        out(line)
    else:
        out(f"no {path}: run the benchmark program first (or give --lumo)")
    if args.json:
        lumo_bench.print_json(figures)
    else:
        lumo_bench.print_load("after")
    return 0


if __name__ == "__main__":
    sys.exit(main())
