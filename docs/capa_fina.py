#!/usr/bin/python3
"""A thin film's transmittance to its thickness d, its absorption coefficient α and its band
gap, with a plot of each step.

    python3 capa_fina.py ESPECTRO.ASC --indice 3.5 [--simular]

ESPECTRO.ASC is the film's transmittance (a double-mode scan, or a spectrum already divided
by the lamp's with "Normalizar con..."), from above the gap into the transparent region. d
comes from the interference maxima of the transparent region by the fit of their fringe
orders (as "Muestra" > "Grosor"); α from the transmittance between the high-energy end and
the first maximum below the gap, where the film is taken as transparent (as "Coeficiente de
absorción" > "Calcular"); the gap from the straight part of α² and of the Tauc form (αE)²
(as "Alfa^2" > "Recta"). The refractive index n is the one given, the same at every
wavelength. With --simular the file is first written with a simulated film (d = 2 µm,
n = 3.5, Eg = 1.42 eV). Writes the figure beside the file, ESPECTRO.png.
"""
import argparse
import pathlib

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy  # noqa: E402
import numpy.typing as npt  # noqa: E402

import lumo  # noqa: E402


def maxima(s: lumo.Spectrum, above_nm: float) -> npt.NDArray[numpy.float64]:
    """The wavelengths of the fringe maxima beyond above_nm: each point of a smoothed copy
    (so that noise makes no maximum) that is the highest within 20 nm on either side and
    above the middle of the fringes."""
    y = lumo.smooth(lumo.smooth(s)).intensity
    half = max(1, int(round(20 / abs(s.step_nm))))
    beyond = s.wavelength > above_nm
    middle = float(numpy.median(y[beyond]))
    found = [k for k in range(half, len(y) - half)
             if beyond[k] and y[k] > middle and y[k] == y[k - half:k + half + 1].max()]
    return s.wavelength[found]


parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("espectro", type=pathlib.Path)
parser.add_argument("--indice", type=float, default=3.5, help="refractive index n (3.5)")
parser.add_argument("--simular", action="store_true", help="write a simulated film first")
args = parser.parse_args()
path: pathlib.Path = args.espectro
n: float = args.indice
if args.simular:
    path.parent.mkdir(parents=True, exist_ok=True)
    lumo.write_spectrum(path, lumo.simulate_scan(
        "capa", start_nm=800, end_nm=1600, points=1600, duration_s=400, thickness_um=2,
        index=n, gap_ev=1.42, double_mode=True))

s = lumo.read_spectrum(path)
# 1. The thickness from the maxima of the transparent region, beyond the edge (where T first
#    rises above half its top).
smooth_t = lumo.smooth(s).intensity
edge_nm = float(s.wavelength[numpy.argmax(smooth_t > 0.5 * smooth_t.max())])
peaks_nm = maxima(s, edge_nm + 20)
d = lumo.thickness(peaks_nm, index=n)
if d.order_um is None or d.order_sigma_um is None:
    raise SystemExit("Hacen falta 3 máximos o más en la región transparente")
print(f"d = {d.order_um:.4f} ± {d.order_sigma_um:.4f} µm ({d.order_maxima} máximos, n = {n})")

# 2. α between the high-energy end and the first maximum, where the film is transparent.
a = lumo.absorption(s, left_nm=float(s.wavelength[0]), right_nm=float(peaks_nm[0]),
                    thickness_um=d.order_um, index=n)

# 3. The gap: the lines of α² and (αE)² over the straight part of the edge, where α² lies
#    between a tenth and a half of its top (the 95th percentile, so that noise sets no top).
square = a.alpha**2
top = float(numpy.percentile(square, 95))
straight = (square > 0.1 * top) & (square < 0.5 * top)
lo_ev, hi_ev = float(a.energy[straight].min()), float(a.energy[straight].max())
gap = lumo.band_gap(a, from_ev=lo_ev, to_ev=hi_ev)
print(f"Eg (α²) = {gap.value:.4f} ± {gap.sigma:.4f} eV;  Eg (Tauc, (αE)²) = "
      f"{gap.tauc:.4f} ± {gap.tauc_sigma:.4f} eV  ({gap.points} puntos)")

fig, (ax1, ax2, ax3) = plt.subplots(1, 3, figsize=(13, 4))
ax1.plot(s.wavelength, s.intensity, ",", color="black")
ax1.plot(peaks_nm, numpy.interp(peaks_nm, s.wavelength, s.intensity), "v", color="red")
ax1.set(xlabel="λ (nm)", ylabel="T", title=f"d = {d.order_um:.3f} ± {d.order_sigma_um:.3f} µm")
ax2.semilogy(a.energy, numpy.clip(a.alpha, 1, None), ".", markersize=2)
ax2.set(xlabel="E (eV)", ylabel="α (cm⁻¹)", title="Coeficiente de absorción")
ax3.plot(a.energy, square, ".", markersize=2)
# The line of the fit: through the same points, meeting zero at the gap.
inside = (a.energy >= lo_ev) & (a.energy <= hi_ev)
slope = numpy.polyfit(a.energy[inside], square[inside], 1)[0]
e = numpy.linspace(gap.value, hi_ev, 2)
ax3.plot(e, slope * (e - gap.value), "-", color="red")
ax3.set(xlabel="E (eV)", ylabel="α² (cm⁻²)", title=f"Eg = {gap.value:.3f} ± {gap.sigma:.3f} eV")
fig.tight_layout()
figure = path.with_suffix(".png")
fig.savefig(figure, dpi=90)
print(f"Figura: {figure}")
