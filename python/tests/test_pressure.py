"""The cell pressure from the ruby line, as the window "Cálculo de la presión" gives it,
against the scales' published formulas written out here."""
import numpy
import pytest

import lumo


def power_scale(lam, lam0, a, b):
    """Mao 1986 / Dewaele 2008: P = (A/B)((λ/λ0)^B − 1) GPa, in kbar."""
    return 10 * a / b * ((lam / lam0) ** b - 1)


def ruby2020(lam, lam0):
    x = (lam - lam0) / lam0
    return 10 * 1870 * x * (1 + 5.63 * x)


def datchi(t):
    d = t - 296
    if t < 50:
        return -0.887
    if t < 296:
        return 0.00664 * d + 6.76e-6 * d**2 - 2.33e-8 * d**3
    return 0.00746 * d - 3.01e-6 * d**2 + 8.76e-9 * d**3


@pytest.mark.parametrize("lam", [690.0, 695.38, 699.38, 714.38, 724.38])
def test_each_scale_from_the_spectrometer_reading(lam):
    lam0 = 694.38
    cases = {"laboratory": power_scale(lam, lam0, 1904, 7.665),
             "mao1986": power_scale(lam, lam0, 1904, 7.665),
             "dewaele2008": power_scale(lam, lam0, 1920, 9.61),
             "ruby2020": ruby2020(lam, lam0)}
    for scale, expected in cases.items():
        got = lumo.ruby_pressure(lam, scale=scale)
        assert got == float(numpy.float32(got))  # as the window's 32-bit box holds it
        assert got == pytest.approx(expected, rel=1e-6, abs=1e-4), scale


@pytest.mark.parametrize("ruby,scale,expected", [
    (696.225, "laboratory", 50.0), (696.225, "mao1986", 50.48078),
    (696.225, "dewaele2008", 51.03558), (696.225, "ruby2020", 49.87395),
    (704.40, "laboratory", 273.9726), (704.40, "mao1986", 287.7163)])
def test_against_the_neon_line(ruby, scale, expected):
    assert lumo.ruby_pressure(ruby, neon_nm=703.24, scale=scale) == pytest.approx(expected, rel=1e-6)


@pytest.mark.parametrize("t", [10, 50, 77, 150, 296, 400, 600])
def test_temperature_shift_is_subtracted_from_the_line(t):
    # As Datchi et al. (2007) use it: the scale applied to λ - Δλ(T) against the ambient λ0.
    assert lumo.temperature_shift(t) == pytest.approx(datchi(t), abs=1e-12)
    assert lumo.ruby_pressure(699.38, scale="mao1986", temperature_k=t) == pytest.approx(
        power_scale(699.38 - datchi(t), 694.38, 1904, 7.665), rel=1e-6)


def test_a_measured_zero_replaces_the_laboratorys():
    got = lumo.ruby_pressure(697.834, scale="mao1986", lambda0_nm=694.25)
    assert got == pytest.approx(power_scale(697.834, 694.25, 1904, 7.665), rel=1e-6)


@pytest.mark.parametrize("kwargs", [dict(temperature_k=0), dict(temperature_k=901),
                                    dict(lambda0_nm=-1)])
def test_refusals_are_run_errors(kwargs):
    with pytest.raises(lumo.RunError):
        lumo.ruby_pressure(699.38, scale="mao1986", **kwargs)


def test_no_pressure_without_a_wavelength():
    with pytest.raises(lumo.RunError):
        lumo.ruby_pressure(-5.0)
    with pytest.raises(ValueError):
        lumo.ruby_pressure(699.38, scale="kbar")
