#!/usr/bin/python3
"""How long numpy.loadtxt takes on the numeric part of a spectrum file, beside Lumo's load.

Reads the first N + 3 lines (the point count, the range and the N intensities) of the
5000-point file that bench/core_spectrum_file.cpp writes, and prints the best time per load.
With --lumo PATH_TO_lumo_bench_core it also runs Lumo's load benchmark (read the file, parse
it, store it: all N + 17 lines) and its parse alone in the same run, and prints both times
with the ratio Lumo / numpy and Lumo's time per number read.

    /usr/bin/python3 bench/numpy_loadtxt.py --lumo build/default/lumo_bench_core

Use the Debian python3-numpy (/usr/bin/python3), not another interpreter's numpy.
"""
import argparse
import os
import sys

import numpy

import lumo_bench

REPETITIONS = 7


def default_file():
    return os.path.join(lumo_bench.bench_folder(), "asc_5000.ASC")


def lumo_seconds(bench_binary):
    """Runs Lumo's load benchmark (which also writes the file) and the parse of the same bytes,
    and returns their best wall times over the repetitions, the statistic taken for numpy."""
    best = lumo_bench.best_by_name(lumo_bench.lumo_runs(
        bench_binary, "^BM_(LoadSpectrum|ParseSpectrumFile)5000$", REPETITIONS))
    if set(best) != {"BM_LoadSpectrum5000", "BM_ParseSpectrumFile5000"}:
        raise RuntimeError(f"unexpected benchmarks in the output: {sorted(best)}")
    return best


def numpy_load_seconds(path):
    with open(path, "rb") as f:
        n = int(float(f.readline()))
    rows = (500 if n == 0 else n) + 3

    def load():
        return numpy.loadtxt(path, max_rows=rows, encoding="cp1252")  # the file's own bytes

    values = load()
    assert values.shape == (rows,), values.shape
    return lumo_bench.best_seconds(load, REPETITIONS), rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", nargs="?", default=default_file())
    parser.add_argument("--lumo", metavar="BENCH_BINARY",
                        help="lumo_bench_core, to time Lumo's load in the same run")
    parser.add_argument("--json", action="store_true", help="the figures as JSON")
    args = parser.parse_args()

    if not args.json:
        lumo_bench.print_load("before")
    lumo = lumo_seconds(args.lumo) if args.lumo else None
    numpy_time, rows = numpy_load_seconds(args.file)
    faults = lumo_bench.last_faults_per_call
    if args.json:
        if lumo is None:
            parser.error("--json needs --lumo")
        parse = lumo["BM_ParseSpectrumFile5000"]
        lumo_bench.print_json([
            lumo_bench.figure("asc_load", "read a 5000-point .ASC", lumo["BM_LoadSpectrum5000"],
                              numpy_time, "numpy.loadtxt"),
            lumo_bench.figure("asc_number", "parse a 5000-point .ASC, per number",
                              parse / rows),
        ])
        return 0
    print(f"numpy {numpy.__version__} loadtxt, first {rows} lines of {args.file}: "
          f"{numpy_time * 1e3:.3f} ms ({faults:.1f} page faults a call)")
    if lumo is not None:
        load = lumo["BM_LoadSpectrum5000"]
        parse = lumo["BM_ParseSpectrumFile5000"]
        print(f"Lumo load (read, parse, store; all N + 17 lines): {load * 1e3:.3f} ms")
        print(f"Lumo parse alone: {parse * 1e6:.1f} us, {parse / rows * 1e9:.1f} ns a number")
        print(lumo_bench.ratio_text(load, numpy_time, "numpy"))
    lumo_bench.print_load("after")
    return 0


if __name__ == "__main__":
    sys.exit(main())
