#!/usr/bin/python3
"""The Python module lumo beside numpy, in one run.

  read       lumo.read_spectrum of a 5000-point spectrum file against numpy.loadtxt of its
             numeric lines (N, the range and the N intensities);
  folder     lumo.read_spectra of 1000 such files in one call (threads inside) against a loop
             of numpy.loadtxt: files per second;
  overhead   one call of lumo.derivative on a 10-point spectrum;
  analyses   smoothing, normalising, the sum of 20 Lorentzians over 5000 points and the
             points' energies, against the numpy expression on the same arrays;
  pressure   lumo.ruby_pressure of 100 000 wavelengths in one call (an array) on Mao's and
             Dewaele's scales, against the same formula in numpy.

Prints each time and the ratio Lumo / numpy (below 1: lumo is faster), and the load the
machine was under before and after; with --json the figures for bench/table.py instead.

    PYTHONPATH=build/default/python /usr/bin/python3 bench/python_module.py

The files are written into a fresh temporary folder, removed at the end.
"""
import os
import shutil
import sys
import tempfile
import timeit

import numpy

import lumo
import lumo_bench
from lumo_bench import best_seconds

REPEAT = 7


def five_thousand_points():
    i = numpy.arange(1, 5001, dtype=numpy.float64)
    return (5 + 3 * numpy.sin(i / 100.0)).astype(numpy.float32)


FIGURES = []
AS_JSON = "--json" in sys.argv[1:]


def line(key, name, lumo_s, numpy_s, unit=1e-6, unit_name="µs"):
    FIGURES.append(lumo_bench.figure("python_" + key, "Python: " + name, lumo_s, numpy_s))
    if AS_JSON:
        return
    print(f"{name:<44} lumo {lumo_s / unit:10.2f} {unit_name}   numpy {numpy_s / unit:10.2f} "
          f"{unit_name}   {lumo_bench.ratio_text(lumo_s, numpy_s)}")


def main():
    if not AS_JSON:
        lumo_bench.print_load("before")
    folder = tempfile.mkdtemp(prefix="lumo_python_bench_")
    try:
        x = five_thousand_points()
        path = os.path.join(folder, "asc_5000.ASC")
        texts = {"sample": "banco de pruebas", "scan_time": "110 s"}
        lumo.write_spectrum(path, lumo.Spectrum(x, 400, 800, texts))

        def numpy_read():
            return numpy.loadtxt(path, max_rows=5003, encoding="cp1252")

        line("read", "read_spectrum, 5000 points", best_seconds(lambda: lumo.read_spectrum(path), REPEAT),
             best_seconds(numpy_read, REPEAT))

        paths = []
        for k in range(1000):
            p = os.path.join(folder, f"s{k:04d}.ASC")
            shutil.copyfile(path, p)
            paths.append(p)
        t_lumo = min(timeit.repeat(lambda: lumo.read_spectra(paths), number=1, repeat=3))
        t_numpy = min(timeit.repeat(lambda: [numpy.loadtxt(p, max_rows=5003, encoding="cp1252")
                                             for p in paths], number=1, repeat=1))
        FIGURES.append(lumo_bench.figure("python_read_spectra", "Python: 1000 files of 5000 points",
                                         t_lumo, t_numpy))
        if not AS_JSON:
            print(f"{'1000 files of 5000 points':<44} lumo {1000 / t_lumo:10.0f} files/s   numpy "
                  f"{1000 / t_numpy:10.0f} files/s   {lumo_bench.ratio_text(t_lumo, t_numpy)}")

        small = lumo.Spectrum(numpy.arange(10, dtype=numpy.float32), 400, 410)
        line("overhead", "derivative of 10 points (call overhead)",
             best_seconds(lambda: lumo.derivative(small), REPEAT),
             best_seconds(lambda: numpy.gradient(small.intensity), REPEAT))

        s = lumo.Spectrum(x, 400, 800)
        i = numpy.arange(1, 5001, dtype=numpy.float64)
        r = (2 + numpy.cos(i / 70.0)).astype(numpy.float32)
        ref = lumo.Spectrum(r, 400, 800)
        kernel = numpy.ones(5, dtype=numpy.float32) / 5
        line("smooth", "smoothing 5000 points", best_seconds(lambda: lumo.smooth(s), REPEAT),
             best_seconds(lambda: numpy.convolve(x, kernel, "same"), REPEAT))

        def numpy_normalise():
            q = x / r
            return q * 10 / q.max()

        line("normalise", "normalising 5000 points", best_seconds(lambda: lumo.normalise(s, ref), REPEAT),
             best_seconds(numpy_normalise, REPEAT))

        peaks = [(1.7 + .06 * k, 2.0 + k % 5, .01 + .002 * (k % 4)) for k in range(20)]
        e = lumo.energies(s).astype(float)
        e0 = numpy.array([p[0] for p in peaks])[:, None]
        a = numpy.array([p[1] for p in peaks])[:, None]
        w = numpy.array([p[2] for p in peaks])[:, None]

        def numpy_sum():
            return (a / (1 + ((e - e0) / w) ** 2)).sum(axis=0).astype(numpy.float32)

        line("peak_sum", "sum of 20 Lorentzians over 5000 points",
             best_seconds(lambda: lumo.peak_sum(s, peaks, "lorentz"), REPEAT),
             best_seconds(numpy_sum, REPEAT))
        lam = 400 + numpy.arange(1, 5001) * (400 / 5000)
        line("energies", "energies of 5000 points", best_seconds(lambda: lumo.energies(s), REPEAT),
             best_seconds(lambda: (1239.8 / lam).astype(numpy.float32), REPEAT))
        # The ruby scales on an array, as bench/numpy_pressure.py builds it (GPa here).
        ruby = 690 + 40.0 * numpy.arange(100000) / 1e5
        for key, scale, a_gpa, b in (("pressure_mao", "mao1986", 1904, 7.665),
                                     ("pressure_dewaele", "dewaele2008", 1920, 9.61)):
            mine = lumo.ruby_pressure(ruby, scale=scale, lambda0_nm=694.38)
            theirs = (a_gpa / b) * ((ruby / 694.38) ** b - 1)
            assert numpy.allclose(mine, theirs, rtol=1e-12, atol=1e-12), scale
            line(key, f"ruby pressure of 10^5 wavelengths ({scale})",
                 best_seconds(lambda: lumo.ruby_pressure(ruby, scale=scale, lambda0_nm=694.38),
                              REPEAT),
                 best_seconds(lambda: (a_gpa / b) * ((ruby / 694.38) ** b - 1), REPEAT))
    finally:
        shutil.rmtree(folder)
    if AS_JSON:
        lumo_bench.print_json(FIGURES)
    else:
        lumo_bench.print_load("after")
    return 0


if __name__ == "__main__":
    sys.exit(main())
