"""The energy window's analyses: the points' energies, the sum of peaks and the least-squares
refinement, against numpy and scipy, and end to end on a simulated ruby."""
import numpy
import pytest
from scipy.optimize import curve_fit

import lumo

TRUTH = [(2.0, 6.0, 0.03), (2.15, 3.5, 0.05)]   # the fixtures' peaks (tests/energy)
START = [(2.01, 5.5, 0.025), (2.14, 3.0, 0.06)]


def window_energies(start, end, n):
    """1239.8 / λ with point i at start + (i - 1) (end - start) / n, where the scan measured
    it, as float32."""
    i = numpy.arange(0, n)
    return (1239.8 / (start + i * (end - start) / n)).astype(numpy.float32)


def lorentz(e, *p):
    return sum(a / (1 + ((e - e0) / w) ** 2) for e0, a, w in zip(p[0::3], p[1::3], p[2::3]))


def gauss(e, *p):
    return sum(a * numpy.exp(-((e - e0) / w) ** 2) for e0, a, w in zip(p[0::3], p[1::3], p[2::3]))


def test_the_energies_are_the_windows(data):
    s = lumo.read_spectrum(data("peaks_lorentz.ASC"))
    expected = window_energies(400, 800, 500)
    assert lumo.energies(s).tobytes() == expected.tobytes()
    numpy.testing.assert_array_equal(s.energy, expected.astype(float))


@pytest.mark.parametrize("shape,model", [("lorentz", lorentz), ("gauss", gauss)])
def test_the_sum_of_peaks_is_the_model(shape, model):
    s = lumo.Spectrum(numpy.zeros(5000), 400, 800)
    peaks = [(1.7 + .06 * k, 2.0 + k % 5, .01 + .002 * (k % 4)) for k in range(20)]
    e = window_energies(400, 800, 5000).astype(float)
    # The widths as the table keeps them: 32-bit floats.
    p = [v for e0, a, w in peaks for v in (e0, a, float(numpy.float32(w)))]
    got = lumo.peak_sum(s, peaks, shape=shape)
    numpy.testing.assert_allclose(got, model(e, *p).astype(numpy.float32), rtol=2e-7, atol=1e-30)


@pytest.mark.parametrize("name,shape,model", [("peaks_lorentz.ASC", "lorentz", lorentz),
                                              ("peaks_gauss.ASC", "gauss", gauss)])
def test_the_refinement_agrees_with_scipy(name, shape, model, data):
    s = lumo.read_spectrum(data(name))
    fit = lumo.refine_peaks(s, peaks=START, shape=shape)
    e = window_energies(400, 800, 500).astype(float)
    p0 = [v for peak in START for v in peak]
    popt, pcov = curve_fit(model, e, s.intensity.astype(float), p0=p0, xtol=1e-15, ftol=1e-15,
                           gtol=1e-15, maxfev=20000)
    numpy.testing.assert_allclose(fit.centres, popt[0::3], rtol=1e-9)
    numpy.testing.assert_allclose(fit.heights, popt[1::3], rtol=1e-7)
    numpy.testing.assert_allclose(fit.widths, numpy.abs(popt[2::3]), rtol=1e-7)
    sigma = numpy.sqrt(numpy.diag(pcov))
    numpy.testing.assert_allclose(fit.sigma_centres, sigma[0::3], rtol=1e-4)
    numpy.testing.assert_allclose(fit.sigma_heights, sigma[1::3], rtol=1e-4)
    numpy.testing.assert_allclose(fit.sigma_widths, sigma[2::3], rtol=1e-4)
    assert fit.points == 500
    # And the truth the noisy file was made from, within a few standard errors.
    for k, (e0, a, w) in enumerate(TRUTH):
        assert abs(fit.centres[k] - e0) < 5 * fit.sigma_centres[k]
        assert abs(fit.heights[k] - a) < 5 * fit.sigma_heights[k]
        assert abs(fit.widths[k] - w) < 5 * fit.sigma_widths[k]
    assert "¿Sustituir los picos acumulados por los refinados?" in fit.report


@pytest.mark.parametrize("peaks,shape,energy_range,text", [
    ([], "lorentz", None,
     "No hay picos acumulados que refinar: marcar los picos y pulsar \"Acumular pico\"."),
    ([(2.0, 6.0, 0.0)], "lorentz", None, "El pico 1 tiene anchura 0: no se puede refinar."),
    ([(2.0, 6.0, 0.03)], "lorentz", (2.0, 2.0),
     "Los límites de la escala de energías son iguales: no hay puntos que ajustar."),
    ([(2.0, 6.0, 0.03)] * 21, "lorentz", None,
     "La tabla de picos acumulados está llena (20 picos): este pico no se ha acumulado."),
])
def test_the_refinement_refuses_as_the_window(peaks, shape, energy_range, text, data):
    s = lumo.read_spectrum(data("peaks_lorentz.ASC"))
    with pytest.raises(lumo.RunError) as raised:
        lumo.refine_peaks(s, peaks=peaks, shape=shape, energy_range=energy_range)
    assert (raised.value.number, raised.value.message) == (5, text)


def test_an_unknown_shape_is_a_value_error(data):
    with pytest.raises(ValueError):
        lumo.refine_peaks(lumo.read_spectrum(data("peaks_lorentz.ASC")), peaks=START,
                          shape="voigt")


def ruby_nm(ambient_nm, pressure_gpa):
    """The Mao, Xu and Bell (1986) quasi-hydrostatic ruby scale, solved for λ."""
    return ambient_nm * (1 + 7.665 * pressure_gpa / 1904) ** (1 / 7.665)


@pytest.mark.parametrize("pressure,background,tolerance", [
    (0.0, "none", 0.005), (10.0, "none", 0.005), (0.0, "linear", 0.001), (10.0, "linear", 0.001)])
def test_a_simulated_ruby_gives_back_its_lines(pressure, background, tolerance):
    start, end, n = 690.0, 700.0, 500
    # The Lorentzian ruby, for the Lorentzian fit.
    s = lumo.simulate_scan("rubilorentz", start_nm=start, end_nm=end, points=n, duration_s=110,
                           pressure_gpa=pressure, seed=1)
    r1, r2 = ruby_nm(694.25, pressure), ruby_nm(692.86, pressure)
    w = 1239.8 / 694.0 ** 2 * 0.25  # the half width of 0.25 nm in eV
    fit = lumo.refine_peaks(s, peaks=[(1239.8 / r1, 6.5, w), (1239.8 / r2, 3.2, w)],
                            shape="lorentz", background=background)
    got = [1239.8 / c for c in fit.centres]
    assert got[0] == pytest.approx(r1, abs=tolerance)
    assert got[1] == pytest.approx(r2, abs=tolerance)
    assert len(fit.background) == (2 if background == "linear" else 0)
