#!/usr/bin/python3
"""The absorption coefficient's figures beside numpy's, in one run.

Runs Lumo's absorption benchmarks (bench/core_absorption.cpp), which leave their data in the
benchmark folder (lumo_bench.bench_folder()), then does the same with numpy: α from the same
rescaled transmittances, the excitonic edge model at the same energies (vectorised, the
textbook form), numpy.polyfit(cov=True) on the same 5000 points, and numpy.loadtxt(skiprows=3)
of the same .ABS file. Prints both times, the ratio Lumo / numpy and the largest relative
difference of the values.

    /usr/bin/python3 bench/absorption_numpy.py --lumo build/default/lumo_bench_core

Use the Debian python3-numpy (/usr/bin/python3).
"""
import argparse
import os

import numpy

import lumo_bench
from lumo_bench import bench_folder, best_by_name, best_seconds, lumo_runs

PI = 3.1416


def alpha(t, n=3.5, d_um=1.0):
    r = (n - 1) ** 2 / (n + 1) ** 2
    a = (1 - r) ** 2 / (2 * t)
    return numpy.log(a + numpy.sqrt(a * a + r * r)) / (d_um * 1e-4)


def model(e, eg=2.0, ry=.01, gx=.002, gc=.004, n=2.5, c=1000):
    b = numpy.zeros_like(e)
    u = numpy.zeros_like(e)
    for m in (1, 2, 3):
        em = eg - ry / m ** 2
        gm = gx if m == 1 else gc - (gc - gx) / m ** 2
        b += (2 * ry / m ** 3) * gm / ((e - em) ** 2 + gm ** 2)
        u += (ry / m ** 3) * gc / ((e - em) ** 2 + gc ** 2)
    x = e - eg
    s = .5 * (PI / 2 + numpy.arctan(x / gc))
    rho = numpy.sqrt(x * x + gc * gc)
    aa = PI * numpy.sqrt(ry / 2) * numpy.sqrt((rho + x) / rho ** 2)
    bb = PI * numpy.sqrt(ry / 2) * numpy.sqrt((rho - x) / rho ** 2)
    k = (PI / 2) * numpy.sinh(2 * aa) / (numpy.cosh(2 * aa) - numpy.cos(2 * bb))
    return c / (n * e) * (b + s - u + k)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lumo", required=True, help="path of lumo_bench_core")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--json", action="store_true", help="the figures as JSON")
    args = parser.parse_args()
    if not args.json:
        lumo_bench.print_load("before")
    lumo = best_by_name(lumo_runs(args.lumo, "Absorption5000|EdgeModel5000|LineFit5000|Abs",
                                  args.repetitions))
    folder = bench_folder()
    t, a_lumo = numpy.loadtxt(os.path.join(folder, "absorption_t_alpha.txt"), unpack=True)
    inside = a_lumo != 0
    e, m_lumo = numpy.loadtxt(os.path.join(folder, "absorption_model.txt"), unpack=True)
    x, y = numpy.loadtxt(os.path.join(folder, "absorption_fit.txt"), unpack=True)
    abs_path = os.path.join(folder, "absorption_5000.ABS")

    rows = [
        ("BM_Absorption5000", "alpha", "absorption", lambda: alpha(t),
         numpy.max(numpy.abs(alpha(t)[inside] / a_lumo[inside] - 1))),
        ("BM_EdgeModel5000", "model", "edge_model", lambda: model(e),
         numpy.max(numpy.abs(model(e).astype(numpy.float32) / m_lumo - 1))),
        ("BM_LineFit5000", "polyfit(cov=True)", "line_fit",
         lambda: numpy.polyfit(x, y, 1, cov=True), 0.0),
        ("BM_AbsLoad5000", "loadtxt(skiprows=3)", "abs_load",
         lambda: numpy.loadtxt(abs_path, delimiter=",", skiprows=3), 0.0),
    ]
    figures = []
    if not args.json:
        print(f"{'figure':24} {'Lumo':>10} {'numpy':>10} {'Lumo/numpy':>11} {'max rel diff':>13}")
    for name, what, key, call, diff in rows:
        numpy_s = best_seconds(call, args.repetitions)
        lumo_s = lumo[name]
        figures.append(lumo_bench.figure(key, f"{name} ({what})", lumo_s, numpy_s))
        if not args.json:
            print(f"{name:24} {lumo_s * 1e6:8.1f}us {numpy_s * 1e6:8.1f}us "
                  f"{lumo_s / numpy_s:11.2f} {diff:13.2e}  ({what})")
    figures.append(lumo_bench.figure("abs_save", "BM_AbsSave5000", lumo["BM_AbsSave5000"]))
    if args.json:
        lumo_bench.print_json(figures)
        return
    print(f"{'BM_AbsSave5000':24} {lumo['BM_AbsSave5000'] * 1e6:8.1f}us")
    lumo_bench.print_load("after")


if __name__ == "__main__":
    main()
