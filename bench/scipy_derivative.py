#!/usr/bin/python3
"""Lumo's derivative and clipboard text beside scipy and numpy, in one run.

Runs Lumo's benchmarks BM_Derivative5000 and BM_ClipboardText5000 (which also write the
5000-point spectrum and Lumo's derivative of it to $LUMO_BENCH_DIR/derivative_5000.txt), then
on the same spectrum:
  - checks that scipy.signal.savgol_filter(y, 5, 1, deriv=1, mode="interp") gives Lumo's
    values (the least-squares line through five points, the ends from the first and last
    five), and times it;
  - times numpy.gradient (the three-point central difference, a cheaper derivative);
  - times numpy.savetxt of the two columns into a StringIO (the clipboard text's work);
and prints each time with the ratio Lumo / other.

    /usr/bin/python3 bench/scipy_derivative.py --lumo build/default/lumo_bench_core

Use the Debian python3-numpy and python3-scipy (/usr/bin/python3).
"""
import argparse
import io
import os
import sys

import numpy
import scipy
from scipy.signal import savgol_filter

import lumo_bench


def data_file():
    return os.path.join(lumo_bench.bench_folder(), "derivative_5000.txt")


def lumo_seconds(bench_binary):
    """Best wall time per run of each benchmark over seven repetitions."""
    return lumo_bench.best_by_name(
        lumo_bench.lumo_runs(bench_binary, "BM_Derivative5000$|BM_ClipboardText5000$", 7))


def best_seconds(f):
    return lumo_bench.best_seconds(f, 7)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lumo", metavar="BENCH_BINARY", required=True,
                        help="lumo_bench_core, to time Lumo in the same run")
    parser.add_argument("--json", action="store_true", help="the figures as JSON")
    args = parser.parse_args()
    if not args.json:
        lumo_bench.print_load("before")

    lumo = lumo_seconds(args.lumo)
    x, y, lumo_derivative = numpy.loadtxt(data_file(), unpack=True)
    step = x[1] - x[0]

    savgol = savgol_filter(y, 5, 1, deriv=1, delta=step, mode="interp")
    # Lumo keeps the derivative as 32-bit floats: compare to a float's precision.
    worst = numpy.max(numpy.abs(savgol - lumo_derivative) / numpy.maximum(numpy.abs(savgol), 1e-3))
    if not args.json:
        print(f"savgol_filter against Lumo: largest relative difference {worst:.2e}")
    if worst > 1e-5:
        print("the values differ", file=sys.stderr)
        return 1

    t_savgol = best_seconds(lambda: savgol_filter(y, 5, 1, deriv=1, delta=step, mode="interp"))
    t_gradient = best_seconds(lambda: numpy.gradient(y, step))

    def savetxt():
        buffer = io.StringIO()
        numpy.savetxt(buffer, numpy.column_stack((x, y)), fmt="%.15g", delimiter="\t")
        return buffer.getvalue()

    t_savetxt = best_seconds(savetxt)
    t_derivative = lumo["BM_Derivative5000"]
    t_clipboard = lumo["BM_ClipboardText5000"]
    if args.json:
        lumo_bench.print_json([
            lumo_bench.figure("derivative", "derivative, 5000 points", t_derivative, t_savgol,
                              "scipy.savgol_filter"),
            lumo_bench.figure("clipboard", "clipboard text, 5000 points", t_clipboard,
                              t_savetxt, "numpy.savetxt"),
        ])
        return 0
    print(f"numpy {numpy.__version__}, scipy {scipy.__version__}; 5000 points")
    print(f"Lumo derivative:             {t_derivative * 1e6:9.1f} µs")
    print(f"scipy savgol_filter:         {t_savgol * 1e6:9.1f} µs   "
          f"ratio Lumo / scipy {t_derivative / t_savgol:.3f}")
    print(f"numpy.gradient (3-point):    {t_gradient * 1e6:9.1f} µs   "
          f"ratio Lumo / numpy {t_derivative / t_gradient:.3f}")
    print(f"Lumo clipboard text:         {t_clipboard * 1e6:9.1f} µs")
    print(f"numpy.savetxt to StringIO:   {t_savetxt * 1e6:9.1f} µs   "
          f"ratio Lumo / numpy {t_clipboard / t_savetxt:.3f}")
    lumo_bench.print_load("after")
    return 0


if __name__ == "__main__":
    sys.exit(main())
