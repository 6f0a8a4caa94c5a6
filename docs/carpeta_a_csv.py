#!/usr/bin/python3
"""A folder of spectra to one table in CSV: for each .ASC file its points, range, step, the
highest point and where it lies, the area under the spectrum and its information texts; and
one figure with every spectrum.

    python3 carpeta_a_csv.py CARPETA [--simular]

With --simular the folder is first filled with simulated scans (ruby at several pressures, the
neon lamp, the test lines). Writes CARPETA/tabla.csv (comma-separated, UTF-8, a header row; it
opens in a spreadsheet or with numpy.genfromtxt / pandas.read_csv) and CARPETA/espectros.png.
A file Lumo cannot read is reported and left out; the others are tabulated.
"""
import argparse
import csv
import pathlib

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy  # noqa: E402

import lumo  # noqa: E402


def simulate(folder: pathlib.Path) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for k, p in enumerate([0.0, 5.0, 10.0]):
        s = lumo.simulate_scan("rubi", start_nm=688, end_nm=702, points=500, duration_s=110,
                               pressure_gpa=p, seed=k + 1)
        lumo.write_spectrum(folder / f"rubi_{p:04.1f}GPa.ASC", s)
    lumo.write_spectrum(folder / "neon.ASC", lumo.simulate_scan(
        "neon", start_nm=690, end_nm=710, points=500, duration_s=110))
    lumo.write_spectrum(folder / "lineas.ASC", lumo.simulate_scan(
        "lineas", start_nm=400, end_nm=800, points=800, duration_s=200))


parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("carpeta", type=pathlib.Path)
parser.add_argument("--simular", action="store_true", help="fill CARPETA with simulated scans")
args = parser.parse_args()
folder: pathlib.Path = args.carpeta
if args.simular:
    simulate(folder)

spectra: list[tuple[pathlib.Path, lumo.Spectrum]] = []
for path in sorted(folder.glob("*.ASC")):
    try:
        spectra.append((path, lumo.read_spectrum(path)))
    except lumo.FileError as e:  # also an OSError: a missing or unreadable file
        print(f"{path.name}: {e.message} (línea {e.line})")

names = ["sample", "date", "scan_range", "scan_time", "pressure", "notes"]
table = folder / "tabla.csv"
with open(table, "w", newline="", encoding="utf-8") as out:
    w = csv.writer(out)
    w.writerow(["fichero", "N", "inicio_nm", "fin_nm", "paso_nm", "maximo", "lambda_maximo_nm",
                "area"] + names)
    for path, s in spectra:
        top = int(numpy.argmax(s.intensity))
        area = float(numpy.trapz(s.intensity, s.wavelength))
        w.writerow([path.name, len(s), s.start_nm, s.end_nm, s.step_nm, float(s.intensity[top]),
                    float(s.wavelength[top]), area] + [s.texts.get(n, "") for n in names])
print(f"{len(spectra)} espectros en {table}")

fig, ax = plt.subplots(figsize=(7, 4))
for path, s in spectra:
    ax.plot(s.wavelength, s.intensity, lw=0.8, label=path.stem)
ax.set(xlabel="λ (nm)", ylabel="intensidad", title=str(folder))
ax.legend(fontsize=7)
fig.tight_layout()
fig.savefig(folder / "espectros.png", dpi=90)
print(f"Figura: {folder / 'espectros.png'}")
