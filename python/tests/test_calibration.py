"""The calibration on the neon lamp, the ruby fitted by itself with the pressure's σ, the
pseudo-Voigt refinement against scipy, and the peak files read back."""
import numpy
import pytest
from scipy.optimize import curve_fit

import lumo


def test_a_lamp_scan_calibrates_to_the_identity():
    # The simulated monochromator of the module has no drive error: the calibration is
    # λ_true = λ_read within its σ.
    s = lumo.simulate_scan("neon", start_nm=580, end_nm=680, points=4000, duration_s=400)
    c = lumo.calibrate_neon(s, date="14/12/2025")
    assert len(c.coefficients) == 2 and len(c.sigma_coefficients) == 2
    for read in (590.0, 640.0, 670.0):
        assert c(read) == pytest.approx(read, abs=0.002)
    assert c.sigma_nm < 0.002
    assert len(c.read_nm) == len(c.true_nm) == len(c.residual_nm) >= 10
    numpy.testing.assert_allclose(
        numpy.array(c.true_nm) - [c(r) for r in c.read_nm], c.residual_nm, atol=1e-12)
    assert c.formula.startswith("λ = ") and c.formula.endswith("líneas")
    assert not c.curved
    moved = lumo.apply_calibration(s, c)
    assert moved.start_nm == pytest.approx(c(580.0), abs=1e-12)
    assert moved.end_nm == pytest.approx(c(680.0), abs=1e-12)
    numpy.testing.assert_array_equal(moved.intensity, s.intensity)
    assert s.start_nm == 580  # the spectrum given stays as it was


def test_what_is_not_a_lamp_is_refused():
    s = lumo.simulate_scan("rubi", start_nm=690, end_nm=700, points=500, duration_s=100)
    with pytest.raises(lumo.RunError):
        lumo.calibrate_neon(s)


def test_the_ruby_fitted_by_itself():
    r1 = 694.25 * (1 + 7.665 * 10 / 1904) ** (1 / 7.665)
    s = lumo.simulate_scan("rubi", start_nm=692, end_nm=702, points=500, duration_s=100,
                           pressure_gpa=10)
    f = lumo.fit_ruby(s)
    assert f.r1.nm == pytest.approx(r1, abs=0.002)
    assert 0 < f.r1.sigma_nm < 0.001
    assert f.r1.eta == pytest.approx(0.8227, abs=0.05)
    assert f.r1.nm - f.r2.nm == pytest.approx(1.41, abs=0.05)
    assert f.neon is None
    assert len(f.curve) > 100
    # Its pressure and σ (GPa) as the window shows them (in kbar): σ = dP/dλ σλ.
    p, sigma = lumo.ruby_pressure_sigma(f.r1.nm, f.r1.sigma_nm, scale="mao1986",
                                        lambda0_nm=694.25)
    assert p == pytest.approx(10, abs=0.05)
    slope = 1904 / 694.25 * (f.r1.nm / 694.25) ** 6.665
    assert sigma == pytest.approx(slope * f.r1.sigma_nm, rel=1e-9)


def test_the_neon_offset_is_the_ruby_below_the_neon_line():
    p, _ = lumo.ruby_pressure_sigma(694.25, 0.0, neon_nm=703.2413)
    # The laboratory's line: 0.0365 nm a kbar.
    assert p == pytest.approx((694.25 - 703.2413 + 8.84) / 0.0365 / 10, rel=1e-12)
    p, _ = lumo.ruby_pressure_sigma(694.25, 0.0, neon_nm=703.2413, neon_offset_nm=8.9913)
    assert p == pytest.approx(0, abs=1e-9)


def pseudo_voigts(e, *p):
    """Pseudo-Voigts (E0, A, w, η each) on a + b E."""
    y = p[-2] + p[-1] * e
    for e0, a, w, eta in zip(p[0:-2:4], p[1:-2:4], p[2:-2:4], p[3:-2:4]):
        r = (e - e0) / w
        y = y + a * (eta / (1 + r * r) + (1 - eta) * numpy.exp(-numpy.log(2) * r * r))
    return y


def pseudo_voigts_jacobian(e, *p):
    """The derivatives of pseudo_voigts by each parameter, written out: scipy's σ then rests
    on the same exact Jacobian as the window's, not on finite differences."""
    columns = []
    for e0, a, w, eta in zip(p[0:-2:4], p[1:-2:4], p[2:-2:4], p[3:-2:4]):
        r = (e - e0) / w
        lorentz = 1 / (1 + r * r)
        gauss = numpy.exp(-numpy.log(2) * r * r)
        dr = eta * (-2 * r * lorentz**2) + (1 - eta) * (-2 * numpy.log(2) * r * gauss)
        columns += [a * dr * (-1 / w), eta * lorentz + (1 - eta) * gauss, a * dr * (-r / w),
                    a * (lorentz - gauss)]
    columns += [numpy.ones_like(e), e]
    return numpy.stack(columns, axis=1)


def test_the_pseudo_voigt_refinement_agrees_with_scipy():
    # R1 and R2 of the simulated ruby, with its linear background, over the whole scan.
    s = lumo.simulate_scan("rubi", start_nm=690, end_nm=700, points=500, duration_s=100, seed=3)
    e = s.energy
    y = s.intensity.astype(float)
    start = [(1239.8 / 694.26, 6.5, 0.0008), (1239.8 / 692.87, 3.2, 0.0008)]
    fit = lumo.refine_peaks(s, peaks=start, shape="pseudo-voigt", background="linear",
                            etas=[0.5, 0.5])
    # The same model from the same start in scipy: the widths as the table keeps them (32-bit),
    # the background from where the window starts it.
    p0 = [v for e0, a, w in start for v in (e0, a, float(numpy.float32(w)), 0.5)]
    p0 += start_background(e, y, p0)
    popt, pcov = curve_fit(pseudo_voigts, e, y, p0=p0, jac=pseudo_voigts_jacobian, method="lm",
                           xtol=1e-15, ftol=1e-15, gtol=1e-15, maxfev=100000)
    got = [v for k in range(2) for v in (fit.centres[k], fit.heights[k], fit.widths[k],
                                         fit.etas[k])] + list(fit.background)
    expected = list(popt)
    expected[2], expected[6] = abs(expected[2]), abs(expected[6])
    assert 0 < fit.etas[0] < 1 and 0 < fit.etas[1] < 1
    numpy.testing.assert_allclose(got, expected, rtol=1e-6)
    sigma = numpy.sqrt(numpy.diag(pcov))
    got_sigma = [v for k in range(2) for v in (fit.sigma_centres[k], fit.sigma_heights[k],
                                               fit.sigma_widths[k], fit.sigma_etas[k])]
    numpy.testing.assert_allclose(got_sigma + list(fit.sigma_background), sigma, rtol=1e-6)


def start_background(e, y, p0):
    """Where the window starts the linear background: the line through the means of a tenth of
    the points at each end of what the starting peaks leave."""
    rest = y - pseudo_voigts(e, *p0, 0.0, 0.0)
    order = numpy.argsort(e)
    m = max(1, len(e) // 10)
    e1, y1 = e[order[:m]].mean(), rest[order[:m]].mean()
    e2, y2 = e[order[-m:]].mean(), rest[order[-m:]].mean()
    slope = (y2 - y1) / (e2 - e1)
    return [y1 - slope * e1, slope]


def test_peak_files_with_three_or_four_numbers(tmp_path):
    three = tmp_path / "tres.ASC"
    three.write_bytes(b"2.25,1.5,.01\r\n1.75,3,.0125\r\n")
    assert lumo.read_peak_parameters(str(three)) == [(2.25, 1.5, 0.01), (1.75, 3.0, 0.0125)]
    four = tmp_path / "cuatro.ASC"
    four.write_bytes(b"2.25,1.5,.01,.6\r\n")
    assert lumo.read_peak_parameters(str(four)) == [(2.25, 1.5, 0.01, 0.6)]
    bad = tmp_path / "mal.ASC"
    bad.write_bytes(b"2.25,1.5,.01\r\n1.75,3,.0125,.5\r\n")
    with pytest.raises(lumo.FileError) as e:
        lumo.read_peak_parameters(str(bad))
    assert e.value.line == 2
