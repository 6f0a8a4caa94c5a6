#!/usr/bin/python3
"""Refines the ruby lines R1 and R2 of every spectrum of a folder and plots their centres.

    PYTHONPATH=build/default/python /usr/bin/python3 docs/desde_python.py CARPETA [--simular]

With --simular the folder is first filled with simulated ruby scans (690-700 nm, 500 points,
110 s) at pressures from 0 to 10 GPa, so the script can be tried without a laboratory.
The picture goes to CARPETA/centros.png.
"""
import argparse
import pathlib

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import lumo  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("carpeta", type=pathlib.Path)
parser.add_argument("--simular", action="store_true")
args = parser.parse_args()

if args.simular:
    args.carpeta.mkdir(parents=True, exist_ok=True)
    for k in range(11):
        s = lumo.simulate_scan("rubi", start_nm=690, end_nm=700, points=500, duration_s=110,
                               pressure_gpa=k, seed=k + 1)
        lumo.write_spectrum(str(args.carpeta / f"rubi_{k:02d}GPa.ASC"), s)

paths = sorted(str(p) for p in args.carpeta.glob("*.ASC"))
spectra = lumo.read_spectra(paths)          # all at once, on several threads, in order

r1, r2 = [], []
for s in spectra:
    # Start from the two highest points, R1 the stronger, 0.25 nm half widths.
    top = s.energy[s.intensity.argmax()]
    w = 0.25 * top**2 / 1239.8
    fit = lumo.refine_peaks(s, peaks=[(top, 7, w), (top + 0.0036, 3.5, w)], shape="lorentz",
                            background="linear")
    r1.append(1239.8 / fit.centres[0])
    r2.append(1239.8 / fit.centres[1])

numbers = range(len(paths))
plt.figure(figsize=(6, 4))
plt.plot(numbers, r1, "o-", label="R1")
plt.plot(numbers, r2, "s-", label="R2")
plt.xlabel("espectro")
plt.ylabel("centro (nm)")
plt.title("Líneas del rubí refinadas con Lumo")
plt.legend()
plt.tight_layout()
plt.savefig(args.carpeta / "centros.png", dpi=100)
for p, a, b in zip(paths, r1, r2):
    print(f"{pathlib.Path(p).name}: R1 {a:.3f} nm, R2 {b:.3f} nm")
