#!/usr/bin/python3
"""How long numpy.loadtxt takes on the numeric part of a spectrum file.

Reads the first N + 3 lines (the point count, the range and the N intensities) of the
5000-point file that bench/core_asc_workspace.cpp writes, and prints the best time per load.
With --lumo PATH_TO_lumo_bench_core it also runs Lumo's load benchmark in the same run and
prints both times side by side with the ratio Lumo / numpy.

    /usr/bin/python3 bench/numpy_loadtxt.py --lumo build/default/lumo_bench_core

Use the Debian python3-numpy (/usr/bin/python3), not another interpreter's numpy.
"""
import argparse
import os
import sys

import numpy

from lumo_bench import bench_folder, best_seconds, lumo_runs


def default_file():
    return os.path.join(bench_folder(), "asc_5000.ASC")


def lumo_load_seconds(bench_binary):
    """Runs Lumo's load benchmark (which also writes the file) and returns its best wall time
    per load over seven repetitions, the statistic taken for numpy below."""
    times = [b["seconds"] for b in lumo_runs(bench_binary, "BM_LoadSpectrum5000$", 7)]
    if not times:
        raise RuntimeError("no timings in the benchmark's output")
    return min(times)


def numpy_load_seconds(path):
    with open(path, "rb") as f:
        n = int(float(f.readline()))
    rows = (500 if n == 0 else n) + 3

    def load():
        return numpy.loadtxt(path, max_rows=rows, encoding="cp1252")  # the file's own bytes

    values = load()
    assert values.shape == (rows,), values.shape
    return best_seconds(load, 7), rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", nargs="?", default=default_file())
    parser.add_argument("--lumo", metavar="BENCH_BINARY",
                        help="lumo_bench_core, to time Lumo's load in the same run")
    args = parser.parse_args()

    lumo = lumo_load_seconds(args.lumo) if args.lumo else None
    numpy_time, rows = numpy_load_seconds(args.file)
    print(f"numpy {numpy.__version__} loadtxt, first {rows} lines of {args.file}: "
          f"{numpy_time * 1e3:.3f} ms")
    if lumo is not None:
        print(f"Lumo load (read, parse, store; all N + 17 lines): {lumo * 1e3:.3f} ms")
        print(f"ratio Lumo / numpy: {lumo / numpy_time:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
