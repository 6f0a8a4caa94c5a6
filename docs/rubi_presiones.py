#!/usr/bin/python3
"""A series of ruby spectra to cell pressures: R1 of each spectrum refined, its pressure (GPa)
with σ, and a plot of the series.

    python3 rubi_presiones.py CARPETA [--simular]

The spectra are the .ASC files of CARPETA, in the order of their names; the first is taken at
ambient pressure and gives λ0 of the same ruby. With --simular the folder is first filled with
simulated ruby scans (690-705 nm, 600 points) from 0 to 20 GPa, and the table also shows the
pressure each was simulated at. Writes CARPETA/presiones.png and prints the table.
"""
import argparse
import pathlib

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy  # noqa: E402

import lumo  # noqa: E402

EV_NM = 1239.8  # the energy window's conversion, eV nm
SIMULATED_GPA = [0.0, 2.0, 4.0, 6.0, 8.0, 10.0, 12.5, 15.0, 17.5, 20.0]


def simulate(folder: pathlib.Path) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for k, p in enumerate(SIMULATED_GPA):
        s = lumo.simulate_scan("rubi", start_nm=690, end_nm=705, points=600, duration_s=130,
                               pressure_gpa=p, seed=k + 1)
        lumo.write_spectrum(folder / f"rubi_{k:02d}.ASC", s)


def r1_nm(s: lumo.Spectrum) -> tuple[float, float]:
    """The R1 line (nm) and its σ: R1 and R2 refined together over a linear background,
    starting from the highest point (R1) and 1.4 nm below it (R2)."""
    top = float(s.wavelength[numpy.argmax(s.intensity)])
    w = 0.25 * EV_NM / top**2  # 0.25 nm half width, in eV
    fit = lumo.refine_peaks(s, [(EV_NM / top, 7.0, w), (EV_NM / (top - 1.4), 3.5, w)],
                            shape="lorentz", background="linear")
    e0 = float(fit.centres[0])
    sigma = fit.sigma_centres
    return EV_NM / e0, (EV_NM * float(sigma[0]) / e0**2 if sigma is not None else float("nan"))


parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("carpeta", type=pathlib.Path)
parser.add_argument("--simular", action="store_true", help="fill CARPETA with simulated scans")
args = parser.parse_args()
folder: pathlib.Path = args.carpeta
if args.simular:
    simulate(folder)

paths = sorted(folder.glob("*.ASC"))
lines = [r1_nm(s) for s in lumo.read_spectra(paths)]
r1 = numpy.array([nm for nm, _ in lines])
sigma_nm = numpy.array([sd for _, sd in lines])
# Every pressure at once from the R1 lines, on the Mao 1986 scale with λ0 of the same ruby.
pressure = lumo.ruby_pressure(r1, scale="mao1986", lambda0_nm=float(r1[0]))
# σ of each pressure from σ of its line: the slope of the scale times σλ.
slope = (lumo.ruby_pressure(r1 + 1e-4, scale="mao1986", lambda0_nm=float(r1[0])) - pressure) / 1e-4
sigma_gpa = numpy.abs(slope) * sigma_nm

print(f"{'fichero':<14} {'R1 (nm)':>10} {'P (GPa)':>9} {'σ (GPa)':>8}" +
      (f" {'simulada':>9}" if args.simular else ""))
for k, path in enumerate(paths):
    row = f"{path.name:<14} {r1[k]:10.4f} {pressure[k]:9.3f} {sigma_gpa[k]:8.4f}"
    if args.simular:
        row += f" {SIMULATED_GPA[k]:9.2f}"
    print(row)

plt.figure(figsize=(6, 4))
plt.errorbar(numpy.arange(len(paths)), pressure, yerr=sigma_gpa, fmt="o-", capsize=3,
             label="R1, Mao et al. 1986")
if args.simular:
    plt.plot(numpy.arange(len(paths)), SIMULATED_GPA, "x", color="red", label="simulada")
plt.xlabel("espectro")
plt.ylabel("presión (GPa)")
plt.title(f"Presión en la celda (λ0 = {r1[0]:.3f} nm)")
plt.legend()
plt.tight_layout()
plt.savefig(folder / "presiones.png", dpi=100)
print(f"Figura: {folder / 'presiones.png'}")
