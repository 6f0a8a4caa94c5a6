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
    assert "¿Sustituir los picos acumulados por los refinados?" in fit.message
    # The covariance the σ come from is curve_fit's.
    numpy.testing.assert_allclose(fit.covariance, pcov, rtol=2e-3,
                                  atol=2e-3 * numpy.sqrt(numpy.outer(numpy.diag(pcov),
                                                                     numpy.diag(pcov))).max())
    numpy.testing.assert_allclose(numpy.sqrt(numpy.diag(fit.covariance)), fit.sigma, rtol=1e-12)
    # The fitted curve and residuals on the points fitted, at their energies.
    numpy.testing.assert_array_equal(fit.energy, e)
    numpy.testing.assert_allclose(fit.best_fit, model(e, *popt), rtol=1e-7, atol=1e-9)
    numpy.testing.assert_allclose(fit.residual, fit.best_fit - s.intensity, rtol=1e-12)
    assert fit.rss == pytest.approx(float((fit.residual ** 2).sum()), rel=1e-9)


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


def scipy_fit(model, e, y, p0, sigma=None, bounds=(-numpy.inf, numpy.inf)):
    return curve_fit(model, e, y, p0=p0, sigma=sigma, bounds=bounds, xtol=1e-15, ftol=1e-15,
                     gtol=1e-15, maxfev=20000)


def test_a_fixed_width_is_kept_and_the_rest_agrees_with_scipy(data):
    s = lumo.read_spectrum(data("peaks_lorentz.ASC"))
    fit = lumo.refine_peaks(s, START, fixed=["width_2"])
    assert fit.fixed == ["width_2"] and fit.nfree == 5
    w2 = float(numpy.float32(START[1][2]))  # the width as the table holds it
    assert fit.widths[1] == w2 and fit.sigma[5] == 0
    assert (fit.covariance[5] == 0).all() and (fit.covariance[:, 5] == 0).all()
    e = fit.energy

    def free(e, e1, a1, w1, e2, a2):
        return lorentz(e, e1, a1, w1, e2, a2, w2)

    p0 = [2.01, 5.5, 0.025, 2.14, 3.0]
    popt, pcov = scipy_fit(free, e, s.intensity.astype(float), p0)
    numpy.testing.assert_allclose(fit.values[:5], numpy.abs(popt), rtol=1e-7)
    numpy.testing.assert_allclose(fit.sigma[:5], numpy.sqrt(numpy.diag(pcov)), rtol=1e-3)
    assert fit.chi2_red == pytest.approx(fit.rss / (fit.points - 5), rel=1e-12)


def test_a_bound_holds_the_parameter_within_it(data):
    s = lumo.read_spectrum(data("peaks_lorentz.ASC"))
    free = lumo.refine_peaks(s, START)
    cap = free.heights[0] - 0.3  # below where it would go
    fit = lumo.refine_peaks(s, START, bounds={"height_1": (None, cap), "e0_1": (1.9, 2.1)})
    assert fit.heights[0] == pytest.approx(cap, abs=1e-9)
    assert fit.rss > free.rss
    e = fit.energy
    lo = [-numpy.inf] * 6
    hi = [numpy.inf] * 6
    lo[0], hi[0], hi[1] = 1.9, 2.1, cap
    popt, _ = scipy_fit(lorentz, e, s.intensity.astype(float), [2.01, 5.5, .025, 2.14, 3, .06],
                        bounds=(lo, hi))
    numpy.testing.assert_allclose(fit.values, numpy.abs(popt), rtol=2e-5)


def test_weights_are_one_over_sigma_as_curve_fit_takes_sigma(data):
    s = lumo.read_spectrum(data("peaks_gauss.ASC"))
    sigma = 0.05 + 0.02 * numpy.sqrt(numpy.abs(s.intensity.astype(float)))
    fit = lumo.refine_peaks(s, START, shape="gauss", weights=1 / sigma)
    popt, pcov = scipy_fit(gauss, fit.energy, s.intensity.astype(float),
                           [v for p in START for v in p], sigma=sigma)
    numpy.testing.assert_allclose(fit.values, numpy.abs(popt), rtol=1e-7)
    numpy.testing.assert_allclose(fit.sigma, numpy.sqrt(numpy.diag(pcov)), rtol=1e-3)
    numpy.testing.assert_allclose(fit.weights, 1 / sigma, rtol=1e-15)
    numpy.testing.assert_allclose(fit.residual, (fit.best_fit - fit.data) / sigma, rtol=1e-12)


@pytest.mark.parametrize("kw,error,text", [
    (dict(fixed=["anchura_1"]), ValueError, "no parameter named"),
    (dict(fixed=["e0_1", "height_1", "width_1", "e0_2", "height_2", "width_2"]), ValueError,
     "nothing to refine"),
    (dict(fixed="width_1"), TypeError, "list of parameter names"),
    (dict(bounds={"width_1": (0.03, 0.05)}), ValueError, "outside its bounds"),
    (dict(bounds={"width_1": (0.05, 0.03)}), ValueError, "empty"),
    (dict(bounds=[("width_1", 0, 1)]), TypeError, "dict"),
    (dict(weights=numpy.ones(3)), ValueError, "one a point"),
    (dict(weights=-numpy.ones(500)), ValueError, "0 or more"),
    (dict(energy_range=(numpy.nan, 2.2)), ValueError, "finite"),
])
def test_options_a_fit_cannot_take_are_refused(kw, error, text, data):
    s = lumo.read_spectrum(data("peaks_lorentz.ASC"))
    with pytest.raises(error, match=text):
        lumo.refine_peaks(s, START, **kw)


def test_the_report_reads_like_lmfits(data):
    s = lumo.read_spectrum(data("peaks_lorentz.ASC"))
    fit = lumo.refine_peaks(s, START, background="linear", fixed=["width_2"])
    r = fit.report()
    for part in ["[[Model]]", "2 lorentz peaks", "linear a + b·E", "[[Fit Statistics]]",
                 "# data points      = 500", "# variables        = 7", "reduced chi-square",
                 "Akaike info crit", "[[Variables]]", "width_2:", "(fixed)", "(init = 2.01)",
                 "bg_a:", "[[Correlations]]"]:
        assert part in r, part
    assert fit.names == ["e0_1", "height_1", "width_1", "e0_2", "height_2", "width_2", "bg_a",
                         "bg_b"]
    assert fit.params["e0_1"] == fit.centres[0]
    assert fit.aic == pytest.approx(500 * numpy.log(fit.rss / 500) + 2 * 7, rel=1e-12)
    assert "e0_1" in fit._repr_html_() and "Refinement(2 lorentz peaks" in repr(fit)


def test_a_refinement_pickles_and_its_arrays_are_read_only(data):
    import pickle
    fit = lumo.refine_peaks(lumo.read_spectrum(data("peaks_lorentz.ASC")), START,
                            background="constant")
    back = pickle.loads(pickle.dumps(fit))
    for name in ["values", "init", "sigma", "covariance", "energy", "data", "best_fit",
                 "residual", "weights", "centres", "sigma_background"]:
        numpy.testing.assert_array_equal(getattr(back, name), getattr(fit, name))
    assert (back.names, back.message, back.report()) == (fit.names, fit.message, fit.report())
    for name in ["values", "covariance", "energy", "best_fit"]:
        assert not getattr(fit, name).flags.writeable, name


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
