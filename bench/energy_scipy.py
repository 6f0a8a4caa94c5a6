#!/usr/bin/python3
"""The energy window's figures beside numpy and scipy, in one run.

  - the redraw after "Cambiar escala de energías" (5000 points): numpy computes the same
    energies (32-bit floats) and canvas positions;
  - "Dibujar picos acumulados" (20 peaks x 5000 points), Lorentzian and Gaussian: numpy's
    same sum;
  - the least-squares refinement of the two fixture files and of 20 peaks x 5000 points:
    scipy.optimize.curve_fit (method "lm", same starts, energies and intensities as 32-bit
    floats like Lumo's). The refined parameters must agree to 1e-6 (relative).

Lumo's times come from its benchmark program, which also writes the 20-peak data and its
result to $LUMO_BENCH_DIR (default: the temporary folder's lumo_bench/):

    /usr/bin/python3 bench/energy_scipy.py --lumo build/default/lumo_bench_core

Use the Debian python3-numpy and python3-scipy (/usr/bin/python3).
"""
import argparse
import os
import sys

import numpy
import scipy
from scipy.optimize import curve_fit

import lumo_bench
from lumo_bench import bench_folder, best_by_name, best_seconds, lumo_runs

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "tests", "data")
FOLDER = bench_folder()


def lumo_times(binary):
    """Best wall time (s) of each energy benchmark over five repetitions."""
    return best_by_name(lumo_runs(binary, "Energy|Accumulated|Refine|PointEnergies", 5,
                                  env=dict(os.environ, LUMO_BENCH_DIR=FOLDER)))


def best_time(f):
    return best_seconds(f, 5)


def energies(l1, l2, n):
    i = numpy.arange(1, n + 1)  # point i measured i - 1 steps from l1
    return (1239.8 / (l1 + (i - 1) * (l2 - l1) / n)).astype(numpy.float32)


def lorentz(e, *p):
    """The sum of Lorentzians A / (1 + ((E - E0) / w)^2), peak by peak (numpy's fast form
    here: a 5000 x 20 array at once was ten times slower)."""
    s = numpy.zeros_like(e, dtype=numpy.float64)
    for k in range(len(p) // 3):
        e0, a, w = p[3 * k:3 * k + 3]
        r = (e - e0) / w
        s += a / (1 + r * r)
    return s


def gauss(e, *p):
    """The sum of the energy window's Gaussians A exp(-((E - E0) / w)^2)."""
    s = numpy.zeros_like(e, dtype=numpy.float64)
    for k in range(len(p) // 3):
        e0, a, w = p[3 * k:3 * k + 3]
        r = (e - e0) / w
        s += a * numpy.exp(-r * r)
    return s


def twenty_peaks():
    return [(1.7 + .06 * k, 2.0 + k % 5, .01 + .002 * (k % 4)) for k in range(20)]


def read_asc(path):
    with open(path, encoding="cp1252", newline="") as f:
        lines = f.read().split("\r\n")
    n = int(float(lines[0]))
    n = 500 if n == 0 else n
    l1, l2 = float(lines[1]), float(lines[2])
    y = numpy.array([float(v) for v in lines[3:3 + n]], dtype=numpy.float32)
    return energies(l1, l2, n), y


def fit(model, e, y, start):
    p, _ = curve_fit(model, e.astype(numpy.float64), y.astype(numpy.float64), p0=start,
                     method="lm")
    p = numpy.array(p).reshape(-1, 3)
    p[:, 2] = abs(p[:, 2])
    return p


FIGURES = []
AS_JSON = False


def row(what, lumo, other, other_name, key=None):
    FIGURES.append(lumo_bench.figure(key or what, what, lumo, other, other_name))
    if AS_JSON:
        return
    ratio = f"{lumo / other:7.3f}" if lumo is not None else "      -"
    lumo_text = f"{lumo * 1e3:9.3f}" if lumo is not None else "        -"
    print(f"{what:44s} Lumo {lumo_text} ms   {other_name} {other * 1e3:9.3f} ms   "
          f"Lumo/{other_name} {ratio}")


def say(text):
    if not AS_JSON:
        print(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lumo", metavar="BENCH_BINARY", help="lumo_bench_core")
    parser.add_argument("--json", action="store_true", help="the figures as JSON")
    args = parser.parse_args()
    global AS_JSON
    AS_JSON = args.json
    if not AS_JSON:
        lumo_bench.print_load("before")
    lumo = lumo_times(args.lumo) if args.lumo else {}
    say(f"numpy {numpy.__version__}, scipy {scipy.__version__}")

    # The points' energies: the same expression, the same bits.
    row("energies of 5000 points", lumo.get("BM_PointEnergies5000"),
        best_time(lambda: energies(400.0, 800.0, 5000)), "numpy", "point_energies")
    ours = os.path.join(FOLDER, "point_energies_5000.txt")
    if os.path.exists(ours):
        same = numpy.array_equal(numpy.loadtxt(ours, dtype=numpy.float32),
                                 energies(400.0, 800.0, 5000))
        say(f"    the same 32-bit values as numpy's: {'yes' if same else 'NO'}")
        if not same:
            return 1

    # Redraw: the energies of 5000 points over 400-800 nm, their x and y on the canvas.
    y5000 = numpy.random.default_rng(1).random(5000).astype(numpy.float32) * 10

    def redraw():
        e = energies(400.0, 800.0, 5000)
        lo, hi = 1239.8 / 800, 1239.8 / 400
        return 500 * (e.astype(numpy.float64) - lo) / (hi - lo), 50 * y5000.astype(numpy.float64)

    row("redraw after a change of scale, 5000 points", lumo.get("BM_EnergyRedrawAfterScale5000"),
        best_time(redraw), "numpy", "energy_redraw")

    e5000 = energies(400.0, 800.0, 5000).astype(numpy.float64)
    flat = [v for p in twenty_peaks() for v in p]
    for name, model in (("Lorentzian", lorentz), ("Gaussian", gauss)):
        row(f"sum of 20 peaks x 5000 points, {name}",
            lumo.get(f"BM_AccumulatedPeaks20x5000/{name}"),
            best_time(lambda: model(e5000, *flat).astype(numpy.float32)), "numpy",
            f"peak_sum_{name.lower()}")

    start = [2.01, 5.5, .025, 2.14, 3, .06]
    for name, file, model in (("Lorentzian", "peaks_lorentz.ASC", lorentz),
                              ("Gaussian", "peaks_gauss.ASC", gauss)):
        e, y = read_asc(os.path.join(DATA, file))
        row(f"refinement of {file}", lumo.get(f"BM_RefineFixture/{name}"),
            best_time(lambda: fit(model, e, y, start)), "scipy", f"refine_fixture_{name.lower()}")

    worst = 0.0
    for name, stem, model in (("Lorentzian", "lorentz", lorentz), ("Gaussian", "gauss", gauss)):
        data = os.path.join(FOLDER, f"refine_20x5000_{stem}_data.txt")
        if not os.path.exists(data):
            say(f"{data} missing: run with --lumo to write it")
            continue
        ey = numpy.loadtxt(data, dtype=numpy.float64)
        e, y = ey[:, 0].astype(numpy.float32), ey[:, 1].astype(numpy.float32)
        start20 = [v for (e0, a, w) in twenty_peaks() for v in (e0 + .002, .9 * a, 1.2 * w)]
        p = fit(model, e, y, start20)
        row(f"refinement of 20 peaks x 5000 points, {name}",
            lumo.get(f"BM_Refine20x5000/{name}"), best_time(lambda: fit(model, e, y, start20)),
            "scipy", f"refine_20x5000_{name.lower()}")
        result = os.path.join(FOLDER, f"refine_20x5000_{stem}_result.txt")
        ours = numpy.loadtxt(result, dtype=numpy.float64)
        diff = numpy.abs(ours - p) / numpy.abs(p)
        worst = max(worst, diff.max())
        say(f"    largest relative difference from curve_fit: {diff.max():.2e}")
    if AS_JSON:
        lumo_bench.print_json(FIGURES)
    else:
        lumo_bench.print_load("after")
    if worst > 1e-6:
        print("DISAGREEMENT beyond 1e-6", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
